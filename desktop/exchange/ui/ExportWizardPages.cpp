/*
 * Builds the export wizard's pages and decides which page follows which. A page makes its controls
 * in OnInitDialog, catches up with the manager in OnSetActive where it has one, and answers the
 * next page's id from OnWizardNext. The manager's settings and its working export template carry
 * the choices from page to page. The cabinet trees work on a private copy of the node tree and
 * hand it over in OnKillActive, while the skin, group and filter lists write a choice to the
 * template at the click. The export file type steers the route: type 0 passes through the mode,
 * template and object pages, the others go straight to the URL tree.
 */
#include "desktop/exchange/ui/ExportWizardPages.h"

#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExpImpNode.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportPageParts.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "interfaces/ILinkFolder.h"
#include "platform/ui/ControlId.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace {

// Flags for setButtons: kNext alone offers no way back, and a page that sets it has to put both
// flags back when it is left if the following page is to have Back.
constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;

} // namespace

using namespace exportpage;

// ---- the welcome page

CWP_E_01_Start::CWP_E_01_Start()
    : CWP_StartPage(ExportPage::Start)
{
}

void CWP_E_01_Start::OnInitDialog()
{
    QWidget *area = whitePage();
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(16, 20, 16, 16);
    column->addWidget(makeWhiteTitle(5401, QStringLiteral("Welcome to the Export Wizard")));
    column->addSpacing(16);
    QLabel *text = wrapped(area,
        QStringLiteral(
            "Export Wizard helps you export all objects embedded in an Velunor Desktop desktop so you can "
            "either archive and/or share these Cabinets with other users."));
    pf::ui::setControlId(text, 5402);
    column->addWidget(text);
    column->addStretch(1);
    QLabel *hint = wrapped(area, QStringLiteral("Click Next to continue or Cancel to exit the wizard."));
    pf::ui::setControlId(hint, 5404);
    column->addWidget(hint);
}

// ---- the export file type

CWP_E_01a_SelFileType::CWP_E_01a_SelFileType()
    : CWP_E_Common(ExportPage::SelFileType)
{
}

void CWP_E_01a_SelFileType::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Select Export File Type\nYou can select one of specified bellow export file "
                           "types.")));
    body->addWidget(makeSectionLabel(IDC_LIST_LABEL, QStringLiteral("Select Export File Format:")));
    m_list = new QListWidget(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    body->addWidget(m_list, 1);
    body->addWidget(makeSectionLabel(IDC_DESCRIPTION_LABEL, QStringLiteral("Description")));
    m_description = wrapped(this, QString());
    pf::ui::setControlId(m_description, IDC_DESCRIPTION);
    m_description->setMinimumHeight(3 * m_description->fontMetrics().lineSpacing());
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->addWidget(m_description);
    const struct
    {
        const char *text;
        const char *description;
    } rows[] = {
        { "Desktop Export File", "Export selected desktop objects to Velunor Desktop Export File" },
        { "Tamrix Library File", "Export selected Cabinets, Drawers and Sections to Tamrix export File" },
        { "RSS Feed File", "Export selected Cabinets, Drawers and Sections to RSS Feed XML File" },
        { "OPML File", "Export selected Cabinets, Drawers and Sections to OPML File" },
    };
    // The row number doubles as the export file type: it goes into the item's user data and is
    // also the index into m_descriptions. The table's order therefore must not change without
    // changing the stored setting's meaning; row 2, for example, is the RSS file, which the URL
    // tree tests as m_type == 2.
    for (int code = 0; code < 4; ++code) {
        auto *item = new QListWidgetItem(QString::fromLatin1(rows[code].text), m_list);
        item->setData(Qt::UserRole, code);
        m_descriptions << QString::fromLatin1(rows[code].description);
    }
    // A stored type outside 0 to 3 falls back to row 0, so a setting of 7 shows the desktop export
    // file.
    const int stored = m_pManager ? m_pManager->settings().exportFileType() : 0;
    m_list->setCurrentRow(stored >= 0 && stored < 4 ? stored : 0);
    // With -1 no row's type equals m_type, so the direct call of OnSelChange gets past its early
    // return and fills in the description. The signal is connected afterwards, which keeps the
    // setCurrentRow above from running the handler too.
    m_type = -1;
    OnSelChange();
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
}

// Takes the type from the current item and shows its description. With no current item it falls
// back to type 0; an unchanged type returns before the text is touched.
void CWP_E_01a_SelFileType::OnSelChange()
{
    const QListWidgetItem *item = m_list->currentItem();
    const int type = item ? item->data(Qt::UserRole).toInt() : 0;
    if (type == m_type)
        return;
    m_type = type;
    m_description->setText(m_descriptions.value(type));
}

// Stores the type before the page changes, since the tree pages read it from the settings when
// they are built and again when they are activated. Type 0 goes on to the novice or expert
// question; types 1 to 3 skip the mode and template pages.
int CWP_E_01a_SelFileType::OnWizardNext()
{
    const int type = m_type < 0 ? 0 : m_type;
    if (m_pManager)
        m_pManager->SetExportFileType(type);
    return type == 0 ? ExportPage::SelWizardMode : ExportPage::SelCabinetsURL;
}

// ---- novice or expert

CWP_E_02_SelWizardMode::CWP_E_02_SelWizardMode()
    : CWP_E_Common(ExportPage::SelWizardMode)
{
}

void CWP_E_02_SelWizardMode::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Select Wizard Mode\nIf you are a first time user, select the Novice Mode , "
                           "if you have done this before select the expert mode.")));
    // The ids given to the group are the mode values themselves, 0 for novice and 1 for expert, so
    // checkedId() can be compared with m_shown and passed on without a translation.
    m_group = new QButtonGroup(this);
    QRadioButton *novice = radio(this, IDC_NOVICE, QStringLiteral("&Novice Mode"),
        QStringLiteral("Select this mode if you need help by preparing export tasks"));
    QRadioButton *expert = radio(this, IDC_EXPERT, QStringLiteral("&Expert Mode"),
        QStringLiteral("Select this mode if you are an experienced user and don't need extra help"));
    m_group->addButton(novice, 0);
    m_group->addButton(expert, 1);
    body->addWidget(novice);
    body->addWidget(wrapped(this,
        QStringLiteral(
            "Each step of the export is explained on its own page; the wizard leads you from the choice "
            "of objects to the export file.")));
    body->addSpacing(10);
    body->addWidget(expert);
    body->addWidget(wrapped(this,
        QStringLiteral("All choices on one tabbed page, where you can also build and keep templates of your "
                       "exports.")));
    body->addStretch(1);
    (m_pManager && m_pManager->settings().exportWizardMode() != 0 ? expert : novice)->setChecked(true);
}

bool CWP_E_02_SelWizardMode::OnSetActive()
{
    setButtons(kNext);
    // The expert road is offered only by a sheet that holds the expert page.
    if (sheet() && sheet()->IndexOfPageId(ExportPage::Expert) < 0) {
        m_group->button(1)->setEnabled(false);
        m_group->button(0)->setChecked(true);
    }
    // Remembers the mode as shown, after a missing expert page may have forced novice.
    // OnWizardNext stores the mode just when it differs from this value. With a stored mode of 1
    // in a sheet without the expert page, m_shown is 0, Next sees 0 again and the stored 1
    // survives.
    m_shown = m_group ? m_group->checkedId() : 0;
    return true;
}

int CWP_E_02_SelWizardMode::OnWizardNext()
{
    const int mode = m_group->checkedId();
    if (mode != m_shown && m_pManager)
        m_pManager->SetExportWizardMode(mode == 1 ? 1 : 0);
    return mode == 1 ? ExportPage::Expert : ExportPage::SelTemplate;
}

