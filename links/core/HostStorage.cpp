/*
 * Moves the current module's tree between memory and the host's data stream, and keeps module
 * flags that decide what may happen next. A load passes the bytes through a checksum stream, the
 * coder and an archive, then picks the reader by the header's version; a save builds the same
 * layers over memory and writes the result in one call. saveRefused links the two: a load sets or
 * clears it, and a save stops while it is set. EnsureTreeLoaded is the entry that loads once,
 * going through the progress dialog code to the plain load. Changes elsewhere are announced with
 * RequestHostSave, which marks the tree dirty until a save succeeds.
 */
#include "links/core/HostStorage.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/ILinkLibraryHost.h"
#include "links/core/ILinkView.h"
#include "links/core/IconFiles.h"
#include "links/core/LinkFileHeader.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/core/LinksLogging.h"
#include "links/core/NodeData.h"
#include "links/core/TreeOperationMarker.h"
#include "links/core/TreeProgress.h"
#include "platform/com/ComPtr.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/storage/StorageTypes.h"
#include "strings/VrLink.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int bufferSize = 4096;

void showError(int textId)
{
    ShowErrorMessage(nullptr, -1, LoadResString(textId), textId);
}

// Hides the dialog before a message owned by its parent, as the load does.
void hideProgress(ITreeProgress *progress)
{
    if (progress)
        progress->SetVisible(false);
}

} // namespace

pf::ComPtr<ILinkLibraryHost> GetLinkLibraryHost(IHostBrowser *host)
{
    if (!host)
        return {};
    void *out = nullptr;
    if (host->QueryService(IID_ILinkLibraryHost, &out) != pf::S_OK || !out)
        return {};
    // QueryService hands out a reference that already belongs to the caller, so it is adopted
    // rather than counted again.
    return pf::ComPtr<ILinkLibraryHost>::adopt(static_cast<ILinkLibraryHost *>(out));
}

bool LoadTreeFromHostStorage(IHostBrowser *host)
{
    LinkModule *module = LinkModule::current();
    NodeData *root = module ? module->root() : nullptr;
    pf::ComPtr<ILinkLibraryHost> linkHost = GetLinkLibraryHost(host);
    if (!module || !root || !linkHost) {
        showError(IDS_CANNOT_READ_DATA);
        // With nothing read, a later save would replace the stored links with an empty tree, so
        // saving is blocked here as well.
        if (module)
            module->saveRefused = true;
        return false;
    }
    // Emptied before the stream is opened, so nodes of an earlier load do not survive a missing
    // stream or a failed open.
    root->RemoveAllChildren(true);

    pf::IStream *raw = nullptr;
    const pf::HResult opened = linkHost->OpenDataStream(0, &raw);
    // No stream yet: an empty tree, which may be saved.
    if (opened == pf::S_FALSE || opened == pf::STG_E_FILENOTFOUND || (opened == pf::S_OK && !raw)) {
        module->saveRefused = false;
        return true;
    }
    if (pf::failed(opened)) {
        showError(IDS_CANNOT_READ_DATA);
        module->saveRefused = true;
        return false;
    }

    ITreeProgress *progress = module->progress;
    bool converted = false;
    bool refused = false;
    try {
        // The layers are declared from the stream upwards, each using the one before it;
        // destruction runs in reverse, so none outlives what it reads from, even when an exception
        // leaves the block.
        CChecksumStreamFile stream(raw);
        stream.ClearChecksum();
        COXCompressedFile coder;
        coder.Attach(&stream, COXCompressedFile::modeRead);
        pf::Archive ar(&coder, pf::Archive::load, bufferSize);
        CLinkFileHeader header;
        header.Serialize(ar);
        if (header.m_version == 2 && header.m_flags == 0) {
            // The range is the length of the stored stream, before decoding, and is set only for a
            // dialog that counts stream positions.
            if (progress && progress->GetMode() == ITreeProgress::streamPosition) {
                progress->SetOperationText(LoadResString(IDS_INITIALIZING_TREE));
                progress->SetActionText(LoadResString(IDS_LOADING_DATA));
                progress->SetRange(0, qint64(stream.GetLength()));
            }
            root->RemoveAllChildren(true);
            int tooDeep = 0;
            root->SerializeTree(ar, true, nullptr, progress, 0, &tooDeep, true, true);
            if (tooDeep)
                ShowTooDeepMessage(IDS_IMPORT_TOO_DEEP);
        } else if (header.m_version == 1 && header.m_flags == 0) {
            // The old flat format shares the header but not the body. Success leads to a save
            // request below, so that the stream can be rewritten in the current format; failure
            // keeps the old stream by refusing saves.
            converted = ConvertFlatRecordStream(ar, progress);
            if (!converted) {
                hideProgress(progress);
                showError(IDS_CANNOT_UPDATE_OLD_DATA);
                refused = true;
            }
        } else {
            hideProgress(progress);
            showError(IDS_UNSUPPORTED_DATA_VERSION);
            refused = true;
        }
        ar.Close();
        coder.Close();
    } catch (const pf::Exception &e) {
        // What was read stays; the stream is not written over it.
        ShowErrorMessage(nullptr, -1, e.message());
        module->saveRefused = true;
        return false;
    }
    // Reached without an exception, but not necessarily with a tree: an unsupported version or a
    // failed conversion also returns true, and saveRefused alone carries that outcome to the save.
    module->saveRefused = refused;
    if (converted)
        RequestHostSave(host);
    return true;
}

