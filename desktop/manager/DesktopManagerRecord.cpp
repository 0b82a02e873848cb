// The Desktop Manager's settings record in "ZR Desktop".

#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/PageOptions.h"
#include "desktop/states/InternetCleanup.h"
#include "desktop/states/ZRO_DesktopSettings.h"
#include "platform/serial/Archive.h"

int DesktopManagerValues::optionWord(int n) const
{
    switch (n) {
    case 1:
        return addressBarMode;
    case 2:
        return storedValue;
    case 3:
        return storedSwitches[1];
    case 4:
        return storedSwitches[2];
    default:
        return 0;
    }
}

void DesktopManagerValues::setOptionWord(int n, int value)
{
    switch (n) {
    case 1:
        addressBarMode = value;
        break;
    case 2:
        storedValue = value;
        break;
    case 3:
        storedSwitches[1] = value;
        break;
    case 4:
        storedSwitches[2] = value;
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
        ar << DesktopManagerValues::settingsVersion;
        CZRO_DesktopManagerBase::Serialize(ar);
        ar << pf::i32(m_values.optionWord(1));
        m_paneLayout.m_paneTable.Write(ar);
        // The folder drop-down keeps the size the user gave it.
        ar << pf::i32(m_values.optionWord(2)) << pf::i32(m_values.dropDownWidth)
           << pf::i32(m_values.dropDownHeight);
        // The caption painter keeps the active caption first; its record
        // writes the later (inactive) one first.
        m_values.frameCaptions[1].WritePainterLayout(ar);
        m_values.frameCaptions[0].WritePainterLayout(ar);
        ar << pf::i32(m_values.askBeforeSaving ? 1 : 0);
        SerializeStaticData(ar, nullptr);
        ar << pf::i32(m_values.panelOpenFlags) << m_values.homePage << m_values.searchPage;
        ar << pf::i32(m_values.optionWord(3)) << pf::i32(m_values.objectManagerMode)
           << pf::i32(m_values.optionWord(4));
        m_values.startupState.Serialize(ar);
        ar << pf::i32(m_values.pathSwitches[0]) << pf::i32(m_values.pathSwitches[1]);
        if (m_managers.m_pageOptions) {
            m_managers.m_pageOptions->Serialize(ar);
        } else {
            CPageOptions defaults;
            defaults.Serialize(ar);
        }
        if (m_managers.m_internetCleanup) {
            m_managers.m_internetCleanup->Serialize(ar);
        } else {
            CInternetCleanup defaults;
            defaults.Serialize(ar);
        }
    } else {
        pf::u8 version = 0;
        ar >> version;
        if (version > DesktopManagerValues::settingsVersion)
            throw pf::ArchiveException(pf::ArchiveException::badSchema);
        if (version >= 1) {
            auto readInt = [&ar] {
                pf::i32 v = 0;
                ar >> v;
                return int(v);
            };
            CZRO_DesktopManagerBase::Serialize(ar);
            m_values.setOptionWord(1, readInt());
            m_paneLayout.m_paneTable.Read(ar);
            m_values.setOptionWord(2, readInt());
            m_values.dropDownWidth = readInt();
            m_values.dropDownHeight = readInt();
            m_values.frameCaptions[1].ReadPainterLayout(ar);
            m_values.frameCaptions[0].ReadPainterLayout(ar);
            m_values.askBeforeSaving = readInt() != 0;
            SerializeStaticData(ar, nullptr);
            m_values.panelOpenFlags = readInt();
            ar >> m_values.homePage >> m_values.searchPage;
            m_values.setOptionWord(3, readInt());
            m_values.objectManagerMode = readInt();
            readInt();
            // Option word 4 is a one-time switch: a loaded desktop has it off.
            m_values.setOptionWord(4, 0);
            if (version >= 2)
                m_values.startupState.Serialize(ar);
            if (version >= 3)
                m_values.pathSwitches[0] = readInt();
            if (version >= 4)
                m_values.pathSwitches[1] = readInt();
            if (version >= 5) {
                if (m_managers.m_pageOptions) {
                    m_managers.m_pageOptions->Serialize(ar);
                } else {
                    CPageOptions skipped;
                    skipped.Serialize(ar);
                }
            }
            if (version >= 6) {
                if (m_managers.m_internetCleanup) {
                    m_managers.m_internetCleanup->Serialize(ar);
                } else {
                    CInternetCleanup skipped;
                    skipped.Serialize(ar);
                }
            }
        }
    }
    if (m_managers.m_desktopSettings)
        m_managers.m_desktopSettings->ClearModified(true);
}
