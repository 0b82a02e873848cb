/*
 * Shows the wizard's selection pages as tabs, both in a template's settings sheet and on the
 * expert page, where they edit the manager's working export template. A panel wraps one page and
 * passes on the calls the wizard would make, OnSetActive when it is shown and OnKillActive when it
 * is put away. The tab set keeps one current panel, and its owner calls Store before reading or
 * saving the working template and Refresh after another template has been selected. The expert
 * page adds a template box and commands, with a timer that keeps the buttons in step with the
 * choices.
 */
#include "desktop/exchange/ui/ExportSettingsPage.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ExpImpNode.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportLaterPages.h"
#include "desktop/exchange/ui/ExportPageParts.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Exchange.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

constexpr int CExportSettingsTabs::panelIds[CExportSettingsTabs::Count];

// ---- a panel

CExportSettingsPanel::CExportSettingsPanel(int templateId, CZRO_ExportImportManager *manager, PageMaker make)
    : CDlgTemplateSettings(templateId)
    , m_manager(manager)
    , m_make(std::move(make))
{
}

// The page needs its manager and its parent before its own OnInitDialog runs, and the search for
// header bands has to follow it, since the page creates its children there. The panel becomes the
// page's parent and so its owner.
void CExportSettingsPanel::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = m_make();
    m_page->m_pManager = m_manager;
    m_page->setParent(this);
    m_page->OnInitDialog();
    // The tab names the kind; the wizard's header band is not shown here.
    for (QWidget *child : m_page->findChildren<QWidget *>())
        if (dynamic_cast<CCtrlCaptionStatic *>(child))
            child->hide();
    // Drops any minimum size the page set for itself, so that it does not force the tabs to be
    // larger than their host.
    m_page->setMinimumSize(0, 0);
    layout->addWidget(m_page);
    m_page->show();
}

// When hiding, the page hears OnKillActive before the base class acts; when showing, it hears
// OnSetActive after it, so a page made during the base call is told too. Calling it with show on a
// panel already shown runs OnSetActive again, which Refresh relies on.
void CExportSettingsPanel::Activate(bool show, QWidget *parent)
{
    if (!show && isBuilt() && m_page)
        m_page->OnKillActive();
    CDlgTemplateSettings::Activate(show, parent);
    if (show && m_page)
        m_page->OnSetActive();
}

// ---- the tabs

QTabWidget *CExportSettingsTabs::build(CWP_E_Common *page, int tabsId)
{
    // The texts, makers and pictures here and panelIds are matched by position. Refresh and
    // selectionChosen pick a panel by CExportSettingsTabs::Cabinets, so a change of order must be
    // made in all four and in that enumeration.
    const char *texts[Count]
        = { "Cabinets", "Skins", "Groups", "Filters", "Images", "Graphic", "Summary", "Files" };
    const CExportSettingsPanel::PageMaker makers[Count] = {
        [] { return new CWP_E_04_SelCabinets; },
        [] { return new CWP_E_06_SelSkins; },
        [] { return new CWP_E_07_SelFilterGroups; },
        [] { return new CWP_E_08_SelFilters; },
        [] { return new CWP_E_09_SelImages; },
        [] { return new CWP_E_10_SelBitmaps; },
        [] { return new CWP_E_11_ExpTotal; },
        [] { return new CWP_E_12_DestFileList; },
    };
    // Files takes picture 9, not 7, because 7 and 8 in the strip are those of drawers and
    // sections, which have no tab here.
    const int images[Count] = { 0, 1, 2, 3, 4, 5, 6, 9 };
    std::vector<Tab> tabs;
    for (int i = 0; i < Count; ++i)
        tabs.push_back({ panelIds[i], texts[i], images[i], makers[i] });
    return build(page, tabsId, tabs);
}

// The page must have its manager by now, as the panels copy the pointer when they are made. The
// connection captures this object, so it has to live as long as the page, which it does as a
// member.
QTabWidget *CExportSettingsTabs::build(CWP_E_Common *page, int tabsId, const std::vector<Tab> &tabs)
{
    m_page = page;
    m_tabs = new QTabWidget(page);
    pf::ui::setControlId(m_tabs, tabsId);
    m_tabs->setIconSize(QSize(22, 22));
    for (const Tab &tab : tabs) {
        auto *holder = new QWidget(m_tabs);
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 4, 0, 2);
        m_panels.push_back(new CExportSettingsPanel(tab.panelId, page->m_pManager, tab.make));
        // The panel is made without a parent; adding it to the holder's layout gives it one.
        holderLayout->addWidget(m_panels.back());
        m_tabs->addTab(holder, exportpage::tabPicture(tab.image), QString::fromLatin1(tab.text));
    }
    // Connected after the tabs are added, because adding the first one already makes it current
    // and would emit the signal while panels are still missing. The first tab is then shown by the
    // explicit call.
    QObject::connect(m_tabs, &QTabWidget::currentChanged, page, [this](int tab) { ShowTab(tab); });
    ShowTab(0);
    return m_tabs;
}

