#pragma once
// Small helpers of the looks' pages: dialog units of the pages' templates
// in pixels, the selected rows of a list, and the wait cursor.

#include <QGuiApplication>
#include <QListWidget>
#include <QRect>
#include <QSize>

#include <vector>

class CCtrlTab2DDlg;
class QLabel;
class QWidget;

namespace LooksUi {

// A dialog unit of the templates' 8-point font: 1.5 pixels across, 1.625 down.
constexpr int dluX(int x)
{
    return x * 3 / 2;
}
constexpr int dluY(int y)
{
    return y * 13 / 8;
}
inline QSize dlu(int w, int h)
{
    return { dluX(w), dluY(h) };
}
inline QRect dluRect(int x, int y, int w, int h)
{
    return { dluX(x), dluY(y), dluX(w), dluY(h) };
}

// The rows of a list that are selected, in order.
inline std::vector<int> selectedRows(const QListWidget *list)
{
    std::vector<int> out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            out.push_back(i);
    return out;
}

// The wait cursor for the life of the object.
struct WaitCursor
{
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The size of a tabbed dialog around one page: the page plus the dialog's
// own margins, button row and frame, at least `least` more than the page.
QSize dialogSizeFor(const CCtrlTab2DDlg &dialog, QSize page, QSize least);

// A section heading of a page, in the highlight colour, at r (control id
// when id > 0). Its "&&" shows as one ampersand, as a static shows it.
QLabel *heading(QWidget *page, int id, const QString &text, QRect r);

} // namespace LooksUi
