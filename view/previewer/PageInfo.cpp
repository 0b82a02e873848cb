/*
 * Turns a page snapshot into the rows of an information window, and holds the rules for sorting
 * those rows, storing list settings, placing the window and saving one media item. The collect
 * functions copy and tidy the snapshot's entries without changing it. The compare functions order
 * two rows by a column number, which clickColumn() keeps in a SortState and the settings functions
 * read and write as bytes. SaveMedia() stands apart: it moves data from a local file or a server
 * into a replacing file, and reports through a callback while a token can stop it.
 */
#include "view/previewer/PageInfo.h"

#include "platform/fs/ReplaceFile.h"
#include "platform/net/HttpClient.h"

#include <QFile>
#include <QLocale>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace page_info {

namespace {

int textCompare(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

template <class T> int numberCompare(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

QString firstUpper(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

// A break at the start is dropped and the others become one space each: "\r\nA\r\nB" gives "A B".
// A lone "\n" is left alone.
QString cleanLineBreaks(QString text)
{
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

// Only "%20" is turned back, for reading; other escapes stay as they are.
QString displayAddress(const QString &address)
{
    return QString(address).replace(QLatin1String("%20"), QLatin1String(" "));
}

QString MediaRow::imageSize() const
{
    // A negative side means the size is not known, which leaves the cell empty; a size of 0 x 0 is
    // still written out.
    if (width < 0 || height < 0)
        return QString();
    return QStringLiteral("%1 x %2").arg(width).arg(height);
}

General collectGeneral(const pf::web::PageSnapshot &page)
{
    General g;
    g.title = page.title;
    g.url = page.url;
    g.charset = page.charset;
    g.modified = page.lastModified;
    g.size = wholeNumber(qint64(page.fileSize));
    int index = 0;
    for (const pf::web::SnapshotMetaEntry &m : page.meta) {
        const QString name = m.name.isEmpty() ? m.httpEquiv : m.name;
        if (name.isEmpty())
            continue;
        // The type is the part before a semicolon, or else before a quote: "text/html;
        // charset=utf-8" gives "text/html". Content with neither mark gives an empty type, and the
        // default below then steps in. With several such entries the last one decides.
        if (name.toUpper().contains(QLatin1String("CONTENT-TYPE"))) {
            const int semicolon = int(m.content.indexOf(QLatin1Char(';')));
            const int quote = int(m.content.indexOf(QLatin1Char('"')));
            g.type = semicolon >= 0 ? m.content.left(semicolon)
                : quote >= 0        ? m.content.left(quote)
                                    : QString();
        }
        // The index counts the entries kept, so one without a name leaves no gap.
        g.meta.append({ index++, name, cleanLineBreaks(m.content) });
    }
    if (g.type.isEmpty())
        g.type = QString::fromLatin1(kDefaultType);
    return g;
}

// Rows keep the snapshot's index, so numbers can be missing where an entry was skipped. Kinds
// other than "a", "link" and "area" are left out, and so is an entry without an address.
QList<LinkRow> collectLinks(const pf::web::PageSnapshot &page)
{
    QList<LinkRow> rows;
    for (const pf::web::SnapshotLink &l : page.links) {
        LinkRow row;
        row.index = l.index;
        // Known by its title, else by its text.
        row.name = cleanLineBreaks(l.title.isEmpty() ? l.text.trimmed() : l.title);
        if (l.kind == QLatin1String("a")) {
            if (l.rawHref.isEmpty() && l.href.isEmpty())
                continue; // a named anchor without an address
            // An anchor with neither title nor text falls back to its name attribute, then to its
            // alternative text.
            if (row.name.isEmpty())
                row.name = l.nameAttribute;
            if (row.name.isEmpty())
                row.name = l.alt;
            row.type = QStringLiteral("Anchor");
        } else if (l.kind == QLatin1String("link")) {
            // The engine resolved the address by URL rules against the
            // document's base.
            const bool sheet = l.rel.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive);
            row.type = sheet ? QStringLiteral("Stylesheet") : QStringLiteral("Related Link");
            if (row.name.isEmpty())
                row.name = firstUpper(l.rel);
        } else if (l.kind == QLatin1String("area")) {
            // For an area the alternative text replaces the title or text chosen above, even when
            // it is empty.
            row.name = l.alt;
            row.type = QStringLiteral("Area");
        } else {
            continue;
        }
        // The resolved address is preferred, and the raw one is used when there is none.
        row.address = l.href.isEmpty() ? l.rawHref : l.href;
        if (row.address.isEmpty())
            continue;
        rows.append(row);
    }
    return rows;
}

QList<FormRow> collectForms(const pf::web::PageSnapshot &page)
{
    QList<FormRow> rows;
    for (const pf::web::SnapshotForm &f : page.forms)
        rows.append({ f.index, f.name, f.method, f.action });
    return rows;
}

// A field without a type shows its tag in that column instead.
QList<FieldRow> collectFields(const pf::web::SnapshotForm &form)
{
    QList<FieldRow> rows;
    for (const pf::web::SnapshotField &f : form.fields) {
        FieldRow row { f.index, f.name, f.type.isEmpty() ? f.tag : f.type, f.value };
        if (f.tag == QLatin1String("select")) {
            row.type = f.multiple ? QStringLiteral("select-multiple") : QStringLiteral("select-one");
            // The index is checked against the options first, so a list with nothing selected
            // keeps the field's own value.
            if (f.selectedIndex >= 0 && f.selectedIndex < f.options.size())
                row.value = f.options.at(f.selectedIndex);
        }
        // A password is never shown, not even its length, whatever else the
        // element claims to be.
        const bool password = f.type.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0
            || row.type.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
        // The fixed mask has the same length for every password. An empty field stays empty, so it
        // can still be told from a filled one.
        if (password && !row.value.isEmpty())
            row.value = QString::fromLatin1(kMaskedValue);
        rows.append(row);
    }
    return rows;
}

// Gathers rows from two lists, the page's media and its icon links, and merges them by index. Size
// and file size are filled in for "img" entries alone; the other kinds keep the defaults of
// MediaRow.
QList<MediaRow> collectMedia(const pf::web::PageSnapshot &page)
{
    QList<MediaRow> rows;
    for (const pf::web::SnapshotMedia &m : page.media) {
        MediaRow row;
        row.index = m.index;
        row.address = m.src;
        row.alt = m.alt;
        row.typeAttribute = m.type;
        row.title = m.title;
        if (m.kind == QLatin1String("img")) {
            row.type = QStringLiteral("Image");
            row.width = m.width;
            row.height = m.height;
            row.fileSize = m.fileSize >= 0 ? qint64(m.fileSize) : -1;
        } else if (m.kind == QLatin1String("embed")) {
            row.type = QStringLiteral("Embed");
        } else if (m.kind == QLatin1String("bgsound")) {
            row.type = QStringLiteral("Background Sound");
        } else if (m.kind == QLatin1String("input")) {
            row.type = QStringLiteral("Input");
        } else {
            continue;
        }
        if (row.address.isEmpty())
            continue;
        rows.append(row);
    }
    // Image link elements (the site's icons) belong to the media too.
    for (const pf::web::SnapshotLink &l : page.links) {
        // A match anywhere in the text is enough, so "shortcut icon" qualifies and is shown as
        // "Shortcut icon".
        if (l.kind != QLatin1String("link") || !l.rel.contains(QLatin1String("icon"), Qt::CaseInsensitive))
            continue;
        MediaRow row;
        row.index = l.index;
        row.address = l.href;
        row.type = firstUpper(l.rel);
        row.typeAttribute = l.type;
        rows.append(row);
    }
    // The icon links were appended at the end, so they have to be sorted into place. The sort is
    // stable: on equal indexes the media row stays ahead of the link row.
    std::stable_sort(
        rows.begin(), rows.end(), [](const MediaRow &a, const MediaRow &b) { return a.index < b.index; });
    return rows;
}

QString wholeNumber(qint64 bytes)
{
    // A negative count stands for an unknown size and gives no text; others are written in the
    // style of the default locale.
    return bytes < 0 ? QString() : QLocale().toString(bytes);
}

bool previewsAsImage(const MediaRow &row)
{
    // A stated type wins over the row's label. An icon row with the type "image/png" is previewed,
    // but one without a type is judged by "Shortcut icon" and is not.
    const QString test = row.typeAttribute.isEmpty() ? row.type.left(15) : row.typeAttribute;
    return test.contains(QLatin1String("image"), Qt::CaseInsensitive);
}

// Reads the four values in a fixed order and stops at the first of the leading three that is
// missing or malformed. What was accepted up to then is kept, and the rest stays at the defaults.
ListSettings readListSettings(const std::function<QByteArray(const QString &name)> &value,
    const QString &prefix, int columnCount, const SortState &defaults)
{
    ListSettings out;
    out.sort = defaults;
    const auto ints = [&](const char *name, int count, QList<int> *into) {
        const QByteArray bytes = value(prefix + QLatin1String(name));
        // The value must hold exactly four bytes per number, so a missing or cut-off one is
        // refused before any byte is read.
        if (count <= 0 || bytes.size() != 4 * count)
            return false;
        for (int i = 0; i < count; ++i)
            into->append(qFromLittleEndian<qint32>(bytes.constData() + 4 * i));
        return true;
    };
    QList<int> count, widths, column, descending;
    // Settings stored for another number of columns are ignored whole, since their widths and sort
    // column would land on the wrong columns.
    if (!ints("ColumnsCount", 1, &count) || count.first() != columnCount)
        return out;
    if (!ints("ColumnsWidth", columnCount, &widths))
        return out;
    // Widths with none above 0 would leave the list with no visible column, so they are not taken
    // over; the sort values are still read.
    if (std::any_of(widths.begin(), widths.end(), [](int w) { return w > 0; }))
        out.widths = widths;
    if (!ints("SortIndex", 1, &column))
        return out;
    // -1 is accepted as well as a real column. A column out of range leaves the default one in
    // place, but the direction below is read all the same.
    if (column.first() >= -1 && column.first() < columnCount)
        out.sort.column = column.first();
    if (ints("SortDescanding", 1, &descending))
        out.sort.descending = descending.first() != 0;
    return out;
}

// The counterpart of readListSettings(): four bytes per number, lowest byte first, with the column
// count taken from the number of widths.
QList<QPair<QString, QByteArray>> writeListSettings(
    const QString &prefix, const QList<int> &widths, const SortState &sort)
{
    const auto ints = [](const QList<int> &values) {
        QByteArray bytes(4 * values.size(), '\0');
        for (int i = 0; i < values.size(); ++i)
            qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
        return bytes;
    };
    // The names must match those the reader asks for, letter by letter, including
    // "SortDescanding"; changed on one side only, a saved setting would no longer be found.
    return { { prefix + QLatin1String("ColumnsCount"), ints({ int(widths.size()) }) },
        { prefix + QLatin1String("ColumnsWidth"), ints(widths) },
        { prefix + QLatin1String("SortIndex"), ints({ sort.column }) },
        { prefix + QLatin1String("SortDescanding"), ints({ sort.descending ? 1 : 0 }) } };
}

void clickColumn(SortState *state, int column)
{
    // The direction is worked out while the old column is still known, so these two lines cannot
    // change places. A second click on column 2 turns it descending, a third ascending again, and
    // a click on another column starts ascending.
    state->descending = column == state->column && !state->descending;
    state->column = column;
}

int compare(const MetaRow &a, const MetaRow &b, int column)
{
    // As in the overloads below, text is compared without regard to case, and an unknown column
    // makes the rows equal.
    return column == 0 ? textCompare(a.name, b.name) : column == 1 ? textCompare(a.content, b.content) : 0;
}

int compare(const LinkRow &a, const LinkRow &b, int column)
{
    switch (column) {
    case 0:
        return numberCompare(a.index, b.index);
    case 1:
        return textCompare(a.name, b.name);
    case 2:
        return textCompare(a.address, b.address);
    case 3:
        return textCompare(a.type, b.type);
    default:
        return 0;
    }
}

int compare(const FormRow &a, const FormRow &b, int column)
{
    switch (column) {
    case 0:
        return numberCompare(a.index, b.index);
    case 1:
        return textCompare(a.name, b.name);
    case 2:
        return textCompare(a.method, b.method);
    case 3:
        return textCompare(a.action, b.action);
    default:
        return 0;
    }
}

int compare(const FieldRow &a, const FieldRow &b, int column)
{
    switch (column) {
    case 0:
        return numberCompare(a.index, b.index);
    case 1:
        return textCompare(a.name, b.name);
    case 2:
        return textCompare(a.type, b.type);
    case 3:
        return textCompare(a.value, b.value);
    default:
        return 0;
    }
}

int compare(const MediaRow &a, const MediaRow &b, int column)
{
    switch (column) {
    case 0:
        return numberCompare(a.index, b.index);
    case 1:
        return textCompare(a.address, b.address);
    case 2:
        return textCompare(a.type, b.type);
    case 3: {
        // Width decides first and height breaks the tie, so 100 x 50 comes before 100 x 80 and
        // both before 120 x 10. Unknown sizes are negative and are raised to 0, which makes them
        // equal to real zeros.
        const int w = numberCompare(std::max(0, a.width), std::max(0, b.width));
        return w != 0 ? w : numberCompare(std::max(0, a.height), std::max(0, b.height));
    }
    case 4:
        return numberCompare(std::max<qint64>(0, a.fileSize), std::max<qint64>(0, b.fileSize));
    default:
        return 0;
    }
}

// Brings a saved window rectangle back into the work area, by moving it where it fits and
// shrinking it only where it does not. One that already lies inside is returned unchanged.
QRect fitToWorkArea(const QRect &saved, const QRect &work)
{
    if (work.contains(saved))
        return saved;
    int x = saved.left(), y = saved.top(), w = saved.width(), h = saved.height();
    // The left and top edges are pulled in first, without touching the size; the far edges are
    // then tested from the new position.
    x = std::max(x, work.left());
    y = std::max(y, work.top());
    // In a work area 1000 wide starting at 0, a window at 900 with width 300 would end at 1200, so
    // it moves to 700. One with width 1200 goes to 0 and is cut to 1000. Left plus width is used
    // because QRect's right() is one less than that sum.
    if (work.left() + work.width() < x + w) {
        if (w < work.width()) {
            x = work.left() + work.width() - w;
        } else {
            x = work.left();
            w = work.width();
        }
    }
    if (work.top() + work.height() < y + h) {
        if (h < work.height()) {
            y = work.top() + work.height() - h;
        } else {
            y = work.top();
            h = work.height();
        }
    }
    return QRect(x, y, w, h);
}

// Saves one address into a file and returns 0, or a non-zero code with a text in error, which may
// be null. The data goes to a ReplacingFile that is committed only after the whole transfer has
// worked, and is cancelled otherwise.
int SaveMedia(const QString &address, const QString &path, QString *error, const SaveProgress &progress,
    const pf::CancelToken &cancel)
{
    constexpr int kChunk = 256;
    pf::fs::ReplacingFile file(path);
    if (const int err = file.open()) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(err));
        return -9;
    }
    // The size stays at -1 until the source gives one. Both lambdas below hold it by reference, so
    // a length set by onAnswer shows up in the next progress call.
    qint64 received = 0, total = -1;
    const auto write = [&](const QByteArray &chunk) {
        // False tells the caller that the block could not be written. The count grows only after a
        // successful write, so progress never runs ahead of the file.
        if (file.write(chunk) != 0)
            return false;
        received += chunk.size();
        if (progress)
            progress(received, total);
        return true;
    };
    const QUrl url(address);
    int result = 0;
    if (url.isLocalFile()) {
        QFile source(url.toLocalFile());
        if (!source.open(QIODevice::ReadOnly)) {
            result = -14;
        } else {
            total = source.size();
            while (!source.atEnd() && result == 0) {
                // Asked before each block, so a cancelled local copy writes at most the block
                // already under way.
                if (cancel.isCancelled())
                    result = kSaveCancelled;
                else if (!write(source.read(kChunk)))
                    result = -9;
            }
        }
    } else {
        pf::net::HttpClient client;
        pf::net::HttpClient::Request request;
        request.chunkSize = kChunk;
        request.onAnswer = [&total](qint64 length) { total = length; };
        result = client.send(address, request, QString(), QString(), write, cancel);
        // The token is asked before the result is judged, so a cancelled transfer is reported as
        // cancelled whatever code send() returned, even 0.
        if (cancel.isCancelled())
            result = kSaveCancelled;
        else if (result == 0 && client.httpStatus() != 200)
            result = -8;
    }
    // A failed transfer skips the commit, so at most one of the two codes is non-zero from here
    // on.
    const int committed = result == 0 ? file.commit() : 0;
    if (result != 0 || committed != 0) {
        file.cancel();
        // A failed commit gives the system's own text and -9; the texts below belong to failures
        // of the transfer.
        if (committed != 0 && error) {
            *error = QString::fromLocal8Bit(std::strerror(committed));
            return -9;
        }
        if (error)
            *error = result == -14 ? QStringLiteral("The file was not found on the server.")
                : result == kSaveCancelled
                ? QStringLiteral("The download was cancelled.")
                : QStringLiteral("The file could not be downloaded (error %1).").arg(result);
        return result != 0 ? result : -9;
    }
    return 0;
}

int clampPage(int page)
{
    // Page numbers run from 0 to 3; a stored 7 becomes 3 and a -1 becomes 0.
    return std::clamp(page, 0, 3);
}

} // namespace page_info
