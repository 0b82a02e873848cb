/*
 * Turns feeds and link lists into export files and works out their names, filters and folders. A
 * list of links or a marked feed is first built as a CRSS_Feed, written to bytes in memory, and
 * then saved piece by piece by WriteExportText. The two functions that start from a feed or link
 * rows return 0 on success and show a message when writing the file fails; a null progress is
 * allowed throughout.
 */
#include "links/wizards/core/ExportFiles.h"

#include "links/feeds/RSS_Date.h"
#include "links/feeds/RSS_Feed.h"

#include "platform/core/HResult.h"
#include "platform/core/IUserPrompts.h"
#include "platform/core/SystemError.h"
#include "platform/fs/ReplaceFile.h"
#include "strings/VrLink.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

constexpr int kExportErrorText = IDS_CONTAINER_EXPORT_ERROR;
constexpr int kErrorCaption = IDS_ERROR;

const char *const kExtensions[] = { ".vrx", ".opml", ".xml" };

// The Win32 code behind a failed replace.
pf::u32 fileError(int err)
{
    // The callers return 0 for success, so an error number of 0 is turned into a general I/O error
    // and cannot pass for one.
    return pf::win32FromErrno(err == 0 ? EIO : err);
}

void tellExportError(pf::IUserPrompts &prompts, const QString &path, pf::u32 code)
{
    QString reason = pf::systemErrorText(code).trimmed();
    if (reason.isEmpty())
        reason = QStringLiteral("Unknown Error");
    pf::UserPrompt p;
    // Both values go into one arg() call, so a file name that itself contains "%2" is not filled
    // in with the reason.
    p.text = QStringLiteral("Error by exporting RSS file: %1\n\nError: %2")
                 .arg(QFileInfo(path).fileName(), reason);
    p.textId = kExportErrorText;
    p.caption = QStringLiteral("Error");
    p.captionId = kErrorCaption;
    p.style = pf::ui::MB_OK | pf::ui::MB_ICONERROR;
    p.path = path;
    prompts.messageBox(p);
}

} // namespace

// An import or unknown action gives an empty string, which CorrectExportPath takes as a sign to
// leave the path alone.
QString ExportExtension(int action)
{
    switch (action) {
    case actionExportFile:
        return QStringLiteral(".vrx");
    case actionExportOpml:
        return QStringLiteral(".opml");
    case actionExportLinksRss:
    case actionExportContainer:
        return QStringLiteral(".xml");
    default:
        return QString();
    }
}

// Labels and patterns alternate, separated by a bar, and a double bar ends the list. Import has a
// filter here although it has no extension of its own.
QString ExportFilter(int action)
{
    switch (action) {
    case actionImportFile:
        return QStringLiteral(
            "All supported formats (.vrx;.vrt;.ndf;.opml)|*.vrx;*.vrt;*.ndf;*.opml|"
            "VR Exported Files (.vrx)|*.vrx|VR Data Files (.vrt)|*.vrt|NDF Files (.ndf)|*.ndf|"
            "OMPL Files (.opml)|*.opml|All Files (*.*)|*.*||");
    case actionExportFile:
        return QStringLiteral("VR Exported Files (*.vrx)|*.vrx||");
    case actionExportOpml:
        return QStringLiteral("OPML Files (*.opml)|*.opml||");
    case actionExportLinksRss:
    case actionExportContainer:
        return QStringLiteral("RSS Feed Files (*.xml)|*.xml||");
    default:
        return QString();
    }
}

// Replaces another export format's extension and keeps any other ending. For OPML, "/tmp/news.xml"
// becomes "/tmp/news.opml", "/tmp/news.v2" becomes "/tmp/news.v2.opml", and "/tmp/news.OPML" stays
// as it is.
QString CorrectExportPath(const QString &path, int action)
{
    const QString own = ExportExtension(action);
    if (own.isEmpty())
        return path;
    QString out = path;
    const qsizetype dot = out.lastIndexOf(u'.');
    const qsizetype slash = out.lastIndexOf(u'/');
    // A dot before the last slash belongs to a folder name: in "/tmp/a.xml/news" there is no
    // extension to remove.
    if (dot > slash) {
        const QString extension = out.mid(dot);
        for (const char *other : kExtensions) {
            if (extension.compare(QLatin1StringView(other), Qt::CaseInsensitive) == 0
                && extension.compare(own, Qt::CaseInsensitive) != 0) {
                out.truncate(dot);
                break;
            }
        }
    }
    if (!out.endsWith(own, Qt::CaseInsensitive))
        out += own;
    return out;
}

// Always writes the folder, even when it reports a problem: "/tmp/a.xml" gives "/tmp", "/a.xml"
// gives "/", and a bare "a.xml" gives an empty folder and notSpecified.
ExportDirectory CheckExportDirectory(const QString &path, QString *folder)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    *folder = slash <= 0 ? (slash == 0 ? QStringLiteral("/") : QString()) : path.left(slash);
    if (folder->isEmpty())
        return ExportDirectory::notSpecified;
    return QFileInfo(*folder).isDir() ? ExportDirectory::ok : ExportDirectory::missing;
}

