/*
 * Shows an object tree in a modal popup and returns the object that was double-clicked. The
 * constructor builds the whole tree at once through addItems, which also notes the row of the
 * current object. pick() then places the popup with placement(), runs it and gives the result.
 * Rows hold plain object pointers, so the objects must stay alive while the popup is open.
 */
#include "desktop/content/ui/Wnd_ObjectPicker.h"

#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int objectRole = Qt::UserRole + 1;
}

CWnd_ObjectPicker::CWnd_ObjectPicker(QWidget *parent, CZRO_BaseObject *top, CZRO_BaseObject *current)
    : QDialog(parent, Qt::Popup)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    pf::ui::setControlId(m_tree, treeId);
    m_tree->setHeaderHidden(true);
    m_tree->setFrameShape(QFrame::Panel);
    m_tree->setFrameShadow(QFrame::Raised);
    m_tree->setLineWidth(3);
    m_tree->setMouseTracking(true);
    layout->addWidget(m_tree);
    if (top) {
        QTreeWidgetItem *root = addItems(top, current);
        m_tree->addTopLevelItem(root);
        root->setExpanded(true);
        // addItems has set m_currentItem if it met the current object; otherwise the top row is
        // selected.
        m_tree->setCurrentItem(m_currentItem ? m_currentItem : root);
    }
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_chosen = reinterpret_cast<CZRO_BaseObject *>(item->data(0, objectRole).value<quintptr>());
        accept();
    });
    setFixedSize(pickerWidth, pickerHeight);
}

QTreeWidgetItem *CWnd_ObjectPicker::addItems(CZRO_BaseObject *object, CZRO_BaseObject *current)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, object->GetName());
    item->setData(0, objectRole, QVariant::fromValue(quintptr(object)));
    if (object == current)
        m_currentItem = item;
    for (CZRO_BaseObject *child : object->children())
        item->addChild(addItems(child, current));
    return item;
}

QRect CWnd_ObjectPicker::placement(const QRect &anchor, QSize size, const QRect &screen)
{
    // QRect::bottom() is the last row inside, so the difference is the number of free rows. On a
    // screen with bottom 699, an anchor with bottom 79 leaves 620, and a popup of 360 starts at
    // 80. An anchor from 560 to 599 leaves 100 below and 560 above, so the popup starts at 200.
    const int spaceBelow = screen.bottom() - anchor.bottom();
    const int spaceAbove = anchor.top() - screen.top();
    int y;
    int height = size.height();
    if (spaceBelow >= height)
        y = anchor.bottom() + 1;
    else if (spaceAbove >= height)
        y = anchor.top() - height;
    else if (spaceBelow >= spaceAbove) {
        y = anchor.bottom() + 1;
        height = spaceBelow;
    } else {
        y = screen.top();
        height = spaceAbove;
    }
    // A popup that would pass the right edge is moved left: with right 999, width 250 and an
    // anchor at 900, x becomes 750. One wider than the screen starts at the screen's left edge.
    int x = anchor.left();
    if (x < screen.left())
        x = screen.left();
    else if (x + size.width() > screen.right() + 1)
        x = std::max(screen.left(), screen.right() + 1 - size.width());
    return QRect(x, y, size.width(), height);
}

CZRO_BaseObject *CWnd_ObjectPicker::pick(const QRect &anchor)
{
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect where = placement(anchor, size(), screen ? screen->availableGeometry() : QRect(anchor));
    setFixedSize(where.size());
    move(where.topLeft());
    // Cleared so that a run without a double click can't give the object of an earlier run.
    m_chosen = nullptr;
    return pf::ui::execModal(this) == QDialog::Accepted ? m_chosen : nullptr;
}
