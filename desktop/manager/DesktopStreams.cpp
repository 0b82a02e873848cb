// The manager streams of the desktop file: one routine per stream saves or
// loads it through a checksum stream, the compressed coder and an archive.

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/MessageHost.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/states/ZRO_StateManager.h"
#include "desktop/text/StorageName.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/ZRO_PopupManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/StringTable.h"

#include <functional>
#include <new>

namespace {

using namespace StreamResult;

constexpr pf::u32 readMode = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;
constexpr pf::u32 createMode = pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
constexpr int archiveBuffer = 4096;

const QString portalsStorage = QStringLiteral("ZR Portals");
const QString portalsRep = QStringLiteral("ZR PortalsRep");
const QString portalsVersion = QStringLiteral("Portals Ver.1.0");
const QString legacyPanels = QStringLiteral("ZR Panels");

// What an open failure of a load answers.
enum class OpenFailure { Fails, MinusTwoWhenNotFound, MinusTwo };

// One manager stream: its names and texts and what the routine does with
// the manager at each step.
struct StreamSpec
{
    StreamSpec(const char *n, const char *v, int load, int save)
        : name(n)
        , version(v)
        , loadText(load)
        , saveText(save)
    {
    }
    const char *name;
    const char *version;
    int loadText;
    int saveText;
    OpenFailure missing = OpenFailure::Fails;
    bool neverSkipped = false;
    // An archive exception while loading answers -2 (the icon store).
    bool archiveErrorMissing = false;
    // The load-failure action also runs when the stream does not open.
    bool resetWhenUnopened = false;
    std::function<bool()> unchanged;
    std::function<void(pf::Archive &)> serialize;
    std::function<void()> beforeRead;
    std::function<void()> onVerifyFailure;
    std::function<void()> onLoadFailure;
    std::function<void()> onVersionMismatch;
    // Loading from a legacy file (current-format flag clear).
    std::function<void()> onLegacyLoad;
    std::function<void()> afterLoad;
    std::function<void()> afterSave;
};

void run(const std::function<void()> &step)
{
    if (step)
        step();
}

// The storage the last failure belongs to answers it; 1 when none.
int errorOf(CChecksumStreamFile &stream, CDesktopFileStorage *file)
{
    return stream.GetErrorCode(file->lastErrorSlot(), true);
}

int exceptionResult(CProgressSink *sink, bool archiveErrorMissing)
{
    if (sink)
        sink->EnableCancel(false);
    try {
        throw;
    } catch (const pf::UserException &) {
        return Cancelled;
    } catch (const pf::ArchiveException &e) {
        qCWarning(lcDesktopCore) << "stream record:" << e.what();
        return archiveErrorMissing ? StreamResult::Missing : Failed;
    } catch (const std::exception &e) {
        qCWarning(lcDesktopCore) << "stream:" << e.what();
        return Failed;
    }
}

// Closes the archive, the coder and the stream; after a failure the stream
// is dropped without its sum, so a partly written one fails verification.
void closeAll(pf::Archive *ar, COXCompressedFile &coder, CChecksumStreamFile &stream, bool ok)
{
    if (ok) {
        if (ar)
            ar->Close();
        coder.Close();
        stream.Close();
        return;
    }
    try {
        if (ar)
            ar->Abort();
        coder.Abort();
    } catch (const std::exception &e) {
        qCWarning(lcDesktopCore) << "abandoning a stream:" << e.what();
    }
    stream.Abort();
}

// Writes one archive through the coder into the stream and closes all three;
// the stream's own failure code answers.
int storeArchive(CChecksumStreamFile &stream, COXCompressedFile &coder, CDesktopFileStorage *file,
    CProgressSink *sink, const std::function<void(pf::Archive &)> &write)
{
    try {
        pf::Archive ar(&coder, pf::Archive::store, archiveBuffer);
        try {
            write(ar);
            int code = errorOf(stream, file);
            closeAll(&ar, coder, stream, true);
            if (code == Done)
                code = errorOf(stream, file);
            return code;
        } catch (...) {
            const int code = exceptionResult(sink, false);
            closeAll(&ar, coder, stream, false);
            return code;
        }
    } catch (const std::bad_alloc &) {
        closeAll(nullptr, coder, stream, false);
        return Failed;
    }
}

// Existence test of a stream before saving: 1 it exists, -8 it does not,
// another code for a storage failure.
int existence(pf::IStorage *storage, const QString &name, CDesktopFileStorage *file)
{
    CChecksumStreamFile probe;
    probe.OpenStream(storage, name, readMode);
    const int code = errorOf(probe, file);
    probe.Close();
    return code;
}

int saveStream(CDesktopFileStorage *file, CProgressSink *sink, const StreamSpec &spec)
{
    const QString name = QString::fromLatin1(spec.name);
    const int exists = existence(file, name, file);
    if (exists != Done && exists != NotFound)
        return exists;
    if (exists == Done && !spec.neverSkipped && file->IsCurrentFormat() && spec.unchanged && spec.unchanged())
        return Done;
    CChecksumStreamFile stream;
    if (!stream.CreateStream(file, name, createMode)) {
        errorOf(stream, file);
        return Failed;
    }
    COXCompressedFile coder;
    if (!coder.Attach(&stream, COXCompressedFile::modeWrite)) {
        stream.Abort();
        return Failed;
    }
    if (sink) {
        stream.SetProgress(sink);
        sink->SetAction(spec.saveText);
    }
    const int code = storeArchive(stream, coder, file, sink, [&spec](pf::Archive &ar) {
        ar << QString::fromLatin1(spec.version);
        spec.serialize(ar);
    });
    if (code == Done)
        run(spec.afterSave);
    if (sink) {
        sink->Reset();
        sink->SetAction(nullptr);
    }
    return code;
}

int loadStream(CDesktopFileStorage *file, bool verify, CProgressSink *sink, const StreamSpec &spec)
{
    const QString name = QString::fromLatin1(spec.name);
    CChecksumStreamFile stream;
    if (!stream.OpenStream(file, name, readMode)) {
        const int code = errorOf(stream, file);
        if (spec.resetWhenUnopened)
            run(spec.onLoadFailure);
        switch (spec.missing) {
        case OpenFailure::MinusTwo:
            return StreamResult::Missing;
        case OpenFailure::MinusTwoWhenNotFound:
            return code == NotFound ? StreamResult::Missing : Failed;
        case OpenFailure::Fails:
            return Failed;
        }
    }
    const bool current = file->IsCurrentFormat();
    if (!current) {
        stream.ClearChecksum();
    } else if (verify && !stream.VerifyChecksum()) {
        stream.Close();
        run(spec.onVerifyFailure);
        return ChecksumWrong;
    }
    COXCompressedFile coder;
    int result = Failed;
    if (coder.Attach(&stream, COXCompressedFile::modeRead)) {
        try {
            pf::Archive ar(&coder, pf::Archive::load, archiveBuffer);
            if (sink) {
                stream.SetProgress(sink);
                sink->SetAction(spec.loadText);
            }
            try {
                QString version;
                ar >> version;
                if (version != QString::fromLatin1(spec.version)) {
                    result = VersionMismatch;
                    run(spec.onVersionMismatch);
                } else {
                    run(spec.beforeRead);
                    spec.serialize(ar);
                    result = errorOf(stream, file);
                    if (result == Done)
                        run(spec.afterLoad);
                }
                if (!current)
                    run(spec.onLegacyLoad);
                closeAll(&ar, coder, stream, true);
                if (result == Done)
                    result = errorOf(stream, file);
            } catch (...) {
                result = exceptionResult(sink, spec.archiveErrorMissing);
                closeAll(&ar, coder, stream, false);
            }
        } catch (const std::bad_alloc &) {
            closeAll(nullptr, coder, stream, false);
            result = Failed;
        }
    } else {
        stream.Abort();
    }
    if (result != Done)
        run(spec.onLoadFailure);
    if (sink) {
        sink->Reset();
        sink->SetAction(nullptr);
    }
    return result;
}

int streamManager(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *sink, const StreamSpec &spec)
{
    if (!file)
        return Failed;
    return load ? loadStream(file, verify, sink, spec) : saveStream(file, sink, spec);
}

// The plain desktop-object managers: modified state as the table says,
// marked modified after a legacy load.
template <typename M>
StreamSpec objectSpec(
    M *manager, bool recursive, const char *name, const char *version, int loadText, int saveText)
{
    StreamSpec spec(name, version, loadText, saveText);
    spec.unchanged = [manager, recursive] { return !manager->IsModified(recursive); };
    spec.serialize = [manager](pf::Archive &ar) { manager->Serialize(ar); };
    spec.onLegacyLoad = [manager] { manager->SetModified(); };
    return spec;
}

// The managers of the web tools and the search: a missing stream is -2, a
// different version marks them modified, a legacy load clears them.
template <typename M> void webRules(StreamSpec &spec, M *manager)
{
    spec.missing = OpenFailure::MinusTwo;
    spec.onVersionMismatch = [manager] { manager->SetModified(); };
    spec.onLegacyLoad = [manager] { manager->ClearModified(true); };
}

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

} // namespace

