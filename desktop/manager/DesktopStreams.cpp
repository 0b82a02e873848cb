// The cabinets' streams of the desktop file (their storage with its index
// stream and one stream a cabinet), the Desktop Manager's static record and
// the links library's data stream. The other streams are rows of the stream
// table (DesktopStreamTable.cpp).

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/file/DesktopStreamMask.h"
#include "desktop/file/MessageHost.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/manager/DesktopStreamTable.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/text/StorageName.h"
#include "platform/com/ComPtr.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/StringTable.h"

namespace {

using namespace StreamResult;

constexpr pf::u32 readMode = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;
constexpr pf::u32 createMode = pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;

const QString legacyPanels = QStringLiteral("ZR Panels");

// "Loading Cabinet %d of %d" and its saving twin, from the string table.
QString cabinetAction(int textId, int k, int n)
{
    QString text = pf::StringTable::text(textId);
    const int first = text.indexOf(QLatin1String("%d"));
    if (first >= 0)
        text.replace(first, 2, QString::number(k));
    const int second = text.indexOf(QLatin1String("%d"));
    if (second >= 0)
        text.replace(second, 2, QString::number(n));
    return text;
}

QString droppedCabinetText(int k, int n, const CZRO_BaseObject *cabinet)
{
    return QStringLiteral("Cabinet %1 of %2 {%3}").arg(k).arg(n).arg(cabinet->objectGuid().Format());
}

void noteFailure(CDesktopFileStorage *file, const CDesktopStream &stream)
{
    if (stream.result() != Done)
        file->SetLastErrorCode(stream.systemError());
}

} // namespace

