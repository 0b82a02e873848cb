/*
 * Builds the property sheet of an import template from a table of tabs, lists and check boxes that
 * one generic panel class turns into controls. The settings page gives its template pointer to the
 * panels before ShowTab first activates one, because a panel reads the template while it builds. A
 * click then goes from the control to OnListChanged or OnBoxChanged and straight into that shared
 * template, which is flagged as changed only if a value differs. Name and comment go another way:
 * OnWizardFinish checks them, and the callback in RegisterImportTemplateSettings stores them.
 */
#include "desktop/exchange/ui/ImportRulePages.h"

#include "desktop/controls/SeparatorLabel.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportPageParts.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Exchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The row is List::kind, and the column is both the combo index and the stored rule value. For
// kind 2, index 1 shows "Move to proper position" and saves rule 1, so swapping the two texts of a
// pair would invert the rule.
const char *const kChoices[3][2] = { { "Ignore", "Add" }, { "Don't Update", "Update" },
    { "Leave at current position", "Move to proper position" } };

} // namespace

// ---- a rule panel

CWP_ITP_Rules::CWP_ITP_Rules(
    int templateId, std::vector<List> lists, std::vector<Box> boxes, const char *note)
    : CDlgTemplateSettings(templateId)
    , m_lists(std::move(lists))
    , m_boxes(std::move(boxes))
    , m_note(note)
{
}

// Searches by object name, which is the id in decimal. The result is null for an id this panel
// lacks, and for any id until OnInitDialog has made the controls.
QComboBox *CWP_ITP_Rules::list(int id) const
{
    return findChild<QComboBox *>(QString::number(id));
}

QCheckBox *CWP_ITP_Rules::box(int id) const
{
    return findChild<QCheckBox *>(QString::number(id));
}

// Pushes each control in the order of its description, so index i means the same entry in m_lists
// and m_listControls, and likewise in m_boxes and m_boxControls. showValues and OnListChanged rely
// on that pairing.
void CWP_ITP_Rules::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeSeparatorLabel(0, QStringLiteral("Import Settings"), this));
    auto *form = new QFormLayout;
    for (const List &l : m_lists) {
        auto *combo = new QComboBox(this);
        pf::ui::setControlId(combo, l.id);
        combo->addItems(
            { QString::fromLatin1(kChoices[l.kind][0]), QString::fromLatin1(kChoices[l.kind][1]) });
        // QComboBox::activated and QCheckBox::clicked are emitted for user actions only, so
        // showValues can set indexes and ticks without the handlers writing them back.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this] { OnListChanged(); });
        form->addRow(QString::fromLatin1(l.label), combo);
        m_listControls.push_back(combo);
    }
    layout->addLayout(form);
    if (m_note)
        layout->addWidget(exportpage::wrapped(this, QString::fromLatin1(m_note)));
    bool linkTypes = false;
    for (const Box &b : m_boxes) {
        // Codes above 10 mean link type what - 10, so 13 gets the tip of type 3. The heading goes
        // in once, ahead of the first such box, which is why plain switches have to be listed
        // before link types.
        if (b.what > 10 && !linkTypes) {
            linkTypes = true;
            layout->addWidget(makeSeparatorLabel(0, QStringLiteral("Section Import Filters"), this));
        }
        auto *check = new QCheckBox(QString::fromLatin1(b.label), this);
        pf::ui::setControlId(check, b.id);
        if (b.what > 10)
            check->setToolTip(exportpage::linkTypeTip(b.what - 10));
        connect(check, &QCheckBox::clicked, this, [this, b](bool on) { OnBoxChanged(b, on); });
        layout->addWidget(check);
        m_boxControls.push_back(check);
    }
    layout->addStretch(1);
    showValues();
}

