#pragma once
// An export template edited outside the wizard: the one-page sheet whose
// page (27032) holds the template's name and comment and eight tabs, one
// settings panel each for cabinets, skins, filter groups, filters, images,
// bitmaps, the summary and the destination files. Each panel hosts the
// wizard's own list of that kind (one component, two hosts), so the panel
// and the wizard page choose the same way; every choice goes straight into
// the manager's working export template.
//
// Threading: the UI thread.

#include "desktop/exchange/ui/ExchangePageBase.h"

#include <functional>

class QLineEdit;
class QTabWidget;

// A settings panel around one of the wizard's list pages: built on its
// first showing, the page's activation on showing and its leaving (which
// stores its choices) on hiding.
class CExportSettingsPanel : public CDlgTemplateSettings
{
public:
    using PageMaker = std::function<CWP_E_Common *()>;
    CExportSettingsPanel(int templateId, CZRO_ExportImportManager *manager, PageMaker make);
    void Activate(bool show, QWidget *parent) override;
    CWP_E_Common *page() const { return m_page; }

protected:
    void OnInitDialog() override;

private:
    CZRO_ExportImportManager *m_manager;
    PageMaker m_make;
    CWP_E_Common *m_page = nullptr;
};

class CWP_ETP_Settings : public CWP_E_Common
{
public:
    enum { IDC_NAME = 6271, IDC_COMMENT = 6272, IDC_TABS = 6273, IDC_SEPARATOR = 2214 };
    // The panels' dialog ids in tab order.
    static constexpr int panelIds[8] = { 725, 27014, 27016, 27015, 27017, 27018, 27033, 27094 };

    CWP_ETP_Settings();
    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnWizardFinish() override;

    QTabWidget *tabs() const { return m_tabs; }
    CExportSettingsPanel *panel(int tab) const { return m_panels[tab]; }
    void ShowTab(int tab);

    QString m_strTitle;
    int m_nIndex = -1;
    QString m_strName;
    QString m_strComment;

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_comment = nullptr;
    QTabWidget *m_tabs = nullptr;
    CExportSettingsPanel *m_panels[8] = {};
    int m_current = -1;
};

// Gives the manager the export template settings sheet.
void RegisterExportTemplateSettings();
