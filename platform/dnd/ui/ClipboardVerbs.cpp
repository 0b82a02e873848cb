/*
 * Carries files between folders by clipboard and by drop. Paste and drop both take local paths
 * from the CF_HDROP block, settle on copy or move and call transferFiles(), which handles one
 * source at a time and reports to an optional callback that can cancel. putFilesOnClipboard() adds
 * the Preferred DropEffect block by which pasteFiles() later tells a cut from a copy.
 * installFolderDropTargets() wraps the object maker set before it, so it has to run after
 * installShellDataObjects(), which keeps no earlier maker.
 */
#include "platform/dnd/ui/ClipboardVerbs.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/fs/Folders.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/UiObjectHooks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace pf::dnd {

namespace {
// A folder among the sources that the target folder is, or lies below.
bool folderIntoItself(const QStringList &files, const QString &folder)
{
    // Canonical paths see through links and dot segments, so a target reached by another route is
    // still recognised.
    const QString target = QFileInfo(folder).canonicalFilePath();
    for (const QString &f : files) {
        const QFileInfo fi(f);
        if (!fi.isDir() || fi.isSymLink())
            continue;
        const QString source = fi.canonicalFilePath();
        // The added slash keeps siblings apart: /a/bc starts with /a/b but not with /a/b/. An
        // empty source is one that could not be resolved.
        if (!source.isEmpty() && (target == source || target.startsWith(source + QLatin1Char('/'))))
            return true;
    }
    return false;
}
} // namespace

bool putFilesOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut)
{
    if (names.isEmpty())
        return false;
    ComPtr<IDataObject> o
        = ComPtr<IDataObject>::adopt(makeFileSystemDataObject(QFile::encodeName(folder), names));
    QByteArray effect(4, '\0');
    // The value fits the low byte of a little-endian number: 2 for a cut, 1 | 4 = 5 for a copy. It
    // is set before the object goes on the clipboard, so readers find it there from the start.
    effect[0] = char(cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY | DROPEFFECT_LINK);
    o->SetData(formatEtcFor(registerFormat(QStringLiteral("Preferred DropEffect"))), effect);
    return OleSetClipboard(o.get()) == S_OK;
}

namespace {

// The user's replace question over every source of one transfer: a "to
// all" answer holds for the rest of it, and the files kept are counted.
class TransferReplaceQuestion final : public IUserPrompts
{
public:
    explicit TransferReplaceQuestion(IUserPrompts &prompts)
        : m_prompts(prompts)
    {
    }
    int messageBox(const UserPrompt &prompt) override { return m_prompts.messageBox(prompt); }
    int askDontShow(const UserPrompt &prompt, bool *dontShowAgain) override
    {
        return m_prompts.askDontShow(prompt, dontShowAgain);
    }
    ReplaceAnswer askReplace(const UserPrompt &prompt) override
    {
        // Once a "to all" answer is stored the user is not asked again. Only No and NoToAll raise
        // the count; other answers pass through uncounted.
        ReplaceAnswer a = ReplaceAnswer::Yes;
        if (m_keepAll)
            a = ReplaceAnswer::No;
        else if (!m_replaceAll)
            a = m_prompts.askReplace(prompt);
        m_replaceAll = m_replaceAll || a == ReplaceAnswer::YesToAll;
        m_keepAll = m_keepAll || a == ReplaceAnswer::NoToAll;
        if (a == ReplaceAnswer::No || a == ReplaceAnswer::NoToAll)
            ++kept;
        return a;
    }

    int kept = 0;

private:
    IUserPrompts &m_prompts;
    bool m_replaceAll = false;
    bool m_keepAll = false;
};

} // namespace

