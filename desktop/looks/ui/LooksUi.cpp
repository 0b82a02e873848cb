/*
 * Builds the highlighted section headings of the looks' pages and works out how large a tabbed
 * dialog must be to hold a given page.
 */
#include "desktop/looks/ui/LooksUi.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace LooksUi {

QLabel *heading(QWidget *page, int id, const QString &text, QRect r)
{
    // A label without a buddy draws ampersands as they stand, so the doubled form would show
    // twice.
    auto *l = new QLabel(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")), page);
    if (id > 0)
        pf::ui::setControlId(l, id);
    l->setGeometry(r);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
    l->setPalette(pal);
    return l;
}

QSize dialogSizeFor(const CCtrlTab2DDlg &dialog, QSize page, QSize least)
{
    // When the dialog sets no button height, a temporary OK button is measured, at least 23 high.
    const int buttonHeight = dialog.ButtonHeight > 0
        ? dialog.ButtonHeight
        : QPushButton(QStringLiteral("OK")).sizeHint().expandedTo(QSize(75, 23)).height();
    constexpr int frame = 4;
    const int chromeHeight = dialog.MarginTop + dialog.MarginBottom + buttonHeight + dialog.SeparatorHeight
        + dialog.SeparatorGap + dialog.ContentGap + frame;
    const int chromeWidth = dialog.MarginLeft + dialog.MarginRight + frame;
    // With chrome 24 wide and least 40, the page grows by 40.
    return { page.width() + std::max(least.width(), chromeWidth),
        page.height() + std::max(least.height(), chromeHeight) };
}

} // namespace LooksUi
