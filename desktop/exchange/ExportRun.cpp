/*
 * Runs one export from start to end: Export either hands a text format to exportText or builds the
 * structured file itself. Both reserve a new file name, write into it under a guard that deletes
 * it on failure, move it over the user's target when saving, and end with the recent list and
 * mail. The section steps work on the live desktop objects: each marks what to write, writes, and
 * then resets the marks. The template is input and output at once, as the run stores the chosen
 * path and the copy counters in it.
 */
#include "desktop/exchange/ExportRun.h"

#include "desktop/exchange/ExportFileInfo.h"

#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/exchange/ExchangeLogging.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/exchange/ExportWriters.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/file/ExportFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/helpers/PathHelpers.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/core/Exception.h"
#include "platform/core/IUserPrompts.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/serial/Archive.h"
#include "platform/storage/StorageTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// A saved export file is the user's own, made as any new file of theirs is:
// 0666 less the umask, not the private mode of the file it was written in.
pf::fs::ReplaceOptions userFileMode()
{
    // 022 stands in when the umask can't be read. The status file is used because umask() can only
    // tell the mask by setting a new one, for the whole process at once.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The mask is octal text after the six characters of "Umask:". "0022" parses to
                // octal 22, and 0666 & ~022 gives 0644.
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(value);
            }
    }
    pf::fs::ReplaceOptions options;
    options.mode = mode_t(0666) & ~mask;
    return options;
}

constexpr pf::u32 kCreate = pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE;

// Removes the run's own new file unless it was kept.
class NewFileGuard
{
public:
    explicit NewFileGuard(QString path)
        : m_path(std::move(path))
    {
    }
    ~NewFileGuard()
    {
        if (!m_kept && !m_path.isEmpty())
            QFile::remove(m_path);
    }
    // Called once the file has reached its final place. For an export that is only mailed or
    // copied that is the temporary file itself, which has to outlive the run because the mail is
    // sent without waiting.
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

} // namespace

CExportRun::CExportRun(CExportTemplate &tmpl, ExportRunHost &host)
    : m_template(tmpl)
    , m_host(host)
{
}

// Picks a name and leaves an empty file under it, so the name is taken from then on. *target is
// set only on success.
bool CExportRun::chooseTarget(const QString &prefix, const QString &extension, QString *target)
{
    QString folder;
    QString base = QFileInfo(m_template.exportPath).completeBaseName();
    QString suffix = QFileInfo(m_template.exportPath).suffix();
    if (m_template.saveAsFile) {
        folder = QFileInfo(m_template.exportPath).absolutePath();
        if (!QDir().mkpath(folder)) {
            m_host.prompts.error({ .text
                = QStringLiteral("Error by creating directory: %1\nReason: %2\nExport operation aborted!")
                      .arg(folder, QStringLiteral("The folder cannot be made.")) });
            return false;
        }
        // The whole file name stays in the base: "My.zrx" gives "My.zrx.tmp-" plus six random
        // characters. Sharing the target's folder keeps both on one file system, where a rename
        // can swap them in one step.
        base = QFileInfo(m_template.exportPath).fileName() + QStringLiteral(".tmp");
        suffix.clear();
    } else {
        folder = GetTempFolder();
        if (folder.isEmpty())
            return false;
        // With an empty exportPath a structured export is named "VDX-" plus six characters and
        // ".zrx"; a set path lends its own base name and suffix.
        if (base.isEmpty())
            base = prefix;
        if (suffix.isEmpty())
            suffix = extension;
    }
    QTemporaryFile file(QDir(folder).filePath(
        base + QStringLiteral("-XXXXXX") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix)));
    // Without this the destructor would delete the file on return. From here the caller's
    // NewFileGuard is responsible for it.
    file.setAutoRemove(false);
    if (!file.open())
        return false;
    *target = file.fileName();
    file.close();
    return true;
}

void CExportRun::finishMail(const QString &path, const QString &subjectFormat)
{
    if (m_template.saveAsFile && m_host.addRecentFile)
        m_host.addRecentFile(path);
    if (m_template.sendByMail) {
        const QString subject = subjectFormat.arg(QFileInfo(path).fileName());
        // A failed hand-over is only logged: the file is already written, so the run still counts
        // as done.
        if (!m_host.sendMail || !m_host.sendMail(subject, path))
            qCWarning(lcExchange) << "the export could not be handed to the mail sender";
    }
}