HResult transferFiles(const QStringList &files, const QString &folder, bool move, IUserPrompts &prompts,
    const TransferProgress &progress)
{
    // A folder copied or moved into itself would nest copies of itself.
    if (folderIntoItself(files, folder))
        return hresultFromWin32(win32::ERROR_INVALID_PARAMETER);
    // Walking the trees takes time, so sizes are measured only when there is a callback to report
    // to.
    qint64 total = 0;
    if (progress)
        for (const QString &source : files)
            total += fs::treeSize(source);
    qint64 before = 0; // bytes of the sources already transferred
    QString current;
    fs::CopyOptions options;
    // Turns the count for one source into one for the whole transfer: with 300 bytes done before
    // and 50 of this source, it reports 350. The maximum keeps the total from falling below that
    // if a source has grown since it was measured.
    if (progress)
        options.progress = [&](qint64 done, qint64) {
            return progress(current, before + done, std::max(total, before + done));
        };
    // Without a prompt an existing file is kept, never replaced unasked. A
    // "to all" answer holds across the sources, not only within one tree.
    TransferReplaceQuestion replace(prompts);
    options.prompts = &replace;
    const int &kept = replace.kept;
    HResult result = S_OK;
    for (const QString &source : files) {
        const QFileInfo fi(source);
        const QString target = QDir(folder).filePath(fi.fileName());
        current = fi.fileName();
        // Measured before anything is moved, since the source may be gone afterwards.
        const qint64 size = progress ? fs::treeSize(source) : 0;
        if (fi.absoluteFilePath() == QFileInfo(target).absoluteFilePath()) {
            before += size;
            continue; // dropped or pasted where it is
        }
        // A move on one file system is a rename; else a copy, then the original goes.
        if (move && !QFileInfo::exists(target) && QFile::rename(source, target)) {
            before += size;
            // A cancel here only spares the sources still to come; this one has already moved and
            // stays in the new folder.
            if (progress && !progress(current, before, total)) {
                result = hresultFromWin32(win32::ERROR_CANCELLED);
                break;
            }
            continue;
        }
        // The counter runs over the whole transfer, so only a change during this source shows that
        // some of it was kept. One kept file leaves the entire source in place, including files
        // already copied. A link to a folder is removed as a file, which leaves the folder it
        // points to alone.
        const int keptBefore = kept;
        const u32 r = fs::copyInto(source, folder, options);
        if (r != 0) {
            result = hresultFromWin32(r);
            break;
        }
        before += size;
        // The original goes only when all of it reached the folder.
        if (move && kept == keptBefore)
            fi.isDir() && !fi.isSymLink() ? QDir(source).removeRecursively() : QFile::remove(source);
    }
    // Reached after an error or a cancel too, because earlier sources may already have arrived.
    shell::notifyChange(shell::shcne::UPDATEDIR, shell::listFromPath(QFile::encodeName(folder)).data());
    return result;
}

namespace {

// Ends the window with the transfer; the owner may have taken it along.
struct ProgressWindowHolder
{
    QPointer<QProgressDialog> window;
    ~ProgressWindowHolder() { delete window.data(); }
};

} // namespace

TransferProgress transferProgressWindow(QWidget *owner, bool move, int showAfterMs)
{
    // Copies of the callback share this holder, so the window goes with the last copy. The owner
    // is watched through a QPointer because it may be gone before the first report.
    auto holder = std::make_shared<ProgressWindowHolder>();
    QPointer<QWidget> parent(owner);
    // Made on the first report, so a transfer that reports nothing makes none.
    return [holder, parent, move, showAfterMs](const QString &current, qint64 done, qint64 total) {
        if (!holder->window) {
            auto *w = new QProgressDialog(parent.data());
            holder->window = w;
            w->setObjectName(QStringLiteral("transferProgress"));
            w->setWindowModality(Qt::WindowModal);
            w->setMinimumDuration(showAfterMs);
            // The bar can be full while work remains. An automatic reset at that point would hide
            // the dialog and clear its cancelled state.
            w->setAutoReset(false);
            w->setAutoClose(false);
            // Thousandths rather than bytes, because the range is an int: 3 GB of 4 GB shows as
            // 750.
            w->setRange(0, 1000);
        }
        QProgressDialog *w = holder->window;
        if (w->wasCanceled())
            return false;
        w->setLabelText(
            (move ? QStringLiteral("Moving \"%1\"...") : QStringLiteral("Copying \"%1\"...")).arg(current));
        // setValue lets the window paint and take the Cancel click.
        w->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
        // Events handled inside setValue() may have destroyed the dialog, so it is looked up again
        // through the QPointer. A vanished window counts as a cancel.
        return holder->window && !holder->window->wasCanceled();
    };
}