// Going from tab 2 to tab 4 puts panel 2 away, records 4 and then activates panel 4, so the old
// page has finished before the new one reads anything. An index of -1, which Qt sends when no tab
// is left, is ignored.
void CExportSettingsTabs::ShowTab(int tab)
{
    if (tab == m_current || tab < 0 || tab >= int(m_panels.size()))
        return;
    if (m_current >= 0)
        m_panels[size_t(m_current)]->Activate(false, m_page);
    // Recorded before setCurrentIndex, whose signal calls this method again; that inner call finds
    // the tab already current and returns.
    m_current = tab;
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab);
    m_panels[size_t(tab)]->Activate(true, m_tabs->widget(tab));
}

// Runs OnKillActive on the page of the current tab. The current tab stays recorded, so a later
// Refresh activates the same panel again. With hide set, the panel gets the same arguments as when
// ShowTab leaves it.
void CExportSettingsTabs::Store(bool hide)
{
    if (m_current >= 0)
        m_panels[size_t(m_current)]->Activate(false, hide ? m_page : nullptr);
}

// Makes the built pages read the working template again; build must have run first. Panels not yet
// built are left alone, as their pages get OnSetActive when they are first shown.
void CExportSettingsTabs::Refresh()
{
    for (int i = 0; i < int(m_panels.size()); ++i)
        if (i != m_current && i != Cabinets && m_panels[size_t(i)]->isBuilt() && m_panels[size_t(i)]->page())
            m_panels[size_t(i)]->page()->OnSetActive();
    // Through the panel rather than the page, so that a panel put away by Store is also brought
    // back.
    if (m_current >= 0)
        m_panels[size_t(m_current)]->Activate(true, nullptr);
    // The cabinets tree follows the template even while it is not shown.
    if (m_current != Cabinets && m_panels[size_t(Cabinets)]->isBuilt()) {
        m_panels[size_t(Cabinets)]->page()->OnSetActive();
        // Ends the activation just made, since the cabinets page is not the one on show.
        m_panels[size_t(Cabinets)]->page()->OnKillActive();
    }
}

// ---- the settings page

CWP_ETP_Settings::CWP_ETP_Settings()
    : CWP_E_Common(27032)
{
}

// The name and comment strings must be filled in before this runs, because the edits take their
// first text from them. The tabs are added to the layout that makeNameAndComment creates, so it
// comes first.
void CWP_ETP_Settings::OnInitDialog()
{
    if (sheet() && !m_strTitle.isEmpty())
        sheet()->setWindowTitle(m_strTitle);
    QVBoxLayout *layout = makeNameAndComment(&m_name, m_strName, &m_comment, m_strComment);
    layout->addWidget(m_tabs.build(this, IDC_TABS), 1);
    applyTips();
}

bool CWP_ETP_Settings::OnKillActive()
{
    m_tabs.Store(true);
    return true;
}

// Gathers everything before checking anything: the current tab is stored and the bitmap uses
// recounted first, so a refused name still leaves the choices in the working template. The name
// and comment are written to it only when both checks pass. A name of blanks is trimmed to nothing
// and refused.
bool CWP_ETP_Settings::OnWizardFinish()
{
    m_strName = m_name->text().trimmed();
    m_strComment = m_comment->text().trimmed();
    m_tabs.Store(false);
    // Without a manager there is no template to write to, and the result just says whether a name
    // was given.
    if (!m_pManager)
        return !m_strName.isEmpty();
    CExportTemplate &t = m_pManager->workingExportTemplate();
    t.RecountBitmapUses();
    if (m_strName.isEmpty()) {
        m_pManager->prompts().warning(
            { .text = QStringLiteral("Template name not specified. Please enter Template name!"),
                .caption = QStringLiteral("Velunor Desktop Warning!"),
                .owner = this });
        m_name->setFocus();
        return false;
    }
    // A refusal here shows no message of this method's own; it only returns the focus to the name.
    if (!m_pManager->CheckExportTemplateName(m_nIndex, m_strName)) {
        m_name->setFocus();
        return false;
    }
    t.SetName(m_strName);
    t.SetComment(m_strComment);
    return true;
}

