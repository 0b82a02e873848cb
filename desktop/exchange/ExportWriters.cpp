/*
 * Turns the checked part of the selection tree into library XML, RSS or OPML text and writes it
 * out. The three builders walk cabinets, drawers and sections alike: the upper levels go in when
 * fully or partly checked, a section only when fully checked. SectionExportAddress decides for
 * them which address a section gets, with different rules for library files and feeds. The XML is
 * built through a cursor, so steps down and up have to balance before the next sibling is added.
 * The library text is stored by CLibraryFile, the other two directly as UTF-8.
 */
#include "desktop/exchange/ExportWriters.h"

#include "desktop/content/ZRO_Section.h"
#include "desktop/exchange/ExchangeLogging.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/exchange/LibraryFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/file/XmlDocument.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/fs/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
// Written to a library file for a link that has no usable address; RSS and OPML get an empty
// string instead and leave the section out.
const QString kBlank = QStringLiteral("about:blank");
constexpr int kMaxUrl = 2048;

// A partly checked drawer counts as on: with one of its three sections checked it is written,
// holding that one.
bool isOn(const CExpImpNode &node)
{
    const int s = node.GetCheckState();
    return s == CExpImpNode::CheckAll || s == CExpImpNode::CheckMixed;
}

// The URL of a ".url" file, or empty when the path names none or it reads
// nothing.
QString urlFileAddress(const QString &path)
{
    if (!path.endsWith(QLatin1String(".url"), Qt::CaseInsensitive) || !QFileInfo(path).isFile())
        return {};
    // Addresses from shortcut files are cut to 2048 characters; those taken from links are passed
    // on uncut.
    return ReadInternetShortcutUrl(path).left(kMaxUrl);
}

QString captionOf(const CExpImpNode &node)
{
    if (node.object && !node.object->caption().isEmpty())
        return node.object->caption();
    return node.name;
}

