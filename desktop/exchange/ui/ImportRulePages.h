#pragma once
// The import template's properties (27032): name, comment and seven tabs of
// rule panels, one per kind (cabinets, drawers, sections, skins, filters,
// images, bitmaps), each writing its rules into the working import
// template as they change. The default settings (index -2) have no name.
//
// Threading: the UI thread.

#include "desktop/exchange/ui/ExchangePageBase.h"

#include <vector>

class CImportTemplate;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// One rule panel: drop-down lists of the kind's rule flags and its switches.
class CWP_ITP_Rules : public CDlgTemplateSettings
{
public:
    struct List
    {
        int id;
        const char *label;
        int rule; // CImportTemplate::Rule
        int kind; // 0 new, 1 existing, 2 moved
    };
    struct Box
    {
        int id;
        const char *label;
        // A switch: 1 to 4 the used-skins, no-replace-skins, used-images and
        // no-replace-images flags, 5 no-replace bitmaps, 6 no-replace
        // filters; 10 + n the section link type n.
        int what;
    };
    CWP_ITP_Rules(
        int templateId, std::vector<List> lists, std::vector<Box> boxes, const char *note = nullptr);
    void Activate(bool show, QWidget *parent) override;
    CImportTemplate *m_pTemplate = nullptr;
    QComboBox *list(int id) const;
    QCheckBox *box(int id) const;

protected:
    void OnInitDialog() override;

private:
    int value(int what) const;
    void setValue(int what, int on);
    void showValues();
    void OnListChanged();
    void OnBoxChanged(const Box &box, bool on);
    std::vector<List> m_lists;
    std::vector<Box> m_boxes;
    const char *m_note;
    std::vector<QComboBox *> m_listControls;
    std::vector<QCheckBox *> m_boxControls;
};

class CWP_ITP_Settings : public CWP_E_Common
{
public:
    enum { IDC_NAME = 6271, IDC_COMMENT = 6272, IDC_TABS = 6273, IDC_SEPARATOR = 2214 };
    CWP_ITP_Settings();
    ~CWP_ITP_Settings() override;
    void OnInitDialog() override;
    bool OnWizardFinish() override;
    QTabWidget *tabs() const { return m_tabs; }
    CWP_ITP_Rules *panel(int tab) const { return m_panels[size_t(tab)]; }

    QString m_strCaption;
    int m_nTemplateIndex = -1;
    QString m_strName;
    QString m_strComment;
    CImportTemplate *m_pTemplate = nullptr;

private:
    void ShowTab(int tab);
    QLineEdit *m_name = nullptr;
    QLineEdit *m_comment = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::vector<CWP_ITP_Rules *> m_panels;
    int m_nCurTab = -1;
};

// Gives the manager the import template settings sheet.
void RegisterImportTemplateSettings(CZRO_ExportImportManager &manager);