// Returns an ExchangeResult code, and Done only after the file is in its final place. Copying and
// mailing come after that and can't change the code.
int CExportRun::Export(CProgressSink *progress)
{
    switch (m_host.exportFileType) {
    case 1:
        return ExportLibraryFile(progress);
    case 2:
        return ExportRss(progress);
    case 3:
        return ExportOpml(progress);
    default:
        break;
    }
    if (m_template.saveAsFile
        && (m_template.exportPath.isEmpty() || !QFileInfo(m_template.exportPath).isAbsolute()))
        return ExchangeResult::Failed;
    // An empty list switches copying off first, so that the next test also refuses a run that has
    // nothing but an empty list to deliver to.
    if (m_template.copyToDestinationList && m_template.destinationFiles.isEmpty())
        m_template.copyToDestinationList = 0;
    if (!m_template.saveAsFile && !m_template.sendByMail && !m_template.copyToDestinationList)
        return ExchangeResult::Failed;

    QString written;
    if (!chooseTarget(QStringLiteral("VDX"), QStringLiteral("zrx"), &written))
        return ExchangeResult::Failed;
    // Declared before the CExportFile below: locals are destroyed in reverse, so on an early
    // return the storage object goes first and its file is removed after.
    NewFileGuard guard(written);
    const QString finalPath = m_template.saveAsFile ? m_template.exportPath : written;
    if (!m_template.saveAsFile)
        m_template.exportPath = written;

    CExportFile file;
    if (!file.Create(&m_host.prompts, written))
        return ExchangeResult::Failed;

    int result = ExchangeResult::NothingChosen;
    using Step = int (CExportRun::*)(CExportFile &, CProgressSink *);
    const Step steps[] = { &CExportRun::WriteCabinetsStream, &CExportRun::WriteSkinsStream,
        &CExportRun::WriteFiltersStream, &CExportRun::WriteImagesStream, &CExportRun::WriteBitmapsStream };
    // NothingChosen from a step is normal and moves on to the next; any other code but Done ends
    // the loop, and then neither the summary nor the template is written.
    for (Step step : steps) {
        result = (this->*step)(file, progress);
        if (result != ExchangeResult::Done && result != ExchangeResult::NothingChosen)
            break;
    }
    if (result == ExchangeResult::Done || result == ExchangeResult::NothingChosen) {
        // A summary that could not be written fails the run: readers rely on it.
        result = WriteExportInfo(file, progress);
        if (result == ExchangeResult::Done)
            result = m_template.StreamTemplate(file, false, progress);
    }
    file.Close();
    if (result != ExchangeResult::Done)
        return result;

    if (m_template.saveAsFile) {
        if (const int error = pf::fs::replaceFileWith(finalPath, written, userFileMode()); error != 0) {
            m_host.prompts.error({ .text
                = QStringLiteral("Error by creating export file: %1\nReason: %2\nExport operation aborted!")
                      .arg(finalPath, QString::fromLocal8Bit(strerror(error))) });
            return ExchangeResult::Failed;
        }
    }
    guard.keep();
    if (m_template.copyToDestinationList)
        CopyToDestinationFiles(finalPath, progress);
    finishMail(finalPath, QStringLiteral("Velunor DesktopExport file - %1"));
    return ExchangeResult::Done;
}