// Gives the manager the function that opens the settings sheet, so the manager itself needs no
// knowledge of this page. The page works on copies of the name and comment, and OnWizardFinish
// writes them back.
void RegisterExportTemplateSettings(CZRO_ExportImportManager &manager)
{
    manager.sheets().exportSettings = [](CZRO_ExportImportManager &manager, int index, const QString &title) {
        auto *page = new CWP_ETP_Settings;
        page->m_pManager = &manager;
        page->m_strTitle = title;
        page->m_nIndex = index;
        page->m_strName = manager.workingExportTemplate().GetName();
        page->m_strComment = manager.workingExportTemplate().GetComment();
        return RunSettingsSheet(title, page);
    };
}

// ---- the expert pages

CWP_TemplateExpert::CWP_TemplateExpert(
    int dialogId, Templates templates, Road road, int deleteCommand, int ctrlDeleteCommand)
    : CWP_TemplateCommands(dialogId)
    , m_templates(templates)
    , m_road(road)
    , m_deleteCommand(deleteCommand)
    , m_ctrlDeleteCommand(ctrlDeleteCommand)
{
}

// The first half of building an expert page: it creates m_box, then the derived page builds m_tabs
// into the returned layout, and finishTemplateRow connects both. That order must be kept, because
// finishTemplateRow uses the box and the tabs without testing them.
QVBoxLayout *CWP_TemplateExpert::buildTemplateRow(int headerId, const QString &header, int boxId,
    const QString &label, const QString &boxTip, std::initializer_list<exportpage::BarCommand> commands)
{
    QVBoxLayout *body = exportpage::headedBody(this, makeHeader(headerId, header));
    auto *row = new QHBoxLayout;
    auto *text = new QLabel(label, this);
    row->addWidget(text);
    m_box = new QComboBox(this);
    pf::ui::setControlId(m_box, boxId);
    if (!boxTip.isEmpty())
        m_box->setToolTip(boxTip);
    text->setBuddy(m_box);
    row->addWidget(m_box, 1);
    row->addWidget(makeTemplateBar(commands), 0, Qt::AlignVCenter);
    body->addLayout(row);
    return body;
}

void CWP_TemplateExpert::finishTemplateRow()
{
    // The activated signal comes from the user's choice alone, so the calls of setCurrentIndex in
    // this class do not lead back into OnTemplateChosen.
    connect(
        m_box, QOverload<int>::of(&QComboBox::activated), this, [this](int item) { OnTemplateChosen(item); });
    // Showing a tab may create a page with new children, which need the key filter too. This
    // connection is made after the one in build, and Qt calls slots in that order, so the new page
    // exists by then.
    connect(m_tabs.tabs(), &QTabWidget::currentChanged, this, [this] { watchChildren(); });
    fillBox();
    // The command states and Next follow the choices as the program idles.
    m_idle = new QTimer(this);
    // Not started here: OnSetActive starts it and OnKillActive stops it.
    m_idle->setInterval(200);
    connect(m_idle, &QTimer::timeout, this, [this] { UpdateState(); });
    watchChildren();
}

// Key presses go to the widget with the focus, so the children are watched and not just the page.
// Running it again leaves one filter on a child, not two.
void CWP_TemplateExpert::watchChildren()
{
    for (QWidget *child : findChildren<QWidget *>()) {
        child->removeEventFilter(this);
        child->installEventFilter(this);
    }
}

// Needs a manager; fillBox and OnSetActive test for one before they call it.
int CWP_TemplateExpert::templateCount() const
{
    return m_templates == Templates::Export ? m_pManager->exportTemplateCount()
                                            : m_pManager->importTemplateCount();
}

QString CWP_TemplateExpert::templateName(int index) const
{
    return m_templates == Templates::Export ? m_pManager->exportTemplateAt(index)->GetName()
                                            : m_pManager->importTemplateAt(index)->GetName();
}

int CWP_TemplateExpert::selectedTemplate() const
{
    return m_templates == Templates::Export ? m_pManager->selectedExportTemplate()
                                            : m_pManager->selectedImportTemplate();
}

// Item 0 stands for no template, so template i is item i + 1. With m_index 2 item 3 is chosen, and
// with -1 item 0.
void CWP_TemplateExpert::fillBox()
{
    m_box->clear();
    m_box->addItem(QStringLiteral("< No Template in use >"));
    for (int i = 0; m_pManager && i < templateCount(); ++i)
        m_box->addItem(templateName(i));
    m_box->setCurrentIndex(m_index + 1);
}

// Uses the old m_index to find the item, so it is reset last. It must not run with -1, which would
// take out the entry for no template; commandEnabled sees to that for the export page.
void CWP_TemplateExpert::templateRemoved()
{
    m_box->removeItem(m_index + 1);
    m_box->setCurrentIndex(0);
    m_index = -1;
}