// ---- the template to start from

CWP_E_03_SelTemplate::CWP_E_03_SelTemplate()
    : CWP_E_Common(ExportPage::SelTemplate)
{
}

// Makes the list without columns or rows. FillList adds them at the page's activation, when the
// template in use has been read into m_index.
void CWP_E_03_SelTemplate::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Export/Novice Mode -  Template Selection\nPlease select a template from "
                           "the list below.")));
    body->addWidget(wrapped(this,
        QStringLiteral(
            "To streamline export tasks, a template manager pre-defines actions and stores them in "
            "template files.")));
    m_list = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_list, IDC_LIST);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    body->addWidget(m_list, 1);
    body->addWidget(wrapped(
        this, QStringLiteral("If no other template is available, the default template will be chosen.")));
}

// Reads the selected template again and rebuilds the rows at each activation, so the list follows
// templates that were added, removed or selected while another page was showing.
bool CWP_E_03_SelTemplate::OnSetActive()
{
    m_index = m_pManager ? m_pManager->selectedExportTemplate() : -1;
    FillList();
    return true;
}

// Rebuilds the rows: the default template first with -1 as its data, then one row per template
// with its index. The columns are set up just once, as clear() removes the rows and leaves the
// columns alone.
void CWP_E_03_SelTemplate::FillList()
{
    if (m_list->columnCount() < 2) {
        m_list->setColumnCount(2);
        m_list->setHeaderLabels({ QStringLiteral("Template Name"), QStringLiteral("Description") });
        m_list->setColumnWidth(0, 200);
    }
    m_list->clear();
    auto addRow = [this](const QString &name, const QString &comment, int data, bool blue) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, name);
        item->setText(1, comment);
        item->setData(0, Qt::UserRole, data);
        item->setSizeHint(0, QSize(0, 17));
        if (blue)
            for (int c = 0; c < 2; ++c)
                item->setForeground(c, QColor(0, 0, 255));
        // A negative m_index means no template and picks the default row, otherwise the row with
        // the same index becomes current. With m_index 1, the rows carrying -1 and 0 are passed
        // over and the one carrying 1 is chosen.
        if ((data < 0 && m_index < 0) || (data >= 0 && data == m_index))
            m_list->setCurrentItem(item);
    };
    addRow(QStringLiteral("Default Template"),
        QStringLiteral("Select this item if you want use default import settings"), -1, true);
    const int count = m_pManager ? m_pManager->exportTemplateCount() : 0;
    for (int i = 0; i < count; ++i)
        addRow(m_pManager->exportTemplateAt(i)->GetName(), m_pManager->exportTemplateAt(i)->GetComment(), i,
            false);
    // No row matched, for example with m_index 5 and three templates. The default row becomes
    // current, and OnWizardNext then finds -1 unequal to 5 and tells the manager that no template
    // is selected.
    if (!m_list->currentItem())
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// Tells the manager of the template just when the choice has changed, then picks the way on. Going
// back and forth over this page with the same row therefore selects nothing anew.
int CWP_E_03_SelTemplate::OnWizardNext()
{
    WaitCursor wait;
    const QTreeWidgetItem *item = m_list->currentItem();
    const int chosen = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (chosen != m_index) {
        m_index = chosen;
        if (m_pManager)
            m_pManager->SelectExportTemplate(chosen);
    }
    // Instant export needs a template that already selects something. Without one the question is
    // skipped, and the mode is switched off so that an earlier yes doesn't linger in the settings.
    // The test has to follow SelectExportTemplate, as it must judge the working template that
    // belongs to the new choice.
    if (m_index < 0 || !m_pManager || !m_pManager->workingExportTemplate().HasAnySelection()) {
        if (m_pManager)
            m_pManager->SetInstantExportMode(false);
        return ExportPage::SelCabinets;
    }
    return ExportPage::SelInstantExport;
}

// ---- export at once or go on

CWP_E_04_SelInstantExport::CWP_E_04_SelInstantExport()
    : CWP_E_Common(ExportPage::SelInstantExport)
{
}

void CWP_E_04_SelInstantExport::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("Export - Step by step - Instant Export Selection\nYou can here immediately "
                           "start export or manually select objects for export.")));
    body->addWidget(wrapped(this,
        QStringLiteral(
            "By instant export objects to export will be selected automatically using settings from "
            "selected template. ")));
    // Id 0 means export at once and id 1 means go on, which is why value() == 0 stands for the
    // instant mode in the methods below.
    m_group = new QButtonGroup(this);
    QRadioButton *start = radio(this, IDC_START, QStringLiteral("&Start export and exit Wizard"),
        QStringLiteral("Select this options if you will immediately start export"));
    QRadioButton *goOn = radio(this, IDC_GO_ON, QStringLiteral("&Go on with Wizard"),
        QStringLiteral(
            "Select this options if you will review objects selected for export in selected template "
            "or manually select objects for export"));
    m_group->addButton(start, 0);
    m_group->addButton(goOn, 1);
    body->addWidget(start);
    body->addWidget(goOn);
    body->addWidget(wrapped(this,
        QStringLiteral("If automatic object selection using selected template does not satisfy you, you can "
                       "continue the export wizard and modify selection manually.")));
    body->addStretch(1);
    (m_pManager && m_pManager->settings().instantExportMode() ? start : goOn)->setChecked(true);
    // idClicked comes from the user's clicks and not from setChecked, so setting up the initial
    // button writes nothing back to the manager.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_pManager)
            m_pManager->SetInstantExportMode(id == 0);
    });
}

// Answers 1, go on with the wizard, as long as the buttons have not been built.
int CWP_E_04_SelInstantExport::value() const
{
    return m_group ? m_group->checkedId() : 1;
}

// The two can disagree because the template page switches the instant mode off when there is
// nothing to export at once, while the button checked here earlier stays checked.
bool CWP_E_04_SelInstantExport::OnSetActive()
{
    // The manager takes the page's choice when the two disagree.
    if (m_pManager && m_pManager->settings().instantExportMode() != (value() == 0))
        m_pManager->SetInstantExportMode(value() == 0);
    return true;
}

// Decides by the manager's setting and not by the buttons; the click handler and OnSetActive keep
// the two in step. An instant export leaps over the object pages to the destination file.
int CWP_E_04_SelInstantExport::OnWizardNext()
{
    return m_pManager && m_pManager->settings().instantExportMode() ? ExportPage::DestFile
                                                                    : ExportPage::SelCabinets;
}

int CWP_E_04_SelInstantExport::OnWizardBack()
{
    return ExportPage::SelTemplate;
}

// ---- the cabinets, drawers and sections

namespace {

// Two values kept in column 0 of the rows: the address of the tree node (cabinet trees only) and
// the rule code last shown. ToggleRow starts from that code, so refreshStates has to run after any
// change to the nodes or the template.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kStateRole = Qt::UserRole + 1;

// The row colours of section link kinds 1 to 8 (COLORREF, 0x00BBGGRR).
constexpr std::uint32_t kKindColours[8]
    = { 0x800000, 0x004000, 0x00C000, 0x0000C0, 0xFF00FF, 0x008080, 0x408000, 0x804000 };

// A COLORREF holds red in its lowest byte, the reverse of the usual RRGGBB reading. 0x800000 gives
// red 0, green 0, blue 128, a dark blue, and 0x0000C0 gives red 192, a dark red.
QColor fromColorRef(std::uint32_t ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

} // namespace

constexpr int CWP_E_04_SelCabinets::boxIds[8];

CWP_E_04_SelCabinets::CWP_E_04_SelCabinets(int dialogId)
    : CWP_E_Common(dialogId)
{
}

CWP_E_04_SelCabinets::~CWP_E_04_SelCabinets() = default;

// Counts in the page's own copy, so it reflects clicks that have not reached the template yet.
// Before the page is built there is no copy and the answer is 0.
int CWP_E_04_SelCabinets::chosenSections() const
{
    return m_copy ? m_copy->CountNodes(CExpImpNode::Section, true) : 0;
}

// The address in the row is borrowed: m_copy owns the node. It is valid until the copy's children
// are deleted, so rows must be cleared or rebuilt along with them. A null item, or a row without
// the data, gives null, which the callers test for.
CExpImpNode *CWP_E_04_SelCabinets::nodeOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<CExpImpNode *>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

int CWP_E_04_SelCabinets::stateOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kStateRole).toInt() : 0;
}

