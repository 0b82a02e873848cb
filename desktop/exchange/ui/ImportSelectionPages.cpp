/*
 * Runs the pages where the user picks what to import, both as wizard steps and as tabs of the
 * expert page. CWP_I_Selection holds the shared tool bar, show switches, shortcuts and OnCommand,
 * which drives each page through hooks such as applyShow, chooseVisible and refreshRows. The
 * cabinet tree edits its own copy of the template's tree and hands it back in OnKillActive, while
 * the other lists write each choice to the working template at once. After a change, rows are
 * redrawn from nodes or entries. The expert page stores its tabs before it switches or edits
 * templates.
 */
#include "desktop/exchange/ui/ImportSelectionPages.h"

#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExpImpNode.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportPageParts.h"
#include "desktop/exchange/ui/ImportWizardPages.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "platform/image/Dib.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Exchange.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace exportpage;

namespace {

constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;
// Data roles on column 0. The cabinet tree uses the node, state and methods roles, the flat lists
// the state and entry roles. The node is kept as a bare pointer into the page's copied tree, so it
// is good only as long as that node exists.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kMethodsRole = Qt::UserRole + 2;
constexpr int kEntryRole = Qt::UserRole + 3;
// The check picture before the object's picture in a row's first cell.
constexpr int kStateWidth = 17;

// These texts are both shown and read back: refreshMethods offers them and actionOfText turns the
// chosen one into a rule. Both sides use the constants, so a wording can be changed here alone.
const char *const kImport = "Import";
const char *const kIgnore = "Ignore";
const char *const kUpdate = "Update";
const char *const kUpdateOnly = "Update Only";
const char *const kUpdateAndMove = "Update and Move";
const char *const kMove = "Move";

QString text(const char *s)
{
    return QString::fromLatin1(s);
}

// The object pictures by index: 1-3 new cabinet, drawer, section; 4-6 the
// same moved (a blue arrow); 7-9 existing (a green tick); 10/11 a skin,
// 12/13 a filter group, 14/15 a filter, new and existing.
QPixmap objectPicture(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the index to one of six drawings. Up to 9 the kinds repeat in threes, so 8 gives (8 -
    // 1) % 3 = 1, a drawer. From 10 on they come in pairs, so 13 gives 3 + (13 - 10) / 2 = 4, a
    // filter group.
    const int base = index <= 9 ? (index - 1) % 3 : 3 + (index - 10) / 2;
    p.setPen(QColor(64, 64, 64));
    switch (base) {
    case 0: // cabinet
        p.setBrush(QColor(176, 120, 64));
        p.drawRect(2, 1, 11, 13);
        p.drawLine(2, 7, 13, 7);
        break;
    case 1: // drawer
        p.setBrush(QColor(96, 144, 208));
        p.drawRect(1, 4, 13, 8);
        p.drawLine(6, 8, 9, 8);
        break;
    case 2: // section
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 9, 13);
        p.drawLine(5, 5, 10, 5);
        p.drawLine(5, 8, 10, 8);
        break;
    case 3: // skin
        p.setBrush(QColor(240, 200, 120));
        p.drawEllipse(1, 2, 13, 11);
        p.setBrush(QColor(200, 0, 0));
        p.drawEllipse(4, 4, 3, 3);
        p.setBrush(QColor(0, 0, 200));
        p.drawEllipse(8, 5, 3, 3);
        break;
    default: { // filter group (two funnels) and filter
        p.setBrush(QColor(0, 160, 200));
        const QPolygon funnel(
            { QPoint(0, 2), QPoint(9, 2), QPoint(6, 7), QPoint(6, 12), QPoint(3, 12), QPoint(3, 7) });
        // The rear funnel of a group is drawn first, so that the front one, further left and
        // lower, overlaps it.
        if (base == 4)
            p.drawPolygon(funnel.translated(5, 0));
        p.drawPolygon(funnel.translated(base == 4 ? 0 : 3, base == 4 ? 2 : 1));
        break;
    }
    }
    const bool moved = index >= 4 && index <= 6;
    // From 10 on the odd number of each pair is the existing one: 11 gets the tick, 12 does not.
    // The marks are painted after the object so that they lie over it.
    const bool existing = (index >= 7 && index <= 9) || (index >= 10 && index % 2 == 1);
    if (existing) {
        p.setPen(QPen(QColor(0, 160, 0), 2));
        p.drawPolyline(QPolygon({ QPoint(8, 11), QPoint(10, 14), QPoint(15, 8) }));
    } else if (moved) {
        p.setPen(QPen(QColor(0, 0, 255), 2));
        p.drawLine(8, 12, 15, 12);
        p.drawPolyline(QPolygon({ QPoint(12, 9), QPoint(15, 12), QPoint(12, 15) }));
    }
    return pixmap;
}

// A row's first picture: the check picture of the code and the object's.
QIcon rowPicture(int code, int object)
{
    static const QList<QIcon> states = statePictures();
    // The object starts at 17 + 2 = 19, and its 16 pixels end exactly at the pixmap's width of 35.
    // The lists set the same icon size, and both have to change together or the pictures are
    // scaled.
    QPixmap pixmap(kStateWidth + 18, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The first state picture belongs to code 2, so code 5 paints states[3]. A code without a
    // picture leaves its 17 pixels blank, which keeps the object pictures aligned from row to row.
    if (code >= 2 && code - 2 < states.size())
        states[code - 2].paint(&p, QRect(0, 0, kStateWidth, 15));
    if (object > 0)
        p.drawPixmap(kStateWidth + 2, 0, objectPicture(object));
    return QIcon(pixmap);
}

// Whether a left press hit the row's check picture.
QTreeWidgetItem *checkHit(QTreeWidget *tree, QEvent *event)
{
    // Expects events of the viewport, because item views get their mouse presses there and itemAt
    // takes viewport coordinates. A null result tells the caller to pass the event on, so that
    // ordinary selection still works.
    if (event->type() != QEvent::MouseButtonPress)
        return nullptr;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return nullptr;
    const QPoint at = mouse->position().toPoint();
    QTreeWidgetItem *item = tree->itemAt(at);
    if (!item || tree->columnAt(at.x()) != 0)
        return nullptr;
    // The picture begins one focus margin plus 1 pixel inside the item, with 2 pixels of slack on
    // both sides. With left = 20 a press at x from 18 to 38 hits, since 20 + 17 + 2 = 39 is
    // already outside.
    const QRect cell = tree->visualItemRect(item);
    const int left
        = cell.left() + tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
    return at.x() >= left - 2 && at.x() < left + kStateWidth + 2 ? item : nullptr;
}

// Sets a colour in both cases, so a cell greyed earlier returns to normal with grey = false. The
// colours come from the view's palette, not from fixed values.
void setGrey(QTreeWidgetItem *item, int column, bool grey, const QWidget *view)
{
    item->setForeground(column,
        view->palette().color(
            grey ? QPalette::Disabled : QPalette::Active, grey ? QPalette::Text : QPalette::WindowText));
}

// Compares the low four bits only, so a flag above them does not matter. isMoved builds on this:
// the moved flag counts only for an object that is present, which makes every moved object a
// present one too.
bool isPresent(const CExpImpNode &node)
{
    return (node.status & 0xF) == CExpImpNode::statusPresent;
}

bool isMoved(const CExpImpNode &node)
{
    return isPresent(node) && (node.status & CExpImpNode::statusMoved) != 0;
}

// The in-place method editor of the cabinet tree's second column: a drop
// down list of the row's methods; the chosen text goes to the page.
class MethodDelegate : public QStyledItemDelegate
{
public:
    explicit MethodDelegate(CWP_I_09_SelCabinets *page)
        : QStyledItemDelegate(page)
        , m_page(page)
    {
    }
    // Null refuses the editor. The column test is needed because the editable flag belongs to the
    // whole tree item, and without it the object's name could be opened as well. The methods are
    // read from column 0, where refreshMethods puts them; the list is empty for a row that may not
    // be edited.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QStringList methods = index.siblingAtColumn(0).data(kMethodsRole).toStringList();
        if (index.column() != 1 || methods.isEmpty())
            return nullptr;
        auto *box = new QComboBox(parent);
        box->addItems(methods);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // findText gives -1 for a text that is not in the list; raising it to 0 preselects the
        // first method instead of leaving the box blank.
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }
    // Writes nothing to the model. OnMethodChosen changes the node and redraws the row from it, so
    // a choice that has no effect leaves the old text standing.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        m_page->OnMethodChosen(m_page->tree()->itemFromIndex(index.siblingAtColumn(0)), box->currentText());
    }

private:
    CWP_I_09_SelCabinets *m_page;
};

} // namespace

// ---- novice or expert

CWP_I_06_SelWizardMode::CWP_I_06_SelWizardMode()
    : CWP_E_RadioChoice(ImportPage::SelWizardMode)
{
}

void CWP_I_06_SelWizardMode::OnInitDialog()
{
    buildChoice(
        QStringLiteral("Choose Import actions\nYou have two choices to achieve the same result.  Choose "
                       "Novice mode if you need detailed explanations, or choose expert mode if you "
                       "need more flexibility."),
        IDC_NOVICE, QStringLiteral("&Novice mode"), IDC_EXPERT, QStringLiteral("&Expert Mode"),
        { { 3980,
              QStringLiteral("In novice modes the wizard will walk you through each step in a chronological "
                             "order and explain each step in detail.") },
            { 3981,
                QStringLiteral(
                    "In the Expert Mode, all the steps are present at once, and you have an overview "
                    "of the entire process.  You can also select templates and create new templates "
                    "when using this mode.") } });
    m_group->button(0)->setToolTip(
        QStringLiteral("Choose this if you need detailed description for each step"));
    m_group->button(1)->setToolTip(QStringLiteral("Choose this if you need more flexibility"));
    // Emitted for a user's click only, so OnSetActive can preset a button without storing
    // anything. The button id doubles as the stored mode, 0 for novice and 1 for expert.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        // One mode for both wizards, stored at once.
        if (m_pManager)
            m_pManager->SetExportWizardMode(id == 1 ? 1 : 0);
    });
}

bool CWP_I_06_SelWizardMode::OnSetActive()
{
    // The setting is read again on each entry, as it can change while this page is not shown. Any
    // value other than 0 shows as expert.
    setValue(m_pManager && m_pManager->settings().exportWizardMode() != 0 ? 1 : 0);
    return true;
}

// Decides by the stored setting, not by the buttons, since the click handler has already saved the
// choice. Expert leads straight to the expert page, novice to the page NextSelectionPage names for
// the working template. Without a manager there is nothing to select from, so the wizard goes on
// to the totals.
int CWP_I_06_SelWizardMode::OnWizardNext()
{
    if (!m_pManager)
        return ImportPage::ImportTotal;
    if (m_pManager->settings().exportWizardMode() != 0)
        return ImportPage::Expert;
    return NextSelectionPage(m_pManager->workingImportTemplate(), ImportPage::SelWizardMode);
}