void writeColour(CXmlDocument &doc, int element, const char *name, int value)
{
    // -1 means no colour is set, and the attribute is left out.
    if (value == -1)
        return;
    // The mask keeps six digits and drops the top byte: 255 becomes 0x0000FF. toUpper acts on the
    // digits only, so the prefix keeps its small x.
    doc.SetAttribute(element, QString::fromLatin1(name),
        QStringLiteral("0x") + QStringLiteral("%1").arg(value & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
}

void writeObjectAttributes(CXmlDocument &doc, int element, const CExpImpNode &node)
{
    doc.SetAttribute(element, QStringLiteral("name"), node.name);
    doc.SetAttribute(element, QStringLiteral("object_uid"), node.objectUid.Format());
    doc.SetAttribute(element, QStringLiteral("caption"), captionOf(node));
    doc.SetAttribute(element, QStringLiteral("tooltip"), node.object ? node.object->GetTooltip() : QString());
    static constexpr struct
    {
        const char *name;
        int setting;
    } colours[]
        = { { "clr_bg", 2 }, { "clr_bgsel", 4 }, { "clr_fg", 1 }, { "clr_fgsel", 3 }, { "clr_flyby", 5 } };
    // A node without an object passes -1 and so gets no colour attributes.
    for (const auto &c : colours)
        writeColour(doc, element, c.name, node.object ? node.object->GetDisplaySetting(c.setting) : -1);
}

bool writeText(const QString &path, const QString &text)
{
    // UTF-8 here has to agree with the encoding named in kDeclaration.
    return pf::fs::replaceFile(path, text.toUtf8()) == 0;
}

void startProgress(CProgressSink *progress, const CExportTemplate &tmpl)
{
    if (progress && tmpl.root())
        progress->SetRange(0, tmpl.root()->CountNodes(CExpImpNode::Section, true));
}

} // namespace

// Converts to UTC first, which makes the fixed +0000 true: 09:07:03 at +0200 comes out as
// 07:07:03. The names come from tables because the format wants English ones whatever the locale.
// The time passed in must be valid: Qt counts Monday as 1, hence the - 1, but gives 0 for an
// invalid date.
QString Rfc822Date(const QDateTime &when)
{
    static const char *const days[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char *const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const QDateTime utc = when.toUTC();
    const QDate d = utc.date();
    return QStringLiteral("%1, %2 %3 %4 %5 +0000")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(utc.time().toString(QStringLiteral("HH:mm:ss")));
}

// Returns the address to export, or about:blank or an empty string when there is none. script and
// frames may be null and are set only on some paths, so callers that want them pass in empty
// strings.
QString SectionExportAddress(const CExpImpNode &node, bool libraryFile, QString *script, QString *frames)
{
    const QString none = libraryFile ? kBlank : QString();
    auto *section = dynamic_cast<CZRO_Section *>(node.object);
    CZR_Link *link = section ? section->link() : nullptr;
    // No section or no link gives an empty string even for a library file, not about:blank.
    if (!link)
        return {};
    const pf::u32 type = link->resolvedKind();
    // A local file counts only when it is a .url shortcut, whose inner address is taken. A link to
    // report.pdf gives about:blank in a library file and nothing in RSS or OPML.
    if (type == LinkKind::File || type == LinkKind::AliasFile) {
        const QString url = urlFileAddress(link->GetDisplayPath(true, false));
        return url.isEmpty() ? none : url;
    }
    // Feeds and news queries pass as web links only for RSS and OPML; for a library file they go
    // on to the test below.
    const bool web = type == LinkKind::Web
        || (!libraryFile && (type == LinkKind::RssFeed || type == LinkKind::NewsQuery));
    if (web) {
        if (type == LinkKind::Web) {
            if (script)
                *script = link->script();
            if (frames)
                *frames = link->frames();
        }
        const QString url = link->GetAddressOrPath();
        return url.isEmpty() ? none : url;
    }
    if (node.linkKind == 6) {
        QString address, itemScript, itemFrames;
        link->GetLinkLibraryTexts(&address, &itemScript, &itemFrames);
        if (address.isEmpty())
            address = link->GetLibraryAddress();
        if (libraryFile) {
            if (script)
                *script = itemScript;
            if (frames)
                *frames = itemFrames;
        }
        if (address.isEmpty())
            return none;
        // The address may be a full path to a shortcut file; then the URL inside it is used, as
        // for file links.
        if (QFileInfo(address).isAbsolute() && address.endsWith(QLatin1String(".url"), Qt::CaseInsensitive)
            && QFileInfo(address).isFile()) {
            const QString url = urlFileAddress(address);
            return url.isEmpty() ? none : url;
        }
        return address;
    }
    return QString();
}

// ---- library file

QString BuildLibraryXml(
    const CExportTemplate &tmpl, CProgressSink *progress, int *books, int *chapters, int *pages)
{
    *books = *chapters = *pages = 0;
    // The counts restart at zero on each call and grow only with elements added, so they match the
    // XML.
    CXmlDocument doc;
    doc.AddElement(QStringLiteral("LIBRARY"));
    startProgress(progress, tmpl);
    int done = 0;
    if (tmpl.root()) {
        for (const auto &cab : tmpl.root()->children()) {
            if (!isOn(*cab))
                continue;
            doc.AddElement(QStringLiteral("BOOK"), QString(), false, true);
            // Attributes go to the child just added, so this has to come before IntoElement moves
            // the cursor down.
            writeObjectAttributes(doc, doc.currentChild(), *cab);
            ++*books;
            doc.IntoElement();
            for (const auto &dr : cab->children()) {
                if (!isOn(*dr))
                    continue;
                doc.AddElement(QStringLiteral("CHAPTER"), QString(), false, true);
                writeObjectAttributes(doc, doc.currentChild(), *dr);
                ++*chapters;
                doc.IntoElement();
                for (const auto &sec : dr->children()) {
                    if (sec->GetCheckState() != CExpImpNode::CheckAll)
                        continue;
                    doc.AddElement(QStringLiteral("PAGE"), QString(), false, true);
                    writeObjectAttributes(doc, doc.currentChild(), *sec);
                    ++*pages;
                    doc.IntoElement();
                    doc.AddElement(QStringLiteral("LINK"), QString(), false, true);
                    doc.IntoElement();
                    QString script, frames;
                    const QString address = SectionExportAddress(*sec, true, &script, &frames);
                    // An empty PAGEURL still stands as an element.
                    doc.AddElement(QStringLiteral("PAGEURL"), address, false, true);
                    if (!script.isEmpty())
                        doc.AddElement(QStringLiteral("SCRIPT"), script, false, true);
                    if (!frames.isEmpty())
                        doc.AddElement(QStringLiteral("FRAMES"), frames, false, true);
                    // Two steps up, out of LINK and then PAGE, so the next page lands beside this
                    // one.
                    doc.OutOfElement();
                    doc.OutOfElement();
                    if (progress)
                        progress->SetPos(++done);
                }
                doc.OutOfElement();
            }
            doc.OutOfElement();
        }
    }
    return kDeclaration + doc.GetDoc();
}

int WriteLibraryFile(CExportTemplate &tmpl, const QString &path, CProgressSink *progress)
{
    CLibraryFile file;
    // Building the text also fills the three counts in file, so it comes before Save.
    const QString xml = BuildLibraryXml(tmpl, progress, &file.books, &file.chapters, &file.pages);
    file.description = tmpl.description;
    if (tmpl.passwordProtection) {
        file.password = tmpl.password;
        // Protection with an empty password leaves the flag at 0.
        file.protectedFlag = tmpl.password.isEmpty() ? 0 : 1;
    }
    QByteArray text = xml.toUtf8();
    // The text is saved with a closing NUL byte, which counts in its length: 100 bytes of XML go
    // out as 101.
    text.append('\0');
    if (file.Save(path, progress, text) != 1) {
        qCWarning(lcExchange) << "library file not written:" << file.lastError();
        return 0;
    }
    return 1;
}

// ---- RSS and OPML

QString BuildRssText(const CExportTemplate &tmpl, const QDateTime &when, CProgressSink *progress)
{
    CXmlDocument doc;
    doc.AddElement(QStringLiteral("rss"));
    doc.SetAttribute(doc.currentElement(), QStringLiteral("version"), QStringLiteral("2.0"));
    doc.AddElement(QStringLiteral("channel"), QString(), false, true);
    doc.IntoElement();
    // Stored order: title, link, description, language, copyright, webMaster,
    // category; written in the channel's order.
    static constexpr struct
    {
        const char *name;
        int index;
    } channel[] = { { "title", 0 }, { "link", 1 }, { "description", 2 }, { "language", 3 },
        { "webMaster", 5 }, { "copyright", 4 }, { "category", 6 } };
    for (const auto &c : channel)
        if (!tmpl.rssTexts[c.index].isEmpty())
            doc.AddElement(QString::fromLatin1(c.name), tmpl.rssTexts[c.index], false, true);
    // One stamp serves the channel and all items, so they can't differ by seconds.
    const QString date = Rfc822Date(when);
    doc.AddElement(QStringLiteral("lastBuildDate"), date, false, true);
    doc.AddElement(QStringLiteral("pubDate"), date, false, true);
    doc.AddElement(QStringLiteral("generator"), QStringLiteral("Velunor Desktop"), false, true);
    startProgress(progress, tmpl);
    int done = 0;
    if (tmpl.root()) {
        for (const auto &cab : tmpl.root()->children()) {
            if (!isOn(*cab))
                continue;
            // Cabinets and drawers only filter here; the items form one flat list.
            for (const auto &dr : cab->children()) {
                if (!isOn(*dr))
                    continue;
                for (const auto &sec : dr->children()) {
                    if (sec->GetCheckState() != CExpImpNode::CheckAll)
                        continue;
                    const QString address = SectionExportAddress(*sec, false, nullptr, nullptr);
                    if (!address.isEmpty()) {
                        doc.AddElement(QStringLiteral("item"), QString(), false, true);
                        doc.IntoElement();
                        doc.AddElement(QStringLiteral("title"), captionOf(*sec), false, true);
                        doc.AddElement(QStringLiteral("link"), address, false, true);
                        if (sec->object && !sec->object->comment().isEmpty())
                            doc.AddElement(
                                QStringLiteral("description"), sec->object->comment(), false, true);
                        doc.AddElement(QStringLiteral("pubDate"), date, false, true);
                        doc.OutOfElement();
                    }
                    // The position moves once for each fully checked section, even one left out
                    // for want of an address.
                    if (progress)
                        progress->SetPos(++done);
                }
            }
        }
    }
    return kDeclaration + doc.GetDoc();
}

QString BuildOpmlText(const CExportTemplate &tmpl, CProgressSink *progress)
{
    CXmlDocument doc;
    doc.AddElement(QStringLiteral("opml"));
    doc.SetAttribute(doc.currentElement(), QStringLiteral("version"), QStringLiteral("1.0"));
    doc.AddElement(QStringLiteral("head"), QString(), false, true);
    doc.AddElement(QStringLiteral("body"), QString(), false, true);
    // The cursor enters body, the child added last; head stays empty.
    doc.IntoElement();
    startProgress(progress, tmpl);
    int done = 0;
    if (tmpl.root()) {
        for (const auto &cab : tmpl.root()->children()) {
            if (!isOn(*cab))
                continue;
            // Cabinets and drawers become nested outlines, and one stays in the text even when
            // none of its sections has an address.
            doc.AddElement(QStringLiteral("outline"), QString(), false, true);
            doc.SetAttribute(doc.currentChild(), QStringLiteral("title"), cab->name);
            doc.IntoElement();
            for (const auto &dr : cab->children()) {
                if (!isOn(*dr))
                    continue;
                doc.AddElement(QStringLiteral("outline"), QString(), false, true);
                doc.SetAttribute(doc.currentChild(), QStringLiteral("title"), dr->name);
                doc.IntoElement();
                for (const auto &sec : dr->children()) {
                    if (sec->GetCheckState() != CExpImpNode::CheckAll)
                        continue;
                    const QString address = SectionExportAddress(*sec, false, nullptr, nullptr);
                    if (!address.isEmpty()) {
                        doc.AddElement(QStringLiteral("outline"), QString(), false, true);
                        const int e = doc.currentChild();
                        doc.SetAttribute(e, QStringLiteral("title"), captionOf(*sec));
                        // Kinds 6 and 10 are written as xmlUrl and the rest as htmlUrl; the kind
                        // stored in the node decides, not the link's resolved one.
                        const bool feed = sec->linkKind == 6 || sec->linkKind == 10;
                        doc.SetAttribute(
                            e, feed ? QStringLiteral("xmlUrl") : QStringLiteral("htmlUrl"), address);
                    }
                    if (progress)
                        progress->SetPos(++done);
                }
                doc.OutOfElement();
            }
            doc.OutOfElement();
        }
    }
    return kDeclaration + doc.GetDoc();
}

bool WriteRssFile(const CExportTemplate &tmpl, const QString &path, CProgressSink *progress)
{
    return writeText(path, BuildRssText(tmpl, QDateTime::currentDateTime(), progress));
}

bool WriteOpmlFile(const CExportTemplate &tmpl, const QString &path, CProgressSink *progress)
{
    return writeText(path, BuildOpmlText(tmpl, progress));
}
