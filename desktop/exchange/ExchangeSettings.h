#pragma once
// The Export/Import Manager's settings of this area, owned by the manager:
// the export file type and wizard mode, the instant modes, the expert page
// choices, the four confirmations, the last folders and the export file
// history. Each value is read from the program's profile (section
// "Settings\Export_Import", the history in "Export Files History") when
// the manager is made, and a change is written there at once, so it stays
// set; the history is written when the manager goes.
//
// Threading: the main thread only.

#include <QString>
#include <QStringList>

namespace pf {
class Profile;
}

class CExchangeSettings
{
public:
    static constexpr int historyLimit = 20;

    // Reads every value from the profile.
    void read();
    void writeHistory() const;

    int exportFileType() const { return m_exportFileType; }
    void setExportFileType(int type);
    // The file type for one run, not written to the profile.
    void useExportFileType(int type) { m_exportFileType = type; }
    int exportWizardMode() const { return m_exportWizardMode; }
    void setExportWizardMode(int mode);
    bool instantExportMode() const { return m_instantExport; }
    void setInstantExportMode(bool on);
    bool instantImportMode() const { return m_instantImport; }
    void setInstantImportMode(bool on);
    bool expertPageChosen() const { return m_expertPageChosen; }
    void setExpertPageChosen(bool chosen) { m_expertPageChosen = chosen; }
    // The import wizard's choice of its expert page (not stored).
    bool showImportExpertPage() const { return m_showImportExpert; }
    void setShowImportExpertPage(bool show) { m_showImportExpert = show; }

    bool confirmDeleteTemplate() const { return m_confirmDelete; }
    bool confirmCancelWizard() const { return m_confirmCancel; }
    bool confirmTemplateSync() const { return m_confirmSync; }
    bool confirmUpdateImportSettings() const { return m_confirmUpdateImport; }
    // The confirmations stay set (profile values of the same names).
    void SetConfirmDeleteTemplate(bool on);
    void SetConfirmCancelWizard(bool on);
    void SetConfirmTemplateSync(bool on);
    void SetConfirmUpdateImportSettings(bool on);

    QString lastExportDirectory() const { return m_lastExportDirectory; }
    // Takes the folder when it differs, and keeps it in the profile.
    void SetLastExportDirectory(const QString &folder);
    // A folder found for the export when none was kept (not written).
    void useExportDirectory(const QString &folder) { m_lastExportDirectory = folder; }
    QString lastImportDirectory() const { return m_lastImportDirectory; }
    // The same for the import wizard's folder.
    void SetLastImportDirectory(const QString &folder);

    const QStringList &exportHistory() const { return m_history; }
    // The path first, once; the oldest beyond the limit go.
    void AddExportHistory(const QString &path);

private:
    static pf::Profile &profile();
    static void writeInt(const char *entry, int value);
    static void setConfirmation(bool &field, const char *entry, bool on);

    int m_exportFileType = 0;
    int m_exportWizardMode = 0;
    bool m_expertPageChosen = false;
    bool m_instantExport = true;
    bool m_instantImport = true;
    bool m_showImportExpert = false;
    bool m_confirmDelete = true;
    bool m_confirmCancel = true;
    bool m_confirmSync = true;
    bool m_confirmUpdateImport = true;
    QString m_lastImportDirectory;
    QString m_lastExportDirectory;
    QStringList m_history;
};