bool CWP_TemplateExpert::OnSetActive()
{
    m_index = m_pManager ? selectedTemplate() : -1;
    // The box is filled anew only when its length no longer fits: 5 templates need 6 items.
    if (m_pManager && m_box->count() == templateCount() + 1)
        m_box->setCurrentIndex(m_index + 1);
    else
        fillBox();
    refreshTabs();
    m_active = true;
    // A computed set of buttons contains Back and so differs from 0, which makes the UpdateState
    // below send the buttons even if they are the same as last time.
    m_lastButtons = 0;
    UpdateState();
    m_idle->start();
    return true;
}

// Goes back to the wizard mode page when a mode other than 0 is set, and otherwise, or without a
// manager, to the page that asks about the expert mode.
int CWP_TemplateExpert::OnWizardBack()
{
    return m_pManager && m_pManager->settings().exportWizardMode() != 0 ? m_road.wizardMode
                                                                        : m_road.askExpert;
}

// Stops the timer and clears m_active so that no later tick changes the buttons while another page
// is shown. Both buttons are switched on again, as this page may have left Next off.
bool CWP_TemplateExpert::OnKillActive()
{
    m_tabs.Store(false);
    m_active = false;
    m_lastButtons = 0;
    m_idle->stop();
    setButtons(CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    return true;
}

// Runs every 200 ms while the page is active, so the buttons are sent only when they change. The
// commands are refreshed before the test and so follow even on an inactive page.
void CWP_TemplateExpert::UpdateState()
{
    enableCommands();
    if (!m_active || !m_pManager)
        return;
    const unsigned buttons
        = CWP_PropertySheetEx::PSWIZB_BACK | (selectionChosen() ? CWP_PropertySheetEx::PSWIZB_NEXT : 0u);
    if (buttons != m_lastButtons) {
        m_lastButtons = buttons;
        setButtons(buttons);
    }
}

bool CWP_TemplateExpert::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Masking leaves out the keypad flag, so Del on the number pad counts as plain Del.
        // Shift+Del matches neither case and goes on to the base class.
        const Qt::KeyboardModifiers mods
            = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Del and Ctrl+Del act only where no text or cell is being edited.
        if (key->key() == Qt::Key_Delete && !exportpage::editsText(watched)) {
            if (mods == Qt::NoModifier) {
                OnCommand(m_deleteCommand);
                // True keeps the key from the widget, even when OnCommand finds the command
                // disabled and does nothing.
                return true;
            }
            if (mods == Qt::ControlModifier) {
                OnCommand(m_ctrlDeleteCommand);
                return true;
            }
        }
    }
    return CWP_TemplateCommands::eventFilter(watched, event);
}

// The last two arguments are what Del and Ctrl+Del run in the base class's filter: remove the
// template, and start over with empty settings.
CWP_E_15_Expert::CWP_E_15_Expert()
    : CWP_TemplateExpert(ExportPage::Expert, Templates::Export,
        { ExportPage::DestFile, ExportPage::SelWizardMode, ExportPage::AskShowExpert }, ID_REMOVE, ID_EMPTY)
{
}

void CWP_E_15_Expert::OnInitDialog()
{
    QVBoxLayout *body = buildTemplateRow(IDC_HEADER_BAND,
        QStringLiteral("Export - Expert Mode - Object Selection\nPlease select the objects you want to "
                       "export or choose an Export Template. Changes of object selections and settings "
                       "can be saved in a new or existing Template."),
        IDC_TEMPLATE, QStringLiteral("Current used &Template"),
        QStringLiteral("Select existing Template name to automatically select objects for export. "
                       "You can also save current export settings as a new export template"),
        { { ID_PROPERTIES, QStyle::SP_FileDialogDetailedView, "Template Properties (Ctrl + P)" },
            { ID_UPDATE, QStyle::SP_BrowserReload, "Update Template (Ctrl + U)" },
            { ID_NEW, QStyle::SP_FileDialogNewFolder,
                "Create a new Template using current settings (Ctrl + N)" },
            { ID_REMOVE, QStyle::SP_TrashIcon, "Remove Template from the list (Del)" } });
    body->addWidget(m_tabs.build(this, IDC_TABS), 1);
    finishTemplateRow();
}

void CWP_E_15_Expert::refreshTabs()
{
    m_tabs.Refresh();
}

bool CWP_E_15_Expert::OnKillActive()
{
    if (m_pManager)
        m_pManager->workingExportTemplate().RecountBitmapUses();
    return CWP_TemplateExpert::OnKillActive();
}