namespace {

QStringList droppedFiles(IDataObject *data)
{
    QByteArray block;
    return GetDataObjectData(data, cf::HDROP, &block) ? filesFromUriList(block) : QStringList();
}

// The drop target of a file-system folder: files dropped on it are copied,
// or moved with Shift (the keys' rule).
class FolderDropTarget final : public IDropTarget, public RefCounted
{
public:
    // The prompts are held by reference and must outlive the target.
    FolderDropTarget(QString folder, IUserPrompts &prompts)
        : RefCounted(0)
        , m_folder(std::move(folder))
        , m_prompts(prompts)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(this, iid, out, { interfaceEntry<IDropTarget>(IID_IDropTarget, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult DragEnter(IDataObject *data, u32 keys, QPoint, u32 *effect) override
    {
        // The checks that touch the disk are made once on entry; DragOver(), called again and
        // again, relies on m_accept.
        const QStringList files = droppedFiles(data);
        m_accept = QFileInfo(m_folder).isDir() && QFileInfo(m_folder).isWritable() && !files.isEmpty()
            && !intoItself(files);
        *effect = answer(keys, *effect);
        return S_OK;
    }
    HResult DragOver(u32 keys, QPoint, u32 *effect) override
    {
        *effect = answer(keys, *effect);
        return S_OK;
    }
    HResult DragLeave() override
    {
        m_accept = false;
        return S_OK;
    }
    HResult Drop(IDataObject *data, u32 keys, QPoint, u32 *effect) override
    {
        // The list is read again from the object being dropped. answer() still needs m_accept, so
        // that is cleared only afterwards.
        const QStringList files = droppedFiles(data);
        // A folder never goes into itself or below itself.
        *effect = files.isEmpty() || intoItself(files) ? DROPEFFECT_NONE : answer(keys, *effect);
        m_accept = false;
        if (!*effect)
            return S_OK;
        const bool move = *effect == DROPEFFECT_MOVE;
        return transferFiles(
            files, m_folder, move, m_prompts, transferProgressWindow(QApplication::activeWindow(), move));
    }

private:
    bool intoItself(const QStringList &files) const { return folderIntoItself(files, m_folder); }
    u32 answer(u32 keys, u32 allowed) const
    {
        if (!m_accept)
            return DROPEFFECT_NONE;
        // The effect the keys ask for is used if the source allows it, else copy, else move. With
        // move wanted and only copy allowed, the answer is copy.
        const u32 wanted = DropEffectFromKeys(keys);
        if (allowed & wanted)
            return wanted;
        return allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY
            : allowed & DROPEFFECT_MOVE  ? DROPEFFECT_MOVE
                                         : DROPEFFECT_NONE;
    }
    QString m_folder;
    IUserPrompts &m_prompts;
    bool m_accept = false;
};

} // namespace

HResult pasteFiles(QWidget *owner, const QString &folder, IUserPrompts &prompts)
{
    if (!QFileInfo(folder).isDir())
        return E_INVALIDARG;
    ComPtr<IDataObject> data;
    if (OleGetClipboard(data.put()) != S_OK)
        return E_FAIL;
    const QStringList files = droppedFiles(data.get());
    if (files.isEmpty())
        return S_FALSE; // nothing to paste
    // Plain copy holds when the block is missing or shorter than four bytes. Otherwise a move
    // needs the move bit without the copy bit: 2 moves, 5 copies.
    u32 effect = DROPEFFECT_COPY;
    QByteArray e;
    if (GetDataObjectData(data.get(), registerFormat(QStringLiteral("Preferred DropEffect")), &e)
        && e.size() >= 4)
        effect = u32(u8(e[0])) | u32(u8(e[1])) << 8 | u32(u8(e[2])) << 16 | u32(u8(e[3])) << 24;
    const bool move = (effect & DROPEFFECT_MOVE) && !(effect & DROPEFFECT_COPY);
    // After a failed or cancelled move the clipboard is left alone, so the paste can be repeated.
    // It is also left alone if it no longer holds this object, or the paste would wipe out
    // something newer.
    const HResult r = transferFiles(files, folder, move, prompts, transferProgressWindow(owner, move));
    // A cut is used up by its paste.
    if (succeeded(r) && move && OleIsCurrentClipboard(data.get()))
        OleSetClipboard(nullptr);
    return r;
}

bool clipboardHasFiles()
{
    ComPtr<IDataObject> data;
    return OleGetClipboard(data.put()) == S_OK && !droppedFiles(data.get()).isEmpty();
}

void installFolderDropTargets(IUserPrompts &prompts)
{
    // The earlier maker is copied into the new one, which passes on what it does not serve itself.
    // The prompts are captured by reference and must live as long as the maker and its targets.
    shell::FsUiObjectMaker previous = shell::fsUiObjectMaker();
    shell::setFsUiObjectMaker([previous, &prompts](const Guid &iid, const QByteArray &folder,
                                  const QList<QByteArray> &names, void **out) -> HResult {
        // No name means the folder itself, one name an item in it: /home/u with docs gives
        // /home/u/docs. Whether that is a folder is found out only in DragEnter().
        if (iid == IID_IDropTarget && names.size() <= 1) {
            QByteArray base = folder;
            if (!names.isEmpty()) {
                if (!base.endsWith('/'))
                    base += '/';
                base += names.first();
            }
            auto *t = new FolderDropTarget(QFile::decodeName(base), prompts);
            const HResult r = t->QueryInterface(iid, out);
            // The target starts with a count of zero and got no reference, so no Release() would
            // ever free it.
            if (failed(r))
                delete t;
            return r;
        }
        return previous ? previous(iid, folder, names, out) : E_NOINTERFACE;
    });
}

} // namespace pf::dnd