// The link kinds this page offers, used as indexes into m_show; slot 0 stays unused. The URL page
// answers a different set, so code shared by both has to loop over options() and not over 1 to 8.
QList<int> CWP_E_04_SelCabinets::options() const
{
    return { 1, 2, 3, 4, 5, 6, 7, 8 };
}

// Kinds 1 and 6 may go into any file type, the rest just into type 0. With type 2 a template that
// has option 3 switched on still yields false here, while option 1 yields the template's own
// value. Without a manager the answer is false.
bool CWP_E_04_SelCabinets::optionFlag(int option) const
{
    const CExportTemplate *t = m_pManager ? &m_pManager->workingExportTemplate() : nullptr;
    const bool exportFileOnly = option != 1 && option != 6;
    return t && t->GetLinkTypeOption(option) != 0 && !(m_type != 0 && exportFileOnly);
}

// The file type has to be taken over first, because optionFlag judges the template's options by
// m_type.
void CWP_E_04_SelCabinets::flagsFromTemplate()
{
    m_type = m_pManager ? m_pManager->settings().exportFileType() : 0;
    for (int option : options())
        m_show[option] = optionFlag(option);
}

// Box i stands for link kind i + 1, so the first box fills m_show[1] and the eighth m_show[8].
void CWP_E_04_SelCabinets::readBoxes()
{
    for (int i = 0; i < 8; ++i)
        m_show[i + 1] = m_boxes[i]->isChecked();
}

// For file types other than 0 optionFlag reports the six other kinds as off, whatever the template
// says. Writing those flags back would wipe the template's settings for them, hence just 1 and 6
// are stored in that case.
void CWP_E_04_SelCabinets::writeOptions(CExportTemplate &t)
{
    t.SetLinkTypeOption(1, m_show[1] ? 1 : 0);
    t.SetLinkTypeOption(6, m_show[6] ? 1 : 0);
    if (m_type == 0)
        for (int kind : { 7, 3, 2, 5, 4, 8 })
            t.SetLinkTypeOption(kind, m_show[kind] ? 1 : 0);
}

// setChecked emits toggled but not clicked, and the boxes are connected to clicked, so showing the
// flags does not filter the tree again. The null test allows for boxes that have not been built.
void CWP_E_04_SelCabinets::showFlags()
{
    for (int i = 0; i < 8; ++i)
        if (m_boxes[i])
            m_boxes[i]->setChecked(m_show[i + 1]);
}

// Leaves usable just the boxes whose kinds optionFlag lets through: indexes 0 and 5 are kinds 1
// and 6. The null test matters for the URL page, which runs through here but builds no check
// boxes.
void CWP_E_04_SelCabinets::enableBoxes()
{
    for (int i = 0; i < 8; ++i)
        if (m_boxes[i])
            m_boxes[i]->setEnabled(m_type == 0 || i == 0 || i == 5);
}

// Serves the URL page as well through the virtual steps. The order counts: buildPage there picks
// its header and toggles by m_type, which flagsFromTemplate sets; showFlags needs the controls;
// FillTree needs the tree, the copy and the flags.
void CWP_E_04_SelCabinets::OnInitDialog()
{
    WaitCursor wait;
    flagsFromTemplate();
    // The page checks and disables nodes in this copy, not in the template's tree. The template
    // learns of it in OnKillActive through ApplySelectionTree. A template without a root leaves
    // the copy empty and the tree without rows.
    m_copy
        = std::make_unique<CExpImpNode>(m_pManager ? &m_pManager->workingExportTemplate() : nullptr, nullptr);
    if (m_pManager && m_pManager->workingExportTemplate().root())
        m_copy->CopyFrom(*m_pManager->workingExportTemplate().root());
    buildPage();
    showFlags();
    enableBoxes();
    FillTree();
}

void CWP_E_04_SelCabinets::buildPage()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral(
                "Export/Novice Mode - Cabinet, Drawer, Section Selection\nOn the left side you see the "
                "tree with all Cabinets, Drawers and Sections. Please mark all objects you want to "
                "export. Sections are linked with different types of objects. Check the filters on the "
                "right side and decide which Sections should be shown in the tree. Only visible and "
                "checked Sections will be exported.")));
    auto *columns = new QHBoxLayout;
    body->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    auto *treeTop = new QHBoxLayout;
    treeTop->addWidget(makeSectionLabel(IDC_TREE_LABEL, QStringLiteral("Cabinets for Export")), 1);
    QToolBar *bar = makeSelectBar(this, ID_SELECT_ALL, "Selects all Cabinets (Ctrl + S)", ID_DESELECT_ALL,
        "Deselects all Cabinets (Ctrl + D)", [this](bool select) { SelectAll(select); });
    treeTop->addWidget(bar, 0, Qt::AlignRight | Qt::AlignBottom);
    left->addLayout(treeTop);
    m_tree = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_tree, IDC_TREE);
    m_tree->setHeaderHidden(true);
    // Mouse events of an item view arrive at its viewport and key presses at the view itself, so
    // eventFilter has to watch both.
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    left->addWidget(m_tree, 1);
    columns->addLayout(left, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(makeSectionLabel(IDC_SHOW_LABEL, QStringLiteral("Show all Sections with")));
    const struct
    {
        const char *text;
        const char *tip;
    } boxes[8] = {
        { "Links to &Internet",
            "If checked, Sections with links to the Internet will be visible in tree and can be exported" },
        { "Links to file system &folders",
            "If checked, Sections with links to directories on your computer will be visible in tree and can "
            "be "
            "exported" },
        { "Links to fi&les",
            "If checked, Sections with links to files will be visible in tree and can be exported" },
        { "Links to s&ystem folders",
            "If checked, Sections with links to system folders (My Computer, Control Panel, Printers,...) "
            "will be "
            "visible in tree and can be exported" },
        { "Links to %&vars folders",
            "If checked, Sections with links using percent variables (%PERSONAL%, %FAVORITES%,...) will be "
            "visible "
            "in tree and can be exported" },
        { "Links to &Velunor Bookmark folders",
            "If checked, Sections with links to Velunor Bookmark folders will be visible in tree and can be "
            "exported" },
        { "Links to &Archive Files",
            "If checked, Sections with links to archive files or folders in archive files will be visible in "
            "tree "
            "and can be exported" },
        { "Links to &WEB Navigation Recording",
            "If checked, Sections with links to recorded Web links will be visible in tree and can be "
            "exported" },
    };
    for (int i = 0; i < 8; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(boxes[i].text), this);
        pf::ui::setControlId(m_boxes[i], boxIds[i]);
        m_boxes[i]->setToolTip(QString::fromLatin1(boxes[i].tip));
        // Each box's text in the colour of its kind's rows.
        QPalette palette = m_boxes[i]->palette();
        palette.setColor(QPalette::WindowText, fromColorRef(kKindColours[i]));
        palette.setColor(QPalette::ButtonText, fromColorRef(kKindColours[i]));
        m_boxes[i]->setPalette(palette);
        connect(m_boxes[i], &QCheckBox::clicked, this, [this] { OnShowBox(); });
        right->addWidget(m_boxes[i]);
    }
    right->addStretch(1);
    columns->addLayout(right, 2);
}

