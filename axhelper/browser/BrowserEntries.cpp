#include "axhelper/browser/BrowserEntries.h"

#include "strings/VrAxInt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

using pf::u32;

namespace browser_entries {

namespace {

constexpr Entry kEntries[] = {
    { IDS_MENU_ADD_SECTION, "/VrDesktop.htm", 126, 1, Target::Clicked },
    { IDS_MENU_ADD_PAGE_SECTION, "/VrDesktopP.htm", 1, 1, Target::Page },
    { IDS_MENU_ADD_FRAME_SECTION, "/VrDesktopF.htm", 1, 1, Target::Frame },
    { IDS_MENU_ADD_BOOKMARK_FOLDER, "/VrLink.htm", 126, 2, Target::Clicked },
    { IDS_MENU_ADD_BOOKMARK_RSS, "/VrLinkRSS.htm", 126, 6, Target::Clicked },
    { IDS_MENU_ADD_BOOKMARK_RSS_CONTAINER, "/VrLinkRSSCont.htm", 126, 7, Target::Clicked },
    { IDS_MENU_ADD_PAGE_BOOKMARK_FOLDER, "/VrLinkP.htm", 1, 2, Target::Page },
    { IDS_MENU_ADD_FRAME_BOOKMARK_FOLDER, "/VrLinkF.htm", 1, 2, Target::Frame },
};

const Entry *findEntry(const QString &name)
{
    for (const Entry &e : kEntries) {
        if (nameOf(e) == name)
            return &e;
    }
    return nullptr;
}

bool acceptedAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
        QStringLiteral("file") };
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

} // namespace

std::span<const Entry> entries()
{
    return kEntries;
}

QString nameOf(const Entry &entry)
{
    QString page = QString::fromLatin1(entry.page).mid(1);
    page.chop(4); // ".htm"
    return page;
}

QStringList webContexts(u32 mask, Target target)
{
    QStringList contexts;
    if (mask & 0x1) {
        if (target != Target::Frame)
            contexts << QStringLiteral("page");
        contexts << QStringLiteral("frame");
    }
    if (mask & 0x2)
        contexts << QStringLiteral("image");
    if (mask & 0x4)
        contexts << QStringLiteral("editable");
    if (mask & 0x10)
        contexts << QStringLiteral("selection");
    if (mask & 0x20)
        contexts << QStringLiteral("link");
    return contexts;
}

QByteArray extensionTable(const std::function<QString(int)> &textOf)
{
    QJsonArray list;
    for (const Entry &e : kEntries) {
        list.append(QJsonObject { { QStringLiteral("id"), nameOf(e) },
            { QStringLiteral("title"), textOf(e.text) },
            { QStringLiteral("contexts"), QJsonArray::fromStringList(webContexts(e.contexts, e.target)) } });
    }
    const QJsonObject table { { QStringLiteral("entries"), list },
        { QStringLiteral("notRunningTitle"), textOf(IDS_WARNING_TITLE) },
        { QStringLiteral("notRunning"), textOf(IDS_DESKTOP_NOT_RUNNING) } };
    return QJsonDocument(table).toJson(QJsonDocument::Indented);
}

std::optional<Request> requestFromMessage(const QByteArray &json, QString *why)
{
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return std::optional<Request>();
    };
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refuse(QStringLiteral("the message is not a JSON object"));
    const QJsonObject message = doc.object();

    const QJsonValue entryValue = message.value(QLatin1String("entry"));
    const Entry *entry = entryValue.isString() ? findEntry(entryValue.toString()) : nullptr;
    if (!entry)
        return refuse(QStringLiteral("unknown menu entry"));

    // Every field a text when present; the addresses checked.
    static const char *const kTexts[] = { "pageUrl", "pageTitle", "frameUrl", "linkUrl", "linkText" };
    static const char *const kAddresses[] = { "pageUrl", "frameUrl", "linkUrl" };
    QHash<QString, QString> f;
    for (const char *key : kTexts) {
        const QJsonValue v = message.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            continue;
        if (!v.isString())
            return refuse(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
        if (v.toString().size() > kMaxText)
            return refuse(QStringLiteral("%1 is too long").arg(QLatin1String(key)));
        f.insert(QLatin1String(key), v.toString());
    }
    for (const char *key : kAddresses) {
        const QString a = f.value(QLatin1String(key));
        if (!a.isEmpty() && !acceptedAddress(a))
            return refuse(QStringLiteral("%1 is not an address the desktop keeps").arg(QLatin1String(key)));
    }
    const QString page = f.value(QStringLiteral("pageUrl"));
    if (page.isEmpty())
        return refuse(QStringLiteral("pageUrl is missing"));
    const QString frame = f.value(QStringLiteral("frameUrl"));
    const QString link = f.value(QStringLiteral("linkUrl"));
    const QString title = f.value(QStringLiteral("pageTitle"));

    // The document clicked in: its frame, else the page. A frame's own
    // title is not known to the extension: the desktop looks it up.
    const QString document = frame.isEmpty() ? page : frame;
    const QString documentTitle = frame.isEmpty() ? title : QString();
    Request r;
    r.entry = nameOf(*entry);
    r.command = entry->command;
    switch (entry->target) {
    case Target::Clicked:
        r.url = link.isEmpty() ? document : link;
        r.name = link.isEmpty() ? documentTitle : f.value(QStringLiteral("linkText"));
        r.parentUrl = document;
        break;
    case Target::Page:
        r.url = page;
        r.name = title;
        break;
    case Target::Frame:
        r.url = document;
        r.name = documentTitle;
        r.parentUrl = page;
        break;
    }
    return r;
}

} // namespace browser_entries