int CZRO_DesktopManager::StreamPanels(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!file || !m_cabinetManager)
        return Failed;
    CZRO_CabinetManager *manager = m_cabinetManager;
    const DesktopStreamRow &row = *desktopstreams::find(streammask::Cabinets);
    const QString portalsStorage = QString::fromLatin1(row.storage);
    const QString portalsRep = QString::fromLatin1(row.name);
    const QString portalsVersion = QString::fromLatin1(row.version);
    const bool current = file->IsCurrentFormat();
    pf::ComPtr<pf::IStorage> holder;
    pf::HResult hr = load
        ? file->OpenStorageA(portalsStorage, readMode, holder.put())
        : file->OpenStorageA(portalsStorage, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, holder.put());
    if (!load && hr == pf::STG_E_FILENOTFOUND)
        hr = file->CreateStorageA(portalsStorage, createMode, holder.put());
    pf::IStorage *portals = holder.get();
    if (pf::failed(hr) || !portals) {
        file->SetLastErrorCode(pf::u32(hr));
        return Failed;
    }
    int result = Done;
    if (load) {
        m_droppedCabinets.clear();
        if (progress)
            progress->EnableCancel(true);
        // The index: a missing one leaves the cabinets as they are.
        {
            CDesktopStream rep(portals, portalsRep, CDesktopStream::Load, progress);
            if (rep.open() == Done) {
                result = rep.verify(current, verify);
                if (result == Done) {
                    result = rep.version(portalsVersion);
                    const bool reached = result == Done || (result == VersionMismatch && !rep.threw());
                    if (result == Done)
                        result = rep.body([manager](pf::Archive &ar) { manager->Serialize(ar); });
                    if (reached && !rep.threw() && !current)
                        manager->SetModified();
                    const int closed = rep.close();
                    if (rep.threw())
                        result = closed;
                }
            } else {
                noteFailure(file, rep);
            }
        }
        if (result == Done) {
            const int n = int(manager->children().size());
            for (int k = 1; k <= n; ++k) {
                const int index = n - k;
                CZRO_BaseObject *cabinet = manager->GetChildAt(index);
                if (progress)
                    progress->Reset();
                CDesktopStream stream(
                    portals, GuidToStorageName(cabinet->objectGuid()), CDesktopStream::Load, progress);
                // A missing or damaged stream drops its cabinet alone.
                if (stream.open() != Done || stream.verify(current, true) != Done) {
                    noteFailure(file, stream);
                    m_droppedCabinets << droppedCabinetText(k, n, cabinet);
                    deleteOwned(cabinet);
                    continue;
                }
                stream.setAction(cabinetAction(row.loadText, k, n));
                if (stream.version({}) == Done) {
                    stream.body([cabinet](pf::Archive &ar) { cabinet->Serialize(ar); });
                    if (!stream.threw() && !current)
                        cabinet->SetModified();
                }
                // A cabinet that fails while it is read fails the load.
                if (stream.close() != Done) {
                    result = stream.result();
                    break;
                }
            }
            if (result == Done && !manager->HasChildren())
                manager->CreateDefaultCabinet();
        }
        if (progress)
            progress->EnableCancel(false);
        if (!m_droppedCabinets.isEmpty()) {
            // Told in the words of the load's corruption report: the part,
            // then each cabinet left out.
            const QString text = pf::loadString(54446) + QStringLiteral("\n\t") + pf::loadString(54452)
                + QStringLiteral(": ") + m_droppedCabinets.join(QStringLiteral(",\n\t")) + QLatin1Char('.');
            qCWarning(lcDesktopCore).noquote() << text;
            if (MessageHost *host = m_services->messageHost())
                host->showError(text, QString());
        }
    } else {
        // The first failure decides the result; later cabinets are still
        // saved unless the storage is full or a stream cannot be made.
        int firstFailure = Done;
        bool stopped = false;
        const int n = int(manager->children().size());
        for (int i = 1; i <= n && !stopped; ++i) {
            CZRO_BaseObject *cabinet = manager->GetChildAt(i - 1);
            const QString name = GuidToStorageName(cabinet->objectGuid());
            pf::u32 error = 0;
            int code = desktopStreamExists(portals, name, &error);
            if (code != Done)
                file->SetLastErrorCode(error);
            if (code == Done && current && !cabinet->IsModified(true))
                continue;
            if (code == Done || code == NotFound) {
                if (progress)
                    progress->Reset();
                CDesktopStream stream(portals, name, CDesktopStream::Save, progress);
                stream.setAction(cabinetAction(row.saveText, i, n));
                if (stream.open() != Done) {
                    noteFailure(file, stream);
                    code = Failed;
                    stopped = true;
                } else {
                    stream.version({});
                    stream.body([cabinet](pf::Archive &ar) { cabinet->Serialize(ar); });
                    code = stream.close();
                    noteFailure(file, stream);
                }
            }
            if (code != Done && firstFailure == Done)
                firstFailure = code;
            if (code == StorageFull || code == Cancelled)
                stopped = true;
        }
        result = firstFailure;
        if (!stopped) {
            CDesktopStream rep(portals, portalsRep, CDesktopStream::Save, progress);
            int code = rep.open();
            if (code != Done) {
                code = Failed;
            } else {
                rep.version(portalsVersion);
                rep.body([manager](pf::Archive &ar) { manager->Serialize(ar); });
                code = rep.close();
            }
            noteFailure(file, rep);
            if (result == Done)
                result = code;
            file->DestroyElement(legacyPanels);
        }
    }
    holder.reset();
    if (progress) {
        progress->Reset();
        progress->SetAction(nullptr);
    }
    return result;
}

void CZRO_DesktopManager::SerializeStaticData(pf::Archive &ar, CProgressSink *progress)
{
    if (progress)
        progress->SetAction(ar.IsStoring() ? 52275 : 52276);
    StaticData &d = m_staticData;
    pf::i32 historyEnabled = m_historyEnabled ? 1 : 0;
    pf::i32 historySize = m_historySize;
    pf::i32 urlHistorySize = m_urlHistorySize;
    if (ar.IsStoring()) {
        auto put = [&ar](auto &values) {
            for (pf::i32 v : values)
                ar << v;
        };
        ar << staticDataVersion;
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
            m_historyEnabled = historyEnabled != 0;
            m_historySize = historySize;
            m_urlHistorySize = urlHistorySize;
            ar >> d.stateHistoryBlockVersion;
            if (d.stateHistoryBlockVersion >= 1)
                get(d.stateHistoryBlock);
            ar >> d.cabinetSecond >> d.stateHistory[0];
            get(d.toolbarManager);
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
        // These five are fixed whatever the file held.
        d.panelP7 = 14;
        d.panelP6 = 0;
        d.browserB6a = 0;
        d.browserB6b = 1;
        d.browserB7 = 1;
    }
    if (progress)
        progress->SetAction(nullptr);
}

int CZRO_DesktopManager::ensureLinksDataStream(CDesktopFileStorage *file)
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