int CWP_I_06_SelWizardMode::OnWizardBack()
{
    return ImportPage::SelInstantImport;
}

// ---- the question about the expert page

CWP_I_16_AskShowExpertPage::CWP_I_16_AskShowExpertPage()
    : CWP_E_RadioChoice(ImportPage::AskShowExpert)
{
}

void CWP_I_16_AskShowExpertPage::OnInitDialog()
{
    buildChoice(
        QStringLiteral("Import/Novis Mode - Execute Import\nHere you can execute your Import process and "
                       "exit the wizard, or review the entire process in the expert mode and make more "
                       "modifications to your import selections."),
        IDC_IMPORT, QStringLiteral("&Import file and exit the wizard"), IDC_EXPERT,
        QStringLiteral("&Go to the Expert mode to make last minute changes"));
    m_group->button(0)->setToolTip(QStringLiteral(
        "Select this option if you are satisfied with object selection and will start import immediately"));
    m_group->button(1)->setToolTip(
        QStringLiteral("Selected this option if you like to review object selection before import"));
    setValue(0);
}

bool CWP_I_16_AskShowExpertPage::OnSetActive()
{
    return CWP_E_RadioChoice::OnSetActive();
}

// The answer picks the next page and is stored as well. Both answers are stored, so a user who
// comes back and decides otherwise overwrites the earlier one.
int CWP_I_16_AskShowExpertPage::OnWizardNext()
{
    const bool expert = value() == 1;
    if (m_pManager)
        m_pManager->SetShowExpertPage(expert);
    return expert ? int(ImportPage::Expert) : int(ImportPage::Finish);
}

int CWP_I_16_AskShowExpertPage::OnWizardBack()
{
    return ImportPage::ImportTotal;
}

// ---- what the selection pages share

CWP_I_Selection::CWP_I_Selection(int dialogId, const Commands &commands)
    : CWP_E_Common(dialogId)
    , m_cmd(commands)
{
}

// Null without a manager. Callers either test for that or depend on entryCount() being 0 then,
// which leaves no valid index to call entry() or choose() with.
CImportTemplate *CWP_I_Selection::itmpl() const
{
    return m_pManager ? &m_pManager->workingImportTemplate() : nullptr;
}

void CWP_I_Selection::applySelectionTips()
{
    applyTips();
    // The tab's boxes take the tips of the page's boxes they stand for.
    static const std::pair<int, int> boxes[] = { { 6164, 6164 }, { 6165, 6165 }, { 6124, 6124 },
        { 6147, 6147 }, { 6146, 6146 }, { 6084, 6084 }, { CWP_I_13_SelImages::IDC_PANEL_ASSOCIATED, 6147 },
        { CWP_I_13_SelImages::IDC_PANEL_NO_REPLACE, 6146 },
        { CWP_I_14_SelBitmaps::IDC_PANEL_NO_REPLACE, 6084 } };
    // One table serves several pages, so an id whose box is not on this page is skipped, as is one
    // without a string. The first number is the box, the second the string: the image tab's
    // IDC_PANEL_ASSOCIATED borrows 6147.
    for (const auto &[id, tip] : boxes)
        if (auto *box = findChild<QCheckBox *>(QString::number(id)); box && pf::StringTable::contains(tip))
            box->setToolTip(pf::StringTable::text(tip));
}

// Returns the body layout, to which the page adds its own list. m_bPanel has to be set by then,
// because a tab gets plain margins where the wizard page gets a header. In m_cmd a showMoved of 0
// means that the page has no moved objects, and the button is left out.
QVBoxLayout *CWP_I_Selection::buildFrame(const QString &header, int labelId, const QString &label)
{
    QVBoxLayout *body;
    if (m_bPanel) {
        body = new QVBoxLayout(this);
        body->setContentsMargins(10, 4, 10, 5);
    } else {
        body = headedBody(this, makeHeader(IDC_HEADER, header));
    }
    std::vector<BarCommand> commands { { m_cmd.showNew, QStyle::SP_FileIcon, "Show New (Ctrl+N)" },
        { m_cmd.showExisting, QStyle::SP_DialogApplyButton, "Show Existing (Ctrl+E)" } };
    if (m_cmd.showMoved)
        commands.push_back({ m_cmd.showMoved, QStyle::SP_ArrowRight, "Show moved (Ctrl+V)" });
    commands.push_back({ m_cmd.select, QStyle::SP_DialogYesButton, "Select all visible (Ctrl+S)" });
    commands.push_back({ m_cmd.deselect, QStyle::SP_DialogNoButton, "Deselect all visible (Ctrl+D)" });
    commands.push_back({ m_cmd.tools, QStyle::SP_FileDialogContentsView, "Show Tools Menu (Ctrl+M)" });
    m_bar = new QToolBar(this);
    m_bar->setIconSize(QSize(16, 15));
    for (const BarCommand &c : commands) {
        QAction *action = m_bar->addAction(style()->standardIcon(QStyle::StandardPixmap(c.icon)), QString());
        // The tip is the string of the command's id after its line break.
        const QString tip = tipTextOf(c.id);
        action->setToolTip(tip.isEmpty() ? QString::fromLatin1(c.tip) : tip);
        // The id is kept in two places: as the action's object name, from which updateBar reads
        // it, and as the button's control id, by which ShowToolsMenu finds the button to open its
        // menu under.
        action->setObjectName(QString::number(c.id));
        action->setCheckable(c.id == m_cmd.showNew || c.id == m_cmd.showExisting || c.id == m_cmd.showMoved);
        connect(action, &QAction::triggered, this, [this, id = c.id] { OnCommand(id); });
        if (QWidget *button = m_bar->widgetForAction(action))
            pf::ui::setControlId(button, c.id);
        if (c.id == m_cmd.showMoved || c.id == m_cmd.deselect)
            m_bar->addSeparator();
    }
    // The label takes the stretch, so without a minimum width the last buttons could be pushed
    // into the bar's overflow menu. A page that adds buttons afterwards has to set the width
    // again.
    m_bar->setMinimumWidth(m_bar->sizeHint().width());
    auto *top = new QHBoxLayout;
    top->addWidget(makeSectionLabel(labelId, label), 1);
    top->addWidget(m_bar, 0, Qt::AlignRight | Qt::AlignBottom);
    body->addLayout(top);
    return body;
}

// For objects the desktop has, the switches do not overlap: one in place answers to
// m_bShowExisting, a moved one to m_bShowMoved alone. With Show Existing off and Show moved on,
// exists = true and moved = true still gives true.
bool CWP_I_Selection::rowVisible(bool exists, bool moved) const
{
    if (!m_bShowNew && !exists)
        return false;
    if (!m_bShowExisting && exists && !moved)
        return false;
    return m_bShowMoved || !moved;
}

bool CWP_I_Selection::commandChecked(int id) const
{
    if (id == m_cmd.showNew)
        return m_bShowNew;
    if (id == m_cmd.showExisting)
        return m_bShowExisting;
    // The second test is for pages without moved objects, where showMoved is 0 and an id of 0
    // would otherwise match.
    if (id == m_cmd.showMoved && m_cmd.showMoved)
        return m_bShowMoved;
    return false;
}

// Select and deselect need some visible row, the menu's commands one of their own class. The show
// and tools commands reach the default and stay available, so a list emptied by its switches can
// be filled again.
bool CWP_I_Selection::commandEnabled(int id) const
{
    if (id == m_cmd.select || id == m_cmd.deselect)
        return anyVisible();
    switch (id) {
    case ID_SELECT_NEW:
    case ID_UNSELECT_NEW:
        return countVisible(NewClass) > 0;
    case ID_SELECT_EXISTING:
    case ID_UNSELECT_EXISTING:
        return countVisible(ExistingClass) > 0;
    case ID_SELECT_MOVED:
    case ID_UNSELECT_MOVED:
        return m_cmd.showMoved && countVisible(MovedClass) > 0;
    default:
        return id != 0;
    }
}

void CWP_I_Selection::updateBar()
{
    if (!m_bar)
        return;
    // Separators are actions too. They have no object name, so their id reads as 0 and they are
    // passed over. Setting the checks here also serves the Ctrl keys, which flip a show flag
    // without going through the action.
    for (QAction *action : m_bar->actions()) {
        const int id = action->objectName().toInt();
        if (id == 0)
            continue;
        action->setChecked(commandChecked(id));
        if (id == m_cmd.select || id == m_cmd.deselect)
            action->setEnabled(anyVisible());
    }
}

// Common entry for the bar, the Ctrl keys and the tools menu. A show command flips its flag and
// filters again, the tools command opens a menu whose result comes back here as another id, and
// the rest tick or clear rows. updateBar runs last because enabling the buttons depends on which
// rows are visible by then.
void CWP_I_Selection::OnCommand(int id)
{
    WaitCursor wait;
    if (id == m_cmd.showNew || id == m_cmd.showExisting || (m_cmd.showMoved && id == m_cmd.showMoved)) {
        // Bound as a reference, so that the single toggle below reaches whichever member the
        // command belongs to.
        bool &flag = id == m_cmd.showNew ? m_bShowNew
            : id == m_cmd.showExisting   ? m_bShowExisting
                                         : m_bShowMoved;
        flag = !flag;
        applyShow();
        refreshRows();
        updateBar();
        return;
    }
    if (id == m_cmd.tools) {
        ShowToolsMenu();
        return;
    }
    // The Ctrl keys arrive here without regard to a button being disabled, so the test has to be
    // made again.
    if (!commandEnabled(id))
        return;
    if (id == m_cmd.select || id == m_cmd.deselect) {
        chooseVisible(AnyClass, id == m_cmd.select);
    } else {
        // The id is read twice, once for on or off and once for the class: ID_UNSELECT_EXISTING
        // gives on = false and ExistingClass.
        const bool on = id == ID_SELECT_NEW || id == ID_SELECT_EXISTING || id == ID_SELECT_MOVED;
        const Class c = id == ID_SELECT_NEW || id == ID_UNSELECT_NEW ? NewClass
            : id == ID_SELECT_EXISTING || id == ID_UNSELECT_EXISTING ? ExistingClass
                                                                     : MovedClass;
        chooseVisible(c, on);
    }
    refreshRows();
    updateBar();
}

std::unique_ptr<pf::ui::Menu> CWP_I_Selection::MakeToolsMenu()
{
    auto menu = std::make_unique<pf::ui::Menu>();
    const struct
    {
        int id;
        const char *label;
    } items[] = { { ID_SELECT_NEW, "Select all &new" }, { ID_UNSELECT_NEW, "Unselect all ne&w" },
        { 0, nullptr }, { ID_SELECT_EXISTING, "Select all &existing" },
        { ID_UNSELECT_EXISTING, "Unselect all e&xisting" }, { 0, nullptr },
        { ID_SELECT_MOVED, "Select all mo&ved" }, { ID_UNSELECT_MOVED, "Unselect all move&d" } };
    for (const auto &item : items) {
        const bool moved = item.id == ID_SELECT_MOVED || item.id == ID_UNSELECT_MOVED;
        // On a page without moved objects the two moved items are dropped together with the
        // separator ahead of them. The count tells the separators apart: the first comes after 2
        // entries and stays, the second after at least 4 and goes.
        if (!m_cmd.showMoved && (moved || (item.id == 0 && menu->count() > 3)))
            continue;
        if (item.id == 0)
            menu->appendSeparator();
        else
            menu->append(commandEnabled(item.id) ? pf::ui::mf::STRING : pf::ui::mf::GRAYED, pf::u32(item.id),
                QString::fromLatin1(item.label));
    }
    return menu;
}

