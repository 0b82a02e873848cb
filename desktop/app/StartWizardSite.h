#pragma once
// What the start wizard sees of the application: the file checks, the New
// Desktop dialog, the recent list, the splash and the Shift key, and the new
// desktop it sets up, which the start then makes.

#include "desktop/app/DesktopApp.h"

class CDesktopApp::StartWizardSite final : public IStartWizardHost, public IDesktopNewDesktopHost
{
public:
    explicit StartWizardSite(CDesktopApp &app)
        : m_app(app)
    {
    }

    int CheckDesktopFile(const QString &path, unsigned streamMask) override;
    bool ReadPasswordFlag(const QString &path) override { return m_app.ReadPasswordFlag(path); }
    bool RunNewDesktopDialog(QString *newFile, QString *templatePath, QWidget *parent) override
    {
        return m_app.RunNewDesktopDialog(newFile, templatePath, parent);
    }
    void SetPendingNewDesktop(const QString &file, const QString &templatePath) override
    {
        m_pendingFile = file;
        m_pendingTemplate = templatePath;
    }
    void AddToRecentFileList(const QString &path) override { m_app.addToRecentList(path); }
    void ShowSplash(bool show) override;
    bool IsShiftHeld() override;

    // The new desktop the wizard set up (empty: none), until it is taken.
    const QString &pendingNewDesktop() const { return m_pendingFile; }

    // IDesktopNewDesktopHost
    void takePendingNewDesktop(QString *file, QString *templatePath) override;
    bool runNewDesktopDialog(QString *file, QString *templatePath) override;

private:
    CDesktopApp &m_app;
    QString m_pendingFile;
    QString m_pendingTemplate;
};
