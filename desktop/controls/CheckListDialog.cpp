/*
 * Builds the check-list frame and keeps OK in step with the check boxes. Key presses reach
 * handleKey by two ways, the event filter on the list and the dialog's own keyPressEvent; the
 * check states they change come back through the list's itemChanged signal to updateOk. Only
 * top-level rows are checked and counted. The list starts empty, and a subclass fills it and
 * supplies onOk.
 */
#include "desktop/controls/CheckListDialog.h"

#include "platform/ui/ControlId.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int idSelectAll = 51138;
constexpr int idDeselectAll = 51137;
} // namespace

CCheckListDialog::CCheckListDialog(QWidget *parent, const Frame &frame)
    : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_header = new QLabel(frame.headerText);
    pf::ui::setControlId(m_header, frame.headerId);
    top->addWidget(m_header, 1);
    for (int id : { idSelectAll, idDeselectAll }) {
        auto *button = new QToolButton;
        pf::ui::setControlId(button, id);
        const bool all = id == idSelectAll;
        button->setText(all ? QStringLiteral("+") : QStringLiteral("-"));
        button->setToolTip(
            all ? QStringLiteral("Select All (Num +)") : QStringLiteral("Deselect All (Num -)"));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, all] { SetAllChecked(all); });
        top->addWidget(button);
    }
    layout->addLayout(top);
    m_list = new QTreeWidget;
    pf::ui::setControlId(m_list, frame.listId);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The slot uses m_ok, which is created further down. The list is still empty, so no
    // itemChanged can arrive before the button exists.
    connect(m_list, &QTreeWidget::itemChanged, this, [this] { updateOk(); });
    // Without the filter the tree view would use Space, plus and minus for its own toggling and
    // expanding before the dialog's keyPressEvent could see them.
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(frame.okText);
    pf::ui::setControlId(m_ok, 1);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    pf::ui::setControlId(cancel, 2);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The count is taken again at the click. Nothing here closes the dialog; that is left to onOk.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (checkedCount() > 0)
            onOk();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    updateOk();
}

void CCheckListDialog::makeCheckable(QTreeWidgetItem *item)
{
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A row shows a check box only once it has a state, so the flag alone would not be enough.
    item->setCheckState(0, Qt::Unchecked);
}

int CCheckListDialog::checkedCount() const
{
    int n = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        n += m_list->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    // Partially checked rows do not count.
    return n;
}

void CCheckListDialog::updateOk()
{
    m_ok->setEnabled(checkedCount() > 0);
}

void CCheckListDialog::SetAllChecked(bool checked)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    // Rows already in the wanted state send no itemChanged, so the button is brought up to date
    // here in any case.
    updateOk();
}

bool CCheckListDialog::handleKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && (mods & Qt::AltModifier) && !(mods & Qt::ShiftModifier))
        return false;
    const bool keypad = mods & Qt::KeypadModifier;
    if (keypad && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        SetAllChecked(event->key() == Qt::Key_Plus);
        return true;
    }
    if (event->key() == Qt::Key_Space) {
        if (QTreeWidgetItem *item = m_list->currentItem())
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Space is used up even when no row is current, so it never reaches the tree view or the
        // base dialog.
        return true;
    }
    return false;
}

bool CCheckListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CCheckListDialog::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}
