/*
 * Fills engine entry lists from two sources, the disk and an open archive, and turns a list back
 * into names. For disk paths each file or folder becomes a storage object with its compressor, and
 * the folder part to strip from its name is worked out per path. For archive items the document is
 * opened, loaded if needed, asked for the entries of each path and closed again. Both builders
 * return a count, or a negative code that leaves the entries made so far in the list.
 */
#include "archive/shell/ArchiveTransfer.h"

#include "archive/engine/ALCopyCompressor.h"
#include "archive/engine/ALCopyDecompressor.h"
#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/zip/ALPkCompressor.h"
#include "archive/shell/ArchiveDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Looks only at the end of the name and ignores case, so "BACKUP.ZIP" and "notes.z" both count as
// packed already.
bool storedWithoutCompression(const QString &name)
{
    static const char *const kStored[] = { ".Z", ".zip", ".zoo", ".arc", ".lzh", ".arj", ".cab" };
    for (const char *ext : kStored)
        if (name.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

void addDir(ALEntryList &list, const QString &path, const QByteArray &removed)
{
    QByteArray name = QFile::encodeName(path);
    // A directory's name has to end in a slash: CArchiveTree refuses a directory entry without
    // one. The root "/" has its slash already.
    if (!name.endsWith('/'))
        name += '/';
    auto *dir = new ALDir(name.constData());
    dir->m_pathRemovePrefix = removed.constData();
    new ALEntry(list, dir, new ALCopyCompressor, new ALCopyDecompressor);
}

void addFile(ALEntryList &list, const QFileInfo &info, const QByteArray &removed)
{
    auto *file = new ALFile(QFile::encodeName(info.absoluteFilePath()).constData(), 4096);
    file->m_pathRemovePrefix = removed.constData();
    file->SetSize(long(info.size()));
    file->m_timeDate.SetFromUtcSeconds(info.lastModified().toSecsSinceEpoch());
    // Packed files are copied as they are, since compressing them again would cost time for little
    // gain.
    ALCompressor *c = storedWithoutCompression(info.fileName())
        ? static_cast<ALCompressor *>(new ALCopyCompressor)
        : new ALPkCompressor(6, 15, 8);
    new ALEntry(list, file, c, nullptr);
}

} // namespace

// For "/data/docs" the prefix is "/data/", so "/data/docs/a.txt" is named "docs/a.txt"; with
// fromRoot only "/" goes and the name is "data/docs/a.txt". Only files are counted, so a tree of
// empty folders returns 0 although the list has entries.
int BuildFileEntryList(const QStringList &paths, ALEntryList &list, bool fromRoot, QString *base)
{
    if (base)
        base->clear();
    int files = 0;
    ALMonitor &monitor = list.GetMonitor();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths[i]);
        const QString absolute = info.absoluteFilePath();
        QString folder = fromRoot ? QStringLiteral("/") : info.absolutePath();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        if (i == 0 && base)
            *base = folder;
        const QByteArray removed = QFile::encodeName(folder);
        // A link to a folder fails this test and isFile() as well, so it is left out. A link to a
        // file passes isFile() and goes in as a file.
        if (info.isDir() && !info.isSymLink()) {
            addDir(list, absolute, removed);
            QDirIterator it(absolute, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                const QFileInfo found = it.fileInfo();
                if (found.isDir() && !found.isSymLink()) {
                    addDir(list, found.absoluteFilePath(), removed);
                } else if (found.isFile()) {
                    addFile(list, found, removed);
                    ++files;
                }
                // Asked after each item found, so that a stop takes effect inside a large folder
                // and not only between the given paths.
                if (!monitor.OperationContinue())
                    return -1100;
            }
        } else if (info.isFile()) {
            addFile(list, info, removed);
            ++files;
        }
        if (!monitor.OperationContinue())
            return -1100;
    }
    return files;
}

int BuildArchiveEntryList(IArchiveUi &ui, const QString &archivePath, const QList<QByteArray> &items,
    ALEntryList &list, QByteArray *base)
{
    if (base)
        base->clear();
    if (items.isEmpty())
        return -1101;
    pf::ComPtr<CArchiveDocument> doc = OpenArchiveDocument(ui, archivePath);
    if (!doc)
        return -1101;
    int total = 0;
    // The document may come back loaded already; only otherwise is it read here, and the state is
    // then tested again to see whether that worked.
    if (doc->state() != CArchiveDocument::Loaded)
        doc->Load(nullptr, false);
    if (doc->state() != CArchiveDocument::Loaded) {
        total = -1101;
    } else {
        if (base)
            *base = ParentFolderOf(items.first());
        for (QByteArray path : items) {
            // The lookup gets the path without its closing slash, so "docs/" and "docs" ask for
            // the same item.
            while (path.endsWith('/'))
                path.chop(1);
            const int r = doc->BuildEntryList(list, path, nullptr);
            if (r < 0) {
                // One path that fails makes the whole call fail, whatever was counted before it.
                total = -1101;
                break;
            }
            total += r;
        }
    }
    // Success and failure both come through here, so a document that was opened is closed in
    // either case.
    CloseArchiveDocument(std::move(doc));
    return total;
}

QList<QByteArray> MakeEntryNameList(const ALEntryList &list, const QByteArray &prefix)
{
    QList<QByteArray> out;
    for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry()) {
        // Entries without a storage object or with an empty name are passed over, so the result
        // can be shorter than the number of marked entries.
        if (e->GetMark() && e->m_storage && *e->m_storage->m_name.GetSafeName())
            out.push_back(prefix + e->m_storage->m_name.GetSafeName());
    }
    return out;
}

QByteArray ParentFolderOf(QByteArray path)
{
    while (path.endsWith('/') || path.endsWith('\\'))
        path.chop(1);
    // The result has no closing slash: "a/b/c" gives "a/b". A name directly under the top gives an
    // empty array.
    const qsizetype cut = path.lastIndexOf('/');
    return cut < 0 ? QByteArray() : path.left(cut);
}
