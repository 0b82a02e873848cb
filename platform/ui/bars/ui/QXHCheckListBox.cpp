#include "platform/ui/bars/ui/QXHCheckListBox.h"

#include <QMouseEvent>

namespace {
constexpr int dataRole = Qt::UserRole + 1;
}

CQXHCheckListBox::CQXHCheckListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_setting)
            emit checkChanged(row(item), item->checkState() == Qt::Checked);
    });
}

int CQXHCheckListBox::AddLine(const QString &text, std::uintptr_t data, bool checked, bool enabled)
{
    m_setting = true;
    auto *item = new QListWidgetItem(text, this);
    item->setData(dataRole, QVariant::fromValue<qulonglong>(data));
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_setting = false;
    EnableLine(count() - 1, enabled);
    return count() - 1;
}

bool CQXHCheckListBox::GetCheck(int line) const
{
    const QListWidgetItem *it = item(line);
    return it && it->checkState() == Qt::Checked;
}

void CQXHCheckListBox::SetCheck(int line, bool checked)
{
    if (QListWidgetItem *it = item(line)) {
        m_setting = true;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        m_setting = false;
    }
}

bool CQXHCheckListBox::IsLineEnabled(int line) const
{
    const QListWidgetItem *it = item(line);
    return it && (it->flags() & Qt::ItemIsUserCheckable);
}

void CQXHCheckListBox::EnableLine(int line, bool enabled)
{
    QListWidgetItem *it = item(line);
    if (!it)
        return;
    m_setting = true;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (enabled)
        flags |= Qt::ItemIsUserCheckable;
    it->setFlags(flags);
    it->setForeground(enabled ? palette().text() : palette().brush(QPalette::Disabled, QPalette::Text));
    m_setting = false;
}

std::uintptr_t CQXHCheckListBox::GetItemData(int line) const
{
    const QListWidgetItem *it = item(line);
    return it ? std::uintptr_t(it->data(dataRole).toULongLong()) : 0;
}

int CQXHCheckListBox::FindData(std::uintptr_t data) const
{
    for (int i = 0; i < count(); ++i)
        if (GetItemData(i) == data)
            return i;
    return -1;
}

void CQXHCheckListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidgetItem *it = itemAt(event->position().toPoint());
    if (!it) {
        QListWidget::mouseDoubleClickEvent(event);
        return;
    }
    const int line = row(it);
    if (!IsLineEnabled(line)) {
        emit disabledLineActivated(line);
        return;
    }
    const bool checked = !GetCheck(line);
    SetCheck(line, checked);
    emit checkChanged(line, checked);
}
