#include "desktop/exchange/ui/ExportSettingsPage.h"

#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportLaterPages.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

constexpr int CWP_ETP_Settings::panelIds[8];

// ---- a panel

CExportSettingsPanel::CExportSettingsPanel(int templateId, CZRO_ExportImportManager *manager, PageMaker make)
    : CDlgTemplateSettings(templateId)
    , m_manager(manager)
    , m_make(std::move(make))
{
}

void CExportSettingsPanel::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = m_make();
    m_page->m_pManager = m_manager;
    m_page->setParent(this);
    m_page->OnInitDialog();
    // The tab names the kind; the wizard's header band is not shown here.
    if (QWidget *header = m_page->findChild<QWidget *>(QString::number(CWP_E_Common::IDC_HEADER)))
        header->hide();
    m_page->setMinimumSize(0, 0);
    layout->addWidget(m_page);
    m_page->show();
}

void CExportSettingsPanel::Activate(bool show, QWidget *parent)
{
    if (!show && isBuilt() && m_page)
        m_page->OnKillActive();
    CDlgTemplateSettings::Activate(show, parent);
    if (show && m_page)
        m_page->OnSetActive();
}

// ---- the page

CWP_ETP_Settings::CWP_ETP_Settings()
    : CWP_E_Common(27032)
{
}

void CWP_ETP_Settings::OnInitDialog()
{
    if (sheet() && !m_strTitle.isEmpty())
        sheet()->setWindowTitle(m_strTitle);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_name = new QLineEdit(m_strName, this);
    pf::ui::setControlId(m_name, IDC_NAME);
    m_comment = new QLineEdit(m_strComment, this);
    pf::ui::setControlId(m_comment, IDC_COMMENT);
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Comment:"), m_comment);
    layout->addLayout(form);
    layout->addWidget(makeSectionLabel(IDC_SEPARATOR, QString()));
    m_tabs = new QTabWidget(this);
    pf::ui::setControlId(m_tabs, IDC_TABS);
    layout->addWidget(m_tabs, 1);
    const struct
    {
        const char *text;
        CExportSettingsPanel::PageMaker make;
    } tabs[8] = {
        { "Cabinets", [] { return new CWP_E_04_SelCabinets; } },
        { "Skins", [] { return new CWP_E_06_SelSkins; } },
        { "Groups", [] { return new CWP_E_07_SelFilterGroups; } },
        { "Filters", [] { return new CWP_E_08_SelFilters; } },
        { "Images", [] { return new CWP_E_09_SelImages; } },
        { "Graphic", [] { return new CWP_E_10_SelBitmaps; } },
        { "Summary", [] { return new CWP_E_11_ExpTotal; } },
        { "Files", [] { return new CWP_E_12_DestFileList; } },
    };
    for (int i = 0; i < 8; ++i) {
        auto *holder = new QWidget(m_tabs);
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 4, 0, 2);
        m_panels[i] = new CExportSettingsPanel(panelIds[i], m_pManager, tabs[i].make);
        holderLayout->addWidget(m_panels[i]);
        m_tabs->addTab(holder, QString::fromLatin1(tabs[i].text));
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { ShowTab(tab); });
    ShowTab(0);
    applyTips();
}

void CWP_ETP_Settings::ShowTab(int tab)
{
    if (tab == m_current || tab < 0 || tab >= 8)
        return;
    if (m_current >= 0)
        m_panels[m_current]->Activate(false, this);
    m_current = tab;
    if (m_tabs->currentIndex() != tab)
        m_tabs->setCurrentIndex(tab);
    m_panels[tab]->Activate(true, m_tabs->widget(tab));
}

bool CWP_ETP_Settings::OnKillActive()
{
    if (m_current >= 0)
        m_panels[m_current]->Activate(false, this);
    return true;
}

bool CWP_ETP_Settings::OnWizardFinish()
{
    m_strName = m_name->text().trimmed();
    m_strComment = m_comment->text().trimmed();
    if (m_current >= 0)
        m_panels[m_current]->Activate(false, nullptr);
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
    if (!m_pManager->CheckExportTemplateName(m_nIndex, m_strName)) {
        m_name->setFocus();
        return false;
    }
    t.SetName(m_strName);
    t.SetComment(m_strComment);
    return true;
}

void RegisterExportTemplateSettings()
{
    CZRO_ExportImportManager::registeredSheets().exportSettings
        = [](CZRO_ExportImportManager &manager, int index, const QString &title) {
              CWP_PropertySheetEx sheet(title);
              sheet.m_bFinishOnly = true;
              auto *page = new CWP_ETP_Settings;
              page->m_pManager = &manager;
              page->m_strTitle = title;
              page->m_nIndex = index;
              page->m_strName = manager.workingExportTemplate().GetName();
              page->m_strComment = manager.workingExportTemplate().GetComment();
              sheet.AddPage(page);
              return sheet.DoModal() == CWP_PropertySheetEx::ID_WIZFINISH;
          };
}