// Without a template every switch reads as 0. A code that is not 1 to 6 is taken as a link type:
// 17 reads option 7.
int CWP_ITP_Rules::value(int what) const
{
    if (!m_pTemplate)
        return 0;
    switch (what) {
    case 1:
        return m_pTemplate->GetExportUsedSkins() ? 1 : 0;
    case 2:
        return m_pTemplate->rule(CImportTemplate::NoReplaceSkins);
    case 3:
        return m_pTemplate->GetExportUsedImages() ? 1 : 0;
    case 4:
        return m_pTemplate->rule(CImportTemplate::NoReplaceImages);
    case 5:
        return m_pTemplate->rule(CImportTemplate::NoReplaceBitmaps);
    case 6:
        return m_pTemplate->rule(CImportTemplate::NoReplaceFilters);
    default:
        return m_pTemplate->GetLinkTypeOption(what - 10) != 0 ? 1 : 0;
    }
}

// Counterpart of value() with the same codes, so a new switch needs a case in both; a forgotten
// code 7 would address link type -3. The template pointer is not tested here because OnBoxChanged
// has done so.
void CWP_ITP_Rules::setValue(int what, int on)
{
    switch (what) {
    case 1:
        m_pTemplate->SetExportUsedSkins(on != 0);
        break;
    case 2:
        m_pTemplate->setRule(CImportTemplate::NoReplaceSkins, on);
        break;
    case 3:
        m_pTemplate->SetExportUsedImages(on != 0);
        break;
    case 4:
        m_pTemplate->setRule(CImportTemplate::NoReplaceImages, on);
        break;
    case 5:
        m_pTemplate->setRule(CImportTemplate::NoReplaceBitmaps, on);
        break;
    case 6:
        // The filters brought in automatically are marked again.
        m_pTemplate->SetFilterSource(on != 0);
        break;
    default:
        m_pTemplate->SetLinkTypeOption(what - 10, on);
        return;
    }
}

void CWP_ITP_Rules::showValues()
{
    if (!m_pTemplate)
        return;
    // The second bound covers a call made before the controls exist, when the control vectors are
    // still empty.
    for (size_t i = 0; i < m_lists.size() && i < m_listControls.size(); ++i)
        m_listControls[i]->setCurrentIndex(m_pTemplate->rule(m_lists[i].rule) != 0 ? 1 : 0);
    for (size_t i = 0; i < m_boxes.size() && i < m_boxControls.size(); ++i)
        m_boxControls[i]->setChecked(value(m_boxes[i].what) != 0);
}

void CWP_ITP_Rules::Activate(bool show, QWidget *parent)
{
    // Read before the base call, since that call may build the panel. A first build already ends
    // with showValues, so only a panel that existed before has to read the template again, in case
    // values changed while it was hidden.
    const bool existed = isBuilt();
    CDlgTemplateSettings::Activate(show, parent);
    if (existed && show)
        showValues();
}

// Stores every list of the panel, whichever one was used.
void CWP_ITP_Rules::OnListChanged()
{
    if (!m_pTemplate)
        return;
    bool changed = false;
    for (size_t i = 0; i < m_lists.size(); ++i) {
        const int on = m_listControls[i]->currentIndex() == 1 ? 1 : 0;
        // The old value has to be compared before setRule overwrites it. Picking "Add" again where
        // the rule is already 1 leaves changed false, and the template is not marked.
        changed |= (m_pTemplate->rule(m_lists[i].rule) != 0) != (on != 0);
        m_pTemplate->setRule(m_lists[i].rule, on);
    }
    if (changed)
        m_pTemplate->setChangeFlags(true, m_pTemplate->selectionChanged());
}

void CWP_ITP_Rules::OnBoxChanged(const Box &b, bool on)
{
    // A click that leaves the template's value as it was must not mark it as changed.
    if (!m_pTemplate || value(b.what) == (on ? 1 : 0))
        return;
    setValue(b.what, on ? 1 : 0);
    m_pTemplate->setChangeFlags(true, m_pTemplate->selectionChanged());
}

// ---- the properties page

CWP_ITP_Settings::CWP_ITP_Settings()
    : CWP_E_Common(27032)
{
}