bool SaveTreeToHostStorage(ILinkLibraryHost *storageHost, IHostBrowser *host)
{
    LinkModule *module = LinkModule::current();
    // A host passed in is used directly; otherwise the service is asked of the browser, which may
    // be null only in the first case.
    pf::ComPtr<ILinkLibraryHost> linkHost
        = storageHost ? pf::ComPtr<ILinkLibraryHost>(storageHost) : GetLinkLibraryHost(host);
    NodeData *root = module ? module->root() : nullptr;
    if (!module || !root || !linkHost) {
        showError(IDS_CANNOT_SAVE_DATA);
        return false;
    }
    if (module->saveRefused) {
        qCWarning(lcLinks) << "the links data was not read; it is not written over";
        return false;
    }

    CLinkFileHeader header;
    if (const pf::u32 error = header.SetDescription(IDS_DATA_FILE_DESCRIPTION)) {
        ShowErrorMessage(nullptr, error);
        return false;
    }
    // The count is part of the header, so it must be set before the header is serialized ahead of
    // the tree.
    header.setNodeCount(pf::u32(root->CountItems(
        true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, true)));

    // The whole stream is made first, so a failure leaves the stored one.
    QByteArray bytes;
    try {
        pf::MemFile memory;
        COXCompressedFile coder;
        coder.Attach(&memory, COXCompressedFile::modeWrite);
        pf::Archive ar(&coder, pf::Archive::store, bufferSize);
        header.Serialize(ar);
        root->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true);
        // Closing goes from the top down: the archive hands its buffered bytes to the coder, then
        // the coder finishes into memory. Detaching earlier could leave the end of the data out.
        ar.Close();
        coder.Close();
        bytes = memory.Detach();
    } catch (const pf::Exception &e) {
        ShowErrorMessage(nullptr, -1, e.message());
        return false;
    }

    pf::IStream *raw = nullptr;
    if (linkHost->OpenDataStream(1, &raw) != pf::S_OK || !raw) {
        showError(IDS_CANNOT_SAVE_DATA);
        return false;
    }
    auto stream = pf::ComPtr<pf::IStream>::adopt(raw);
    pf::u32 written = 0;
    const pf::HResult hr = stream->Write(bytes.constData(), pf::u32(bytes.size()), &written);
    // A short write counts as a failure even with a success code: 10000 bytes offered and 8192
    // written ends here, with the tree still dirty and the pending files kept.
    if (pf::failed(hr) || written != pf::u32(bytes.size())) {
        ShowErrorMessage(nullptr, pf::u32(hr), LoadResString(IDS_CANNOT_SAVE_DATA), IDS_CANNOT_SAVE_DATA);
        return false;
    }
    stream->Commit(0);
    module->g_bTreeDirty = false;
    // A removed feed's headlines go only once the stored tree has lost it.
    root->DeletePendingFiles();
    return true;
}

// Writes no tree data itself. The host is called first and the dirty flag set after it;
// SaveTreeToHostStorage clears the flag once its write went through.
bool RequestHostSave(IHostBrowser *host)
{
    pf::ComPtr<ILinkLibraryHost> linkHost = GetLinkLibraryHost(host);
    LinkModule *module = LinkModule::current();
    if (!linkHost || !module) {
        showError(IDS_CANNOT_SAVE_DATA);
        return false;
    }
    linkHost->ReleaseStorage();
    module->g_bTreeDirty = true;
    return true;
}