// Adds the node's children as rows, depth first, and leaves a borrowed node address in each one
// for nodeOf.
void CWP_E_04_SelCabinets::addRows(QTreeWidgetItem *row, const CExpImpNode &node)
{
    for (const auto &child : node.children()) {
        auto *item = new QTreeWidgetItem(row);
        item->setText(0, child->name);
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(child.get())));
        // Without this Qt would flip the check box on a click by itself, and the row would no
        // longer agree with its node. ToggleRow changes the node first and refreshStates then
        // paints the box.
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        decorate(item, *child);
        addRows(item, *child);
    }
}

// Cabinets and drawers get just their picture; sections also get the colour of their link kind and
// the path as a tip. The colour table starts at kind 1, so kind 3 takes entry 2, 0x00C000, a
// green. A kind outside 1 to 8 keeps the default colour.
void CWP_E_04_SelCabinets::decorate(QTreeWidgetItem *item, const CExpImpNode &node)
{
    if (const CZR_Images *store = m_pManager ? m_pManager->desktop().images : nullptr)
        item->setIcon(0, QIcon(QPixmap::fromImage(store->GetIcon(node.imageUid, true))));
    if (node.kind != CExpImpNode::Section)
        return;
    if (node.linkKind >= 1 && node.linkKind <= 8)
        item->setForeground(0, fromColorRef(kKindColours[node.linkKind - 1]));
    item->setToolTip(0, QStringLiteral("Section Link: %1").arg(node.path));
}

// Decides whether a section passes the boxes. A kind outside 1 to 8 has no box and is shown
// regardless. A ticked box is enough for the other kinds, except for kind 6 when the file type
// isn't 0, where the link's target is looked up as well.
bool CWP_E_04_SelCabinets::sectionShown(const CExpImpNode &node) const
{
    const int kind = node.linkKind;
    if (kind < 1 || kind > 8)
        return true;
    if (!m_show[kind])
        return false;
    if (kind != 6 || m_type == 0 || !m_pManager)
        return true;
    // Outside export files only a links-library link to the Internet goes out.
    const LinkFolderTarget item = LinkFolderTargetOf(m_pManager->desktop(), node);
    // The whole kind value is compared, so a target with other bits set, or without a location, is
    // left out, as is one with an empty URL.
    return item.found && item.kind == (linkfolder::kindLink | linkfolder::hasLocation) && !item.url.isEmpty();
}

// Builds the rows anew from m_copy and then filters them. The steps depend on each other:
// visibilityPass marks hidden sections as disabled, hideEmpty counts the enabled leaves that
// remain, and refreshAll shows the check states that result.
void CWP_E_04_SelCabinets::FillTree()
{
    WaitCursor wait;
    m_tree->clear();
    for (const auto &cabinet : m_copy->children()) {
        auto *item = new QTreeWidgetItem(m_tree);
        item->setText(0, cabinet->name);
        item->setData(0, kNodeRole, QVariant::fromValue(quintptr(cabinet.get())));
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        decorate(item, *cabinet);
        addRows(item, *cabinet);
    }
    m_tree->expandAll();
    visibilityPass(nullptr);
    hideEmpty();
    refreshAll();
    if (QTreeWidgetItem *first = m_tree->topLevelItem(0))
        m_tree->setCurrentItem(first);
}

// Walks the rows depth first, hides or shows the sections and answers whether a row changed. Null
// stands for the top level. Cabinets and drawers are merely passed through; hideEmpty deals with
// them afterwards.
bool CWP_E_04_SelCabinets::visibilityPass(QTreeWidgetItem *parent)
{
    bool changed = false;
    const int count = parent ? parent->childCount() : m_tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *row = parent ? parent->child(i) : m_tree->topLevelItem(i);
        CExpImpNode *node = nodeOf(row);
        if (!node)
            continue;
        if (node->kind == CExpImpNode::Section) {
            const bool shown = sectionShown(*node);
            // Equal values mean the row is out of step: a section to be shown (true) whose row is
            // hidden (true) needs changing, as does one to be hidden (false) whose row is visible
            // (false).
            if (shown == m_tree->isItemHidden(row)) {
                m_tree->HideItem(row, !shown);
                changed = true;
            }
            // Set even when the row did not change, because the node may be fresh or have had its
            // state overwritten by CopyStates while the row stayed as it was. hideEmpty relies on
            // this flag.
            node->disabled = shown ? 0 : 1;
        }
        // The |= makes sure the recursion runs; with a short-circuiting || the rows below would be
        // skipped as soon as one change had been found.
        changed |= visibilityPass(row);
    }
    // Just the outermost call rebuilds the visible items, once for the whole walk and not once per
    // level.
    if (!parent && changed)
        m_tree->RebuildVisibleItems();
    return changed;
}

// Hides drawers and cabinets without an enabled section below them and shows them again when one
// comes back. It depends on the disabled flags, so visibilityPass has to run first. The two loops
// rest on the tree's fixed levels: cabinets at the top, drawers beneath.
void CWP_E_04_SelCabinets::hideEmpty()
{
    for (int c = 0; c < m_tree->topLevelItemCount(); ++c) {
        QTreeWidgetItem *cabinet = m_tree->topLevelItem(c);
        for (int d = 0; d < cabinet->childCount(); ++d) {
            QTreeWidgetItem *drawer = cabinet->child(d);
            const CExpImpNode *node = nodeOf(drawer);
            m_tree->HideItem(drawer, !node || node->CountEnabledLeaves() == 0);
        }
        const CExpImpNode *node = nodeOf(cabinet);
        m_tree->HideItem(cabinet, !node || node->CountEnabledLeaves() == 0);
    }
    m_tree->RebuildVisibleItems();
}

// Turns the node's check state into a rule code, keeps it in the row for ToggleRow and shows it: 3
// as checked, 10 as partly checked, anything else as unchecked. Goes on through the rows below, so
// calling it for a cabinet brings the whole branch up to date.
void CWP_E_04_SelCabinets::refreshStates(QTreeWidgetItem *row)
{
    const CExpImpNode *node = nodeOf(row);
    if (!node)
        return;
    const int code = ActionToRuleCode(node->GetCheckState(), false);
    row->setData(0, kStateRole, code);
    row->setData(0, Qt::CheckStateRole,
        code == 3        ? Qt::Checked
            : code == 10 ? Qt::PartiallyChecked
                         : Qt::Unchecked);
    for (int i = 0; i < row->childCount(); ++i)
        refreshStates(row->child(i));
}

void CWP_E_04_SelCabinets::refreshAll()
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        refreshStates(m_tree->topLevelItem(i));
}

// An unchecked or partly checked row gets its leaves checked, a fully checked one gets them
// cleared. A cabinet with one of three sections checked is mixed, so the first click asks for all
// of them. A null item, such as Space without a current row, does nothing.
void CWP_E_04_SelCabinets::ToggleRow(QTreeWidgetItem *item)
{
    CExpImpNode *node = nodeOf(item);
    if (!node)
        return;
    switch (RuleCodeToAction(stateOf(item))) {
    case CExpImpNode::CheckNone:
    case CExpImpNode::CheckMixed:
        node->SetChecked(true, CExpImpNode::AllLeaves, true);
        break;
    case CExpImpNode::CheckAll:
        node->SetChecked(false, CExpImpNode::AllLeaves, true);
        break;
    default:
        return;
    }
    // The change can alter the state of the drawer and cabinet above the row, so the refresh
    // starts from the topmost ancestor and not from the row itself.
    QTreeWidgetItem *top = item;
    while (top->parent())
        top = top->parent();
    refreshStates(top);
}