CWP_ITP_Settings::~CWP_ITP_Settings() = default;

void CWP_ITP_Settings::OnInitDialog()
{
    using R = CImportTemplate;
    // The tests for -2 belong together: the texts start empty here, the fields are disabled once
    // they are built, and OnWizardFinish skips the name checks.
    if (m_nTemplateIndex == -2) {
        m_strName.clear();
        m_strComment.clear();
    }
    if (sheet() && !m_strCaption.isEmpty())
        sheet()->setWindowTitle(m_strCaption);
    // Room for the sections tab's lists and its eight boxes.
    setMinimumSize(540, 500);
    QVBoxLayout *layout = makeNameAndComment(&m_name, m_strName, &m_comment, m_strComment);
    m_tabs = new QTabWidget(this);
    pf::ui::setControlId(m_tabs, IDC_TABS);
    layout->addWidget(m_tabs, 1);
    // The order of this table is the tab order, and with it the index into m_panels and the order
    // of the picture numbers passed to setTabPictures below. A tab added here needs a number there
    // too. Each row gives the lists as id, label, rule and kind, then the boxes as id, label and
    // switch code.
    const struct
    {
        const char *text;
        CWP_ITP_Rules *panel;
    } tabs[] = {
        { "Cabinets",
            new CWP_ITP_Rules(27063,
                { { 6002, "For &New Cabinets:", R::NewCabinets, 0 },
                    { 6003, "For &Existing Cabinets:", R::ExistingCabinets, 1 } },
                {},
                "Ignore for new Cabinets: no Drawers and Sections of new Cabinets are imported with this "
                "template.") },
        { "Drawers",
            new CWP_ITP_Rules(27090,
                { { 5922, "For &New Drawers:", R::NewDrawers, 0 },
                    { 5923, "For &Existing Drawers:", R::ExistingDrawers, 1 },
                    { 5924, "&Moved Drawers:", R::MovedDrawers, 2 } },
                {}, "Ignore for new Drawers: no Sections of new Drawers are imported with this template.") },
        { "Sections",
            new CWP_ITP_Rules(27091,
                { { 6014, "For &New Sections:", R::NewSections, 0 },
                    { 6015, "For &Existing Sections:", R::ExistingSections, 1 },
                    { 6016, "&Moved Sections:", R::MovedSections, 2 } },
                { { 6005, "Links to Internet", 11 }, { 6006, "Links to file system folders", 12 },
                    { 6007, "Links to files", 13 }, { 6008, "Links to system folders", 14 },
                    { 6009, "Links to %vars folders", 15 }, { 6010, "Links to Velunor Bookmark folders", 16 },
                    { 6011, "Links to Archive Files", 17 },
                    { 6017, "Links to &WEB Navigation Recording", 18 } }) },
        { "Skins",
            new CWP_ITP_Rules(27064,
                { { 6022, "For &New Skins:", R::NewSkins, 0 },
                    { 6023, "For &Existing Skins:", R::ExistingSkins, 1 } },
                { { 6024, "&Import all Skins associated with selected Cabinets", 1 },
                    { 6025,
                        "No replace existing Skins, by automatic import of Skins associated with selected "
                        "Cabinets",
                        2 } }) },
        { "Filters",
            new CWP_ITP_Rules(27065,
                { { 5962, "For &New Filters, Filtergroups:", R::NewFilters, 0 },
                    { 5963, "For &Existing Filters, Filtergroups:", R::ExistingFilters, 1 } },
                { { 5964,
                    "&No replace existing Filters, by automatic import of Filters used in selected Filter "
                    "Groups",
                    6 } }) },
        { "Images",
            new CWP_ITP_Rules(27066,
                { { 5982, "For &New Images:", R::NewImages, 0 },
                    { 5983, "For &Existing Images:", R::ExistingImages, 1 } },
                { { 5984,
                      "&Import all images associated with Cabinets, Drawers, Sections, skins, filters for "
                      "import",
                      3 },
                    { 5985, "N&o replace existing images by automatic import of associated icons", 4 } }) },
        { "Graphic",
            new CWP_ITP_Rules(27067,
                { { 5952, "For &New Bitmaps:", R::NewBitmaps, 0 },
                    { 5953, "For &Existing Bitmaps:", R::ExistingBitmaps, 1 } },
                { { 5954,
                    "N&o replace existing bitmaps by automatic import of bitmaps used in selected Skins",
                    5 } }) },
    };
    for (const auto &t : tabs) {
        auto *holder = new QWidget(m_tabs);
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 4, 0, 2);
        // Has to be set before ShowTab, because an activated panel fills its new controls from
        // this pointer.
        t.panel->m_pTemplate = m_pTemplate;
        holderLayout->addWidget(t.panel);
        m_tabs->addTab(holder, QString::fromLatin1(t.text));
        m_panels.push_back(t.panel);
    }
    exportpage::setTabPictures(m_tabs, { 0, 7, 8, 1, 3, 4, 5 });
    // Connected only now because the first addTab already makes tab 0 current and emits
    // currentChanged, at a time when m_panels is still empty. That missed signal is why tab 0 is
    // shown by hand.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { ShowTab(tab); });
    ShowTab(0);
    if (m_nTemplateIndex == -2) {
        m_name->setEnabled(false);
        m_comment->setEnabled(false);
    }
    applyTips();
}

