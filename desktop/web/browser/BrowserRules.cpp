/*
 * Answers the browser's window-free questions as functions of their arguments, so the callers keep
 * all state, including the UserAction record that RecordUserAction updates. That record's mark and
 * age are the kind of input DecideNewWindowEvent weighs for a pop-up. The file-name helpers build
 * on FileTitle, and the address comparison first brings both sides into one canonical form.
 * Answers such as -1, 0 or an empty string mean that the input does not apply.
 */
#include "desktop/web/browser/BrowserRules.h"
#include "commands/CommandIds.h"
#include "strings/Web.h"

#include <QDir>
#include <QUrl>

namespace browserrules {

void RecordUserAction(UserAction &action, int message, const void *window, QPoint point, qint64 nowMs)
{
    // The press marks an action at once; the release then either renews the mark with a later time
    // or withdraws it.
    const auto mark = [&]() {
        action.mark = true;
        action.timeMs = nowMs;
    };
    switch (message) {
    case kKeyDown:
        mark();
        break;
    case kLeftDown:
        action.pressWindow = window;
        action.press = point;
        mark();
        break;
    case kLeftUp:
        if (action.pressWindow && action.pressWindow == window) {
            const QPoint d = point - action.press;
            // Squared distance, so no root is needed: a release 10 right and 9 down gives 181 and
            // counts as a click, 10 and 10 gives 200 and counts as a drag.
            if (d.x() * d.x() + d.y() * d.y() < 200)
                mark();
            else
                action.mark = false;
        } else {
            action.mark = false;
        }
        break;
    default:
        break;
    }
}

bool IsPopupEvent(int value)
{
    // Only the low byte carries the code, so 0x104 is an event. The codes are single values and
    // not a mask: 3 is refused.
    const int low = value & 0xFF;
    return low == 1 || low == 2 || low == 4;
}

PopupEvent DecideNewWindowEvent(std::uint32_t hostFlags, bool userForced, bool userAction, qint64 actionAgeMs,
    bool closing, int readyState)
{
    // The order matters: host flags or a forced request skip the blocker whatever the page's
    // state.
    if ((hostFlags & 0x3) || userForced)
        return { 4, false };
    // A user action excuses the request for two seconds: at 1999 ms the blocker is not asked, from
    // 2000 ms it is.
    if (userAction)
        return { 4, actionAgeMs >= 2000 };
    // Closing is tested before the ready state, so a fully loaded page that is closing reports 2
    // and not 4.
    return { closing ? 2 : readyState == 4 ? 4 : 1, true };
}

bool GoesToBrowserWindow(std::uint32_t flags, const std::array<bool, 6> &options)
{
    // With both override bits set, the browser window wins because this test comes first.
    if (flags & kAlwaysBrowserWindow)
        return true;
    if (flags & kNeverBrowserWindow)
        return false;
    // One source bit with its option on is enough: flags 0x5 with only options[2] on goes to the
    // previewer, although bit 0 has its option off. Flags with none of the six bits go to the
    // browser window.
    for (int bit = 0; bit < 6; ++bit) {
        if ((flags & (1u << bit)) && options[bit])
            return false;
    }
    return true;
}

int ZoomForCommand(int id, int current)
{
    static const int fixed[] = { 25, 50, 100, 150, 200 };
    // The table is indexed by distance from the first id, so the five ids must stay consecutive
    // and in the table's order.
    if (id >= ID_WEB_25_PERCENT && id <= ID_WEB_200_PERCENT)
        return fixed[id - ID_WEB_25_PERCENT];
    // No zoom counts as 100, so zooming in from -1 gives 110. Steps stop at the limits: 995
    // becomes 1000, and 15 becomes 10.
    const int base = current < 0 ? 100 : current;
    if (id == ID_WEB_ZOOM_IN_10_PERCENT)
        return qMin(1000, base + 10);
    if (id == ID_WEB_ZOOM_OUT_10_PERCENT)
        return qMax(10, base - 10);
    return -1;
}

int TextSizeForCommand(int id)
{
    return id >= ID_WEB_SMALLEST && id <= ID_WEB_LARGEST ? id - ID_WEB_SMALLEST : -1;
}

int HistorySteps(int id)
{
    // Counted from 1, so that 0 is free to mean an id outside the history range.
    return id >= ID_HISTORY_STEP_FIRST && id <= ID_HISTORY_STEP_LAST ? id - ID_HISTORY_STEP_FIRST + 1 : 0;
}

QString FileTitle(const QString &title, const QString &replacement)
{
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(title.size());
    for (const QChar c : title) {
        if (bad.contains(c))
            out += replacement;
        else
            out += c;
    }
    return out;
}

QString FavoriteFileName(const QString &title, const std::function<bool(const QString &)> &taken)
{
    // The title is cut to 2048 characters first, which bounds the shortening loop below, as that
    // encodes the whole text again for each character dropped.
    QString base = FileTitle(title.left(2048), QStringLiteral("_")).trimmed();
    // A file name holds at most 255 bytes; room is left for the number.
    while (base.toUtf8().size() > 240)
        base.chop(1);
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return {};
    QString name = base + QLatin1String(".url");
    // Numbering starts at 2 and gives up with an empty name once " (9999)" is taken too. The
    // longest result is 240 + 7 + 4 = 251 bytes. An empty function accepts the plain name.
    for (int n = 2; taken && taken(name); ++n) {
        if (n > 9999)
            return {};
        name = base + QStringLiteral(" (%1).url").arg(n);
    }
    return name;
}

QString MailPagePath(const QString &folder, const QString &title, const QString &replacement)
{
    QString name = FileTitle(title.left(2048), replacement).trimmed();
    while (name.toUtf8().size() > 240)
        name.chop(1);
    // Mailing needs some file, so an unusable title gets a stand-by name here where
    // FavoriteFileName refuses it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("page");
    return QDir(folder).filePath(name + QLatin1String(".htm"));
}

QByteArray InternetShortcutText(const QString &url)
{
    const QByteArray u = url.toUtf8();
    return "[DEFAULT]\r\nBASEURL=" + u + "\r\n[InternetShortcut]\r\nURL=" + u + "\r\n";
}

QString ShortcutDragName(const QString &title)
{
    return FileTitle(title, QStringLiteral(" ")).left(255) + QLatin1String(".url");
}

QByteArray BaseHrefLine(const QString &url)
{
    // Relative links in the saved page resolve against this address. Escaping keeps a quote in the
    // address from ending the attribute early.
    return "<BASE HREF=\"" + url.toHtmlEscaped().toUtf8() + "\">\r\n";
}

QList<int> StatusPaneEdges(int w, bool progressShown)
{
    // The progress pane adds an edge in front and leaves the others in place: for 800 the edges
    // are 500, 600, 625, 650 instead of 600, 625, 650. The indexes of the later panes move up by
    // one.
    if (progressShown)
        return { w - 300, w - 200, w - 175, w - 150, -1 };
    return { w - 200, w - 175, w - 150, -1 };
}

int ZoneNameId(int zone)
{
    // Adding the zone to the first id relies on the five zone strings having consecutive ids.
    return zone >= 0 && zone <= 4 ? IDS_ZONE_MY_COMPUTER + zone : IDS_ZONE_UNKNOWN;
}

int ProgressPercent(int progress, int maximum)
{
    if (progress < 0 || maximum <= 0)
        return 0;
    // Multiplied in 64 bits, since progress * 100 overflows an int from about 21.5 million.
    // Progress beyond the maximum stays at 100.
    return int(qMin<qint64>(100, qint64(progress) * 100 / maximum));
}

bool BarStateRestorable(int major, int minor)
{
    return major == kBarStateMajor || minor == kBarStateMinor;
}

namespace {

bool isTextInput(const pf::web::SnapshotField &f)
{
    if (f.tag != QLatin1String("input"))
        return false;
    static const char *const types[]
        = { "text", "password", "hidden", "search", "email", "url", "tel", "number", "" };
    for (const char *t : types) {
        if (f.type == QLatin1String(t))
            return true;
    }
    return false;
}

QUrl canonical(const QString &text)
{
    QUrl url(text.trimmed());
    url = url.adjusted(QUrl::NormalizePathSegments);
    if (url.path().isEmpty() && !url.host().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

} // namespace

// Takes the items by value because each match uses one up: two items of type "text" fill the first
// two text inputs in order. Inputs that match nothing are left out of the result.
QList<QPair<int, QString>> MatchFormItems(const pf::web::SnapshotForm &form, QList<FormItem> items)
{
    QList<QPair<int, QString>> out;
    for (const pf::web::SnapshotField &field : form.fields) {
        if (items.isEmpty())
            break;
        if (!isTextInput(field))
            continue;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].name == field.name || items[i].type == field.type) {
                out.append({ field.index, items[i].value });
                items.removeAt(i);
                break;
            }
        }
    }
    return out;
}

bool SameAddress(const QString &a, const QString &b)
{
    const QUrl x = canonical(a), y = canonical(b);
    // An empty or invalid address equals nothing, not even another empty one.
    if (!x.isValid() || !y.isValid() || x.isEmpty() || y.isEmpty())
        return false;
    // Escapes undone on both sides, so "%7E" and "~" or "%20" and " " agree.
    const QString a1 = QUrl::fromPercentEncoding(x.toEncoded(QUrl::FullyEncoded));
    const QString b1 = QUrl::fromPercentEncoding(y.toEncoded(QUrl::FullyEncoded));
    return a1.compare(b1, Qt::CaseInsensitive) == 0;
}

bool SameOrigin(const QString &a, const QString &b)
{
    const QUrl x(a), y(b);
    const auto defaultPort = [](const QUrl &u) {
        return u.scheme() == QLatin1String("https") ? 443 : u.scheme() == QLatin1String("http") ? 80 : -1;
    };
    return x.isValid() && y.isValid() && !x.host().isEmpty() && x.scheme() == y.scheme()
        && x.host().compare(y.host(), Qt::CaseInsensitive) == 0
        && x.port(defaultPort(x)) == y.port(defaultPort(y));
}

} // namespace browserrules
