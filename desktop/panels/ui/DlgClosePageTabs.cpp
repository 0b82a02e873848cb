/*
 * Fills a check list with the pages that may be closed and, on OK, copies each row's check state
 * into the page's markedForClose. DoModal runs the dialog; onOk may first ask through confirm, and
 * a refusal there leaves the dialog open with no mark changed.
 */
#include "desktop/panels/ui/DlgClosePageTabs.h"

#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/panels/PageOptions.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

CDlgClosePageTabs::CDlgClosePageTabs(QWidget *parent, const PageList &pages, CPageOptions *options)
    : CCheckListDialog(
        parent, { 2333, QStringLiteral("Page-Tabs List"), 2332, QStringLiteral("Close &Page-Tabs") })
    , m_pages(pages)
    , m_options(options)
{
    setObjectName(QStringLiteral("27109"));
    setWindowTitle(QStringLiteral("Page-Tabs"));
    QFont bold = header()->font();
    bold.setBold(true);
    header()->setFont(bold);
    list()->setHeaderLabels(
        { pf::StringTable::text(IDS_PAGE_TAB_LOCATION_NAME), pf::StringTable::text(IDS_PAGE_TAB_URL) });
    // Page 0 is the section's own content and never closes here.
    for (std::size_t i = 1; i < pages.size(); ++i) {
        auto *item = new QTreeWidgetItem(list(), { pages[i]->title, pages[i]->address });
        makeCheckable(item);
        // The row keeps its page index, as rows and pages are off by one: row 0 holds page 1.
        item->setData(0, Qt::UserRole, qulonglong(i));
    }
    confirm = [this](bool *dontAsk) {
        CDlgWarningQuestion question(this);
        question.m_strMessage = pf::StringTable::text(IDS_CLOSE_SELECTED_PAGE_TABS);
        const bool yes = question.DoModal() == 1;
        *dontAsk = question.m_bDontShow;
        return yes;
    };
    resize(520, 320);
}

int CDlgClosePageTabs::DoModal()
{
    return pf::ui::execModal(this) == QDialog::Accepted ? 1 : 2;
}

void CDlgClosePageTabs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The name takes a third of the list, the address the rest but for a
    // scroll bar's width.
    const int width = list()->viewport()->width();
    // Widths are set here because the viewport's width is settled only by the layout. A 480 pixel
    // viewport with a 16 pixel scroll bar gives 160 and 304.
    list()->setColumnWidth(0, width / 3);
    list()->setColumnWidth(
        1, std::max(0, width - width / 3 - style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
}

void CDlgClosePageTabs::onOk()
{
    if (m_options && m_options->confirmCloseAll && confirm) {
        bool dontAsk = false;
        const bool yes = confirm(&dontAsk);
        // The wish not to be asked again is kept even when the answer was no.
        if (dontAsk)
            m_options->confirmCloseAll = 0;
        if (!yes)
            return;
    }
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list()->topLevelItem(i);
        const auto index = std::size_t(item->data(0, Qt::UserRole).toULongLong());
        // Unchecked rows are written too, so an older mark is cleared.
        if (index < m_pages.size())
            m_pages[index]->markedForClose = item->checkState(0) == Qt::Checked;
    }
    accept();
}