// Works from the top-level rows and leaves it to SetChecked to reach the leaves, then refreshes
// that branch. Like a single click it changes the copy and not the template.
void CWP_E_04_SelCabinets::SelectAll(bool check)
{
    WaitCursor wait;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_tree->topLevelItem(i);
        if (CExpImpNode *node = nodeOf(row))
            node->SetChecked(check, CExpImpNode::AllLeaves, true);
        refreshStates(row);
    }
}

// Filters the existing rows again after a box or a toolbar toggle was clicked. The rows are kept,
// so the user's current row stays; the template gets the new flags when the page is left.
void CWP_E_04_SelCabinets::OnShowBox()
{
    WaitCursor wait;
    readBoxes();
    visibilityPass(nullptr);
    hideEmpty();
    refreshAll();
}

// Brings the page in line with the template, with as little work as will do. If the tree is the
// same and the flags agree, just the states are refreshed; if the flags differ, the rows are
// filtered again; if the tree itself differs, copy and rows are rebuilt.
bool CWP_E_04_SelCabinets::OnSetActive()
{
    WaitCursor wait;
    CExportTemplate &t = m_pManager->workingExportTemplate();
    bool typeChanged = false;
    // Another file type was chosen since the last showing. The marks in the template's tree belong
    // to the former type and are cleared, and typeChanged rules out the shortest way below, so the
    // rows are filtered by the new type's rules.
    if (m_pManager->settings().exportFileType() != m_type) {
        m_type = m_pManager->settings().exportFileType();
        enableBoxes();
        if (t.root()) {
            t.root()->ClearChecked();
            t.root()->ClearDisabled();
        }
        typeChanged = true;
    }
    if (m_type != 0)
        setButtons(kNext);
    if (t.root() && m_copy->IsSameTree(*t.root(), false, true)) {
        if (m_type == 0)
            m_copy->CopyStates(*t.root());
        bool same = !typeChanged;
        // Asks optionFlag and not the template directly, because the flags in use are the
        // template's options as limited by the file type.
        for (int option : options())
            same = same && m_show[option] == optionFlag(option);
        if (same) {
            refreshAll();
            return true;
        }
        flagsFromTemplate();
        showFlags();
        visibilityPass(nullptr);
        hideEmpty();
        refreshAll();
        return true;
    }
    flagsFromTemplate();
    showFlags();
    // Frees the nodes whose addresses the rows still hold. Nothing may call nodeOf between here
    // and the clear() at the start of FillTree.
    m_copy->DeleteChildren();
    if (t.root())
        m_copy->CopyFrom(*t.root());
    FillTree();
    return true;
}

// The one place where this page's choices reach the template: first the kinds to show, then the
// copy with its checks and its disabled sections.
bool CWP_E_04_SelCabinets::OnKillActive()
{
    readBoxes();
    if (m_pManager) {
        CExportTemplate &t = m_pManager->workingExportTemplate();
        writeOptions(t);
        t.ApplySelectionTree(*m_copy);
    }
    // Undoes the Next-only buttons that OnSetActive sets for file types other than 0, so the page
    // that follows has Back again.
    setButtons(kBack | kNext);
    return true;
}

// Skins, filter groups and filters belong just to the desktop export file; the other types go from
// the tree to the summary.
int CWP_E_04_SelCabinets::OnWizardNext()
{
    return m_type != 0 ? ExportPage::ExpTotal : ExportPage::SelSkins;
}

int CWP_E_04_SelCabinets::OnWizardBack()
{
    return m_type == 1 ? ExportPage::SelFileType : ExportPage::SelTemplate;
}

bool CWP_E_04_SelCabinets::OnCtrlKey(int key)
{
    if (key == Qt::Key_S || key == Qt::Key_D) {
        SelectAll(key == Qt::Key_S);
        return true;
    }
    return false;
}

// Handles Space and the Ctrl keys on the tree and clicks on the state box. Answering true keeps
// the event from the tree widget, which would otherwise act on it as well.
bool CWP_E_04_SelCabinets::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Just Shift, Ctrl and Alt count. Other bits, such as the keypad one, are masked out so
        // that they can't spoil the comparisons below.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            ToggleRow(m_tree->currentItem());
            return true;
        }
        if (mods == Qt::ControlModifier && OnCtrlKey(key->key()))
            return true;
    }
    if (watched == m_tree->viewport()) {
        if (QTreeWidgetItem *item = stateHit(m_tree, event)) {
            ToggleRow(item);
            return true;
        }
    }
    return CWP_E_Common::eventFilter(watched, event);
}

// ---- the sections of library, RSS and OPML exports

namespace {

// The URL of a ".url" file the path names; empty for anything else.
QString shortcutUrl(const QString &path)
{
    // The suffix is compared without regard to case, so "News.URL" counts, but the path must name
    // an existing file. A missing shortcut gives an empty text, which sectionShown treats as
    // nothing to export for file types other than 0.
    const QFileInfo file(path);
    if (file.suffix().compare(QLatin1String("url"), Qt::CaseInsensitive) != 0 || !file.isFile())
        return {};
    return ReadInternetShortcutUrl(path);
}

bool isFileSystemPath(const QString &text)
{
    return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive);
}

} // namespace

CWP_E_04a_SelCabinetsURL::CWP_E_04a_SelCabinetsURL()
    : CWP_E_04_SelCabinets(ExportPage::SelCabinetsURL)
{
}

// Besides kinds 1 and 6 this page knows 9 and 10 for feeds, so m_show is used up to index 10 here.
QList<int> CWP_E_04a_SelCabinetsURL::options() const
{
    return { 1, 6, 9, 10 };
}

// Type 2 admits no feeds and type 3 nothing but feeds. With the template's options 1 and 10 both
// on, type 2 yields just 1, type 3 just 10, and type 1 yields both.
bool CWP_E_04a_SelCabinetsURL::optionFlag(int option) const
{
    const CExportTemplate *t = m_pManager ? &m_pManager->workingExportTemplate() : nullptr;
    const bool feeds = option == 9 || option == 10;
    if ((m_type == 2 && feeds) || (m_type == 3 && !feeds))
        return false;
    return t && t->GetLinkTypeOption(option) != 0;
}

// Kinds 1 and 10 hold the address as their path, kind 3 has it read from the shortcut file. The
// others give an empty text; for kind 6 decorate fills in the URL of the link's target.
QString CWP_E_04a_SelCabinetsURL::linkText(const CExpImpNode &node)
{
    switch (node.linkKind) {
    case 1:
    case 10:
        return node.path;
    case 3:
        return shortcutUrl(node.path);
    default:
        return {};
    }
}

