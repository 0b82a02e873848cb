#include "desktop/browser/ui/BrowserTreeWnd.h"

#include "platform/shell/views/FolderView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int DataRole = Qt::UserRole + 1;
} // namespace

CBrowserTreeWnd::CBrowserTreeWnd(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setMouseTracking(true);
}

CBrowserTreeWnd::~CBrowserTreeWnd()
{
    if (m_owner.destroyed)
        m_owner.destroyed();
}

void CBrowserTreeWnd::apply(QTreeWidgetItem *w, const BrowserTreeItem &item)
{
    QString text = item.text;
    int image = item.image, selected = item.selectedImage;
    if ((item.textCallback || image < 0) && m_owner.displayInfo)
        m_owner.displayInfo(item, &text, &image, &selected);
    w->setText(0, text);
    if (m_owner.icon)
        w->setIcon(0, m_owner.icon(image));
    w->setData(0, DataRole, QVariant::fromValue<quintptr>(item.data));
    w->setChildIndicatorPolicy(
        item.children ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QFont f = w->font(0);
    f.setBold(item.state & tvis::BOLD);
    w->setFont(0, f);
    // A node cut to the clipboard is drawn greyed until the clipboard changes.
    if (item.state & tvis::CUT) {
        w->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
        if (m_owner.icon)
            w->setIcon(0, QIcon(m_owner.icon(image).pixmap(16, 16, QIcon::Disabled)));
    } else {
        w->setData(0, Qt::ForegroundRole, QVariant());
    }
}

quintptr CBrowserTreeWnd::InsertItem(quintptr parent, quintptr after, const BrowserTreeItem &item)
{
    auto *w = new QTreeWidgetItem;
    apply(w, item);
    QTreeWidgetItem *p = parent == tvi::ROOT || parent == 0 ? invisibleRootItem() : itemOf(parent);
    int pos = 0;
    if (after == tvi::LAST || after == 0)
        pos = p->childCount();
    else if (after != tvi::FIRST)
        pos = p->indexOfChild(itemOf(after)) + 1;
    p->insertChild(pos, w);
    return handleOf(w);
}

void CBrowserTreeWnd::DeleteItem(quintptr item)
{
    delete itemOf(item);
}

void CBrowserTreeWnd::ExpandItem(quintptr item)
{
    if (QTreeWidgetItem *w = itemOf(item))
        w->setExpanded(true);
}

void CBrowserTreeWnd::RefreshItem(quintptr handle, const BrowserTreeItem &item)
{
    if (QTreeWidgetItem *w = itemOf(handle))
        apply(w, item);
}

void CBrowserTreeWnd::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool keys = pf::shell::editorHoldsTheKeys(editor);
    QTreeWidget::closeEditor(editor, hint);
    if (keys && window()->focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
}

void CBrowserTreeWnd::keyPressEvent(QKeyEvent *event)
{
    if (!event->text().isEmpty() && m_owner.key && m_owner.key(event))
        return;
    QTreeWidget::keyPressEvent(event);
}

void CBrowserTreeWnd::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_defaultDoubleClick || !m_owner.doubleClick) {
        QTreeWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_owner.doubleClick(handleOf(itemAt(event->position().toPoint())));
}

void CBrowserTreeWnd::mouseMoveEvent(QMouseEvent *event)
{
    if (m_hoverSelect) {
        QTreeWidgetItem *w = itemAt(event->position().toPoint());
        if (w && w != currentItem()) {
            setCurrentItem(w);
            scrollToItem(w);
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

QPixmap CBrowserTreeWnd::CreateDragImage(quintptr item)
{
    QTreeWidgetItem *w = itemOf(item);
    if (!w)
        return {};
    const QRect r = visualItemRect(w);
    const QSize is = iconSize().isValid() ? iconSize() : QSize(16, 16);
    const QFontMetrics fm(font());
    // The node's icon and label, not the rest of its row.
    const int width = std::min(r.width(), is.width() + 4 + fm.horizontalAdvance(w->text(0)) + 2);
    QPixmap pm(QSize(width, r.height()).expandedTo(QSize(1, 1)));
    pm.fill(palette().color(QPalette::Base));
    QPainter p(&pm);
    p.setFont(font());
    p.drawPixmap(0, (r.height() - is.height()) / 2, w->icon(0).pixmap(is));
    QRect label(is.width() + 4, 0, width - is.width() - 4, r.height());
    if (w == currentItem()) {
        QRect t = label;
        t.setWidth(std::min(label.width(), fm.horizontalAdvance(w->text(0)) + 2));
        p.fillRect(t, palette().color(QPalette::Highlight));
        p.setPen(palette().color(QPalette::HighlightedText));
    } else {
        p.setPen(palette().color(QPalette::Text));
    }
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, w->text(0));
    return pm;
}