void CWP_I_Selection::ShowToolsMenu()
{
    std::unique_ptr<pf::ui::Menu> menu = MakeToolsMenu();
    QWidget *button = m_bar ? m_bar->findChild<QWidget *>(QString::number(m_cmd.tools)) : nullptr;
    const QPoint at = button ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos();
    // RETURNCMD makes the call return the chosen id instead of sending it, with 0 for a menu
    // closed without a choice. If the tools button cannot be found, the menu opens at the mouse.
    const pf::u32 chosen = pf::ui::trackPopupMenu(
        *menu, pf::ui::tpm::RIGHTBUTTON | pf::ui::tpm::RETURNCMD, at.x(), at.y(), this);
    if (chosen != 0)
        OnCommand(int(chosen));
}

bool CWP_I_Selection::OnSetActive()
{
    // The options come first, because the states drawn by refreshRows depend on them and they may
    // have been changed on another page.
    readOptions();
    refreshRows();
    updateBar();
    return true;
}

int CWP_I_Selection::OnWizardNext()
{
    // Without a template there is no selection left to visit: Next goes to the totals, and Back to
    // the choice of mode.
    const CImportTemplate *t = itmpl();
    return t ? NextSelectionPage(*t, pageId()) : int(ImportPage::ImportTotal);
}

int CWP_I_Selection::OnWizardBack()
{
    const CImportTemplate *t = itmpl();
    return t ? PreviousSelectionPage(*t, pageId()) : int(ImportPage::SelWizardMode);
}

// A false result lets the key travel on to the focused control. On pages without moved objects
// Ctrl+V maps to id 0 and is therefore not taken. A known key counts as handled even if OnCommand
// then finds the command disabled.
bool CWP_I_Selection::OnCtrlKey(int key)
{
    if (!keysHere())
        return false;
    int id = 0;
    switch (key) {
    case Qt::Key_N:
        id = m_cmd.showNew;
        break;
    case Qt::Key_E:
        id = m_cmd.showExisting;
        break;
    case Qt::Key_V:
        id = m_cmd.showMoved;
        break;
    case Qt::Key_S:
        id = m_cmd.select;
        break;
    case Qt::Key_D:
        id = m_cmd.deselect;
        break;
    case Qt::Key_M:
        id = m_cmd.tools;
        break;
    default:
        break;
    }
    if (id == 0)
        return false;
    OnCommand(id);
    return true;
}

bool CWP_I_Selection::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad bit is masked out, so a key does not count as modified just for coming from
        // there.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // A page can tie Space to one widget, as the cabinet page does with its tree. With no
        // target set, Space toggles the current row from any widget this filter is installed on.
        const bool here = !m_spaceTarget || watched == m_spaceTarget;
        if (key->key() == Qt::Key_Space && mods == Qt::NoModifier && here && keysHere()) {
            ToggleCurrent();
            return true;
        }
        // A list takes some Ctrl keys itself (Ctrl+A and the like); ours come first.
        if (mods == Qt::ControlModifier && watched->inherits("QAbstractItemView") && OnCtrlKey(key->key()))
            return true;
    }
    return CWP_E_Common::eventFilter(watched, event);
}

// ---- the cabinet tree

constexpr int CWP_I_09_SelCabinets::boxIds[8];

CWP_I_09_SelCabinets::CWP_I_09_SelCabinets()
    : CWP_I_Selection(ImportPage::SelCabinets,
        { ID_SHOW_NEW, ID_SHOW_EXISTING, ID_SHOW_MOVED, ID_SELECT, ID_DESELECT, ID_TOOLS })
{
}

CWP_I_09_SelCabinets::~CWP_I_09_SelCabinets() = default;

// Reads back the texts that refreshMethods writes. Several texts share one action, because the
// rule for taking an object is the same whether it is new or present. A text that is no method
// gives -1, kept apart from 0, which is the valid action "Ignore".
int CWP_I_09_SelCabinets::actionOfText(const QString &t)
{
    if (t == text(kImport) || t == text(kUpdate) || t == text(kUpdateOnly))
        return CExpImpNode::ruleImport;
    if (t == text(kIgnore))
        return 0;
    if (t == text(kUpdateAndMove))
        return CExpImpNode::ruleImport | CExpImpNode::ruleMove;
    if (t == text(kMove))
        return CExpImpNode::ruleMove;
    return -1;
}

// The number for objectPicture: 1, 4 or 7 for new, moved or present, plus 0 to 2 for the kind. A
// moved section gives 4 + 2 = 6. A cabinet is not tested for having moved, so 4 does not occur.
int CWP_I_09_SelCabinets::pictureOf(const CExpImpNode &node)
{
    const int kind = node.kind == CExpImpNode::Cabinet ? 0 : node.kind == CExpImpNode::Drawer ? 1 : 2;
    if (node.kind != CExpImpNode::Cabinet && isMoved(node))
        return 4 + kind;
    return (isPresent(node) ? 7 : 1) + kind;
}

// Null for a null item, and also for the invisible root, which carries no node. refreshStates and
// refreshMethods use that to skip the root itself and still walk its children.
CExpImpNode *CWP_I_09_SelCabinets::nodeOf(const QTreeWidgetItem *item)
{
    return item ? static_cast<CExpImpNode *>(item->data(0, kNodeRole).value<void *>()) : nullptr;
}

int CWP_I_09_SelCabinets::stateOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kStateRole).toInt() : 0;
}

QStringList CWP_I_09_SelCabinets::methodsOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kMethodsRole).toStringList() : QStringList();
}

void CWP_I_09_SelCabinets::OnInitDialog()
{
    WaitCursor wait;
    CImportTemplate *t = itmpl();
    // Link type n is kept at index n - 1. Without a template all types start as shown.
    for (int n = 1; n <= 8; ++n)
        m_types[n - 1] = !t || t->GetLinkTypeOption(n) != 0;
    // The page works on its own copy of the tree, so ticks and methods can change without touching
    // the template until OnKillActive carries them back. Without a template the copy is a bare
    // root and the tree stays empty.
    m_copy = std::make_unique<CExpImpNode>(t, nullptr);
    if (t && t->root())
        m_copy->CopyFrom(*t->root());
    QVBoxLayout *body = buildFrame(
        QStringLiteral(
            "Import/ Novice mode - Cabinet, Drawer, Section selection\nThe tree on the left depicts the "
            "selected Cabinets, Drawers and Sections to be imported. You can refine your selection by "
            "choosing the objects to be imported. In order to quickly refine your selections you can use the "
            "filters on the right.  Each filter specifies a type of a Section. You also have a set of "
            "filters "
            "on top of the tree. Note that only visible and checked Sections will be imported."),
        IDC_TREE_LABEL,
        m_bPanel ? QStringLiteral("&Cabinets for Import") : QStringLiteral("Cabinets for Import"));
    auto *columns = new QHBoxLayout;
    body->addLayout(columns, 1);
    m_tree = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_tree, IDC_TREE);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({ QStringLiteral("Objects"), QStringLiteral("Import Method") });
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tree->setColumnWidth(1, 105);
    m_tree->setIndentation(14);
    m_tree->setIconSize(QSize(kStateWidth + 18, 16));
    m_tree->setItemDelegate(new MethodDelegate(this));
    // These triggers only work on rows that refreshMethods has flagged editable, and
    // MethodDelegate then limits them to the method column.
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Keys arrive at the tree and mouse presses at its viewport, so both need the filter.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    m_spaceTarget = m_tree;
    columns->addWidget(m_tree, 3);
    auto *side = new QVBoxLayout;
    side->setSpacing(2);
    // The expert page's tab words its filter and legend texts its own way.
    side->addWidget(makeSectionLabel(IDC_SHOW_LABEL,
        m_bPanel ? QStringLiteral("Section Import Filter") : QStringLiteral("Show all Sections with")));
    // Row i describes link type i + 1, the same order as m_types and boxIds. The colours repeat
    // those in insertChildren, so that a section's name has the colour of the box that shows or
    // hides it; change both tables together.
    static const struct
    {
        const char *label;
        QRgb colour;
    } types[8] = { { "Links to &Internet", qRgb(0, 0, 128) },
        { "Links to file system &folders", qRgb(0, 64, 0) }, { "Links to fi&les", qRgb(0, 192, 0) },
        { "Links to s&ystem folders", qRgb(192, 0, 0) }, { "Links to %&vars folders", qRgb(255, 0, 255) },
        { "Links to &Velunor Bookmark folders", qRgb(128, 128, 0) },
        { "Links to &Archive Files", qRgb(0, 128, 64) },
        { "Links to &WEB Navigation Recording", qRgb(0, 64, 128) } };
    for (int i = 0; i < 8; ++i) {
        QString label = QString::fromLatin1(types[i].label);
        if (i == 1 && m_bPanel)
            label = QStringLiteral("Links to filesystem &folders");
        m_boxes[i] = new QCheckBox(label, this);
        pf::ui::setControlId(m_boxes[i], boxIds[i]);
        QPalette palette = m_boxes[i]->palette();
        // Both roles are set, as a style may paint the label with either.
        palette.setColor(QPalette::WindowText, QColor(types[i].colour));
        palette.setColor(QPalette::ButtonText, QColor(types[i].colour));
        m_boxes[i]->setPalette(palette);
        m_boxes[i]->setToolTip(linkTypeTip(i + 1));
        connect(m_boxes[i], &QCheckBox::clicked, this, [this] { OnLinkTypeCheck(); });
        side->addWidget(m_boxes[i]);
    }
    side->addSpacing(8);
    side->addWidget(makeSectionLabel(IDC_LEGEND_LABEL, QStringLiteral("Legend - Object Images")));
    auto *legend = new QGridLayout;
    const struct
    {
        int ids[3];
        int pictures[3];
        const char *text;
        const char *panelText;
    } rows[3] = { { { 6054, 6055, 6056 }, { 1, 2, 3 },
                      "Cabinet, Drawer, Sections not present in the current desktop",
                      "Cabinet, Drawer, Sections not present in the current desktop" },
        { { 6061, 6057, 6058 }, { 7, 8, 9 },
            "Cabinets, Drawers, Sections present in the current desktop at the same position",
            "Cabinets,Drawers,Sections present in the current desktop at the same positions" },
        { { 0, 6059, 6060 }, { 0, 5, 6 },
            "Drawers, Sections present in the current desktop, but moved to other Cabinet or Drawer",
            "Drawers,Sections present in the current desktop, but moved to other position" } };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Id 0 marks an empty cell: the row for moved objects has no cabinet picture.
            if (!rows[r].ids[c])
                continue;
            auto *picture = new QLabel(this);
            pf::ui::setControlId(picture, rows[r].ids[c]);
            picture->setPixmap(objectPicture(rows[r].pictures[c]));
            legend->addWidget(picture, r, c);
        }
        QLabel *note = wrapped(this, QString::fromLatin1(m_bPanel ? rows[r].panelText : rows[r].text));
        legend->addWidget(note, r, 3);
    }
    legend->setColumnStretch(3, 1);
    side->addLayout(legend);
    side->addStretch(1);
    columns->addLayout(side, 2);
    showBoxes();
    fillTree();
    updateBar();
}