int CExportRun::exportText(int type, CProgressSink *progress)
{
    if (m_template.saveAsFile
        && (m_template.exportPath.isEmpty() || !QFileInfo(m_template.exportPath).isAbsolute()))
        return ExchangeResult::Failed;
    // The destination list has no part in text exports, so having only that switched on is refused
    // here.
    if (!m_template.saveAsFile && !m_template.sendByMail)
        return ExchangeResult::Failed;
    // Indexed by type, which the three public wrappers pass as 1 to 3; the empty first entry fills
    // slot 0. For type 2 the default name starts with VDR and ends in .xml.
    static const char *const prefixes[] = { "", "VDL", "VDR", "VDO" };
    static const char *const extensions[] = { "", "tmx", "xml", "opml" };
    QString written;
    if (!chooseTarget(QString::fromLatin1(prefixes[type]), QString::fromLatin1(extensions[type]), &written))
        return ExchangeResult::Failed;
    NewFileGuard guard(written);
    const QString finalPath = m_template.saveAsFile ? m_template.exportPath : written;
    if (!m_template.saveAsFile)
        m_template.exportPath = written;
    bool ok = false;
    switch (type) {
    case 1:
        ok = WriteLibraryFile(m_template, written, progress) == 1;
        break;
    case 2:
        ok = WriteRssFile(m_template, written, progress);
        break;
    default:
        ok = WriteOpmlFile(m_template, written, progress);
        break;
    }
    if (!ok)
        return ExchangeResult::Failed;
    if (m_template.saveAsFile && pf::fs::replaceFileWith(finalPath, written, userFileMode()) != 0)
        return ExchangeResult::Failed;
    guard.keep();
    static const char *const subjects[] = { "", "Tamrix Library File - %1", "Velunor Desktop RSS file - %1",
        "Velunor Desktop OPML file - %1" };
    finishMail(finalPath, QString::fromLatin1(subjects[type]));
    return ExchangeResult::Done;
}

// ---- the section steps

int CExportRun::writeStep(CExportFile &file, const char *stream, const char *version, const QString &action,
    CProgressSink *progress, const std::function<void(pf::Archive &)> &body)
{
    CDesktopStream s(file.root(), QString::fromLatin1(stream), CDesktopStream::Save, progress);
    s.setAction(action);
    s.open();
    s.version(QString::fromLatin1(version));
    s.body(body);
    return s.close();
}

int CExportRun::WriteCabinetsStream(CExportFile &file, CProgressSink *progress)
{
    const ExchangeDesktop &d = m_template.desktop();
    // The cabinets are the one section whose absence fails the run; the other steps answer
    // NothingChosen when their manager is missing.
    if (!d.cabinets || !m_template.root())
        return ExchangeResult::Failed;
    int result = ExchangeResult::NothingChosen;
    // Must run before the write, as the record is taken from the live cabinets; a result of 0
    // skips the stream.
    if (m_template.root()->ExcludeUnselected() > 0)
        result
            = writeStep(file, "ZR Portals", "Cabinets Export Ver.1.0", QStringLiteral("Exporting Cabinets"),
                progress, [&d](pf::Archive &ar) { d.cabinets->WriteExportRecord(ar); });
    // Undoes the marks whether or not anything was written, or the skipped cabinets would stay
    // excluded in the running program.
    d.cabinets->SetIncluded(true, true);
    return result;
}

// Counts down from the full list and returns the number of skins left to write: five entries with
// two not exported give 3. Entry i of the template is taken to be child i of the manager, so both
// must keep the same order between filling the template and this call.
int CExportRun::MarkSkins()
{
    CZRO_SkinManager *skins = m_template.desktop().skins;
    int left = int(m_template.skins.size());
    for (size_t i = 0; i < m_template.skins.size(); ++i) {
        if (m_template.IsSkinExported(m_template.skins[i]))
            continue;
        if (CZRO_BaseObject *skin = skins ? skins->GetChildAt(int(i)) : nullptr)
            skin->SetIncluded(false, false);
        --left;
    }
    return left;
}

int CExportRun::WriteSkinsStream(CExportFile &file, CProgressSink *progress)
{
    CZRO_SkinManager *skins = m_template.desktop().skins;
    if (!skins)
        return ExchangeResult::NothingChosen;
    int result = ExchangeResult::NothingChosen;
    if (MarkSkins() > 0)
        result = writeStep(file, "ZR Panel Skins", "Skins Ver.1.0", QStringLiteral("Exporting Skins..."),
            progress, [skins](pf::Archive &ar) { skins->Serialize(ar); });
    skins->SetIncluded(true, true);
    return result;
}

