// The Desktop Manager's static record and the links library's data stream.
// The other streams are rows of the stream table (DesktopStreamTable.cpp);
// the cabinets' streams are the cabinet manager's own (CabinetStreams.cpp).

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/file/DesktopStreamMask.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/states/OptionsBlock.h"
#include "desktop/text/StorageName.h"
#include "desktop/toolbars/UrlHistoryDropDown.h"
#include "platform/com/ComPtr.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <array>

namespace {

using namespace StreamResult;

// More URL history slots than anyone keeps: a larger count is a damaged
// record, and taking it would reserve gigabytes of empty entries.
constexpr pf::i32 kMostUrlHistoryEntries = 1000;

// The class-wide switches the record keeps, by their slots of the options
// block: each object class's ask-before-deleting switch (the State
// Manager's is the one of its option sets), the object manager's question
// before an undo and the cabinets' Home hints. The record's other values
// stay as it held them.
struct ClassSwitch
{
    pf::i32 *value;
    int slot;
};

std::array<ClassSwitch, 10> classSwitches(DesktopManagerValues::StaticData &d)
{
    namespace os = optionslot;
    return { {
        { &d.classValues[0], os::deleteFilter },
        { &d.classValues[1], os::deleteFilterGroup },
        { &d.classValues[2], os::deleteSection },
        { &d.classValues[3], os::deleteDrawer },
        { &d.classValues[4], os::deleteCabinet },
        { &d.classValues[5], os::deleteSkin },
        { &d.classValues[6], os::undoInDesktopManager },
        { &d.classValues[8], os::deleteState },
        { &d.classValues[9], os::deleteOptionSet },
        { &d.cabinetSecond, os::movingHomeSection },
    } };
}

// The options array of the record: the Options page's way of opening files
// and its four new-object and unavailable-section switches.
constexpr std::array<IOptionsOwners::Value, 5> recordOptions { IOptionsOwners::Value::OpenFiles,
    IOptionsOwners::Value::PromptInaccessible, IOptionsOwners::Value::SelectNewCabinet,
    IOptionsOwners::Value::SwitchNewDrawer, IOptionsOwners::Value::SwitchNewSection };

} // namespace

void CZRO_DesktopManager::SerializeStaticData(pf::Archive &ar, CProgressSink *progress)
{
    if (progress)
        progress->SetAction(ar.IsStoring() ? IDS_SAVING_STATIC_DATA : IDS_LOADING_STATIC_DATA);
    DesktopManagerValues::StaticData &d = m_values.staticData;
    const auto switches = classSwitches(d);
    IOptionsOwners *owners = m_states.optionsOwners();
    if (ar.IsStoring()) {
        m_states.SyncHistorySettings(false);
        for (const ClassSwitch &s : switches)
            *s.value = owners->programSwitch(s.slot) != 0 ? 1 : 0;
        for (size_t i = 0; i < recordOptions.size(); ++i)
            d.options[i] = owners->value(recordOptions[i]);
    }
    pf::i32 historyEnabled = m_values.historyEnabled ? 1 : 0;
    pf::i32 historySize = m_values.historySize;
    pf::i32 urlHistorySize = m_values.urlHistorySize;
    if (ar.IsStoring()) {
        auto put = [&ar](auto &values) {
            for (pf::i32 v : values)
                ar << v;
        };
        ar << DesktopManagerValues::StaticData::version;
        put(d.classValues);
        put(d.panel);
        ar << d.options[0] << d.historyOptions << historyEnabled << historySize << urlHistorySize;
        ar << pf::u8(1);
        put(d.stateHistoryBlock);
        ar << d.cabinetSecond << d.stateHistory[0];
        put(d.toolbarManager);
        ar << d.stateHistory[1];
        ar << d.options[1] << d.options[3] << d.options[4];
        put(d.panelMore);
        ar << d.options[2];
        ar << d.panelP6 << d.browserB6a << d.browserB6b;
        ar << d.panelP7 << d.browserB7;
        put(d.advancedOptions);
    } else {
        auto get = [&ar](auto &values) {
            for (pf::i32 &v : values)
                ar >> v;
        };
        pf::u8 version = 0;
        ar >> version;
        if (version >= 1) {
            get(d.classValues);
            get(d.panel);
            ar >> d.options[0] >> d.historyOptions >> historyEnabled >> historySize >> urlHistorySize;
            m_values.historyEnabled = historyEnabled != 0;
            m_values.historySize = historySize;
            if (urlHistorySize >= 0 && urlHistorySize <= kMostUrlHistoryEntries)
                m_values.urlHistorySize = urlHistorySize;
            else
                qCWarning(lcDesktopCore) << "URL history size" << urlHistorySize << "ignored";
            if (m_managers.m_urlHistory)
                m_managers.m_urlHistory->SetMaxCount(m_values.urlHistorySize);
            ar >> d.stateHistoryBlockVersion;
            if (d.stateHistoryBlockVersion >= 1)
                get(d.stateHistoryBlock);
            ar >> d.cabinetSecond >> d.stateHistory[0];
            get(d.toolbarManager);
            for (const ClassSwitch &s : switches)
                owners->setProgramSwitch(s.slot, *s.value != 0 ? 1 : 0);
        }
        if (version >= 2)
            ar >> d.stateHistory[1];
        if (version >= 3)
            ar >> d.options[1] >> d.options[3] >> d.options[4];
        if (version >= 4)
            get(d.panelMore);
        if (version >= 5)
            ar >> d.options[2];
        if (version >= 6)
            ar >> d.panelP6 >> d.browserB6a >> d.browserB6b;
        if (version >= 7)
            ar >> d.panelP7 >> d.browserB7;
        if (version >= 8)
            get(d.advancedOptions);
        // The file opening mode has four choices; a record of an older
        // version keeps the values the program has.
        if (version >= 5 && d.options[0] >= 0 && d.options[0] <= 3)
            for (size_t i = 0; i < recordOptions.size(); ++i)
                owners->setValue(recordOptions[i], d.options[i]);
        // These five are fixed whatever the file held.
        d.panelP7 = 14;
        d.panelP6 = 0;
        d.browserB6a = 0;
        d.browserB6b = 1;
        d.browserB7 = 1;
        m_states.SyncHistorySettings(true);
    }
    if (progress)
        progress->SetAction(nullptr);
}

int CDesktopManagerStreams::ensureLinksDataStream(CDesktopFileStorage *file)
{
    if (!file)
        return Failed;
    const QString name = QStringLiteral("VR Data");
    pf::u32 error = 0;
    const int exists = desktopStreamExists(file, name, &error);
    if (exists != Done)
        file->SetLastErrorCode(error);
    if (exists != NotFound)
        return exists;
    pf::ComPtr<pf::IStream> stream;
    const pf::HResult hr
        = file->CreateStream(name, pf::STGM_CREATE | pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE, stream.put());
    if (pf::failed(hr) || !stream) {
        file->SetLastErrorCode(pf::u32(hr));
        return hr == pf::STG_E_MEDIUMFULL ? StorageFull : Failed;
    }
    return Done;
}