// Builds the rows anew from m_copy and makes the first cabinet current.
void CWP_I_09_SelCabinets::fillTree()
{
    WaitCursor wait;
    m_tree->clear();
    for (const auto &cabinet : m_copy->children()) {
        auto *item = new QTreeWidgetItem(m_tree, { cabinet->name });
        item->setData(0, kNodeRole, QVariant::fromValue<void *>(cabinet.get()));
        insertChildren(*cabinet, item);
    }
    // Has to run before the states and methods are drawn, because it marks the hidden sections as
    // disabled in the nodes and decides which rows are visible.
    if (sectionFilter(m_tree->invisibleRootItem()))
        m_tree->RebuildVisibleItems();
    refreshStates(m_tree->invisibleRootItem());
    refreshMethods(m_tree->invisibleRootItem());
    m_tree->expandAll();
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    const CImportTemplate *t = itmpl();
    // Remembers which file these rows came from; OnSetActive compares it to notice another one.
    m_strTreeFile = t ? t->exportPath : QString();
}

void CWP_I_09_SelCabinets::insertChildren(const CExpImpNode &node, QTreeWidgetItem *item)
{
    static const QRgb colours[8] = { qRgb(0, 0, 128), qRgb(0, 64, 0), qRgb(0, 192, 0), qRgb(192, 0, 0),
        qRgb(255, 0, 255), qRgb(128, 128, 0), qRgb(0, 128, 64), qRgb(0, 64, 128) };
    for (const auto &child : node.children()) {
        auto *row = new QTreeWidgetItem(item, { child->name });
        row->setData(0, kNodeRole, QVariant::fromValue<void *>(child.get()));
        if (child->kind == CExpImpNode::Section) {
            // Link kind 3 takes colours[2]. A section whose kind is outside 1 to 8 keeps the
            // default colour.
            if (child->linkKind >= 1 && child->linkKind <= 8)
                row->setForeground(0, QColor(colours[child->linkKind - 1]));
            if (!child->path.isEmpty())
                row->setToolTip(0, QStringLiteral("Section Link: %1").arg(child->path));
        }
        insertChildren(*child, row);
    }
}

// Returns true if some row was shown or hidden, which is when the callers rebuild the visible
// items. For a section the result is also kept in node->disabled. Cabinets and drawers are shown
// if an enabled section is left below them, so a drawer whose sections are all filtered out
// disappears, and its cabinet with it if nothing else remains.
bool CWP_I_09_SelCabinets::sectionFilter(QTreeWidgetItem *item)
{
    bool changed = false;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        CExpImpNode *node = nodeOf(child);
        if (!node)
            continue;
        bool visible;
        if (node->kind == CExpImpNode::Section) {
            // A section with a link kind outside 1 to 8 has no box that could hide it, though the
            // show switches still apply. Status 0 is new, and a status equal to statusPresent is
            // present and in place, since a moved section carries a further bit.
            visible = node->linkKind < 1 || node->linkKind > 8 || m_types[node->linkKind - 1];
            if (!m_bShowNew && node->status == 0)
                visible = false;
            if (!m_bShowExisting && node->status == CExpImpNode::statusPresent)
                visible = false;
            if (!m_bShowMoved && (node->status & CExpImpNode::statusMoved))
                visible = false;
            node->disabled = visible ? 0 : 1;
        } else {
            // The children go first, because the count below reads the disabled marks this call
            // sets.
            changed |= sectionFilter(child);
            visible = node->CountEnabledLeaves() > 0;
        }
        // Equal values mean that the row is in the wrong state: wanted visible and at present
        // hidden, or the other way round. Rows already right are left alone, so an unchanged
        // filter costs no rebuild.
        if (visible == m_tree->isItemHidden(child)) {
            m_tree->HideItem(child, !visible);
            changed = true;
        }
    }
    return changed;
}

// Turns the node's check state and its present bit into a rule code. The code is drawn as the
// check picture and also kept on the item, where ToggleRow reads it to decide what a click does.
void CWP_I_09_SelCabinets::refreshStates(QTreeWidgetItem *item)
{
    if (CExpImpNode *node = nodeOf(item)) {
        const int code = ActionToRuleCode(node->GetCheckState(), (node->status & 1) != 0);
        item->setData(0, kStateRole, code);
        item->setIcon(0, rowPicture(code, pictureOf(*node)));
    }
    for (int i = 0; i < item->childCount(); ++i)
        refreshStates(item->child(i));
}

// Picks the method text, the choices and whether they may be edited, from the node's kind, status
// and rule. A moved section reads "Update Only" with the import bit, "Update and Move" with both
// bits and "Move" without import. New objects and sections in place are not editable: for them the
// tick alone decides.
void CWP_I_09_SelCabinets::refreshMethods(QTreeWidgetItem *item)
{
    if (CExpImpNode *node = nodeOf(item)) {
        const bool ticked = (node->GetCheckState() & 3) != 0;
        const int rule = node->importRule;
        const bool take = (rule & CExpImpNode::ruleImport) != 0;
        const bool move = (rule & CExpImpNode::ruleMove) != 0;
        const QStringList newList { text(kImport), text(kIgnore) };
        const QStringList existingList { text(kUpdate), text(kIgnore) };
        QString method;
        QStringList list;
        bool editable = false;
        if (node->kind != CExpImpNode::Section) {
            if (!isPresent(*node)) {
                method = text(kImport);
                list = newList;
            } else if (node->kind == CExpImpNode::Drawer && isMoved(*node)) {
                method = text(take && move ? kUpdateAndMove : take ? kUpdateOnly : kIgnore);
                list = { text(kUpdateOnly), text(kUpdateAndMove), text(kIgnore) };
                editable = ticked;
            } else {
                method = text(take ? kUpdate : kIgnore);
                list = existingList;
                editable = ticked;
            }
        } else if (!isPresent(*node)) {
            method = text(take ? kImport : kIgnore);
            list = newList;
        } else if (isMoved(*node)) {
            method = text(take && move ? kUpdateAndMove : take ? kUpdateOnly : kMove);
            list = { text(kUpdateOnly), text(kUpdateAndMove), text(kMove) };
            editable = ticked;
        } else {
            method = take ? text(kUpdate) : QString();
            list = existingList;
        }
        // A row without a tick shows no method, though its node keeps its importRule.
        item->setText(1, ticked ? method : QString());
        // The list and the flag have to agree. The delegate and the F2 handler take an empty list
        // as the sign that the row has no method to choose.
        item->setData(0, kMethodsRole, editable ? list : QStringList());
        item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
        setGrey(item, 1, !editable, m_tree);
    }
    for (int i = 0; i < item->childCount(); ++i)
        refreshMethods(item->child(i));
}

void CWP_I_09_SelCabinets::ToggleRow(QTreeWidgetItem *item)
{
    CExpImpNode *node = nodeOf(item);
    if (!node)
        return;
    // A negative action marks a state that a click cannot change. Action 1 means the row is ticked
    // and will be cleared; any other state gets ticked, with all sections below it.
    const int action = RuleCodeToAction(stateOf(item));
    if (action < 0)
        return;
    node->SetChecked(action != 1, CExpImpNode::AllLeaves, true);
    // A tick can alter the picture of the rows above as well as below, so the redraw starts at the
    // cabinet and not at the clicked row.
    QTreeWidgetItem *top = item;
    while (top->parent())
        top = top->parent();
    refreshStates(top);
    refreshMethods(top);
    if (CImportTemplate *t = itmpl())
        t->SetKindRule(1, true);
    updateBar();
}

void CWP_I_09_SelCabinets::ToggleCurrent()
{
    ToggleRow(m_tree->currentItem());
}

// Called by the delegate when an editor closes with a choice. A row without a node and a text that
// is no method are ignored.
void CWP_I_09_SelCabinets::OnMethodChosen(QTreeWidgetItem *item, const QString &chosen)
{
    CExpImpNode *node = nodeOf(item);
    const int action = actionOfText(chosen);
    if (!node || action < 0)
        return;
    const bool ticked = (node->GetCheckState() & 3) != 0;
    // "Ignore" on a row that is not ticked is already in effect, and so is the rule the node has;
    // neither counts as a change.
    if (action != node->importRule && (action != 0 || ticked)) {
        // The tick has to follow when a section goes to or from "Ignore", and for new objects.
        // ToggleRow runs before the assignment, so that the chosen rule is the last one written. A
        // ticked moved section going from "Update Only" to "Move" needs no toggle, just the new
        // rule.
        if ((node->kind == CExpImpNode::Section && (action == 0 || node->importRule == 0))
            || node->status == 0)
            ToggleRow(item);
        node->importRule = action;
        if (CImportTemplate *t = itmpl())
            t->SetKindRule(1, true);
    }
    QTreeWidgetItem *top = item;
    while (top->parent())
        top = top->parent();
    refreshStates(top);
    refreshMethods(top);
}

void CWP_I_09_SelCabinets::readBoxes()
{
    for (int i = 0; i < 8; ++i)
        m_types[i] = m_boxes[i]->isChecked();
}

// setChecked does not emit clicked, so this does not lead back into OnLinkTypeCheck.
void CWP_I_09_SelCabinets::showBoxes()
{
    for (int i = 0; i < 8; ++i)
        m_boxes[i]->setChecked(m_types[i]);
}

// The boxes act on the page's tree at once. The template learns of them when the page is left.
void CWP_I_09_SelCabinets::OnLinkTypeCheck()
{
    readBoxes();
    WaitCursor wait;
    applyShow();
    refreshRows();
}

void CWP_I_09_SelCabinets::applyShow()
{
    if (sectionFilter(m_tree->invisibleRootItem()))
        m_tree->RebuildVisibleItems();
    updateBar();
}

void CWP_I_09_SelCabinets::refreshRows()
{
    refreshStates(m_tree->invisibleRootItem());
    refreshMethods(m_tree->invisibleRootItem());
}

// Counts nodes, not rows. The three counters stand for new, existing and moved sections, in the
// order countVisible picks them. False until OnInitDialog has made the copy.
bool CWP_I_09_SelCabinets::anyVisible() const
{
    int counts[3] = {};
    return m_copy && m_copy->CountLeaves(&counts[0], &counts[1], &counts[2]) > 0;
}

