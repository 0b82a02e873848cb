#pragma once
// The Export/Import Manager: the stored export and import templates, the two
// working templates the wizards and settings sheets edit, the current import
// settings, the export file history and the settings of this area (profile
// section "Settings\Export_Import").
//
// Record ("ZR ExportImport", version 2): byte 2; the base record; int32 n and
// n export template records; int32 m and m import template records. Version
// 1 holds two texts after the base record (read and ignored); version 0
// holds nothing. A template that cannot be read fails the whole record, so
// the loader resets the templates (no reading on inside a broken record).
//
// Questions and messages go through the services' prompts (prompts()).
// The wizard sheets, the template settings sheets and the list pages are
// the manager's own, installed by the UI that shows them (each manager its
// own, so no two desktops or tests share them); without them they answer
// "cancelled".
//
// Threading: the main thread only.

#include "commands/CommandIds.h"
#include "desktop/exchange/ExchangeSettings.h"
#include "desktop/exchange/ExpImpTemplate.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/TemplateList.h"
#include "desktop/objects/ManagerObject.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CCtrlTab2DDlg;
class CProgressSink;

namespace pf {
class IUserPrompts;
class Profile;
} // namespace pf

// Command ids of the manager (the program's command names).
namespace ExchangeCommand {
enum : unsigned {
    ExportImportManager = ID_EXPORT_IMPORT_MANAGER,
    ExportWizard = ID_EXPORT_WIZARD,
    ImportWizard = ID_IMPORT_WIZARD,
    ExportToRss = ID_EXPORT_TO_RSS,
    ExportToOpml = ID_EXPORT_TO_OPML,
};
}

// The manager's two template list pages in the Desktop Management window;
// the UI makes them.
class IExchangeListPages
{
public:
    virtual ~IExchangeListPages() = default;
    // Both lists show the manager's templates again.
    virtual void refresh() = 0;
    virtual void removeFromDialog(CCtrlTab2DDlg *dialog) = 0;
};

class CZRO_ExportImportManager : public CManagerObject
{
public:
    static constexpr pf::u8 storedVersion = 2;
    static constexpr int historyLimit = CExchangeSettings::historyLimit;

    // The wizard and settings sheets, installed by the wizard pages: each
    // answers true when the user finished the sheet.
    struct Sheets
    {
        std::function<bool(CZRO_ExportImportManager &, int mode)> exportWizard;
        std::function<bool(CZRO_ExportImportManager &, const QString &path)> importWizard;
        std::function<bool(CZRO_ExportImportManager &, int index, const QString &title)> exportSettings;
        std::function<bool(CZRO_ExportImportManager &, int index, const QString &title)> importSettings;
        // The name and comment of a template (kind 0 export, 1 import; index
        // -1 a new one), edited in place; true on OK.
        std::function<bool(CZRO_ExportImportManager &, int kind, int index, const QString &title,
            QString *name, QString *comment)>
            templateProperties;
    };
    void setSheets(Sheets sheets) { m_sheets = std::move(sheets); }
    // The installed sheets, for a UI that fills in its own.
    Sheets &sheets() { return m_sheets; }
    using PagesFactory
        = std::function<std::unique_ptr<IExchangeListPages>(CZRO_ExportImportManager *, CCtrlTab2DDlg *)>;
    void setPagesFactory(PagesFactory factory) { m_pagesFactory = std::move(factory); }

    explicit CZRO_ExportImportManager(const DesktopServices &services);
    ~CZRO_ExportImportManager() override;

    void Serialize(pf::Archive &ar) override;
    bool RunCommand(unsigned id, qintptr lParam) override;
    bool CanRunCommand(unsigned id) const override;
    int GetImageIndex(bool) const override { return 24; }
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;

    // Drops every export and import template (progress text "Cleaning Export/Import Settings").
    void ClearTemplates(CProgressSink *progress);

    // ---- the open desktop's stores the templates read (not owned)
    void setDesktop(const ExchangeDesktop &desktop);
    const ExchangeDesktop &desktop() const { return m_desktop; }

