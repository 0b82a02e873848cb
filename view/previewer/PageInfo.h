#pragma once
// What the page-information dialog lists, made from the DOM bridge's
// snapshot of a page: the General texts and META rows, the links, the forms
// and their fields (password values masked), the media; the lists' sorting
// by column clicks, and where the dialog comes back on the screen. The
// dialog (view/previewer/ui) shows these, so the rules are tested headless
// on snapshot JSON.
// Threading: any; no state.

#include "platform/core/CancelToken.h"
#include "platform/web/dom/DomSnapshot.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>

#include <functional>

namespace page_info {

struct MetaRow
{
    int index = 0;
    QString name, content;
};

struct General
{
    QString title, url, type, charset, size, modified;
    QList<MetaRow> meta;
};

struct LinkRow
{
    int index = 0; // document order
    QString name, address, type;
};

struct FormRow
{
    int index = 0;
    QString name, method, action;
};

struct FieldRow
{
    int index = 0;
    QString name, type, value;
};

struct MediaRow
{
    int index = 0;
    QString address, type, alt, title;
    int width = -1, height = -1;
    qint64 fileSize = -1;
    QString typeAttribute; // the element's own type="..." text
    QString imageSize() const;
};

// "text/html" when the page names no type of its own.
inline constexpr const char *kDefaultType = "text/html";
// What a password field's value shows.
inline constexpr const char *kMaskedValue = "********";

General collectGeneral(const pf::web::PageSnapshot &page);
QList<LinkRow> collectLinks(const pf::web::PageSnapshot &page);
QList<FormRow> collectForms(const pf::web::PageSnapshot &page);
QList<FieldRow> collectFields(const pf::web::SnapshotForm &form);
QList<MediaRow> collectMedia(const pf::web::PageSnapshot &page);
// Line breaks of a META content or a link name: a leading one goes, the
// others become blanks.
QString cleanLineBreaks(QString text);
// The display form of an address ("%20" as blanks).
QString displayAddress(const QString &address);

// A list's sort state and a click on a column header: a new column sorts
// ascending, the same column flips.
struct SortState
{
    int column = 0;
    bool descending = false;
};
void clickColumn(SortState *state, int column);
// The order of two rows by a column; texts without case, numbers as numbers.
int compare(const MetaRow &a, const MetaRow &b, int column);
int compare(const LinkRow &a, const LinkRow &b, int column);
int compare(const FormRow &a, const FormRow &b, int column);
int compare(const FieldRow &a, const FieldRow &b, int column);
int compare(const MediaRow &a, const MediaRow &b, int column);
template <class Row> void sortRows(QList<Row> *rows, const SortState &state)
{
    if (state.column < 0)
        return;
    std::stable_sort(rows->begin(), rows->end(), [&](const Row &a, const Row &b) {
        const int c = compare(a, b, state.column);
        return state.descending ? c > 0 : c < 0;
    });
}

// The dialog's saved place, brought wholly onto the work area.
QRect fitToWorkArea(const QRect &saved, const QRect &work);
// Saves a media item: its record's address (not the list's blanked text)
// fetched whole into `path`; only a complete 200 answer (or a readable local
// file) replaces the file, anything else leaves no file and answers the
// download code (0 saved) with a text for the user. `progress` hears the
// bytes written and the whole size (-1 unknown) after each block; a
// cancelled `cancel` stops the copy with kSaveCancelled. Blocks: run it on
// a worker (MediaDownload) where a window waits.
inline constexpr int kSaveCancelled = -11;
using SaveProgress = std::function<void(qint64 received, qint64 total)>;
int SaveMedia(const QString &address, const QString &path, QString *error, const SaveProgress &progress = {},
    const pf::CancelToken &cancel = {});

// Whether the Media page previews a row: its type attribute, or without
// one the kind's first 15 characters, names an image.
bool previewsAsImage(const MediaRow &row);
// A byte count grouped by the user's locale, without fractional digits;
// empty when unknown (negative).
QString wholeNumber(qint64 bytes);

// A list's stored settings, the values "ColumnsCount", "ColumnsWidth",
// "SortIndex" and "SortDescanding" after the list's prefix, each 32-bit
// little-endian integers. Read in that order up to the first missing or
// short value; widths and sorting are taken only when the stored count is
// the list's.
struct ListSettings
{
    QList<int> widths; // empty: the page's default shares
    SortState sort;
};
ListSettings readListSettings(const std::function<QByteArray(const QString &name)> &value,
    const QString &prefix, int columnCount, const SortState &defaults);
QList<QPair<QString, QByteArray>> writeListSettings(
    const QString &prefix, const QList<int> &widths, const SortState &sort);

// A saved page index brought into 0..3.
int clampPage(int page);
inline constexpr int kMinimumSize = 450;

} // namespace page_info