int CWP_I_09_SelCabinets::countVisible(Class c) const
{
    int counts[3] = {};
    if (m_copy)
        m_copy->CountLeaves(&counts[0], &counts[1], &counts[2]);
    // Answers for one class at a time. AnyClass gives 0 here, so a caller asking about any section
    // uses anyVisible.
    return c == NewClass ? counts[0] : c == ExistingClass ? counts[1] : c == MovedClass ? counts[2] : 0;
}

// The class is handed on as SetChecked's choice of leaves, so the values of Class have to match
// those of CExpImpNode. The rows are redrawn by OnCommand afterwards.
void CWP_I_09_SelCabinets::chooseVisible(Class c, bool on)
{
    for (const auto &cabinet : m_copy->children())
        cabinet->SetChecked(on, c, true);
}

bool CWP_I_09_SelCabinets::keysHere() const
{
    // Every shortcut of this page needs the tree to have the focus.
    return m_tree && (m_tree->hasFocus() || !isVisible());
}

bool CWP_I_09_SelCabinets::OnSetActive()
{
    CImportTemplate *t = itmpl();
    if (!t || !t->root())
        return CWP_I_Selection::OnSetActive();
    // Another path or another tree makes the copy useless, and everything is built again.
    // Otherwise the rows stay and take over just the template's states, which keeps the tree as
    // the user left it. The path is compared as well, to catch a second file whose tree is the
    // same.
    if (t->exportPath != m_strTreeFile || !m_copy->IsSameTree(*t->root(), false, false)) {
        // Another file was loaded: its tree anew.
        WaitCursor wait;
        for (int n = 1; n <= 8; ++n)
            m_types[n - 1] = t->GetLinkTypeOption(n) != 0;
        m_copy->DeleteChildren();
        m_copy->CopyFrom(*t->root());
        showBoxes();
        fillTree();
    } else {
        // A template chosen or edited elsewhere may bring other link types. The boxes have to
        // follow before applyShow filters by m_types.
        bool differ = false;
        for (int n = 1; n <= 8; ++n)
            differ |= m_types[n - 1] != (t->GetLinkTypeOption(n) != 0);
        if (differ) {
            for (int n = 1; n <= 8; ++n)
                m_types[n - 1] = t->GetLinkTypeOption(n) != 0;
            showBoxes();
        }
        m_copy->CopyStates(*t->root());
        applyShow();
    }
    return CWP_I_Selection::OnSetActive();
}

// Carries the page's work back to the template: first the link types, each number from 1 to 8
// once, then the ticks and rules of the copied tree. It has no ground for refusal, so the page can
// always be left.
bool CWP_I_09_SelCabinets::OnKillActive()
{
    readBoxes();
    if (CImportTemplate *t = itmpl()) {
        for (int n : { 7, 3, 2, 1, 6, 5, 4, 8 })
            t->SetLinkTypeOption(n, m_types[n - 1] ? 1 : 0);
        t->TakeTreeStates(*m_copy);
    }
    return true;
}

int CWP_I_09_SelCabinets::OnWizardBack()
{
    return ImportPage::SelWizardMode;
}

bool CWP_I_09_SelCabinets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport()) {
        // The press is consumed and the tree does not see it, so the clicked row has to be made
        // current by hand.
        if (QTreeWidgetItem *item = checkHit(m_tree, event)) {
            m_tree->setCurrentItem(item);
            ToggleRow(item);
            return true;
        }
    }
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Opens the method column whichever column is current. On a row without methods the key
        // goes on to the base class.
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && m_tree->currentItem()
            && !methodsOf(m_tree->currentItem()).isEmpty()) {
            m_tree->editItem(m_tree->currentItem(), 1);
            return true;
        }
    }
    return CWP_I_Selection::eventFilter(watched, event);
}

// ---- skins, filter groups and filters

CWP_I_ObjectList::CWP_I_ObjectList(int dialogId, const Commands &commands, Shape shape)
    : CWP_I_Selection(dialogId, commands)
    , m_shape(std::move(shape))
{
}

// Makes one row per entry in entry order, so that a row's index and its entry's index are the same
// number throughout this class. stateOf, refreshRows, chooseVisible and ToggleRow depend on it,
// and sorting the widget would break them.
void CWP_I_ObjectList::OnInitDialog()
{
    readOptions();
    QVBoxLayout *body = buildFrame(m_shape.header, m_shape.labelId, m_shape.label);
    m_listRow = new QHBoxLayout;
    m_list = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_list, m_shape.listId);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(int(m_shape.columns.size()));
    m_list->setHeaderLabels(m_shape.columns);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < m_shape.columns.size(); ++c)
        m_list->setColumnWidth(c, m_shape.columns.size() > 2 ? 130 : 100);
    m_list->setIconSize(QSize(kStateWidth + 18, 16));
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_listRow->addWidget(m_list, 1);
    body->addLayout(m_listRow, 1);
    for (int i = 0; i < entryCount(); ++i) {
        auto *row = new QTreeWidgetItem(m_list, { entry(i).name });
        row->setData(0, kEntryRole, i);
        for (int c = 1; c < m_shape.columns.size(); ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
    }
    // The order matters from here on. buildExtras makes the controls that rowSelected may fill,
    // the connection has to exist before the first setCurrentItem, and applyShow must have hidden
    // its rows before the first visible one is looked for.
    buildExtras(body);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            rowSelected(item->data(0, kEntryRole).toInt());
    });
    refreshRows();
    applyShow();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (!m_list->topLevelItem(i)->isHidden()) {
            m_list->setCurrentItem(m_list->topLevelItem(i));
            break;
        }
    }
    applySelectionTips();
}

QCheckBox *CWP_I_ObjectList::optionBox(int id, const QString &label, const std::function<void(bool)> &clicked)
{
    auto *box = new QCheckBox(label, this);
    pf::ui::setControlId(box, id);
    // The given handler runs first, so that the rows are redrawn with the option already stored in
    // the template.
    connect(box, &QCheckBox::clicked, this, [this, clicked](bool on) {
        clicked(on);
        refreshRows();
    });
    return box;
}

bool CWP_I_ObjectList::exists(int index) const
{
    // An entry is tied to an object if the desktop already has one; null means new.
    return entry(index).object != nullptr;
}

int CWP_I_ObjectList::stateOf(int row) const
{
    const QTreeWidgetItem *item = m_list ? m_list->topLevelItem(row) : nullptr;
    return item ? item->data(0, kStateRole).toInt() : 0;
}

void CWP_I_ObjectList::refreshRows()
{
    if (!m_list)
        return;
    const int methodColumn = int(m_shape.columns.size()) - 1;
    // Two bounds, because the rows are made once while the entries are read live from the working
    // template, which can change in between.
    for (int i = 0; i < m_list->topLevelItemCount() && i < entryCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        const bool auto_ = automatic(i);
        // An automatic row is imported because something uses it, so its own selection does not
        // count; it shows as ticked while its importFlag is 0.
        const bool shownChosen = auto_ ? entry(i).importFlag == 0 : chosen(i);
        const int code = MakeRuleCode(shownChosen, auto_, exists(i));
        row->setData(0, kStateRole, code);
        row->setIcon(0, rowPicture(code, exists(i) ? m_shape.existingPicture : m_shape.newPicture));
        // A negative count stands for a list without a count column. In a two-column list column 1
        // is already the method.
        if (usedCount(i) >= 0)
            row->setText(1, QString::number(usedCount(i)));
        row->setText(methodColumn, auto_ || chosen(i) ? text(exists(i) ? kUpdate : kImport) : QString());
        setGrey(row, methodColumn, true, m_list);
        // The yellow that the page's header text speaks of. The empty brush takes it away again
        // once a row is no longer automatic.
        if (auto_)
            row->setBackground(0, QColor(255, 255, 200));
        else
            row->setBackground(0, QBrush());
    }
}

void CWP_I_ObjectList::applyShow()
{
    // These lists have no moved objects, hence the fixed false.
    for (int i = 0; i < m_list->topLevelItemCount() && i < entryCount(); ++i)
        m_list->topLevelItem(i)->setHidden(!rowVisible(exists(i), false));
    updateBar();
}

bool CWP_I_ObjectList::anyVisible() const
{
    for (int i = 0; m_list && i < m_list->topLevelItemCount(); ++i)
        if (!m_list->topLevelItem(i)->isHidden())
            return true;
    return false;
}

// Goes by the hidden flags, so after a show switch changes it is right only once applyShow has
// run. MovedClass matches no row here and gives 0.
int CWP_I_ObjectList::countVisible(Class c) const
{
    int count = 0;
    for (int i = 0; m_list && i < m_list->topLevelItemCount() && i < entryCount(); ++i)
        if (!m_list->topLevelItem(i)->isHidden()
            && (c == AnyClass || (c == NewClass && !exists(i)) || (c == ExistingClass && exists(i))))
            ++count;
    return count;
}

// Picks rows by the same test as countVisible. Automatic rows are included: their stored choice
// changes, although refreshRows goes by importFlag for as long as they are automatic.
void CWP_I_ObjectList::chooseVisible(Class c, bool on)
{
    for (int i = 0; i < m_list->topLevelItemCount() && i < entryCount(); ++i)
        if (!m_list->topLevelItem(i)->isHidden()
            && (c == AnyClass || (c == NewClass && !exists(i)) || (c == ExistingClass && exists(i))))
            choose(i, on);
}

// Automatic rows cannot be switched by hand, as their tick follows from what uses them. For the
// others the new choice is the opposite of the state last drawn, read from the row's rule code.
void CWP_I_ObjectList::ToggleRow(int row)
{
    if (row < 0 || row >= entryCount() || automatic(row))
        return;
    choose(row, !RuleCodeHasFlag(stateOf(row)));
    refreshRows();
    if (CImportTemplate *t = itmpl())
        t->SetKindRule(m_shape.kindChanged, true);
}

void CWP_I_ObjectList::ToggleCurrent()
{
    if (QTreeWidgetItem *item = m_list->currentItem())
        ToggleRow(m_list->indexOfTopLevelItem(item));
}

bool CWP_I_ObjectList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_list && watched == m_list->viewport()) {
        if (QTreeWidgetItem *item = checkHit(m_list, event)) {
            m_list->setCurrentItem(item);
            ToggleRow(m_list->indexOfTopLevelItem(item));
            return true;
        }
    }
    return CWP_I_Selection::eventFilter(watched, event);
}

CWP_I_10_SelSkins::CWP_I_10_SelSkins()
    : CWP_I_ObjectList(ImportPage::SelSkins,
        { IDS_TIP_IMPORT_SKINS_0, IDS_TIP_IMPORT_SKINS_1, 0, IDS_TIP_IMPORT_SKINS_2, IDS_TIP_IMPORT_SKINS_3,
            IDS_TIP_IMPORT_SKINS_4 },
        { QStringLiteral(
              "Import/Novice mode - Skin Selection\nA list of Skins to be imported appears in the list "
              "below. The Skins associated with the selected Cabinets are checked with yellow and "
              "will be imported automatically.  All other Skins within this import file are listed "
              "below. Select the ones you want imported."),
            IDC_LABEL, QStringLiteral("Skins for Import"), IDC_LIST,
            { QStringLiteral("Skin Name"), QStringLiteral("Used in Cabinets"),
                QStringLiteral("Import Method") },
            10, 11, 2 })
{
}

