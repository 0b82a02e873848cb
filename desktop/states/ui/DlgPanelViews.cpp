/*
 * Fills a check list with one row for each panel and open view, then closes the views whose rows
 * are checked. Each row carries an index into m_entries, which points at the caller's own entries,
 * so the list given to the constructor must stay alive and unmoved while the dialog is used. onOk
 * asks the optional question first, then goes through the rows and calls the `close` of each
 * checked entry. The confirmation switch also belongs to the caller and is written in place.
 */
#include "desktop/states/ui/DlgPanelViews.h"

#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/states/ui/ObjectIcons.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/States.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {
constexpr int idList = 1578;
constexpr int idHeader = 1579;
constexpr int columnCount = 6;
constexpr int pageTabsColumn = 5;
constexpr int panelColumnWidth = 44;
const QColor kPanelRowColour(0x80, 0x00, 0x80);
const QColor kCurrentViewColour(0x00, 0x80, 0x00);
const QColor kPageTabsColour(0xFF, 0x00, 0x00);
} // namespace

CDlgPanelViews::CDlgPanelViews(QWidget *parent, const CPanelViewList &list, pf::i32 *confirmSwitch)
    : CCheckListDialog(
        parent, { idHeader, QStringLiteral("Open Views"), idList, QStringLiteral("Close &Views") })
    , m_confirmSwitch(confirmSwitch)
{
    setObjectName(QStringLiteral("627"));
    setWindowTitle(QStringLiteral("Panel Views"));
    QPalette palette = header()->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    header()->setPalette(palette);
    QTreeWidget *rows = this->list();
    rows->setColumnCount(columnCount);
    rows->setHeaderLabels({ pf::StringTable::text(IDS_PANEL_VIEWS_PANEL),
        pf::StringTable::text(IDS_PANEL_VIEWS_DRAWER), pf::StringTable::text(IDS_PANEL_VIEWS_SECTION),
        pf::StringTable::text(IDS_PANEL_VIEWS_CONTENT), pf::StringTable::text(IDS_PANEL_VIEWS_VIEWER),
        pf::StringTable::text(IDS_PANEL_VIEWS_PAGE_TABS) });
    rows->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    rows->headerItem()->setTextAlignment(pageTabsColumn, Qt::AlignCenter);
    const QString viewerTitles[]
        = { pf::StringTable::text(IDS_FIRST_PANEL_VIEWER), pf::StringTable::text(IDS_SECOND_PANEL_VIEWER) };
    // There are two viewer titles, so at most two panels are read, and fewer if the list is
    // shorter.
    for (size_t i = 0; i < list.panels.size() && i < 2; ++i)
        addRow(list.panels[i], viewerTitles[i], true);
    for (const PanelViewEntry &view : list.views)
        addRow(view, QString(), false);
    // Kept in a member so that it can be exchanged after construction. The do-not-show box is
    // passed back for either answer, and the pointer must not be null.
    confirm = [this](bool *dontAsk) {
        CDlgWarningQuestion question(this);
        question.m_strMessage = pf::StringTable::text(IDS_CLOSE_SELECTED_VIEWS);
        const bool yes = question.DoModal() == CDlgWarningQuestion::IDOK;
        *dontAsk = question.m_bDontShow;
        return yes;
    };
    resize(720, 360);
}

void CDlgPanelViews::addRow(const PanelViewEntry &entry, const QString &viewerTitle, bool panelRow)
{
    // A count of zero shows as an empty cell.
    const QString pageTabs = entry.pageTabs ? QString::number(entry.pageTabs) : QString();
    // The location is cut as the list's text buffer cuts it.
    constexpr int maxContent = 2048;
    auto *item = new QTreeWidgetItem(list(),
        { QString::number(entry.panel), panelRow ? viewerTitle : entry.drawerName,
            panelRow ? QString() : entry.sectionName, entry.content.left(maxContent), entry.viewer,
            pageTabs });
    if (!panelRow) {
        item->setIcon(1, SmallObjectIcon(entry.drawer));
        item->setIcon(2, SmallObjectIcon(entry.section));
    }
    item->setTextAlignment(0, Qt::AlignCenter);
    item->setTextAlignment(pageTabsColumn, Qt::AlignCenter);
    makeCheckable(item);
    // Taken before the push, so it is the index the entry is about to get. With two panel rows,
    // the first view row stores 2.
    item->setData(0, Qt::UserRole, qulonglong(m_entries.size()));
    m_entries.push_back(&entry);
    // Panel rows and current views are bold, and a panel row keeps its own colour even if its
    // entry is marked current. The loop leaves out the colour of the page tabs column, which is
    // the same for every row.
    if (panelRow || entry.current) {
        QFont bold = list()->font();
        bold.setWeight(QFont::Bold);
        for (int c = 0; c < columnCount; ++c) {
            item->setFont(c, bold);
            if (c < pageTabsColumn)
                item->setForeground(c, panelRow ? kPanelRowColour : kCurrentViewColour);
        }
    }
    item->setForeground(pageTabsColumn, kPageTabsColour);
}

int CDlgPanelViews::DoModal()
{
    return pf::ui::execModal(this) == QDialog::Accepted ? 1 : 2;
}

// Widths are worked out at each show, when the list has its real size.
void CDlgPanelViews::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Four text columns share what the panel number and a scroll bar leave.
    const int w
        = (list()->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - panelColumnWidth)
        / 4;
    // The 40, 10 and 10 taken from three columns pay for the 60 of the last one. With a viewport
    // of 700 and a scroll bar of 16, w is 160 and the widths are 44, 160, 120, 150, 150 and 60,
    // together 684. In a very narrow list some would drop below zero, hence the floor of 20 in the
    // loop.
    const int widths[columnCount] = { panelColumnWidth, w, w - 40, w - 10, w - 10, 60 };
    for (int c = 0; c < columnCount; ++c)
        list()->setColumnWidth(c, std::max(20, widths[c]));
}

void CDlgPanelViews::onOk()
{
    // The question needs a switch, a switch that is on, and a callable `confirm`; if one is
    // missing, the views close unasked.
    if (m_confirmSwitch && *m_confirmSwitch && confirm) {
        bool dontAsk = false;
        const bool yes = confirm(&dontAsk);
        // Stored before the answer is looked at, so the box counts even when the user says No. No
        // then returns with the dialog still open and the rows still checked.
        if (dontAsk)
            *m_confirmSwitch = 0;
        if (!yes)
            return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list()->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const auto index = size_t(item->data(0, Qt::UserRole).toULongLong());
        // An entry without a `close` function is passed over.
        if (index < m_entries.size() && m_entries[index]->close)
            m_entries[index]->close();
    }
    QApplication::restoreOverrideCursor();
    accept();
}
