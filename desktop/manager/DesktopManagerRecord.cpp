// The Desktop Manager's settings record in "ZR Desktop".

#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "platform/serial/Archive.h"

int CZRO_DesktopManager::optionWord(int n) const
{
    switch (n) {
    case 1:
        return m_storedSwitches[0];
    case 2:
        return m_storedValue;
    case 3:
        return m_storedSwitches[1];
    case 4:
        return m_storedSwitches[2];
    default:
        return 0;
    }
}

void CZRO_DesktopManager::setOptionWord(int n, int value)
{
    switch (n) {
    case 1:
        m_storedSwitches[0] = value;
        break;
    case 2:
        m_storedValue = value;
        break;
    case 3:
        m_storedSwitches[1] = value;
        break;
    case 4:
        m_storedSwitches[2] = value;
        break;
    default:
        break;
    }
}

void CZRO_DesktopManager::Serialize(pf::Archive &ar)
{
    // Whichever way the record ends, the settings node counts as saved or
    // loaded only once it is through.
    if (ar.IsStoring()) {
        ar << settingsVersion;
        CZRO_DesktopManagerBase::Serialize(ar);
        ar << pf::i32(optionWord(1));
        m_paneTable.Write(ar);
        // The folder drop-down keeps the size the user gave it.
        ar << pf::i32(optionWord(2)) << pf::i32(m_dropDownWidth) << pf::i32(m_dropDownHeight);
        // The caption painter keeps the active caption first; its record
        // writes the later (inactive) one first.
        m_frameCaptions[1].WritePainterLayout(ar);
        m_frameCaptions[0].WritePainterLayout(ar);
        ar << pf::i32(m_askBeforeSaving ? 1 : 0);
        SerializeStaticData(ar, nullptr);
        ar << pf::i32(m_panelOpenFlags) << m_homePage << m_searchPage;
        ar << pf::i32(optionWord(3)) << pf::i32(m_objectManagerMode) << pf::i32(optionWord(4));
        m_startupState.Serialize(ar);
        ar << pf::i32(m_pathSwitches[0]) << pf::i32(m_pathSwitches[1]);
        if (m_pageOptions) {
            m_pageOptions->Serialize(ar);
        } else {
            CPageOptions defaults;
            defaults.Serialize(ar);
        }
        if (m_internetCleanup) {
            m_internetCleanup->Serialize(ar);
        } else {
            CInternetCleanup defaults;
            defaults.Serialize(ar);
        }
    } else {
        pf::u8 version = 0;
        ar >> version;
        if (version > settingsVersion)
            throw pf::ArchiveException(pf::ArchiveException::badSchema);
        if (version >= 1) {
            auto readInt = [&ar] {
                pf::i32 v = 0;
                ar >> v;
                return int(v);
            };
            CZRO_DesktopManagerBase::Serialize(ar);
            setOptionWord(1, readInt());
            m_paneTable.Read(ar);
            setOptionWord(2, readInt());
            m_dropDownWidth = readInt();
            m_dropDownHeight = readInt();
            m_frameCaptions[1].ReadPainterLayout(ar);
            m_frameCaptions[0].ReadPainterLayout(ar);
            m_askBeforeSaving = readInt() != 0;
            SerializeStaticData(ar, nullptr);
            m_panelOpenFlags = readInt();
            ar >> m_homePage >> m_searchPage;
            setOptionWord(3, readInt());
            m_objectManagerMode = readInt();
            readInt();
            // Option word 4 is a one-time switch: a loaded desktop has it off.
            setOptionWord(4, 0);
            if (version >= 2)
                m_startupState.Serialize(ar);
            if (version >= 3)
                m_pathSwitches[0] = readInt();
            if (version >= 4)
                m_pathSwitches[1] = readInt();
            if (version >= 5) {
                if (m_pageOptions) {
                    m_pageOptions->Serialize(ar);
                } else {
                    CPageOptions skipped;
                    skipped.Serialize(ar);
                }
            }
            if (version >= 6) {
                if (m_internetCleanup) {
                    m_internetCleanup->Serialize(ar);
                } else {
                    CInternetCleanup skipped;
                    skipped.Serialize(ar);
                }
            }
        }
    }
    if (m_desktopSettings)
        m_desktopSettings->ClearModified(true);
}