int CWP_I_10_SelSkins::entryCount() const
{
    // 0 without a template. That is what keeps entry() from being asked for anything then, since
    // callers stay below this count.
    return itmpl() ? int(itmpl()->skins.size()) : 0;
}

const CExpImpObjectEntry &CWP_I_10_SelSkins::entry(int index) const
{
    return itmpl()->skins[size_t(index)];
}

// A skin comes along by itself if the option is on, its use count is at least 1 and it would not
// replace a skin that is to be kept. With a use count of 2 and the skin present, turning on
// NoReplaceSkins makes it an ordinary row again, whose own tick decides.
bool CWP_I_10_SelSkins::automatic(int index) const
{
    const CImportTemplate *t = itmpl();
    return t && t->GetExportUsedSkins() && entry(index).useCount >= 1
        && !(t->rule(CImportTemplate::NoReplaceSkins) && exists(index));
}

bool CWP_I_10_SelSkins::chosen(int index) const
{
    return entry(index).selected != 0;
}

void CWP_I_10_SelSkins::choose(int index, bool on)
{
    itmpl()->SetSkinSelected(index, on);
}

int CWP_I_10_SelSkins::usedCount(int index) const
{
    return entry(index).useCount;
}

void CWP_I_10_SelSkins::buildExtras(QVBoxLayout *body)
{
    // The expert page's tab words its two boxes its own way.
    m_associated = optionBox(IDC_ASSOCIATED,
        m_bPanel ? QStringLiteral("&Import all Skins that are associated with the selected Cabinets")
                 : QStringLiteral("&Import all skins associated with the selected Cabinets"),
        [this](bool on) {
            if (CImportTemplate *t = itmpl()) {
                t->SetExportUsedSkins(on);
                // Which images are in use depends on the skins that come along, so a changed
                // option needs a new count.
                t->RecountImageUses();
                t->setChangeFlags(true, t->selectionChanged());
            }
            // Without automatic import there is nothing for the no-replace rule to hold back.
            m_noReplace->setEnabled(on);
        });
    m_noReplace = optionBox(IDC_NO_REPLACE,
        m_bPanel
            ? QStringLiteral("No &replace existing Skins, by automatic import of skins associated with the "
                             "selected Cabinets")
            : QStringLiteral("&No replace existing Skins, by automatic import of Skins associated with "
                             "the selected Cabinets"),
        [this](bool on) {
            // This rule also decides which skins are automatic, so the image uses are counted
            // again here too.
            if (CImportTemplate *t = itmpl()) {
                t->setRule(CImportTemplate::NoReplaceSkins, on ? 1 : 0);
                t->RecountImageUses();
                t->setChangeFlags(true, t->selectionChanged());
            }
        });
    body->addWidget(m_associated);
    body->addWidget(m_noReplace);
    readOptions();
}

void CWP_I_10_SelSkins::readOptions()
{
    const CImportTemplate *t = itmpl();
    // OnInitDialog calls this once before buildExtras has made the boxes, and that call ends here.
    // buildExtras therefore calls it again.
    if (!t || !m_associated)
        return;
    m_associated->setChecked(t->GetExportUsedSkins());
    m_noReplace->setChecked(t->rule(CImportTemplate::NoReplaceSkins) != 0);
    m_noReplace->setEnabled(m_associated->isChecked());
}

CWP_I_11_SelFilterGroups::CWP_I_11_SelFilterGroups()
    : CWP_I_ObjectList(ImportPage::SelFilterGroups,
        { IDS_TIP_IMPORT_FILTER_GROUPS_0, IDS_TIP_IMPORT_FILTER_GROUPS_1, 0, IDS_TIP_IMPORT_FILTER_GROUPS_2,
            IDS_TIP_IMPORT_FILTER_GROUPS_3, IDS_TIP_IMPORT_FILTER_GROUPS_4 },
        { QStringLiteral(
              "Import/Novice Mode - Filter Group Selection\nA list of Filter Groups to be imported "
              "appears in the list bellow. Select the ones you want imported."),
            IDC_LABEL, QStringLiteral("Filter Groups To Import"), IDC_GROUPS,
            { QStringLiteral("Filter Group Name"), QStringLiteral("Import Method") }, 12, 13, 4 })
{
}

int CWP_I_11_SelFilterGroups::entryCount() const
{
    return itmpl() ? int(itmpl()->filterGroups.size()) : 0;
}

const CExpImpObjectEntry &CWP_I_11_SelFilterGroups::entry(int index) const
{
    return itmpl()->filterGroups[size_t(index)];
}

bool CWP_I_11_SelFilterGroups::chosen(int index) const
{
    return entry(index).selected != 0;
}

void CWP_I_11_SelFilterGroups::choose(int index, bool on)
{
    itmpl()->SetFilterGroupSelected(index, on);
}

// Puts the member list beside the group list, in the row layout that OnInitDialog has made before
// calling this.
void CWP_I_11_SelFilterGroups::buildExtras(QVBoxLayout *)
{
    auto *members = new QVBoxLayout;
    members->addWidget(makeSectionLabel(IDC_FILTERS_LABEL, QStringLiteral("Filters in Group")));
    m_filters = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_filters, IDC_FILTERS);
    m_filters->setRootIsDecorated(false);
    m_filters->setHeaderLabels({ QStringLiteral("Filter Name") });
    members->addWidget(m_filters, 1);
    m_listRow->addLayout(members, 1);
}

void CWP_I_11_SelFilterGroups::rowSelected(int index)
{
    const CImportTemplate *t = itmpl();
    // The current row can be reported again without having changed, and m_shownGroup saves filling
    // the list anew. A group without a list of members shows an empty one.
    if (!t || index == m_shownGroup || index < 0 || index >= entryCount())
        return;
    m_shownGroup = index;
    m_filters->clear();
    if (const std::vector<CGuid> *list = t->groupFilters.listOf(entry(index).uid)) {
        for (const CGuid &uid : *list) {
            const int f = t->FindFilterIndex(uid);
            // A member the file lacks has no row.
            if (f < 0)
                continue;
            const CExpImpObjectEntry &filter = t->filters[size_t(f)];
            auto *row = new QTreeWidgetItem(m_filters, { filter.name });
            row->setIcon(0, QIcon(objectPicture(filter.object ? 15 : 14)));
        }
    }
    if (m_filters->topLevelItemCount() > 0)
        m_filters->setCurrentItem(m_filters->topLevelItem(0));
}

CWP_I_12_SelFilters::CWP_I_12_SelFilters()
    : CWP_I_ObjectList(ImportPage::SelFilters,
        { IDS_TIP_IMPORT_FILTERS_0, IDS_TIP_IMPORT_FILTERS_1, 0, IDS_TIP_IMPORT_FILTERS_2,
            IDS_TIP_IMPORT_FILTERS_3, IDS_TIP_IMPORT_FILTERS_4 },
        { QStringLiteral(
              "Import/Novice Mode - Filter Selection\nA list of Filters to be imported appears in the "
              "list below. The filters used with selected Filter Groups are checked with yellow and "
              "will be imported automatically. Select the ones you want imported."),
            IDC_LABEL, QStringLiteral("Filters For Import"), IDC_LIST,
            { QStringLiteral("Filter Name"), QStringLiteral("Used in Groups"),
                QStringLiteral("Import Method") },
            14, 15, 4 })
{
}

int CWP_I_12_SelFilters::entryCount() const
{
    return itmpl() ? int(itmpl()->filters.size()) : 0;
}

const CExpImpObjectEntry &CWP_I_12_SelFilters::entry(int index) const
{
    return itmpl()->filters[size_t(index)];
}

// Unlike skins, filters have no option that turns automatic import off. A use count of 1 is
// enough, and NoReplaceFilters exempts only filters the desktop already has.
bool CWP_I_12_SelFilters::automatic(int index) const
{
    const CImportTemplate *t = itmpl();
    return t && entry(index).useCount >= 1 && !(t->rule(CImportTemplate::NoReplaceFilters) && exists(index));
}

bool CWP_I_12_SelFilters::chosen(int index) const
{
    return entry(index).selected != 0;
}

void CWP_I_12_SelFilters::choose(int index, bool on)
{
    itmpl()->SetFilterSelected(index, on);
}

// Counted afresh from the selected groups for display, whereas automatic() goes by the use count
// stored in the entry.
int CWP_I_12_SelFilters::usedCount(int index) const
{
    return itmpl()->CountSelectedGroupsListingFilter(entry(index).uid);
}

// Besides adding its box, this installs the page's event filter on all children at every depth.
// The list has it already, but installing the same filter again does not make it run twice.
void CWP_I_12_SelFilters::buildExtras(QVBoxLayout *body)
{
    m_noReplace = optionBox(IDC_NO_REPLACE,
        QStringLiteral("&No replace existing filters, by automatic import of filters used with the selected "
                       "Filter Groups"),
        [this](bool on) {
            // Storing the rule alone would not do: SetFilterSource also renews the marks of the
            // automatically imported filters, which the redraw that follows relies on.
            if (CImportTemplate *t = itmpl())
                t->SetFilterSource(on);
        });
    body->addWidget(m_noReplace);
    readOptions();
    // Space toggles the current row whatever control has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void CWP_I_12_SelFilters::readOptions()
{
    if (const CImportTemplate *t = itmpl(); t && m_noReplace)
        m_noReplace->setChecked(t->rule(CImportTemplate::NoReplaceFilters) != 0);
}

// ---- images and bitmaps

CWP_I_PictureList::CWP_I_PictureList(int dialogId, const Commands &commands)
    : CWP_I_Selection(dialogId, commands)
{
}

CWP_I_PictureList::~CWP_I_PictureList() = default;

// The derived page has to create m_box first. In the click handler the selection is put right
// before ToggleRow is called, because ToggleRow does nothing while no item is selected.
void CWP_I_PictureList::connectBox()
{
    m_box->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_box->SetStateImages(statePictures(), QSize(17, 15));
    m_box->installEventFilter(this);
    connect(m_box, &CCtrlImageListBoxBase::stateClicked, this, [this](int index) {
        // The click's item joins the selection when it was not in it.
        if (!m_box->item(index)->isSelected()) {
            m_box->clearSelection();
            m_box->item(index)->setSelected(true);
        }
        ToggleRow(index);
    });
}

// The box is emptied first: its rows refer to the ImageListItem objects that m_items owns, and
// clearing m_items frees them.
void CWP_I_PictureList::clearItems()
{
    m_box->clear();
    m_items.clear();
    m_uids.clear();
}

// The box, m_items and m_uids grow together, so one index serves all three. An entry hidden by the
// show switches gets no item at all, so every item held is a visible one and a changed switch
// needs a new fill. The item's state is not set here, so refreshRows has to follow.
void CWP_I_PictureList::addItem(const CGuid &uid, const CExpImpStoreEntry &entry)
{
    if (!rowVisible(entry.reserved != 0, false))
        return;
    auto item = std::make_unique<ImageListItem>();
    item->image = int(m_uids.size());
    m_uids.push_back(uid);
    m_box->AddItem(item.get());
    m_items.push_back(std::move(item));
}

CGuid CWP_I_PictureList::uidOf(int item) const
{
    return item >= 0 && item < int(m_uids.size()) ? m_uids[size_t(item)] : CGuid();
}

int CWP_I_PictureList::pictureOf(int item) const
{
    return item >= 0 && item < int(m_items.size()) ? m_box->StateImageIndex(*m_items[size_t(item)]) : 0;
}

// Judges by the picture the list would draw, where 4 and 8 are the automatic ones. The answer
// therefore depends on the item's state and on SetStateOptions, and both must be current. An index
// outside the list has picture 0 and is not automatic.
bool CWP_I_PictureList::automaticItem(int item) const
{
    const int picture = pictureOf(item);
    return picture == 4 || picture == 8;
}

// Copies selection, use count and presence from the entries into the items. The list draws from
// these copies, so a change to an entry stays invisible until this has run. An entry that is no
// longer found leaves its item cleared.
void CWP_I_PictureList::refreshRows()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CExpImpStoreEntry *entry = entryOf(m_uids[i]);
        m_items[i]->a = entry && entry->selected;
        m_items[i]->b = entry ? entry->useCount : 0;
        m_items[i]->c = entry && entry->reserved;
    }
    m_box->viewport()->update();
}