void CWP_E_04a_SelCabinetsURL::buildPage()
{
    static const char *const headers[3] = {
        "Export - Cabinet, Drawer, Section Selection\nBellow you see the tree with all Cabinets, Drawers and "
        "Sections. Please mark all objects you want to export. Sections are linked with different types of "
        "objects. Select the filter button in the toolbar and decide which Sections should be shown in the "
        "tree. Only visible and checked Sections will be exported.",
        "RSS Feed Export - Section Selection\nYou can export your Section tab links as an RSS Feed file. "
        "Simply select the sections you want to export by checking the desired boxes. The links will be "
        "exported to an XML feed file..",
        "OPML File Export - Section Selection\nOPML is a format for exporting a set of RSS feeds. All "
        "Sections with RSS feed links in your Cabinets are listed below. Select the ones you want to export "
        "to an OPML file.",
    };
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QString::fromLatin1(headers[m_type == 2 ? 1
                    : m_type == 3                   ? 2
                                                    : 0])));
    auto *top = new QHBoxLayout;
    top->addWidget(makeSectionLabel(IDC_LABEL, QStringLiteral("Objects for Export ")), 1);
    m_bar = makeSelectBar(this, ID_SELECT_ALL, "Select all (Ctrl+S)", ID_DESELECT_ALL,
        "Deselect all (Ctrl+D)", [this](bool select) { SelectAll(select); });
    // The kind toggles only where the user may choose the kinds.
    if (m_type != 2 && m_type != 3) {
        const struct
        {
            int id;
            int option;
            const char *tip;
        } toggles[] = { { ID_INTERNET, 1, "Section with Internet Link" },
            { ID_LINK_FOLDERS, 6, "Velunor Bookmark Folders with Internet Link" },
            { ID_FEEDS, 10, "RSS Feed Sections" },
            { ID_FEED_FOLDERS, 9, "Velunor Bookmark RSS Feed Folders " } };
        // The first action of the ready-made bar serves as the insertion point: the toggles go
        // before it in the table's order, and the separator then falls between them and the select
        // buttons.
        QAction *first = m_bar->actions().value(0);
        for (const auto &t : toggles) {
            auto *action = new QAction(QString::fromLatin1(t.tip), m_bar);
            action->setCheckable(true);
            // showFlags finds the action again by this name, searching the children of the bar,
            // which is why the bar is also its parent.
            action->setObjectName(QString::number(t.id));
            action->setIcon(style()->standardIcon(
                t.option == 1 || t.option == 6 ? QStyle::SP_DriveNetIcon : QStyle::SP_FileLinkIcon));
            // The option is captured by value, since t refers to an entry of a local table that is
            // gone when the button is pressed. triggered isn't emitted by setChecked, so showFlags
            // can't call toggle again.
            connect(action, &QAction::triggered, this, [this, option = t.option] { toggle(option); });
            m_bar->insertAction(first, action);
            if (QWidget *button = m_bar->widgetForAction(action))
                pf::ui::setControlId(button, t.id);
        }
        m_bar->insertSeparator(first);
    }
    top->addWidget(m_bar, 0, Qt::AlignRight | Qt::AlignBottom);
    body->addLayout(top);
    m_tree = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_tree, IDC_TREE);
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({ QStringLiteral("Object Name"), QStringLiteral("Link") });
    m_tree->setColumnWidth(0, 250);
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    body->addWidget(m_tree, 1);
}

// Files of type 2 and 3 get no toggles in buildPage; the search then finds nothing and the flags
// simply have no display.
void CWP_E_04a_SelCabinetsURL::showFlags()
{
    const struct
    {
        int id;
        int option;
    } toggles[] = { { ID_INTERNET, 1 }, { ID_LINK_FOLDERS, 6 }, { ID_FEEDS, 10 }, { ID_FEED_FOLDERS, 9 } };
    for (const auto &t : toggles)
        if (auto *action = m_bar ? m_bar->findChild<QAction *>(QString::number(t.id)) : nullptr)
            action->setChecked(m_show[t.option]);
}

// The empty override is needed: the shared OnShowBox and OnKillActive call readBoxes, and the
// inherited one would go through check boxes this page never makes.
void CWP_E_04a_SelCabinetsURL::readBoxes()
{
    // The flags live in the page; the toggles only show them.
}

// m_show decides, not the button. The click has already flipped the button's own mark, and
// showFlags sets it from the flag so that the two can't drift apart.
void CWP_E_04a_SelCabinetsURL::toggle(int option)
{
    m_show[option] = !m_show[option];
    showFlags();
    OnShowBox();
}

void CWP_E_04a_SelCabinetsURL::writeOptions(CExportTemplate &t)
{
    for (int option : options())
        t.SetLinkTypeOption(option, m_show[option] ? 1 : 0);
}

// Chooses by link kind and, for shortcuts and link folders, by what they lead to. Kinds 2, 4, 5, 7
// and 8 have no URL to export and stay hidden; kinds outside 1 to 10 are shown whatever the flags
// say.
bool CWP_E_04a_SelCabinetsURL::sectionShown(const CExpImpNode &node) const
{
    switch (node.linkKind) {
    case 1:
        return m_show[1];
    // A section on a file follows the Internet flag, because the file may be a shortcut to a web
    // address. For types other than 0 the shortcut is read and must give a URL that isn't a file
    // system path; a link to a text file is left out.
    case 3: {
        if (!m_show[1])
            return false;
        if (m_type == 0)
            return true;
        const QString url = shortcutUrl(node.path);
        return !url.isEmpty() && !isFileSystemPath(url);
    }
    // A link folder can hold a plain link or a feed, each with its own flag. With both flags off
    // the target isn't even looked up. With just m_show[9] on, a feed or news query passes and a
    // plain link doesn't.
    case 6: {
        if (!m_show[6] && !m_show[9])
            return false;
        if (m_type == 0)
            return true;
        const LinkFolderTarget item
            = m_pManager ? LinkFolderTargetOf(m_pManager->desktop(), node) : LinkFolderTarget();
        // Just the low 16 bits are compared, so flag bits above them don't stop a match.
        const pf::u32 kind = item.kind & 0xFFFF;
        const bool wanted = (kind == linkfolder::kindLink && m_show[6])
            || ((kind == linkfolder::kindFeed || kind == linkfolder::kindNewsQuery) && m_show[9]);
        return item.found && wanted && !item.url.isEmpty();
    }
    case 9:
        return m_show[9];
    case 10:
        return m_show[10];
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
        return false;
    default:
        return true;
    }
}

// Colours the section's name by its kind and puts its link into the second column. Cabinets and
// drawers are left as they are.
void CWP_E_04a_SelCabinetsURL::decorate(QTreeWidgetItem *item, const CExpImpNode &node)
{
    if (node.kind != CExpImpNode::Section)
        return;
    // Indexed by the kind itself, unlike kKindColours, so entry 0 is a filler. Kind 9 also has 0,
    // which further down means that the default colour is kept. Kind 10 has 0x0040F0, that is red
    // 240, green 64, blue 0.
    static const std::uint32_t colours[11]
        = { 0, 0x800000, 0x004000, 0x00C000, 0x0000C0, 0xFF00FF, 0x008080, 0x408000, 0x804000, 0, 0x0040F0 };
    std::uint32_t colour = node.linkKind >= 1 && node.linkKind <= 10 ? colours[node.linkKind] : 0;
    QString link = linkText(node);
    // A link folder's colour and text depend on its target: feeds and news queries turn to
    // 0x0070D0 (red 208, green 112, blue 0), and the target's URL replaces the empty text that
    // linkText gives for kind 6.
    if (node.linkKind == 6 && m_pManager) {
        const LinkFolderTarget target = LinkFolderTargetOf(m_pManager->desktop(), node);
        const pf::u32 kind = target.kind & 0xFFFF;
        if (target.found && (kind == linkfolder::kindFeed || kind == linkfolder::kindNewsQuery))
            colour = 0x0070D0;
        link = target.url;
    }
    if (colour)
        item->setForeground(0, fromColorRef(colour));
    item->setText(1, link);
    if (!link.isEmpty())
        item->setForeground(1, fromColorRef(0xFF0000));
}