// Same countdown as MarkSkins, over two lists whose indexes are separate. Four filters and two
// groups with one filter excluded give 5.
int CExportRun::MarkFilters()
{
    CZRO_FilterManager *fm = m_template.desktop().filters;
    int left = int(m_template.filters.size() + m_template.filterGroups.size());
    for (size_t i = 0; i < m_template.filters.size(); ++i) {
        const CExpImpObjectEntry &e = m_template.filters[i];
        // An unselected entry is still written while its useCount is above 0.
        if (e.selected || e.useCount > 0)
            continue;
        if (CZRO_BaseObject *f = fm ? fm->filterAt(int(i)) : nullptr)
            f->SetIncluded(false, false);
        --left;
    }
    for (size_t i = 0; i < m_template.filterGroups.size(); ++i) {
        const CExpImpObjectEntry &e = m_template.filterGroups[i];
        if (e.selected || e.useCount > 0)
            continue;
        if (CZRO_BaseObject *g = fm ? fm->groupAt(int(i)) : nullptr)
            g->SetIncluded(false, false);
        --left;
    }
    return left;
}

int CExportRun::WriteFiltersStream(CExportFile &file, CProgressSink *progress)
{
    CZRO_FilterManager *fm = m_template.desktop().filters;
    if (!fm)
        return ExchangeResult::NothingChosen;
    int result = ExchangeResult::NothingChosen;
    if (MarkFilters() > 0)
        result = writeStep(file, "ZR Filters", "Filters Ver.1.0", QStringLiteral("Exporting Filters..."),
            progress, [fm](pf::Archive &ar) { fm->Serialize(ar); });
    fm->SetIncluded(true, true);
    return result;
}

// Works the other way round from skins and filters: entries are marked to go in, not to stay out.
// One counts only if the store accepted its uid, so refused entries can't by themselves cause an
// empty stream.
int CExportRun::MarkImages()
{
    CZR_Images *images = m_template.desktop().images;
    int marked = 0;
    for (const CExpImpStoreEntry &e : m_template.images)
        if (m_template.IsImageExported(e) && images && images->MarkImage(e.uid))
            ++marked;
    return marked;
}

int CExportRun::WriteImagesStream(CExportFile &file, CProgressSink *progress)
{
    CZR_Images *images = m_template.desktop().images;
    if (!images)
        return ExchangeResult::NothingChosen;
    int result = ExchangeResult::NothingChosen;
    if (MarkImages() > 0)
        result = writeStep(file, "ZR ImageLists", "Images Ver.1.0", QStringLiteral("Exporting Images..."),
            progress, [images](pf::Archive &ar) { images->WriteMarked(ar); });
    images->ClearMarks();
    return result;
}

int CExportRun::MarkBitmaps()
{
    CZR_BMPManager *bitmaps = m_template.desktop().bitmaps;
    int marked = 0;
    for (const CExpImpStoreEntry &e : m_template.bitmaps)
        if (CExpImpTemplate::IsBitmapExported(e) && bitmaps && bitmaps->MarkBitmap(e.uid))
            ++marked;
    return marked;
}

int CExportRun::WriteBitmapsStream(CExportFile &file, CProgressSink *progress)
{
    CZR_BMPManager *bitmaps = m_template.desktop().bitmaps;
    if (!bitmaps)
        return ExchangeResult::NothingChosen;
    int result = ExchangeResult::NothingChosen;
    if (MarkBitmaps() > 0)
        result = writeStep(file, "ZR Bitmaps", "Bitmaps Ver.1.0", QStringLiteral("Exporting Bitmaps..."),
            progress, [bitmaps](pf::Archive &ar) { bitmaps->WriteMarked(ar); });
    bitmaps->ClearMarks();
    return result;
}

int CExportRun::WriteExportInfo(CExportFile &file, CProgressSink *progress)
{
    CChecksumStreamFile stream;
    if (!stream.CreateStream(file.root(), QStringLiteral("ZR Export Info"), kCreate))
        return stream.GetErrorCode(nullptr, false);
    try {
        ExportFileInfo info;
        info.description = m_template.description;
        // The kinds table keeps counts and object kinds in step: index 4 asks for kind 32 and
        // index 5 for kind 16, so the kind can't be worked out by shifting a bit by the index.
        for (size_t i = 0; i < info.counts.size(); ++i)
            info.counts[i] = m_template.CountObjects(ExportFileInfo::kinds[i], true);
        pf::Archive ar(&stream, pf::Archive::store);
        info.Serialize(ar);
        // Order matters: the archive is closed first so that anything it still holds can reach the
        // stream, then the stream, and only then is the error code asked for.
        ar.Close();
        stream.Close();
        return stream.GetErrorCode(nullptr, false);
    } catch (const pf::UserException &) {
        if (progress)
            progress->Reset();
        stream.Abort();
        return ExchangeResult::Cancelled;
    } catch (const pf::Exception &) {
        if (progress)
            progress->Reset();
        stream.Abort();
        return ExchangeResult::Failed;
    }
}