int CZRO_DesktopManager::StreamBitmaps(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    CZR_BMPManager *store = m_bitmapManager;
    if (!store)
        return Failed;
    StreamSpec spec { "ZR Bitmaps", "Bitmaps Ver.1.0", 52255, 52256 };
    spec.unchanged = [store] { return !store->IsModified(); };
    spec.serialize = [store](pf::Archive &ar) { store->Serialize(ar); };
    spec.onLegacyLoad = [store] { store->SetModified(true); };
    spec.afterLoad = [store, file] { store->SetModified(!file->IsCurrentFormat()); };
    spec.afterSave = [store] { store->SetModified(false); };
    spec.onVerifyFailure = [this] { ResetBitmaps(); };
    spec.onLoadFailure = [this] { ResetBitmaps(); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamExportImport(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_exportImportManager)
        return Done;
    CZRO_ExportImportManager *manager = m_exportImportManager;
    StreamSpec spec = objectSpec(manager, true, "ZR ExportImport", "Export Import Ver.1.01", 52568, 52569);
    spec.missing = OpenFailure::MinusTwoWhenNotFound;
    spec.onLoadFailure = [manager, progress] { manager->ClearTemplates(progress); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamFilters(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_filterManager)
        return Failed;
    CZRO_FilterManager *manager = m_filterManager;
    StreamSpec spec = objectSpec(manager, true, "ZR Filters", "Filters Ver.1.0", 52259, 52260);
    spec.onVerifyFailure = [manager] { manager->CreateDefaultFilter(); };
    spec.onLoadFailure = [manager, progress] {
        manager->Clear(progress);
        manager->CreateDefaultFilter();
    };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamIcons(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    CZR_Images *store = m_iconStore;
    if (!store)
        return Failed;
    StreamSpec spec { "ZR Icons", "Icons Ver.1.0", 52263, 52264 };
    spec.archiveErrorMissing = true;
    spec.unchanged = [store] { return !store->IsModified(); };
    spec.serialize = [store](pf::Archive &ar) { store->Serialize(ar); };
    spec.beforeRead = [store] { store->Reset(); };
    spec.onLegacyLoad = [store] { store->SetModified(true); };
    spec.afterLoad = [store, file] { store->SetModified(!file->IsCurrentFormat()); };
    spec.afterSave = [store] { store->SetModified(false); };
    spec.onVerifyFailure = [this] { LoadBuiltInIcons(); };
    spec.onLoadFailure = [this] { LoadBuiltInIcons(); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamHotkeys(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    CHotkeyTable *table = &m_hotkeys;
    StreamSpec spec { "ZR Hotkeys", "Hotkeys Ver.2.15", 52336, 52337 };
    spec.unchanged = [table] { return !table->IsModified(); };
    spec.serialize = [table](pf::Archive &ar) { table->Serialize(ar); };
    spec.onLegacyLoad = [table] { table->SetModified(true); };
    auto defaults = [table] { table->SetShortcuts(defaultShortcuts(), defaultShortcutCount); };
    spec.onVerifyFailure = defaults;
    spec.onLoadFailure = defaults;
    spec.resetWhenUnopened = true;
    spec.afterLoad = [table, file] {
        table->ApplyShortcuts();
        table->SetModified(!file->IsCurrentFormat());
    };
    spec.afterSave = [this, table] {
        table->SetModified(false);
        if (m_shortcutManager)
            m_shortcutManager->ClearModified(true);
    };
    const int result = streamManager(file, load, verify, progress, spec);
    return result;
}

int CZRO_DesktopManager::StreamRssManager(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_rssManager)
        return Done;
    CZRO_RSSManager *manager = m_rssManager;
    StreamSpec spec = objectSpec(manager, false, "ZR ZOZ Ivuravo", "ZOZ Ivuravo Ver.1.00", 53067, 53068);
    webRules(spec, manager);
    spec.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    if (!load)
        manager->RefreshSettings();
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamSearchManager(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_searchManager)
        return Done;
    CZRO_SearchManager *manager = m_searchManager;
    // The file holds no text naming the search data: the feed texts show.
    StreamSpec spec
        = objectSpec(manager, false, "ZR Search Manager", "Search Manager Ver.1.03", 53067, 53068);
    webRules(spec, manager);
    spec.onLegacyLoad = {};
    spec.afterLoad = [manager] { manager->ClearModified(true); };
    spec.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamPanelSkins(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_skinManager)
        return Failed;
    CZRO_SkinManager *manager = m_skinManager;
    StreamSpec spec = objectSpec(manager, true, "ZR Panel Skins", "PanelSkins Ver.1.12", 52271, 52272);
    spec.onVerifyFailure = [manager] { manager->EnsureDefaultSkin(nullptr); };
    spec.onLoadFailure = [manager] { manager->EnsureDefaultSkin(nullptr); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamStates(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_stateManager)
        return Failed;
    CZRO_StateManager *manager = m_stateManager;
    StreamSpec spec = objectSpec(manager, true, "ZR States", "Desktop States Ver.2.3", 52273, 52274);
    spec.onVerifyFailure = [manager] { manager->Attach(nullptr); };
    spec.onLoadFailure = [manager] { manager->Attach(nullptr); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamTemplates(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_templateManager)
        return Failed;
    StreamSpec spec = objectSpec(m_templateManager, true, "ZR Templates", "Templates Ver.1.42", 52277, 52278);
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamToolbars(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_toolbarManager)
        return Failed;
    CZRO_ToolbarManager *manager = m_toolbarManager;
    StreamSpec spec = objectSpec(manager, true, "ZR Toolbars", "Toolbars Ver.2.27", 52279, 52280);
    spec.neverSkipped = true;
    spec.onLoadFailure = [manager, progress] {
        manager->RemoveToolbars(progress);
        manager->CreateToolbars();
    };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamUserTools(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_toolbarManager)
        return Failed;
    CZRO_ToolbarManager *manager = m_toolbarManager;
    StreamSpec spec { "ZR UserTools", "User Tools Ver.1.0", 52063, 52065 };
    spec.unchanged = [manager] { return !manager->IsUserToolsModified(); };
    spec.serialize = [manager](pf::Archive &ar) { manager->SerializeUserTools(ar); };
    spec.onLegacyLoad = [manager] { manager->SetUserToolsModified(true); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamLoginManager(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_loginManager)
        return Done;
    StreamSpec spec
        = objectSpec(m_loginManager, false, "ZR Login Manager", "Login Manager Ver.1.00", 53033, 53034);
    webRules(spec, m_loginManager);
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamPopupManager(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!m_popupManager)
        return Done;
    CZRO_PopupManager *manager = m_popupManager;
    StreamSpec spec = objectSpec(manager, false, "ZR Popup Manager", "Popup Manager Ver.1.02", 52869, 52870);
    webRules(spec, manager);
    spec.onLoadFailure = [manager, progress] { manager->ResetSettings(progress); };
    return streamManager(file, load, verify, progress, spec);
}

int CZRO_DesktopManager::StreamPanels(
    CDesktopFileStorage *file, bool load, bool verify, CProgressSink *progress)
{
    if (!file || !m_cabinetManager)
        return Failed;
    CZRO_CabinetManager *manager = m_cabinetManager;
    const bool current = file->IsCurrentFormat();
    pf::IStorage *portals = nullptr;
    pf::HResult hr = load
        ? file->OpenStorageA(portalsStorage, readMode, &portals)
        : file->OpenStorageA(portalsStorage, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &portals);
    if (!load && hr == pf::STG_E_FILENOTFOUND)
        hr = file->CreateStorageA(portalsStorage, createMode, &portals);
    if (pf::failed(hr) || !portals) {
        *file->lastErrorSlot() = pf::u32(hr);
        return Failed;
    }
    int result = Done;
    if (load) {
        m_droppedCabinets.clear();
        if (progress)
            progress->EnableCancel(true);
        try {
            CChecksumStreamFile rep;
            if (rep.OpenStream(portals, portalsRep, readMode)) {
                if (!current) {
                    rep.ClearChecksum();
                } else if (verify && !rep.VerifyChecksum()) {
                    result = ChecksumWrong;
                }
                if (result == Done) {
                    COXCompressedFile coder;
                    if (!coder.Attach(&rep, COXCompressedFile::modeRead))
                        throw pf::FileException(pf::FileException::genericException);
                    pf::Archive ar(&coder, pf::Archive::load, archiveBuffer);
                    QString version;
                    ar >> version;
                    if (version == portalsVersion) {
                        manager->Serialize(ar);
                        result = errorOf(rep, file);
                    } else {
                        result = VersionMismatch;
                    }
                    if (!current)
                        manager->SetModified();
                    ar.Close();
                    coder.Close();
                }
                rep.Close();
            } else {
                errorOf(rep, file);
            }
            if (result == Done) {
                const int n = int(manager->children().size());
                for (int k = 1; k <= n; ++k) {
                    const int index = n - k;
                    CZRO_BaseObject *cabinet = manager->GetChildAt(index);
                    CChecksumStreamFile stream;
                    // A missing or damaged stream drops its cabinet alone.
                    bool readable
                        = stream.OpenStream(portals, GuidToStorageName(cabinet->objectGuid()), readMode);
                    if (!readable)
                        errorOf(stream, file);
                    if (readable && !current)
                        stream.ClearChecksum();
                    else if (readable && !stream.VerifyChecksum())
                        readable = false;
                    if (!readable) {
                        stream.Close();
                        m_droppedCabinets << droppedCabinetText(k, n, cabinet);
                        deleteOwned(cabinet);
                        continue;
                    }
                    if (progress) {
                        progress->Reset();
                        stream.SetProgress(progress);
                        progress->SetAction(cabinetAction(52319, k, n));
                    }
                    COXCompressedFile coder;
                    if (!coder.Attach(&stream, COXCompressedFile::modeRead))
                        throw pf::FileException(pf::FileException::genericException);
                    pf::Archive ar(&coder, pf::Archive::load, archiveBuffer);
                    cabinet->Serialize(ar);
                    if (!current)
                        cabinet->SetModified();
                    ar.Close();
                    coder.Close();
                    stream.Close();
                }
                if (!manager->HasChildren())
                    manager->CreateDefaultCabinet();
                result = Done;
            }
        } catch (...) {
            result = exceptionResult(progress, false);
        }
        if (progress)
            progress->EnableCancel(false);
        if (!m_droppedCabinets.isEmpty()) {
            const QString text
                = QStringLiteral("These cabinets were damaged in the desktop file and have been "
                                 "left out:\n%1")
                      .arg(m_droppedCabinets.join(QLatin1Char('\n')));
            qCWarning(lcDesktopCore).noquote() << text;
            if (MessageHost *host = MessageHost::application())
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
            int code = existence(portals, name, file);
            if (code == Done && current && !cabinet->IsModified(true))
                continue;
            if (code == Done || code == NotFound) {
                CChecksumStreamFile stream;
                if (!stream.CreateStream(portals, name, createMode)) {
                    errorOf(stream, file);
                    code = Failed;
                    stopped = true;
                } else {
                    COXCompressedFile coder;
                    coder.Attach(&stream, COXCompressedFile::modeWrite);
                    if (progress) {
                        progress->Reset();
                        stream.SetProgress(progress);
                        progress->SetAction(cabinetAction(52320, i, n));
                    }
                    code = storeArchive(stream, coder, file, progress,
                        [cabinet](pf::Archive &ar) { cabinet->Serialize(ar); });
                }
            }
            if (code != Done && firstFailure == Done)
                firstFailure = code;
            if (code == StorageFull || code == Cancelled)
                stopped = true;
        }
        result = firstFailure;
        if (!stopped) {
            CChecksumStreamFile stream;
            int code = Failed;
            if (!stream.CreateStream(portals, portalsRep, createMode)) {
                errorOf(stream, file);
            } else {
                COXCompressedFile coder;
                coder.Attach(&stream, COXCompressedFile::modeWrite);
                code = storeArchive(stream, coder, file, progress, [manager](pf::Archive &ar) {
                    ar << portalsVersion;
                    manager->Serialize(ar);
                });
            }
            if (result == Done)
                result = code;
            file->DestroyElement(legacyPanels);
        }
    }
    portals->Release();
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
    const int exists = existence(file, name, file);
    if (exists != NotFound)
        return exists;
    pf::IStream *stream = nullptr;
    const pf::HResult hr
        = file->CreateStream(name, pf::STGM_CREATE | pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE, &stream);
    if (pf::failed(hr) || !stream) {
        *file->lastErrorSlot() = pf::u32(hr);
        return hr == pf::STG_E_MEDIUMFULL ? StorageFull : Failed;
    }
    stream->Release();
    return Done;
}