bool BuildLinksRss(
    const LinksRssHeader &header, const QList<LinksRssRow> &rows, const CRSS_Date &now, QByteArray *out)
{
    CRSS_Feed feed;
    // The writer's own rule: bytes and declaration agree.
    feed.m_encoding = QStringLiteral("UTF-8");
    feed.m_loaded = true;
    QString *c = feed.m_channel.texts;
    c[CRSS_Channel::Title] = header.title;
    c[CRSS_Channel::Link] = header.link;
    c[CRSS_Channel::Description] = header.description;
    c[CRSS_Channel::Language] = header.language;
    c[CRSS_Channel::Generator] = QStringLiteral("Velunor Desktop");
    c[CRSS_Channel::WebMaster] = header.webMaster;
    c[CRSS_Channel::Copyright] = header.copyright;
    const QString date = FormatRfc822Date(now);
    c[CRSS_Channel::PubDate] = date;
    c[CRSS_Channel::Category] = header.category;
    for (const LinksRssRow &row : rows) {
        // Rows that are unticked or have no node are left out. If none remain, the feed is still
        // written with just its channel.
        if (!row.ticked || !row.hasNode)
            continue;
        auto item = std::make_unique<CRSS_Item>();
        item->title() = row.name;
        item->link() = row.location;
        item->description() = row.comment;
        // The rows carry no date of their own, so each item gets the channel's.
        item->texts[CRSS_Item::PubDate] = date;
        feed.m_items.push_back(std::move(item));
    }
    return feed.WriteRssBytes(out, false) != 0 && !out->isEmpty();
}

namespace {

// The header texts and where each sits in a channel.
constexpr std::pair<QString LinksRssHeader::*, int> kHeaderTexts[] = {
    { &LinksRssHeader::title, CRSS_Channel::Title },
    { &LinksRssHeader::link, CRSS_Channel::Link },
    { &LinksRssHeader::description, CRSS_Channel::Description },
    { &LinksRssHeader::language, CRSS_Channel::Language },
    { &LinksRssHeader::copyright, CRSS_Channel::Copyright },
    { &LinksRssHeader::webMaster, CRSS_Channel::WebMaster },
    { &LinksRssHeader::category, CRSS_Channel::Category },
};

} // namespace

// Reads the same table that ApplyHeaderToChannel writes by, so a new header text needs one entry
// there for both directions. BuildLinksRss sets its texts separately and needs its own line.
LinksRssHeader HeaderOfChannel(const CRSS_Channel &channel)
{
    LinksRssHeader header;
    for (const auto &[field, index] : kHeaderTexts)
        header.*field = channel.texts[index];
    return header;
}

// Returns true only if at least one text really differed, which tells the caller whether the
// channel was changed.
bool ApplyHeaderToChannel(const LinksRssHeader &header, CRSS_Channel &channel)
{
    bool changed = false;
    for (const auto &[field, index] : kHeaderTexts) {
        if (channel.texts[index] != header.*field) {
            channel.texts[index] = header.*field;
            changed = true;
        }
    }
    return changed;
}

void BuildContainerExport(const CRSS_Feed &copy, CRSS_Feed *out)
{
    // Goes through the header, so only the seven texts in the table are carried over; others, such
    // as the publication date, keep what out already has.
    ApplyHeaderToChannel(HeaderOfChannel(copy.m_channel), out->m_channel);
    out->m_loaded = true;
    out->m_encoding = copy.m_encoding;
    // Appended as they stand: adding one by one would ask about equal
    // headlines on this worker and put each copy first.
    for (const auto &item : copy.m_items) {
        // A nonzero mergeMark marks an item for export. The item is duplicated, so out owns its
        // items independently of the source feed.
        if (item && item->mergeMark != 0)
            out->m_items.push_back(std::make_unique<CRSS_Item>(*item));
    }
}

pf::u32 WriteExportText(
    const QString &path, const QByteArray &bytes, const QString &operation, IExportProgress *progress)
{
    pf::fs::ReplacingFile file(path);
    if (const int err = file.open())
        return fileError(err);
    // Rounded down, as are the positions below: two and a half pieces give a range of 2 and
    // positions 1, 2 and 2, so the bar ends exactly full. Empty input skips the loop but still
    // commits a file.
    const int pieces = int(bytes.size() / kExportPieceSize);
    if (progress) {
        progress->SetRange(pieces);
        progress->SetOperation(operation);
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const qsizetype piece = qMin<qsizetype>(kExportPieceSize, bytes.size() - done);
        if (const int err = file.write(QByteArrayView(bytes.constData() + done, piece)))
            return fileError(err);
        done += piece;
        if (progress)
            progress->SetPos(int(done / kExportPieceSize));
    }
    // Reached only when every piece has been written; a failure before this returns without a
    // commit.
    if (const int err = file.commit())
        return fileError(err);
    return 0;
}

pf::u32 WriteFeedFile(
    const QString &path, const CRSS_Feed &feed, IExportProgress *progress, pf::IUserPrompts &prompts)
{
    QByteArray bytes;
    feed.WriteRssBytes(&bytes, false);
    const pf::u32 code = WriteExportText(path, bytes, QStringLiteral("Exporting RSS Container"), progress);
    if (code != 0)
        tellExportError(prompts, path, code);
    return code;
}

pf::u32 ExportLinksRss(const QString &path, const LinksRssHeader &header, const QList<LinksRssRow> &rows,
    IExportProgress *progress, pf::IUserPrompts &prompts)
{
    CRSS_Date now;
    now.setNow();
    QByteArray bytes;
    // A feed that cannot be built ends here with 1, without a message and before the target file
    // is opened.
    if (!BuildLinksRss(header, rows, now, &bytes))
        return 1;
    const pf::u32 code
        = WriteExportText(path, bytes, QStringLiteral("Exporting Links to a RSS Feed XML File"), progress);
    if (code != 0)
        tellExportError(prompts, path, code);
    return code;
}
