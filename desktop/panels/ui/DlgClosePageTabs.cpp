#include "desktop/panels/ui/DlgClosePageTabs.h"

#include "desktop/controls/CheckListKeys.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/panels/PageOptions.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/StringTable.h"
#include "strings/VrDesktop.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

CDlgClosePageTabs::CDlgClosePageTabs(QWidget *parent, const PageList &pages, CPageOptions *options)
    : QDialog(parent)
    , m_pages(pages)
    , m_options(options)
{
    setObjectName(QStringLiteral("27109"));
    setWindowTitle(QStringLiteral("Page-Tabs"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *header = new QLabel(QStringLiteral("Page-Tabs List"));
    pf::ui::setControlId(header, 2333);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    top->addWidget(header, 1);
    constexpr int selectAllButton = 51138, deselectAllButton = 51137;
    for (int id : { selectAllButton, deselectAllButton }) {
        auto *button = new QToolButton;
        pf::ui::setControlId(button, id);
        const bool all = id == selectAllButton;
        button->setText(all ? QStringLiteral("+") : QStringLiteral("-"));
        button->setToolTip(
            all ? QStringLiteral("Select All (Num +)") : QStringLiteral("Deselect All (Num -)"));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, all] { SetAllChecked(all); });
        top->addWidget(button);
    }
    layout->addLayout(top);
    m_list = new QTreeWidget;
    pf::ui::setControlId(m_list, 2332);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels(
        { pf::StringTable::text(IDS_PAGE_TAB_LOCATION_NAME), pf::StringTable::text(IDS_PAGE_TAB_URL) });
    // Page 0 is the section's own content and never closes here.
    for (std::size_t i = 1; i < pages.size(); ++i) {
        auto *item = new QTreeWidgetItem(m_list, { pages[i]->title, pages[i]->address });
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, qulonglong(i));
    }
    connect(m_list, &QTreeWidget::itemChanged, this, [this] { updateOk(); });
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("Close &Page-Tabs"));
    pf::ui::setControlId(m_ok, 1);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    pf::ui::setControlId(cancel, 2);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CDlgClosePageTabs::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    confirm = [this](bool *dontAsk) {
        CDlgWarningQuestion question(this);
        question.m_strMessage = pf::StringTable::text(IDS_CLOSE_SELECTED_PAGE_TABS);
        const bool yes = question.DoModal() == 1;
        *dontAsk = question.m_bDontShow;
        return yes;
    };
    resize(520, 320);
    updateOk();
}

int CDlgClosePageTabs::DoModal()
{
    return exec() == QDialog::Accepted ? 1 : 2;
}

int CDlgClosePageTabs::checkedCount() const
{
    return CheckedTopLevelCount(m_list);
}

void CDlgClosePageTabs::updateOk()
{
    m_ok->setEnabled(checkedCount() > 0);
}

void CDlgClosePageTabs::SetAllChecked(bool checked)
{
    SetAllTopLevelChecked(m_list, checked);
    updateOk();
}

void CDlgClosePageTabs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The name takes a third of the list, the address the rest but for a
    // scroll bar's width.
    const int width = m_list->viewport()->width();
    m_list->setColumnWidth(0, width / 3);
    m_list->setColumnWidth(
        1, std::max(0, width - width / 3 - style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

bool CDlgClosePageTabs::handleKey(QKeyEvent *event)
{
    if (!HandleCheckListKey(m_list, event))
        return false;
    updateOk();
    return true;
}

bool CDlgClosePageTabs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CDlgClosePageTabs::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

void CDlgClosePageTabs::onOk()
{
    if (checkedCount() == 0)
        return;
    if (m_options && m_options->confirmCloseAll && confirm) {
        bool dontAsk = false;
        const bool yes = confirm(&dontAsk);
        if (dontAsk)
            m_options->confirmCloseAll = 0;
        if (!yes)
            return;
    }
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        const auto index = std::size_t(item->data(0, Qt::UserRole).toULongLong());
        if (index < m_pages.size())
            m_pages[index]->markedForClose = item->checkState(0) == Qt::Checked;
    }
    accept();
}