// ---- the lists of skins, filter groups and filters

CWP_E_ObjectList::CWP_E_ObjectList(int dialogId)
    : CWP_E_Common(dialogId)
{
}

// Builds the header, the select bar and the empty list, and answers the layout so that the page
// can add more below. Pages call it before addRow, which needs m_list.
QVBoxLayout *CWP_E_ObjectList::buildList(
    const QString &header, int labelId, const QString &label, int listId, const QStringList &columns)
{
    QVBoxLayout *body = headedBody(this, makeHeader(IDC_HEADER, header));
    auto *top = new QHBoxLayout;
    top->addWidget(makeSectionLabel(labelId, label), 1);
    QToolBar *bar = makeSelectBar(this, ID_SELECT_ALL, "Select all objects (Ctrl + S)", ID_DESELECT_ALL,
        "Deselect all objects (Ctrl + D)", [this](bool select) { SelectAll(select); });
    top->addWidget(bar, 0, Qt::AlignRight | Qt::AlignBottom);
    body->addLayout(top);
    m_list = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_list, listId);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(int(columns.size()));
    m_list->setHeaderLabels(columns);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    body->addWidget(m_list, 1);
    return body;
}

// Appends the row and its uid together, so row i of the list belongs to m_uids[i]. ToggleRow,
// refreshStates and showFiltersOf rely on that, so rows must not be sorted, moved or removed on
// their own. The object must not be null, as its uid is read without a test.
void CWP_E_ObjectList::addRow(const CZRO_BaseObject *object, const QStringList &texts)
{
    auto *item = new QTreeWidgetItem(m_list);
    for (int c = 0; c < texts.size(); ++c)
        item->setText(c, texts[c]);
    item->setIcon(0, objectIcon(object));
    // Keeps Qt from flipping the box itself; ToggleRow decides whether a click counts and
    // refreshStates paints the result.
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    item->setSizeHint(0, QSize(0, 17));
    m_uids.push_back(object->objectGuid());
}

// A missing store, object or picture gives an empty icon, so the row simply shows none.
QIcon CWP_E_ObjectList::objectIcon(const CZRO_BaseObject *object) const
{
    const CZR_Images *store = m_pManager ? m_pManager->desktop().images : nullptr;
    const QImage image = store && object ? store->GetIcon(object->GetIconGuid(), true) : QImage();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

int CWP_E_ObjectList::rowCount() const
{
    return m_list ? m_list->topLevelItemCount() : 0;
}

int CWP_E_ObjectList::stateOf(int row) const
{
    const QTreeWidgetItem *item = m_list ? m_list->topLevelItem(row) : nullptr;
    return item ? item->data(0, kStateRole).toInt() : 0;
}

// Combines what the page answers in chosen and marked into one rule code per row, and keeps it for
// ToggleRow. Code 2 is shown unchecked and the others checked, with 5 on yellow.
void CWP_E_ObjectList::refreshStates()
{
    for (int i = 0; i < rowCount(); ++i) {
        const CGuid &uid = m_uids[size_t(i)];
        const int code = MakeRuleCode(chosen(uid), marked(uid), false);
        QTreeWidgetItem *item = m_list->topLevelItem(i);
        item->setData(0, kStateRole, code);
        item->setData(0, Qt::CheckStateRole, code == 2 ? Qt::Unchecked : Qt::Checked);
        // The yellow box of objects exported because chosen ones use them.
        item->setBackground(0, code == 5 ? QBrush(QColor(255, 255, 160)) : QBrush());
    }
}

// Just code 2 (not chosen) and code 3 (chosen) can be switched; a yellow row with code 5 ignores
// the click, since it is exported for the sake of others. A row of -1, which indexOfTopLevelItem
// answers for no item, is ignored too.
void CWP_E_ObjectList::ToggleRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const int code = stateOf(row);
    if (code != 2 && code != 3)
        return;
    choose(m_uids[size_t(row)], code == 2);
    refreshStates();
}

// Goes over the uids and not the row codes, so the rows ToggleRow would refuse also have their
// choice set or cleared. Whether they still look checked is up to refreshStates.
void CWP_E_ObjectList::SelectAll(bool select)
{
    WaitCursor wait;
    for (const CGuid &uid : m_uids)
        choose(uid, select);
    refreshStates();
}

// The states are read again at each activation because a choice on an earlier page can change the
// marks here, as the filter groups do for the filters.
bool CWP_E_ObjectList::OnSetActive()
{
    refreshStates();
    return true;
}

bool CWP_E_ObjectList::OnCtrlKey(int key)
{
    if (key == Qt::Key_S || key == Qt::Key_D) {
        SelectAll(key == Qt::Key_S);
        return true;
    }
    return false;
}

// Same scheme as in the cabinet tree, but by row number: the current or clicked item is turned
// into its index, which is also its place in m_uids.
bool CWP_E_ObjectList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            ToggleRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
            return true;
        }
        if (mods == Qt::ControlModifier && OnCtrlKey(key->key()))
            return true;
    }
    if (watched == m_list->viewport()) {
        if (QTreeWidgetItem *item = stateHit(m_list, event)) {
            ToggleRow(m_list->indexOfTopLevelItem(item));
            return true;
        }
    }
    return CWP_E_Common::eventFilter(watched, event);
}

// ---- skins

CWP_E_06_SelSkins::CWP_E_06_SelSkins()
    : CWP_E_ObjectList(ExportPage::SelSkins)
{
}

