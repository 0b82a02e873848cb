#include "desktop/states/ui/DlgPanelViews.h"

#include "desktop/controls/CheckListKeys.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"
#include "strings/States.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int idList = 1578;
constexpr int idHeader = 1579;
constexpr int idSelectAll = 51138;
constexpr int idDeselectAll = 51137;
constexpr int columnCount = 6;
constexpr int pageTabsColumn = 5;
constexpr int panelColumnWidth = 44;
const QColor kPanelRowColour(0x80, 0x00, 0x80);
const QColor kCurrentViewColour(0x00, 0x80, 0x00);
const QColor kPageTabsColour(0xFF, 0x00, 0x00);

// The object's small icon from the desktop's icon store; none without one.
QIcon smallIconOf(const CZRO_BaseObject *object)
{
    IObjectIconStore *store = CZRO_BaseObject::iconStore();
    if (!object || !store)
        return {};
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    store->DrawIcon(&painter, object->GetIconGuid(), 0, 0, IObjectIconStore::drawTransparent, false, false);
    painter.end();
    return QIcon(pixmap);
}
} // namespace

CDlgPanelViews::CDlgPanelViews(QWidget *parent, const CPanelViewList &list, pf::i32 *confirmSwitch)
    : QDialog(parent)
    , m_confirmSwitch(confirmSwitch)
{
    setObjectName(QStringLiteral("627"));
    setWindowTitle(QStringLiteral("Panel Views"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *header = new QLabel(QStringLiteral("Open Views"));
    pf::ui::setControlId(header, idHeader);
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    header->setPalette(palette);
    top->addWidget(header, 1);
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
    pf::ui::setControlId(m_list, idList);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setColumnCount(columnCount);
    m_list->setHeaderLabels({ pf::StringTable::text(IDS_PANEL_VIEWS_PANEL),
        pf::StringTable::text(IDS_PANEL_VIEWS_DRAWER), pf::StringTable::text(IDS_PANEL_VIEWS_SECTION),
        pf::StringTable::text(IDS_PANEL_VIEWS_CONTENT), pf::StringTable::text(IDS_PANEL_VIEWS_VIEWER),
        pf::StringTable::text(IDS_PANEL_VIEWS_PAGE_TABS) });
    m_list->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    m_list->headerItem()->setTextAlignment(pageTabsColumn, Qt::AlignCenter);
    const QString viewerTitles[]
        = { pf::StringTable::text(IDS_FIRST_PANEL_VIEWER), pf::StringTable::text(IDS_SECOND_PANEL_VIEWER) };
    for (size_t i = 0; i < list.panels.size() && i < 2; ++i)
        addRow(list.panels[i], viewerTitles[i], true);
    for (const PanelViewEntry &view : list.views)
        addRow(view, QString(), false);
    connect(m_list, &QTreeWidget::itemChanged, this, [this] { updateOk(); });
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("Close &Views"));
    pf::ui::setControlId(m_ok, 1);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    pf::ui::setControlId(cancel, 2);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CDlgPanelViews::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    confirm = [this](bool *dontAsk) {
        CDlgWarningQuestion question(this);
        question.m_strMessage = pf::StringTable::text(IDS_CLOSE_SELECTED_VIEWS);
        const bool yes = question.DoModal() == CDlgWarningQuestion::IDOK;
        *dontAsk = question.m_bDontShow;
        return yes;
    };
    resize(720, 360);
    updateOk();
}

void CDlgPanelViews::addRow(const PanelViewEntry &entry, const QString &viewerTitle, bool panelRow)
{
    const QString pageTabs = entry.pageTabs ? QString::number(entry.pageTabs) : QString();
    // The location is cut as the list's text buffer cuts it.
    constexpr int maxContent = 2048;
    auto *item = new QTreeWidgetItem(m_list,
        { QString::number(entry.panel), panelRow ? viewerTitle : entry.drawerName,
            panelRow ? QString() : entry.sectionName, entry.content.left(maxContent), entry.viewer,
            pageTabs });
    if (!panelRow) {
        item->setIcon(1, smallIconOf(entry.drawer));
        item->setIcon(2, smallIconOf(entry.section));
    }
    item->setTextAlignment(0, Qt::AlignCenter);
    item->setTextAlignment(pageTabsColumn, Qt::AlignCenter);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, Qt::UserRole, qulonglong(m_entries.size()));
    m_entries.push_back(&entry);
    if (panelRow || entry.current) {
        QFont bold = m_list->font();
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

int CDlgPanelViews::checkedCount() const
{
    return CheckedTopLevelCount(m_list);
}

void CDlgPanelViews::updateOk()
{
    m_ok->setEnabled(checkedCount() > 0);
}

void CDlgPanelViews::SetAllChecked(bool checked)
{
    SetAllTopLevelChecked(m_list, checked);
    updateOk();
}

void CDlgPanelViews::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Four text columns share what the panel number and a scroll bar leave.
    const int w
        = (m_list->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - panelColumnWidth)
        / 4;
    const int widths[columnCount] = { panelColumnWidth, w, w - 40, w - 10, w - 10, 60 };
    for (int c = 0; c < columnCount; ++c)
        m_list->setColumnWidth(c, std::max(20, widths[c]));
}

bool CDlgPanelViews::handleKey(QKeyEvent *event)
{
    if (!HandleCheckListKey(m_list, event))
        return false;
    updateOk();
    return true;
}

bool CDlgPanelViews::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CDlgPanelViews::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

void CDlgPanelViews::onOk()
{
    if (checkedCount() == 0)
        return;
    if (m_confirmSwitch && *m_confirmSwitch && confirm) {
        bool dontAsk = false;
        const bool yes = confirm(&dontAsk);
        if (dontAsk)
            *m_confirmSwitch = 0;
        if (!yes)
            return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const auto index = size_t(item->data(0, Qt::UserRole).toULongLong());
        if (index < m_entries.size() && m_entries[index]->close)
            m_entries[index]->close();
    }
    QApplication::restoreOverrideCursor();
    accept();
}