// OnCommand asks this first, so its cases can use m_index and the manager untested. Having a
// template implies a manager, because OnSetActive sets m_index to -1 without one. ID_EMPTY has no
// button on the bar and is reached by key.
bool CWP_E_15_Expert::commandEnabled(int id) const
{
    switch (id) {
    case ID_PROPERTIES:
    case ID_UPDATE:
    case ID_REMOVE:
        return m_index >= 0;
    case ID_NEW:
    case ID_EMPTY:
        return m_pManager != nullptr;
    default:
        return false;
    }
}

// Asked on the timer without a Store before it, so the cabinets page is questioned directly
// besides the template. If that page does not exist yet, the cast gives null and its part is
// skipped. The caller must have tested the manager.
bool CWP_E_15_Expert::selectionChosen() const
{
    const CExportTemplate &t = m_pManager->workingExportTemplate();
    auto *cabinets
        = dynamic_cast<CWP_E_04_SelCabinets *>(m_tabs.panel(CExportSettingsTabs::Cabinets)->page());
    return t.HasSelection(true) || (cabinets && cabinets->chosenSections() > 0)
        || (t.root() && t.root()->CountNodes(CExpImpNode::Section, true) > 0);
}

// Item 3 selects template 2, and item 0 selects -1, meaning none. Choosing the item already in use
// does nothing, so it does not reload the template over unsaved changes.
void CWP_E_15_Expert::OnTemplateChosen(int item)
{
    if (!m_pManager || item == m_index + 1)
        return;
    // Stored first so that IsModified also sees what was changed on the tab now shown.
    m_tabs.Store(false);
    if (m_pManager->workingExportTemplate().IsModified()
        && !m_pManager->prompts().askYesNo({ .text = pf::loadString(IDS_DISCARD_SETTINGS_FOR_TEMPLATE),
            .textId = IDS_DISCARD_SETTINGS_FOR_TEMPLATE,
            .caption = QStringLiteral("Velunor Desktop Warning!"),
            .owner = this })) {
        // The user's choice has already moved the box, so it is put back to the template still in
        // use.
        m_box->setCurrentIndex(m_index + 1);
        return;
    }
    m_pManager->SelectExportTemplate(item - 1);
    m_index = item - 1;
    m_box->setCurrentIndex(item);
    m_tabs.Refresh();
    UpdateState();
}

void CWP_E_15_Expert::OnCommand(int id)
{
    if (!commandEnabled(id))
        return;
    switch (id) {
    case ID_PROPERTIES:
        if (m_pManager->EditExportTemplateProperties(m_index)) {
            m_box->setItemText(m_index + 1, m_pManager->exportTemplateAt(m_index)->GetName());
            m_box->setCurrentIndex(m_index + 1);
        }
        break;
    case ID_UPDATE:
        // The tab on show is stored first, here and for ID_NEW, so that its latest choices go into
        // the saved template.
        m_tabs.Store(false);
        m_pManager->UpdateExportTemplate(m_index);
        break;
    case ID_NEW: {
        m_tabs.Store(false);
        const int index = m_pManager->CreateExportTemplate(true, nullptr);
        if (index >= 0) {
            // Set before fillBox, which takes the item to show from m_index.
            m_index = index;
            m_pManager->SelectExportTemplate(index);
            fillBox();
        }
        break;
    }
    case ID_REMOVE:
        if (m_pManager->DeleteExportTemplate(m_index))
            templateRemoved();
        break;
    case ID_EMPTY:
        m_tabs.Store(false);
        // The question is put only when there are changes to lose; a no leaves the template and
        // the box as they were.
        if (m_pManager->workingExportTemplate().IsModified()
            && !m_pManager->prompts().askYesNo({ .text = pf::loadString(IDS_DISCARD_EXPORT_SETTINGS),
                .textId = IDS_DISCARD_EXPORT_SETTINGS,
                .caption = QStringLiteral("Velunor Desktop Warning!"),
                .owner = this }))
            break;
        m_index = -1;
        m_pManager->SelectExportTemplate(-1);
        m_box->setCurrentIndex(0);
        m_tabs.Refresh();
        break;
    default:
        break;
    }
    // The commands depend on m_index, which may just have changed, so they are brought up to date
    // now and not at the next tick.
    UpdateState();
}

bool CWP_E_15_Expert::OnCtrlKey(int key)
{
    // Delete is dealt with here because templateCommandOfKey has no case for it and would give 0.
    return runKeyCommand(key == Qt::Key_Delete ? int(ID_EMPTY) : exportpage::templateCommandOfKey(key));
}