// ---- destination copies

bool CExportRun::copyOne(
    const QString &source, const QString &destination, CProgressSink *progress, bool *cancelled)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // A new file beside the destination, renamed over it at the end: a
    // cancelled or failed copy leaves the old destination as it was.
    QTemporaryFile out(destination + QStringLiteral(".tmp-XXXXXX"));
    if (!out.open())
        return false;
    const qint64 total = in.size();
    // Sizes above INT_MAX are clamped, as the sink counts in int: a 3 GB file fills the bar at
    // about 2 GB and stays full.
    if (progress)
        progress->SetRange(0, int(std::min<qint64>(total, INT_MAX)));
    qint64 done = 0;
    QByteArray buffer;
    while (done < total) {
        // With the default chunk of 1 MiB a 2.5 MiB file takes three rounds: 1, 1 and 0.5 MiB. A
        // read that comes back empty before total means the source got shorter or failed, and ends
        // the copy.
        buffer = in.read(std::min(m_host.copyChunk, total - done));
        if (buffer.isEmpty() || out.write(buffer) != buffer.size())
            return false;
        done += buffer.size();
        if (progress) {
            progress->SetPos(int(std::min<qint64>(done, INT_MAX)));
            if (progress->IsCancelled(false)) {
                m_template.copyCancelled = 1;
                *cancelled = true;
                return false;
            }
        }
    }
    out.close();
    if (pf::fs::replaceFileWith(destination, out.fileName()) != 0)
        return false;
    // The temporary has become the destination, so its automatic removal is turned off; on the
    // earlier returns it deletes itself.
    out.setAutoRemove(false);
    return true;
}

int CExportRun::CopyToDestinationFiles(const QString &source, CProgressSink *progress)
{
    CExportTemplate &t = m_template;
    t.copied = t.failed = t.folderMissing = t.skipped = 0;
    t.copyCancelled = 0;
    t.progress = progress;
    // replaceAll counts only once ask is false. After NoToAll on the first of three existing files
    // skipped ends at 3, while a destination that does not exist yet is still copied.
    bool ask = true, replaceAll = false, goOn = true;
    if (progress) {
        progress->SetOperation(QStringLiteral("Copying Export Files"));
        progress->SetAction(QStringLiteral("Please wait!"));
    }
    const int count = int(t.destinationFiles.size());
    for (int i = 0; i < count && goOn; ++i) {
        const QString destination = t.destinationFiles[i];
        if (QFileInfo::exists(destination)) {
            if (ask) {
                const pf::ReplaceAnswer answer = m_host.prompts.askReplace(
                    { .text = QStringLiteral("The file: %1 already exists!\nWould you like to overwrite it?")
                                  .arg(destination),
                        .caption = QStringLiteral("Confirm File Replace"),
                        .path = destination });
                // Cancelling the question ends the loop; this file and the later ones enter no
                // counter.
                if (answer == pf::ReplaceAnswer::Cancel)
                    break;
                if (answer == pf::ReplaceAnswer::No) {
                    ++t.skipped;
                    continue;
                }
                if (answer == pf::ReplaceAnswer::NoToAll) {
                    ask = false;
                    replaceAll = false;
                    ++t.skipped;
                    continue;
                }
                if (answer == pf::ReplaceAnswer::YesToAll) {
                    ask = false;
                    replaceAll = true;
                }
            } else if (!replaceAll) {
                ++t.skipped;
                continue;
            }
        }
        if (!QFileInfo(QFileInfo(destination).absolutePath()).isDir()) {
            ++t.folderMissing;
            continue;
        }
        if (progress)
            progress->SetInfo(QStringLiteral("Copying file %1 form %2").arg(i + 1).arg(count));
        bool cancelled = false;
        if (copyOne(source, destination, progress, &cancelled))
            ++t.copied;
        else
            ++t.failed;
        if (cancelled || (progress && progress->IsCancelled(true)))
            goOn = false;
    }
    // Every way out of the loop passes here, so the template doesn't keep a pointer to a sink that
    // may be gone.
    t.progress = nullptr;
    return t.copied;
}