void CWP_E_06_SelSkins::OnInitDialog()
{
    QVBoxLayout *body = buildList(
        QStringLiteral(
            "Export/Novice Mode - Skin Selection\nA list of all the skins available in the current desktop "
            "is enumerated in the list below.  Check all the skins you want to have exported in this "
            "window.  All the skins associated with the selected Cabinets to be exported are marked by "
            "yellow check boxes.  These skins will be exported automatically when the check box below "
            "is marked."),
        IDC_LABEL, QStringLiteral("Skins for Export"), IDC_LIST,
        { QStringLiteral("Skin Name"), QStringLiteral("Used in Cabinets") });
    m_list->setColumnWidth(0, 300);
    m_used = new QCheckBox(QStringLiteral("&Export all skins associated with the selected Cabinets."), this);
    pf::ui::setControlId(m_used, IDC_USED);
    m_used->setToolTip(
        QStringLiteral("If checked, all Skins associated with the Cabinets to be exported will be "
                       "exported automatically; otherwise only manually selected Skins will be "
                       "exported"));
    body->addWidget(m_used);
    // The switch goes into the template first and the rows are refreshed after it, so that the
    // yellow marks are worked out with the new setting.
    connect(m_used, &QCheckBox::clicked, this, [this](bool on) {
        if (CExportTemplate *t = tmpl())
            t->SetExportUsedSkins(on);
        refreshStates();
    });
    const ExchangeDesktop *desktop = m_pManager ? &m_pManager->desktop() : nullptr;
    if (desktop && desktop->skins) {
        for (CZRO_BaseObject *child : desktop->skins->children()) {
            // The manager's children are typed as base objects; those that aren't skins are passed
            // over and get no row.
            auto *skin = dynamic_cast<CZRO_Skin *>(child);
            if (!skin)
                continue;
            // Cabinets of the desktop only: the new-cabinet template is no user.
            int used = 0;
            for (const CZRO_BaseObject *user : skin->cabinetUsers())
                used += user && desktop->cabinets
                        && user->parentObject() == static_cast<const CZRO_BaseObject *>(desktop->cabinets)
                    ? 1
                    : 0;
            addRow(skin, { skin->GetName(), QString::asprintf("%d", used) });
            // addRow appends, so the last row is the one just made. The count is centred here
            // because addRow sets just the texts.
            m_list->topLevelItem(rowCount() - 1)->setTextAlignment(1, Qt::AlignCenter);
        }
    }
    if (rowCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// Takes the check box from the template, which may have been changed elsewhere. setChecked doesn't
// emit clicked, so nothing is written back. The inherited step then refreshes the rows.
bool CWP_E_06_SelSkins::OnSetActive()
{
    if (m_used && tmpl())
        m_used->setChecked(tmpl()->GetExportUsedSkins());
    return CWP_E_ObjectList::OnSetActive();
}

bool CWP_E_06_SelSkins::chosen(const CGuid &uid) const
{
    return tmpl() && tmpl()->GetSkinRule(uid) != 0;
}

bool CWP_E_06_SelSkins::marked(const CGuid &uid) const
{
    return tmpl() && tmpl()->IsSkinMarked(uid);
}

void CWP_E_06_SelSkins::choose(const CGuid &uid, bool on)
{
    if (tmpl())
        tmpl()->SetSkinRule(uid, on);
}

// The group page is skipped when there are no filter groups to show. OnWizardBack of the filter
// page makes the same test, so the way back passes the same pages.
int CWP_E_06_SelSkins::OnWizardNext()
{
    const ExchangeDesktop *desktop = m_pManager ? &m_pManager->desktop() : nullptr;
    return desktop && desktop->filters && desktop->filters->groupCount() > 0 ? ExportPage::SelFilterGroups
                                                                             : ExportPage::SelFilters;
}

// ---- filter groups

CWP_E_07_SelFilterGroups::CWP_E_07_SelFilterGroups()
    : CWP_E_ObjectList(ExportPage::SelFilterGroups)
{
}

void CWP_E_07_SelFilterGroups::OnInitDialog()
{
    QVBoxLayout *body = buildList(
        QStringLiteral(
            "Export/Novice Mode - Filter Group Selection\nSelect all filter Groups to be exported."),
        IDC_GROUPS_LABEL, QStringLiteral("Filter Groups for Export"), IDC_GROUPS,
        { QStringLiteral("Filter Group Name") });
    body->addWidget(makeSectionLabel(IDC_FILTERS_LABEL, QStringLiteral("Filters in Group")));
    m_filters = new CCtrlOXTreeEx(this);
    pf::ui::setControlId(m_filters, IDC_FILTERS);
    m_filters->setRootIsDecorated(false);
    m_filters->setHeaderLabels({ QStringLiteral("Filter Name") });
    body->addWidget(m_filters, 1);
    const ExchangeDesktop *desktop = m_pManager ? &m_pManager->desktop() : nullptr;
    if (desktop && desktop->filters)
        for (int i = 0; i < desktop->filters->groupCount(); ++i)
            addRow(desktop->filters->groupAt(i), { desktop->filters->groupAt(i)->GetName() });
    // Connected after the rows exist and before the first one is made current, so that this first
    // selection already fills the lower list. With no current item the index is -1, which empties
    // it.
    connect(m_list, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { showFiltersOf(m_list->indexOfTopLevelItem(item)); });
    if (rowCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// Shows the filters of the group in this row, for information: the lower list has no check boxes
// and its clicks aren't watched. The group is looked up by uid and not by position; if it isn't
// found, the list stays empty.
void CWP_E_07_SelFilterGroups::showFiltersOf(int row)
{
    m_filters->clear();
    const ExchangeDesktop &desktop = m_pManager->desktop();
    CZRO_FilterGroup *group
        = desktop.filters && row >= 0 ? desktop.filters->FindGroup(m_uids[size_t(row)]) : nullptr;
    if (!group)
        return;
    for (int i = 0; i < group->filterCount(); ++i)
        if (CZRO_Filter *filter = group->GetFilter(i))
            (new QTreeWidgetItem(m_filters, { filter->GetName() }))->setIcon(0, objectIcon(filter));
    if (m_filters->topLevelItemCount() > 0)
        m_filters->setCurrentItem(m_filters->topLevelItem(0));
}

bool CWP_E_07_SelFilterGroups::chosen(const CGuid &uid) const
{
    return tmpl() && tmpl()->GetFilterGroupRule(uid) != 0;
}

void CWP_E_07_SelFilterGroups::choose(const CGuid &uid, bool on)
{
    if (tmpl())
        tmpl()->SetFilterGroupRule(uid, on);
}

// ---- filters

CWP_E_08_SelFilters::CWP_E_08_SelFilters()
    : CWP_E_ObjectList(ExportPage::SelFilters)
{
}

void CWP_E_08_SelFilters::OnInitDialog()
{
    buildList(QStringLiteral(
                  "Export/Novice Mode - Filter Selection\nSelect all filters to be exported.  All filters "
                  "in use by Filter Groups selected in the previous screen are marked by yellow check "
                  "boxes and will be exported automatically."),
        IDC_LABEL, QStringLiteral("Filter for Export"), IDC_LIST,
        { QStringLiteral("Filter Name"), QStringLiteral("Used in Groups") });
    m_list->setColumnWidth(0, 300);
    const ExchangeDesktop *desktop = m_pManager ? &m_pManager->desktop() : nullptr;
    if (desktop && desktop->filters) {
        for (int i = 0; i < desktop->filters->filterCount(); ++i) {
            CZRO_Filter *filter = desktop->filters->filterAt(i);
            // The groups that hold the filter (its users are the views that
            // filter by it).
            int groups = 0;
            // Counts the groups that contain this filter: held by two of five groups, it shows 2.
            // The figure is worked out while the page is being built, and OnSetActive refreshes
            // just the states, not this column.
            for (int g = 0; g < desktop->filters->groupCount(); ++g)
                groups += desktop->filters->groupAt(g)->ContainsFilter(filter->objectGuid()) ? 1 : 0;
            addRow(filter, { filter->GetName(), QString::asprintf("%d", groups) });
            m_list->topLevelItem(rowCount() - 1)->setTextAlignment(1, Qt::AlignCenter);
        }
    }
    if (rowCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
}

// Mirrors the skin page's OnWizardNext: without filter groups the way back leads to the skins,
// since the group page was left out on the way here.
int CWP_E_08_SelFilters::OnWizardBack()
{
    const ExchangeDesktop *desktop = m_pManager ? &m_pManager->desktop() : nullptr;
    return desktop && desktop->filters && desktop->filters->groupCount() > 0 ? ExportPage::SelFilterGroups
                                                                             : ExportPage::SelSkins;
}

bool CWP_E_08_SelFilters::chosen(const CGuid &uid) const
{
    return tmpl() && tmpl()->GetFilterRule(uid) != 0;
}

// A marked filter that isn't chosen itself appears on yellow and can't be switched off by a click;
// it goes with the groups that use it.
bool CWP_E_08_SelFilters::marked(const CGuid &uid) const
{
    return tmpl() && tmpl()->IsFilterMarked(uid);
}

void CWP_E_08_SelFilters::choose(const CGuid &uid, bool on)
{
    if (tmpl())
        tmpl()->SetFilterRule(uid, on);
}

// ---- files and folders

CWP_E_05_SelFiles::CWP_E_05_SelFiles()
    : CWP_E_Common(ExportPage::SelFiles)
{
}

void CWP_E_05_SelFiles::OnInitDialog()
{
    QVBoxLayout *body = headedBody(this,
        makeHeader(IDC_HEADER,
            QStringLiteral("File and Folder Selection\nSelect files and folders you want to export")));
    body->addWidget(wrapped(this, QStringLiteral("Must be done")));
    body->addStretch(1);
}