void CWP_I_PictureList::ToggleRow(int item)
{
    if (item < 0 || item >= int(m_items.size()) || m_box->selectedItems().isEmpty())
        return;
    // automaticItem works on the copies, so they are renewed before it is asked.
    refreshRows();
    if (automaticItem(item))
        return;
    // The item acted on sets the direction for the whole selection. If it is off and three are
    // selected, all three are switched on, even one that was on already; an automatic one among
    // them is left alone.
    const bool on = !m_items[size_t(item)]->a;
    const bool several = m_box->selectedItems().size() > 1;
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (several ? !m_box->item(i)->isSelected() : i != item)
            continue;
        if (!automaticItem(i))
            choose(m_uids[size_t(i)], on);
    }
    refreshRows();
}

void CWP_I_PictureList::ToggleCurrent()
{
    ToggleRow(m_box->currentRow());
}

bool CWP_I_PictureList::anyVisible() const
{
    return m_box && m_box->count() > 0;
}

// Entries hidden by the show switches never became items, so there is no visibility to test.
int CWP_I_PictureList::countVisible(Class c) const
{
    int count = 0;
    for (const auto &item : m_items)
        count += c == AnyClass || (c == NewClass && !item->c) || (c == ExistingClass && item->c) ? 1 : 0;
    return count;
}

// Passes automatic items to choose() as well, unlike ToggleRow. The copies in the items stay as
// they were until OnCommand calls refreshRows.
void CWP_I_PictureList::chooseVisible(Class c, bool on)
{
    WaitCursor wait;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (c == AnyClass || (c == NewClass && !m_items[i]->c) || (c == ExistingClass && m_items[i]->c))
            choose(m_uids[i], on);
}

CWP_I_13_SelImages::CWP_I_13_SelImages()
    : CWP_I_PictureList(ImportPage::SelImages,
        { IDS_TIP_IMPORT_IMAGES_0, IDS_TIP_IMPORT_IMAGES_1, 0, IDS_TIP_IMPORT_IMAGES_2,
            IDS_TIP_IMPORT_IMAGES_3, IDS_TIP_IMPORT_IMAGES_6 })
{
}

void CWP_I_13_SelImages::OnInitDialog()
{
    QVBoxLayout *body = buildFrame(
        QStringLiteral(
            "Import/Novice mode - Image Selection\nSelect all Images you want to import. All Images in use "
            "by "
            "the imported objects (Cabinets, Drawers, Sections, Skins, Filters, Filter Groups) are marked by "
            "yellow and will be imported automatically. The filters below will refine your selections. The "
            "Images are stored in groups. The List on the left enumerates the Image groups. By selecting "
            "each "
            "Image Group you can view the associated Images."),
        idHere(IDC_IMAGES_LABEL, IDC_PANEL_IMAGES_LABEL), QStringLiteral("Images for Import"));
    m_bar->addSeparator();
    addImageSizeButtons(m_bar, ID_SMALL, ID_LARGE, [this](bool isLarge) { SetLarge(isLarge); });
    // buildFrame set the minimum before the size buttons were there.
    m_bar->setMinimumWidth(m_bar->sizeHint().width());
    auto *columns = new QHBoxLayout;
    body->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(
        makeSectionLabel(idHere(IDC_GROUPS_LABEL, IDC_PANEL_GROUPS_LABEL), QStringLiteral("Image Groups")));
    const CImportTemplate *t = itmpl();
    CZR_Images *store = t ? t->importIcons() : nullptr;
    // The callback ends in fill(), which needs m_box. That list is made further down, so the first
    // group is made current only after all controls exist.
    m_groups = makeImageGroupList(this, idHere(IDC_GROUPS, IDC_PANEL_GROUPS), store, [this](int group) {
        m_group = group;
        fill();
    });
    left->addWidget(m_groups, 1);
    columns->addLayout(left, 1);
    auto *images = new CCtrlImageListBox(this);
    m_box = images;
    pf::ui::setControlId(m_box, idHere(IDC_IMAGES, IDC_PANEL_IMAGES));
    connectBox();
    showStoreIcons(images, store, m_uids, m_large);
    columns->addWidget(m_box, 2);
    m_associated = wrappedCheck(this, body, idHere(IDC_ASSOCIATED, IDC_PANEL_ASSOCIATED),
        QStringLiteral("&Automatically import all images associated with the selected "
                       "Cabinets, Drawers, Sections, Skins, Filters"));
    m_noReplace = wrappedCheck(this, body, idHere(IDC_NO_REPLACE, IDC_PANEL_NO_REPLACE),
        QStringLiteral("&No replace existing images by automatic import of associated images"));
    connect(m_associated, &QCheckBox::clicked, this, [this](bool on) {
        if (CImportTemplate *t = itmpl()) {
            t->SetExportUsedImages(on);
            t->setChangeFlags(true, t->selectionChanged());
        }
        readOptions();
        refreshRows();
    });
    connect(m_noReplace, &QCheckBox::clicked, this, [this](bool on) {
        if (CImportTemplate *t = itmpl()) {
            t->setRule(CImportTemplate::NoReplaceImages, on ? 1 : 0);
            t->setChangeFlags(true, t->selectionChanged());
        }
        readOptions();
        refreshRows();
    });
    readOptions();
    if (m_groups->topLevelItemCount() > 0)
        m_groups->setCurrentItem(m_groups->topLevelItem(0));
    // Needed even if the list already shows small images, because SetLarge presses the matching
    // button before it compares sizes.
    SetLarge(false);
    applySelectionTips();
}

// Shows the images of the chosen group. The items are cleared before anything is looked up, so a
// missing store or group leaves an empty list and not the previous group's images.
void CWP_I_13_SelImages::fill()
{
    WaitCursor wait;
    clearItems();
    const CImportTemplate *t = itmpl();
    CZR_Images *store = t ? t->importIcons() : nullptr;
    CImageGroup *g = store && m_group >= 0 ? store->GetGroup(m_group) : nullptr;
    if (g) {
        // Held off so that the list does not repaint for each item added.
        m_box->setUpdatesEnabled(false);
        const int count = store->GetGroupImageCount(&g->m_id);
        for (int n = 0; n < count; ++n) {
            const CGuid uid = store->GetGroupImage(&g->m_id, n);
            // An image the file names but carries no entry for is left out.
            if (const CExpImpStoreEntry *entry = entryOf(uid))
                addItem(uid, *entry);
        }
        m_box->setUpdatesEnabled(true);
    }
    refreshRows();
    updateBar();
}

void CWP_I_13_SelImages::readOptions()
{
    const CImportTemplate *t = itmpl();
    if (!t || !m_associated)
        return;
    m_associated->setChecked(t->GetExportUsedImages());
    m_noReplace->setChecked(t->rule(CImportTemplate::NoReplaceImages) != 0);
    m_noReplace->setEnabled(m_associated->isChecked());
    // The list picks its state pictures by these two options, and automaticItem judges by the
    // picture, so the list has to be told whenever a box changes.
    m_box->SetStateOptions(m_associated->isChecked(), m_noReplace->isChecked());
    // An empty list is filled again on each call once a group has been chosen.
    if (m_box->count() == 0 && m_group >= 0)
        fill();
}

CExpImpStoreEntry *CWP_I_13_SelImages::entryOf(const CGuid &uid) const
{
    return itmpl() ? itmpl()->FindImageEntry(uid) : nullptr;
}

void CWP_I_13_SelImages::choose(const CGuid &uid, bool on)
{
    // Called only with ids that fill() took from this template's store, so itmpl() is not null by
    // then.
    itmpl()->SetImageRule(uid, on);
}

void CWP_I_13_SelImages::SetLarge(bool isLarge)
{
    pressImageSize(this, ID_SMALL, ID_LARGE, isLarge);
    if (isLarge == m_large)
        return;
    m_large = isLarge;
    const CImportTemplate *t = itmpl();
    CZR_Images *store = t ? t->importIcons() : nullptr;
    // The cast holds because OnInitDialog creates this page's box as a CCtrlImageListBox. Without
    // a store the size falls back to 32 x 32.
    static_cast<CCtrlImageListBox *>(m_box)->SetLargeImages(
        isLarge, store ? store->GetImageSize(true) : QSize(32, 32));
}

bool CWP_I_13_SelImages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Only plus and minus on the keypad change the size. The keypad bit is tested by itself
        // because the mask above leaves it out; the same signs on the main keys go on to the base
        // class.
        if ((key->modifiers() & Qt::KeypadModifier) && mods == Qt::NoModifier
            && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus)) {
            SetLarge(key->key() == Qt::Key_Plus);
            return true;
        }
    }
    return CWP_I_PictureList::eventFilter(watched, event);
}

CWP_I_14_SelBitmaps::CWP_I_14_SelBitmaps()
    : CWP_I_PictureList(ImportPage::SelBitmaps,
        { IDS_TIP_IMPORT_BITMAPS_0, IDS_TIP_IMPORT_BITMAPS_1, 0, IDS_TIP_IMPORT_BITMAPS_2,
            IDS_TIP_IMPORT_BITMAPS_3, IDS_TIP_IMPORT_BITMAPS_4 })
{
}

