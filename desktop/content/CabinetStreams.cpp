// The cabinets in the desktop file: their storage holds the index stream (the
// Duzeved Oruzoza's record) and one stream a cabinet, each taken through the
// desktop-stream pipeline.

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/text/StorageName.h"
#include "platform/com/ComPtr.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

namespace {

using namespace StreamResult;

constexpr pf::u32 readMode = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;
constexpr pf::u32 writeMode = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;
constexpr pf::u32 createMode = pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;

// The storage older programs kept the cabinets in; a save removes it.
const QString legacyPanels = QStringLiteral("ZR Panels");

// "Loading Cabinet %d of %d" and its saving twin, from the string table.
QString cabinetAction(int textId, int k, int n)
{
    // With k = 2 and n = 5, "Loading Cabinet %d of %d" turns into "Loading Cabinet 2 of %d" and
    // then "Loading Cabinet 2 of 5". The second search may start from the front, since the digits
    // put in hold no placeholder; a text without placeholders comes back unchanged.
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

// Writes nothing for a stream that ended in Done, so a success does not wipe the error code an
// earlier failure left in the file.
void noteFailure(CDesktopFileStorage *file, const CDesktopStream &stream)
{
    if (stream.result() != Done)
        file->SetLastErrorCode(stream.systemError());
}

} // namespace

// Streams the cabinets one way or the other. A load reads the index first, because the manager's
// record supplies the children whose GUIDs name the other streams; a save writes the cabinets
// first and the index last. The result is Done or the code that decided the outcome, with system
// errors left in the file object.
int CZRO_CabinetManager::StreamCabinets(CZRO_CabinetManager *manager, CDesktopFileStorage *file,
    const CabinetStreamNames &names, bool load, bool verify, CProgressSink *progress)
{
    if (!file || !manager)
        return Failed;
    const QString storageName = QString::fromLatin1(names.storage);
    const QString indexName = QString::fromLatin1(names.index);
    const QString version = QString::fromLatin1(names.version);
    const bool current = file->IsCurrentFormat();
    pf::ComPtr<pf::IStorage> holder;
    pf::HResult hr = file->OpenStorageA(storageName, load ? readMode : writeMode, holder.put());
    // Only a save makes the storage, and only when it was not found; other errors stand. On a load
    // a storage that cannot be opened ends in Failed.
    if (!load && hr == pf::STG_E_FILENOTFOUND)
        hr = file->CreateStorageA(storageName, createMode, holder.put());
    pf::IStorage *portals = holder.get();
    if (pf::failed(hr) || !portals) {
        file->SetLastErrorCode(pf::u32(hr));
        return Failed;
    }
    int result = Done;
    if (load) {
        // The list belongs to one load, so the report at the end names only what this load left
        // out.
        manager->m_droppedCabinets.clear();
        if (progress)
            progress->EnableCancel(true);
        // The index: a missing one leaves the cabinets as they are.
        {
            CDesktopStream rep(portals, indexName, CDesktopStream::Load, progress);
            if (rep.open() == Done) {
                result = rep.verify(current, verify);
                if (result == Done) {
                    result = rep.version(version);
                    // True once the version has been read without an exception, whether it matched
                    // or not. A mismatch skips the body and stays the result, but in a file of
                    // another format it still marks the manager modified.
                    const bool reached = result == Done || (result == VersionMismatch && !rep.threw());
                    if (result == Done)
                        result = rep.body([manager](pf::Archive &ar) { manager->Serialize(ar); });
                    if (reached && !rep.threw() && !current)
                        manager->SetModified();
                    // The code from close counts only after an exception; otherwise the result of
                    // the steps above stands.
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
                // Goes from the last child to the first, so deleting one does not shift the
                // indexes still to come: with three cabinets, dropping index 2 leaves 1 and 0
                // valid. The number shown to the user, k, counts up all the same.
                const int index = n - k;
                CZRO_BaseObject *cabinet = manager->GetChildAt(index);
                if (progress)
                    progress->Reset();
                // The stream is found by the GUID the child got from the index. Its check is
                // always asked for, whatever the caller's verify said for the index.
                CDesktopStream stream(
                    portals, GuidToStorageName(cabinet->objectGuid()), CDesktopStream::Load, progress);
                // A missing or damaged stream drops its cabinet alone.
                if (stream.open() != Done || stream.verify(current, true) != Done) {
                    noteFailure(file, stream);
                    manager->m_droppedCabinets << droppedCabinetText(k, n, cabinet);
                    deleteOwned(cabinet);
                    continue;
                }
                stream.setAction(cabinetAction(names.loadText, k, n));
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
            // Covers an index that was missing with no cabinets present as well as one whose
            // cabinets were all dropped: a load that ends in Done leaves at least an attempt at a
            // default cabinet.
            if (result == Done && !manager->HasChildren())
                manager->CreateDefaultCabinet();
        }
        if (progress)
            progress->EnableCancel(false);
        // The result may still be Done here: dropped cabinets are reported, not counted as a
        // failure of the load.
        if (!manager->m_droppedCabinets.isEmpty()) {
            // Told in the words of the load's corruption report: the part,
            // then each cabinet left out.
            const QString text = pf::loadString(IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED)
                + QStringLiteral("\n\t") + pf::loadString(IDS_CABINETS) + QStringLiteral(": ")
                + manager->m_droppedCabinets.join(QStringLiteral(",\n\t")) + QLatin1Char('.');
            qCWarning(lcDesktopCore).noquote() << text;
            manager->prompts().error({ .text = text, .textId = IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED });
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
            // Done means the stream is there and NotFound that it has to be made; with either the
            // save can go on. Another code skips the writing and is taken up as this cabinet's
            // failure below.
            int code = desktopStreamExists(portals, name, &error);
            if (code != Done)
                file->SetLastErrorCode(error);
            // A stream already in the current format is kept when its cabinet has not changed. In
            // a file of another format each cabinet is written again, modified or not.
            if (code == Done && current && !cabinet->IsModified(true))
                continue;
            if (code == Done || code == NotFound) {
                if (progress)
                    progress->Reset();
                CDesktopStream stream(portals, name, CDesktopStream::Save, progress);
                stream.setAction(cabinetAction(names.saveText, i, n));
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
            // By now the code of the write has replaced NotFound, so a cabinet that is new to the
            // file does not count as a failure.
            if (code != Done && firstFailure == Done)
                firstFailure = code;
            if (code == StorageFull || code == Cancelled)
                stopped = true;
        }
        result = firstFailure;
        // After a stop the index is not written, so one already in the storage stays as it was.
        if (!stopped) {
            CDesktopStream rep(portals, indexName, CDesktopStream::Save, progress);
            int code = rep.open();
            if (code != Done) {
                code = Failed;
            } else {
                rep.version(version);
                rep.body([manager](pf::Archive &ar) { manager->Serialize(ar); });
                code = rep.close();
            }
            noteFailure(file, rep);
            // A failure among the cabinets takes precedence; the index's code becomes the result
            // only when they all went well.
            if (result == Done)
                result = code;
            file->DestroyElement(legacyPanels);
        }
    }
    // The streams opened on the storage have gone out of scope by here, so none of them outlives
    // this reference.
    holder.reset();
    if (progress) {
        progress->Reset();
        progress->SetAction(nullptr);
    }
    return result;
}
