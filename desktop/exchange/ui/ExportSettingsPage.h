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
#include "desktop/exchange/ui/ExportPageParts.h"

#include <functional>
#include <initializer_list>
#include <vector>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTimer;
class QToolBar;
class QVBoxLayout;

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

// Tabs of panels, one per kind: the export's eight (cabinets, skins, filter
// groups, filters, images, bitmaps, the summary and the destination files)
// on the settings and expert pages, or the caller's.
class CExportSettingsTabs
{
public:
    enum { Cabinets = 0, Summary = 6, Count = 8 };
    // The export panels' dialog ids in tab order.
    static constexpr int panelIds[Count] = { 725, 27014, 27016, 27015, 27017, 27018, 27033, 27094 };
    struct Tab
    {
        int panelId;
        const char *text;
        // The tab's picture in the tab strip.
        int image;
        CExportSettingsPanel::PageMaker make;
    };

    // Builds the tab widget (given the control id) in the page.
    QTabWidget *build(CWP_E_Common *page, int tabsId);
    QTabWidget *build(CWP_E_Common *page, int tabsId, const std::vector<Tab> &tabs);
    QTabWidget *tabs() const { return m_tabs; }
    CExportSettingsPanel *panel(int tab) const
    {
        return tab >= 0 && tab < int(m_panels.size()) ? m_panels[size_t(tab)] : nullptr;
    }
    int current() const { return m_current; }
    void ShowTab(int tab);
    // The current panel stores its choices (and hides with hide).
    void Store(bool hide);
    // Every built panel reads the template again; the cabinets panel's
    // tree is brought up to date even while another tab shows.
    void Refresh();

private:
    CWP_E_Common *m_page = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::vector<CExportSettingsPanel *> m_panels;
    int m_current = -1;
};

class CWP_ETP_Settings : public CWP_E_Common
{
public:
    enum { IDC_NAME = 6271, IDC_COMMENT = 6272, IDC_TABS = 6273, IDC_SEPARATOR = 2214 };

    CWP_ETP_Settings();
    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnWizardFinish() override;

    QTabWidget *tabs() const { return m_tabs.tabs(); }
    CExportSettingsPanel *panel(int tab) const { return m_tabs.panel(tab); }

    QString m_strTitle;
    int m_nIndex = -1;
    QString m_strName;
    QString m_strComment;

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_comment = nullptr;
    CExportSettingsTabs m_tabs;
};

// The expert page of either wizard: the template in use chosen in a combo
// box (item 0 none, item n template n - 1), the template commands on a
// small bar and the tabs of panels. The wizard's page says which templates
// these are, where Next and Back lead, what its commands do and when a
// choice lets Next on; Del and Ctrl+Del run the commands it names, where no
// text is being edited.
class CWP_TemplateExpert : public CWP_TemplateCommands
{
public:
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override { return m_road.next; }
    // Back to the wizard-mode page in expert mode, else to the question
    // that led here.
    int OnWizardBack() override;

    QTabWidget *tabs() const { return m_tabs.tabs(); }
    CExportSettingsPanel *panel(int tab) const { return m_tabs.panel(tab); }
    QComboBox *templateBox() const { return m_box; }
    int templateIndex() const { return m_index; }
    // A combo box item chosen (0 none, n template n - 1).
    virtual void OnTemplateChosen(int item) = 0;
    // The idle step: command states and Next.
    void UpdateState();

protected:
    // Which of the manager's template lists the box shows.
    enum class Templates { Export, Import };
    // The wizard's pages around this one.
    struct Road
    {
        int next, wizardMode, askExpert;
    };
    CWP_TemplateExpert(
        int dialogId, Templates templates, Road road, int deleteCommand, int ctrlDeleteCommand);
    // The header band, then the label, the box and the command bar in a
    // row; answers the page's layout for the tabs.
    QVBoxLayout *buildTemplateRow(int headerId, const QString &header, int boxId, const QString &label,
        const QString &boxTip, std::initializer_list<exportpage::BarCommand> commands);
    // After the tabs: the box and the tabs wired, the box filled and the
    // idle step ready.
    void finishTemplateRow();
    void fillBox();
    // The removed template's item goes; none is in use.
    void templateRemoved();
    int templateCount() const;
    QString templateName(int index) const;
    int selectedTemplate() const;
    // The panels read the template again.
    virtual void refreshTabs() = 0;
    // Something is chosen to go on with.
    virtual bool selectionChosen() const = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QComboBox *m_box = nullptr;
    CExportSettingsTabs m_tabs;
    int m_index = -1;

private:
    void watchChildren();
    Templates m_templates;
    Road m_road;
    int m_deleteCommand;
    int m_ctrlDeleteCommand;
    QTimer *m_idle = nullptr;
    unsigned m_lastButtons = 0;
    bool m_active = false;
};

// The export's expert page (721), with the eight tabs of panels.
class CWP_E_15_Expert : public CWP_TemplateExpert
{
public:
    enum {
        IDC_TABS = 5421,
        IDC_TEMPLATE = 5422,
        IDC_HEADER_BAND = 5423,
        ID_PROPERTIES = 51156,
        ID_UPDATE = 51157,
        ID_NEW = 51158,
        ID_REMOVE = 51159,
        ID_EMPTY = 51160
    };
    CWP_E_15_Expert();
    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnCtrlKey(int key) override;
    bool commandEnabled(int id) const override;
    void OnCommand(int id) override;
    void OnTemplateChosen(int item) override;

protected:
    void refreshTabs() override;
    bool selectionChosen() const override;
};

// Gives the manager the export template settings sheet.
void RegisterExportTemplateSettings(CZRO_ExportImportManager &manager);