void CWP_I_14_SelBitmaps::OnInitDialog()
{
    QVBoxLayout *body = buildFrame(
        QStringLiteral(
            "Import/Novice mode - Bitmap Selection\nSelect all bitmaps you want to import.  All bitmaps "
            "in use by the imported Skins are marked by yellow and will be imported automatically.  "
            "The filters below will refine your selections"),
        idHere(IDC_LABEL, IDC_PANEL_LABEL),
        m_bPanel ? QStringLiteral("Bitmaps") : QStringLiteral("Bitmaps for Import"));
    auto *list = new CCtrlBitmapListBox(this);
    m_box = list;
    pf::ui::setControlId(m_box, idHere(IDC_LIST, IDC_PANEL_LIST));
    connectBox();
    const CImportTemplate *t = itmpl();
    CZR_BMPManager *bitmaps = t ? t->importBitmaps() : nullptr;
    // The index is the item's position in m_uids, as set by addItem. An index outside it, or a
    // bitmap without stored data, gives a null pixmap.
    list->SetImageList([this, bitmaps](int index) {
        if (!bitmaps || index < 0 || index >= int(m_uids.size()))
            return QPixmap();
        // The file's bitmaps are used by nothing yet: their pictures as stored.
        const pf::image::Dib *dib = bitmaps->GetDib(m_uids[size_t(index)]);
        return dib ? QPixmap::fromImage(dib->toImage()) : QPixmap();
    });
    list->SetGrid(3, 4);
    body->addWidget(m_box, 1);
    m_noReplace = new QCheckBox(
        QStringLiteral(
            "&No replace existing bitmaps by automatic import of bitmaps used in the selected Skins"),
        this);
    pf::ui::setControlId(m_noReplace, idHere(IDC_NO_REPLACE, IDC_PANEL_NO_REPLACE));
    body->addWidget(m_noReplace);
    connect(m_noReplace, &QCheckBox::clicked, this, [this](bool on) {
        if (CImportTemplate *tm = itmpl()) {
            tm->setRule(CImportTemplate::NoReplaceBitmaps, on ? 1 : 0);
            tm->setChangeFlags(true, tm->selectionChanged());
        }
        // The first option is fixed at true, since bitmaps have no box that turns automatic import
        // off. It has to be set before the redraw, because the pictures depend on it.
        m_box->SetStateOptions(true, on);
        refreshRows();
    });
    readOptions();
    fill();
    // Space toggles the current item whatever control has the focus.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    applySelectionTips();
}

// Runs over the whole store, as bitmaps are not divided into groups. One without an entry in the
// template is left out, and refreshRows at the end gives the new items their states.
void CWP_I_14_SelBitmaps::fill()
{
    clearItems();
    const CImportTemplate *t = itmpl();
    CZR_BMPManager *bitmaps = t ? t->importBitmaps() : nullptr;
    m_box->setUpdatesEnabled(false);
    for (int i = 0; bitmaps && i < bitmaps->GetCount(); ++i) {
        const CGuid uid = bitmaps->GetBitmapGuid(i);
        if (const CExpImpStoreEntry *entry = entryOf(uid))
            addItem(uid, *entry);
    }
    m_box->setUpdatesEnabled(true);
    refreshRows();
    updateBar();
}

// Also changes the template, through the new count, which is why the pointer is not const here.
// The items get the new counts when refreshRows next runs.
void CWP_I_14_SelBitmaps::readOptions()
{
    CImportTemplate *t = itmpl();
    if (!t || !m_noReplace)
        return;
    // The use counts follow the skins chosen meanwhile.
    t->CountBitmapUses();
    m_noReplace->setChecked(t->rule(CImportTemplate::NoReplaceBitmaps) != 0);
    m_box->SetStateOptions(true, m_noReplace->isChecked());
    if (m_box->count() == 0)
        fill();
}

CExpImpStoreEntry *CWP_I_14_SelBitmaps::entryOf(const CGuid &uid) const
{
    return itmpl() ? itmpl()->FindBitmapEntry(uid) : nullptr;
}

void CWP_I_14_SelBitmaps::choose(const CGuid &uid, bool on)
{
    itmpl()->SetBitmapRule(uid, on);
}

// Bitmaps are the last selection step, so the totals follow and no further selection page is
// looked for.
int CWP_I_14_SelBitmaps::OnWizardNext()
{
    return ImportPage::ImportTotal;
}

// ---- the expert page

CWP_I_16_Expert::CWP_I_16_Expert()
    : CWP_TemplateExpert(ImportPage::Expert, Templates::Import,
        { ImportPage::Finish, ImportPage::SelWizardMode, ImportPage::AskShowExpert }, ID_REMOVE, ID_CREATE)
{
    setMinimumSize(760, 520);
}

void CWP_I_16_Expert::OnInitDialog()
{
    // -1 stands for the default settings, which are the first row of the template box. Template i
    // is therefore row i + 1.
    m_index = m_pManager ? m_pManager->selectedImportTemplate() : -1;
    QVBoxLayout *body = buildTemplateRow(IDC_HEADER_BAND,
        QStringLiteral(
            "Import/Expert Mode - Object Selection\nHere you can select the objects which should be "
            "imported. Import settings can be managed in Templates. Use of Templates will "
            "facilitate import tasks."),
        IDC_TEMPLATE, QStringLiteral("&Used Template:"), QString(),
        { { ID_PROPERTIES, QStyle::SP_FileDialogDetailedView, "Template Properties (Ctrl+P)" },
            { ID_REMOVE, QStyle::SP_TrashIcon, "Remove Template from the list (Del)" },
            { ID_CREATE, QStyle::SP_FileDialogNewFolder, "Create New Template (Ctrl+C)" } });
    // The tabs host the selection pages themselves, and the summary.
    auto panel = [](CWP_I_Selection *page) -> CWP_E_Common * {
        // Has to be set before the page builds itself, because buildFrame and the labels read it
        // in OnInitDialog. It is what lets one class serve as wizard step and as tab.
        page->m_bPanel = true;
        return page;
    };
    // The cabinets have to stay the first tab, as selectionChosen looks for their page in panel 0.
    body->addWidget(
        m_tabs.build(this, IDC_TABS,
            { { ImportPage::PanelCabinets, "Cabinets", 0,
                  [panel] { return panel(new CWP_I_09_SelCabinets); } },
                { ImportPage::PanelSkins, "Skins", 1, [panel] { return panel(new CWP_I_10_SelSkins); } },
                { ImportPage::PanelFilterGroups, "Groups", 2,
                    [panel] { return panel(new CWP_I_11_SelFilterGroups); } },
                { ImportPage::PanelFilters, "Filters", 3,
                    [panel] { return panel(new CWP_I_12_SelFilters); } },
                { ImportPage::PanelImages, "Images", 4, [panel] { return panel(new CWP_I_13_SelImages); } },
                { ImportPage::PanelBitmaps, "Graphic", 5,
                    [panel] { return panel(new CWP_I_14_SelBitmaps); } },
                { ImportPage::PanelSummary, "Summary", 6,
                    [] {
                        auto *summary = new CWP_I_15_ImportTotal;
                        summary->m_bPanel = true;
                        return summary;
                    } } }),
        1);
    finishTemplateRow();
    applyTips();
}

void CWP_I_16_Expert::refreshTabs()
{
    // The loop ends at the first index without a panel. All panels are marked before the one
    // Refresh call, so that no tab goes on showing the choices of the previous template.
    for (int tab = 0; m_tabs.panel(tab); ++tab)
        m_tabs.panel(tab)->MarkForRefresh();
    m_tabs.Refresh();
}

bool CWP_I_16_Expert::commandEnabled(int id) const
{
    switch (id) {
    case ID_PROPERTIES:
    case ID_CREATE:
        return m_pManager != nullptr;
    // The default settings have index -1 and cannot be removed.
    case ID_REMOVE:
        return m_pManager && m_index >= 0;
    default:
        return false;
    }
}

// The template alone cannot answer: the cabinet tab works on a copy that is handed over only in
// OnKillActive, so fresh ticks are looked for in its tree too. A ticked section that the filters
// hide does not count. If the tab's page is not there, the template's answer stands. The manager
// must not be null.
bool CWP_I_16_Expert::selectionChosen() const
{
    const CImportTemplate &t = m_pManager->workingImportTemplate();
    bool chosen = t.HasSelection(true) || (t.root() && t.root()->CountNodes(CExpImpNode::Section, true) > 0);
    if (CExportSettingsPanel *cabinets = m_tabs.panel(0)) {
        if (auto *page = dynamic_cast<CWP_I_09_SelCabinets *>(cabinets->page())) {
            for (QTreeWidgetItemIterator it(page->tree()); *it && !chosen; ++it) {
                const CExpImpNode *node = CWP_I_09_SelCabinets::nodeOf(*it);
                chosen = node && node->kind == CExpImpNode::Section && node->checked && !node->disabled;
            }
        }
    }
    return chosen;
}

void CWP_I_16_Expert::OnTemplateChosen(int item)
{
    // Box row 3 means template 2. Choosing the template already in use does nothing and leaves the
    // tabs as they are.
    if (!m_pManager || item == m_index + 1)
        return;
    // The tabs hand over what they hold before another template is selected. The new template's
    // rules are applied only if that succeeds, but the tabs are reloaded either way.
    m_tabs.Store(false);
    m_index = item - 1;
    if (m_pManager->SelectImportTemplate(m_index))
        m_pManager->workingImportTemplate().ApplyTemplateRules(&m_pManager->prompts());
    refreshTabs();
    UpdateState();
}

void CWP_I_16_Expert::OnCommand(int id)
{
    // A shortcut can ask for a command that has no enabled button. Only a refused Remove is
    // answered with a beep.
    if (!commandEnabled(id)) {
        if (id == ID_REMOVE)
            QApplication::beep();
        return;
    }
    switch (id) {
    case ID_PROPERTIES: {
        // The sheet edits the working template, so the tabs' choices have to be in it first. Index
        // -2 asks for the default settings. A negative result ends the command with the tabs
        // untouched.
        m_tabs.Store(false);
        if (m_pManager->EditImportTemplate(m_index < 0 ? -2 : m_index) < 0)
            return;
        if (m_index >= 0) {
            // The sheet may have changed the name, so the template's row in the box gets its text
            // again.
            m_box->setItemText(m_index + 1, m_pManager->importTemplateAt(m_index)->GetName());
            m_box->setCurrentIndex(m_index + 1);
        }
        refreshTabs();
        break;
    }
    case ID_REMOVE:
        if (m_pManager->DeleteImportTemplate(m_index))
            templateRemoved();
        break;
    case ID_CREATE: {
        m_tabs.Store(false);
        // -1 asks for a new template. A negative result leaves the current one in place; otherwise
        // m_index is set before fillBox, so that the box is filled with the new template as the
        // current one.
        const int index = m_pManager->EditImportTemplate(-1);
        if (index >= 0) {
            m_index = index;
            fillBox();
        }
        break;
    }
    default:
        break;
    }
    UpdateState();
}

bool CWP_I_16_Expert::OnCtrlKey(int key)
{
    return runKeyCommand(importTemplateCommandOfKey(key));
}