    // ---- settings (the Parts' setters; the rest in settings())
    CExchangeSettings &settings() { return m_settings; }
    const CExchangeSettings &settings() const { return m_settings; }
    void SetExportFileType(int type);
    void SetExportWizardMode(int mode);
    void SetInstantExportMode(bool on);
    void SetInstantImportMode(bool on);
    void SetExpertPageChosen(bool chosen) { m_settings.setExpertPageChosen(chosen); }
    // The import wizard's choice of its expert page (not stored).
    void SetShowExpertPage(bool show) { m_settings.setShowImportExpertPage(show); }
    // The folder kept, else the last exported file's, else the desktop file's.
    QString GetLastExportDirectory();

    // ---- wizards
    bool RunExportWizard(int mode);
    // Called when another export template is chosen while the wizard runs:
    // its picture lists fill again from the new template.
    void setWizardListsReset(std::function<void()> reset) { m_wizardListsReset = std::move(reset); }
    bool RunImportWizard(const QString &path);
    bool ConfirmCancelWizard();
    bool exportWizardRunning() const { return m_exportWizardRunning; }
    bool importWizardRunning() const { return m_importWizardRunning; }

    // ---- template lists
    int exportTemplateCount() const { return m_exports.count(); }
    int importTemplateCount() const { return m_imports.count(); }
    CExportTemplate *exportTemplateAt(int index) const;
    CImportTemplate *importTemplateAt(int index) const;
    CExportTemplate &workingExportTemplate() { return m_workingExport; }
    CImportTemplate &workingImportTemplate() { return m_workingImport; }
    CImportTemplate &currentImportSettings() { return m_currentImport; }
    int selectedExportTemplate() const { return m_exports.selected(); }
    int selectedImportTemplate() const { return m_imports.selected(); }
    // Appends a copy of the template (for the list pages and tests).
    int AppendExportTemplate(const CExportTemplate &source);
    int AppendImportTemplate(const CImportTemplate &source);

    // A new template from the source (the settings sheet opens on the
    // copy), or with askNameOnly from the wizard's current settings (only
    // name and comment asked); its index, or -1 when cancelled.
    int CreateExportTemplate(bool askNameOnly, const CExportTemplate *source);
    int CreateImportTemplate(bool askNameOnly, const CImportTemplate *source);
    bool EditExportTemplateProperties(int index);
    bool EditImportTemplateProperties(int index);
    // Swaps the template with its upper (lower) neighbour; false at the end.
    bool MoveExportTemplate(int index, bool up);
    bool MoveImportTemplate(int index, bool up);
    int EditExportTemplate(int index);
    bool DeleteExportTemplate(int index);
    bool DeleteImportTemplate(int index);
    bool SelectExportTemplate(int index);
    bool SelectImportTemplate(int index);
    bool UpdateExportTemplate(int index);
    int EditImportTemplate(int index);
    // Whether the name is free for the template at index (-1 a new one);
    // with tell the user hears why not.
    bool CheckExportTemplateName(int index, const QString &name, bool tell = true) const;
    bool CheckImportTemplateName(int index, const QString &name, bool tell = true) const;
    static bool CheckLibraryPassword(
        pf::IUserPrompts *ui, const QString &password, const QString &confirmation);

private:
    // Marks the manager modified when a list changed; answers changed.
    bool modifiedIf(bool changed);
    template <typename Template> bool editProperties(int kind, int index, Template *t);
    template <typename T> void readList(pf::Archive &ar, CTemplateList<T> &list);
    // A new template of the list (kind 0 export, 1 import) from the working
    // one, after its sheet; its index, or -1 when cancelled.
    template <typename T>
    int createTemplate(CTemplateList<T> &list, T &working, int kind, bool askNameOnly, const T *source,
        const QString &title);
    // Removes the template after asking (the question's text names it).
    template <typename T> bool deleteTemplate(CTemplateList<T> &list, int index, const QString &question);

    ExchangeDesktop m_desktop;
    CExchangeSettings m_settings;
    CExportTemplate m_workingExport;
    CImportTemplate m_workingImport;
    CImportTemplate m_currentImport;
    CTemplateList<CExportTemplate> m_exports;
    CTemplateList<CImportTemplate> m_imports;
    std::function<void()> m_wizardListsReset;
    Sheets m_sheets;
    PagesFactory m_pagesFactory;
    std::unique_ptr<IExchangeListPages> m_pages;
    bool m_exportWizardRunning = false;
    bool m_importWizardRunning = false;
};
