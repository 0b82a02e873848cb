#pragma once
// The start wizard: run when the start desktop file or the templates folder
// is missing or unusable, when loading the chosen file failed, or when Shift
// is held at start. It explains what is missing, lets the user pick or make
// a templates folder, pick a desktop file or set up a new one from a
// template, and on Finish stores the choices and hands them back.
//
// Registry (HKEY_CURRENT_USER, below "Software\Corvana\Velunor Desktop", or
// "... Roamix" in portable mode): "Recent File List"\"File1" proposes the
// file, "Settings"\"Desktop Templates Path" holds the templates folder
// (written on Finish when it changed). The files the desktop-file page
// offers always come from the ordinary edition's recent list.
//
// What the wizard needs of the application comes through IStartWizardHost,
// so it runs (and is tested) without the rest of the program. Nothing is
// written unless the wizard ends with Finish. Threads: the UI thread.

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace pf {
class Registry;
}

class IStartWizardHost
{
public:
    virtual ~IStartWizardHost() = default;
    // CDesktopApp::CheckDesktopFile without messages: 0 usable, else the
    // negative check codes; `streamMask` 0x3FFFF checks every stream, 0 none.
    virtual int CheckDesktopFile(const QString &path, unsigned streamMask) = 0;
    // CDesktopApp::ReadPasswordFlag.
    virtual bool ReadPasswordFlag(const QString &path) = 0;
    // CDesktopApp::RunNewDesktopDialog: *newFile and *templatePath in and
    // out (the template starts as the templates folder); false on cancel.
    virtual bool RunNewDesktopDialog(QString *newFile, QString *templatePath, QWidget *parent) = 0;
    // The application's pending new desktop, made once the wizard is done.
    virtual void SetPendingNewDesktop(const QString &file, const QString &templatePath) = 0;
    // The application's recent-file list: the file goes to the top.
    virtual void AddToRecentFileList(const QString &path) = 0;
    virtual void ShowSplash(bool show) { (void)show; }
    virtual bool IsShiftHeld();
    // Free bytes on the file system of `path` and that file system's root.
    virtual qint64 FreeSpace(const QString &path, QString *root);
};

class CStartWizard
{
public:
    static constexpr int kReasonWrongPassword = 1;
    static constexpr int kReasonConversionFailed = 2;
    static constexpr unsigned kAllStreams = 0x3FFFF;

    CStartWizard(IStartWizardHost &host, pf::Registry &registry, QWidget *parent = nullptr);

    // True when the wizard was not needed or ended with Finish; false when it
    // was cancelled.
    bool Run(const QString &proposedFile, bool portable, bool checkStreams, int reasonFlags,
        const QString &reasonText);

    void FillRecentFiles(QComboBox *combo) const;
    QStringList recentFiles() const;
    bool ValidateDesktopFile(const QString &path, bool checkStreams, QString *message);
    bool AskNewDesktop(QString *newFile, QString *templatePath, QWidget *parent);

    // After Run.
    QString desktopFile() const { return m_strDesktopFile; }
    QString templatesFolder() const { return m_strTemplatesFolder; }
    int checkCode() const { return m_nCheckCode; }
    bool templatesValid() const { return m_bTemplatesValid; }
    // Whether the last Run showed the sheet.
    bool wasShown() const { return m_bShown; }

    // The number of desktop files (".zrd") in a folder.
    static int CountDesktopFiles(const QString &folder);
    // The start page's reason lines for a run.
    QStringList reasonLines(int reasonFlags, const QString &reasonText) const;

    IStartWizardHost &host() const { return m_host; }

private:
    QString rootKey(bool portable) const;
    QString readString(const QString &key, const QString &value) const;
    bool lacksSpaceForCopy(const QString &path, QString *root, qint64 *needed);

    IStartWizardHost &m_host;
    pf::Registry &m_registry;
    QWidget *m_parent;
    QString m_strDesktopFile;
    QString m_strTemplatesFolder;
    int m_nCheckCode = 0;
    bool m_bTemplatesValid = false;
    bool m_bShown = false;
};