bool LoadTreeWithProgress(int reserved1, bool withDialog, QWidget *parentWindow, int reserved2)
{
    Q_UNUSED(reserved1);
    Q_UNUSED(reserved2);
    LinkModule *module = LinkModule::current();
    IHostBrowser *host = module ? module->g_pHostBrowser : nullptr;
    ITreeProgressFactory *factory = withDialog && module ? LinkViews().treeProgress() : nullptr;
    // Also taken without a module: the host is then null, and the plain load reports the error.
    if (!factory)
        return LoadTreeFromHostStorage(host);
    // One tree operation at a time, across processes.
    TreeOperationMarker marker;
    if (!marker.begin()) {
        ShowErrorMessage(parentWindow, 0, LoadResString(IDS_TREE_IN_USE), IDS_TREE_IN_USE);
        return false;
    }
    std::unique_ptr<ITreeProgress> dialog = factory->CreateProgress(parentWindow);
    ITreeProgress *previous = module->progress;
    // The load finds the dialog through this raw pointer, while the unique_ptr here owns it. The
    // previous value must be back before this function ends, or the module would point at a
    // destroyed dialog.
    module->progress = dialog.get();
    dialog->SetMode(ITreeProgress::streamPosition);
    dialog->SetVisible(true);
    const bool loaded = LoadTreeFromHostStorage(host);
    module->progress = previous;
    dialog->SetVisible(false);
    marker.end();
    return loaded;
}

bool EnsureTreeLoaded()
{
    LinkModule *module = LinkModule::current();
    if (!module)
        return false;
    if (module->g_bTreeLoaded)
        return true;
    const bool loaded = LoadTreeWithProgress(0, false, nullptr, 1);
    // A failed load is not repeated until the host attaches again.
    module->g_bTreeLoaded = true;
    if (!loaded)
        return false;
    // Runs after the first successful load only, since later calls return at the flag above.
    ExtractIconFiles(module->g_pHostBrowser);
    return true;
}

bool ConvertFlatRecordStream(pf::Archive &ar, ITreeProgress *progress)
{
    LinkModule *module = LinkModule::current();
    NodeData *root = module ? module->root() : nullptr;
    if (!root)
        return false;
    hideProgress(progress);
    ShowLinkMessage(nullptr, IDS_OLD_DATA_VERSION, LoadResString(IDS_OLD_DATA_VERSION),
        pf::ui::MB_OK | pf::ui::MB_ICONINFORMATION);
    // All records are read before any node is made, so a damaged list adds nothing to the tree.
    NodeRecordList records;
    try {
        ReadNodeRecordList(ar, records);
    } catch (const pf::Exception &e) {
        ShowErrorMessage(nullptr, -1, e.message());
        return false;
    }
    if (progress) {
        progress->SetVisible(true);
        progress->SetRange(0, qint64(records.size()));
        progress->SetOperationText(LoadResString(IDS_CONVERTING_ITEMS));
        // From here the steps are records, not stream bytes, and cancelling is off while the nodes
        // are created.
        progress->EnableCancel(false);
        progress->SetMode(ITreeProgress::countedConversion);
    }
    return root->CreateNodesFromList(records, nullptr, progress);
}

void PurgeUnusedIcons(QWidget *ownerWindow)
{
    LinkModule *module = LinkModule::current();
    NodeData *root = module ? module->root() : nullptr;
    if (!root)
        return;
    // A null owner skips the question and purges at once; with an owner, anything but Yes leaves
    // every file alone.
    if (ownerWindow
        && ShowLinkMessage(ownerWindow, IDS_DELETE_UNUSED_ICONS, LoadResString(IDS_DELETE_UNUSED_ICONS),
               pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION | pf::ui::MB_SYSTEMMODAL)
            != pf::ui::IDYES)
        return;
    IconKeyMap used(17);
    try {
        // The serialized bytes are thrown away; the pass is made for the icon keys it collects in
        // the map, and passwords are left out of it.
        pf::MemFile memory;
        pf::Archive ar(&memory, pf::Archive::store, bufferSize);
        root->SerializeTree(ar, true, &used, nullptr, 0, nullptr, false, true, NodeData::PasswordForm::omit);
        ar.Close();
    } catch (const pf::Exception &e) {
        // Without the full list of used icons nothing may be deleted.
        ShowErrorMessage(ownerWindow, -1, e.message());
        return;
    }
    const QString folder = GetIconCacheFolder();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({ QStringLiteral("*.ico") }, QDir::Files)) {
        // The key is the file name without its four-character ending: "abc.ico" has 7 characters,
        // and the first 3 give "abc".
        const QString key = name.left(name.size() - 4);
        if (!used.contains(key) && !QFile::remove(dir.filePath(name)))
            qCWarning(lcLinks) << "cannot delete the unused icon" << name;
    }
    // The storage is cleared and filled again only after the deletions, so that it is rebuilt from
    // the files that remain.
    ClearIconStorage(module->g_pHostBrowser);
    StoreIconFiles(module->g_pHostBrowser, folder);
}