// Hides the old panel before showing the new one in its tab's holder widget. m_nCurTab starts at
// -1, so the first call has nothing to hide. A repeated index or one outside m_panels is ignored.
void CWP_ITP_Settings::ShowTab(int tab)
{
    if (tab == m_nCurTab || tab < 0 || tab >= int(m_panels.size()))
        return;
    if (m_nCurTab >= 0)
        m_panels[size_t(m_nCurTab)]->Activate(false, this);
    m_nCurTab = tab;
    m_panels[size_t(tab)]->Activate(true, m_tabs->widget(tab));
}

// Returning false refuses the finish and leaves the focus on the name. Both texts are trimmed and
// stored before the checks, so a name made of blanks counts as empty. Without a manager the empty
// name is still refused, but silently.
bool CWP_ITP_Settings::OnWizardFinish()
{
    m_strName = m_name->text().trimmed();
    m_strComment = m_comment->text().trimmed();
    if (m_nTemplateIndex == -2)
        return true;
    if (m_strName.isEmpty()) {
        if (m_pManager)
            m_pManager->prompts().warning({ .text = pf::loadString(IDS_TEMPLATE_NAME_MISSING),
                .textId = IDS_TEMPLATE_NAME_MISSING,
                .caption = QStringLiteral("Velunor Desktop Warning!"),
                .owner = this });
        m_name->setFocus();
        return false;
    }
    if (m_pManager && !m_pManager->CheckImportTemplateName(m_nTemplateIndex, m_strName)) {
        m_name->setFocus();
        return false;
    }
    return true;
}

void RegisterImportTemplateSettings(CZRO_ExportImportManager &manager)
{
    // The panels write their rules into the working template while the sheet is open, whereas name
    // and comment stay in the page's members until the last callback copies them over. That
    // callback relies on OnWizardFinish having stored the trimmed texts there.
    manager.sheets().importSettings = [](CZRO_ExportImportManager &manager, int index, const QString &title) {
        auto *page = new CWP_ITP_Settings;
        page->m_strCaption = title;
        page->m_nTemplateIndex = index;
        page->m_pManager = &manager;
        page->m_bConfirmCancel = false;
        page->m_pTemplate = &manager.workingImportTemplate();
        page->m_strName = manager.workingImportTemplate().GetName();
        page->m_strComment = manager.workingImportTemplate().GetComment();
        return RunSettingsSheet(title, page, [&manager, page] {
            manager.workingImportTemplate().SetName(page->m_strName);
            manager.workingImportTemplate().SetComment(page->m_strComment);
        });
    };
}
