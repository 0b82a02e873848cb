#pragma once
// The portable-edition installer's engine: what the wizard collects (target
// drive, mode, action, update scope, archive option) and the work it does:
// copying the portable desktop from the installer's own folder onto a drive,
// writing and reading the drive's start file, removing an installation,
// checking the local sources, listing the drives and making the desktop
// shortcut.
//
// A drive is a mounted volume (its root is its mount point); files are
// copied as files and symbolic links as links, never what a link names.
// Nothing is hidden on Linux; "clear read-only" makes a file writable.
//
// Runs: RunInstall and RunModify start one worker and wait for it in a local
// event loop, so the caller's window stays alive. The worker reports through
// the progress sink only (never a widget); the sink passes the calls to the
// user-interface thread in their order.
//
// Errors: each step logs its message through the sink and answers false;
// nothing copied before a failure is removed but a failed tutorial.

#include "platform/fs/Volumes.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Where a run reports: the current-action label, the progress bar, the log
// and the message label. Called on the worker's thread.
class IInstallProgress
{
public:
    virtual ~IInstallProgress() = default;
    virtual void setAction(const QString &text) = 0;
    virtual void setMessage(const QString &text) = 0;
    virtual void setRange(int low, int high) = 0;
    virtual void setPosition(int position) = 0;
    virtual void appendLine(const QString &text) = 0;
    virtual void append(const QString &text) = 0;
    virtual void clearLog() = 0;
};

class CInstallEngine
{
public:
    enum Mode { Install = 0, Modify = 1 };
    enum Action { Update = 0, Delete = 1, ChangeStartParameters = 2 };
    enum UpdateScope { ProgramFiles = 0, DataFiles = 1, ProgramAndDataFiles = 2 };
    static constexpr int kRunning = -2;

    CInstallEngine();

    // The drives as the system has them; tests put temporary folders here.
    std::function<QList<pf::fs::Volume>()> m_volumes = [] { return pf::fs::mountedVolumes(); };
    // The folder everything is copied from (the program's own).
    QString m_strInstallerFolder;
    // The folder the desktop shortcut goes to (the user's desktop).
    std::function<QString()> m_desktopFolder;

    QString m_strTargetRoot;
    int m_nMode = Install;
    bool m_bArchiveOption = true;
    int m_nAction = Update;
    int m_nUpdateScope = ProgramAndDataFiles;
    QStringList m_programFiles;
    QStringList m_rootFiles;
    QStringList m_helpFiles;

    QString GetProgramFolder() const;
    int EnumDrives(QStringList &list, bool removableOnly) const;
    // The type of the volume mounted at `root`; Fixed when none is.
    pf::fs::Volume::Type GetDriveType(const QString &root) const;
    // The name the drive list shows: the volume's label with its root, or
    // the root alone for a volume without a label.
    QString GetDriveDisplayName(const QString &root) const;
    bool CheckLocalFiles(QStringList &missing) const;
    bool CheckLocalDataFiles(QStringList &missing) const;

    bool CopyProgramFiles(const QString &root);
    bool CopyDataFiles(const QString &root);
    bool WriteStartFile();
    bool ReadStartFile(const QString &root);
    bool DeleteInstallation(const QString &root);
    bool DeleteTree(const QString &path);
    bool CreateDesktopShortcut();
    // Removes the desktop shortcut when it starts the given drive's Start.
    void RemoveDesktopShortcut(const QString &root);
    // The four lines of the start file for the current choices.
    QByteArray StartFileBytes() const;

    int RunInstall(IInstallProgress &progress);
    int RunModify(IInstallProgress &progress);
    int runStatus() const { return m_nRunStatus.load(); }
    // The run's outcome, for the finish page: 0 failed, else succeeded.
    int lastRunStatus() const { return m_nLastRunStatus; }

private:
    int run(IInstallProgress &progress, void (CInstallEngine::*worker)());
    void installWorker();
    void modifyWorker();
    void log(const QString &text);
    void logEmpty() { log(QString()); }
    void resetBar();
    void finishBar(bool done);
    void setRange(int count);
    void advance();
    bool copyOne(const QString &source, const QString &target, QString *error);

    IInstallProgress *m_progress = nullptr;
    int m_nPosition = 0;
    int m_nRangeHigh = 0;
    std::atomic<int> m_nRunStatus { 0 };
    int m_nLastRunStatus = 0;
};

// True when the root holds a "Velunor Desktop" folder.
bool HasInstallation(const QString &root);
// Files under a folder (links counted as files, never followed); 0 for a
// missing folder.
int CountFiles(const QString &folder, bool recurse);
// Copies a tree; the number of files handled, or -1 with the path that
// failed (and its error text) stored. `advance` runs once per file.
int CopyTree(const QString &source, const QString &target, bool recurse, const std::function<void()> &advance,
    QString *failedPath, QString *error);
// The text of a desktop entry that starts `target`, named by `description`.
QByteArray shellLinkText(const QString &target, const QString &description);
// A desktop entry at linkPath that starts `target`, named by `description`.
bool CreateShellLink(const QString &target, const QString &linkPath, const QString &description);
// The folder of the running program.
QString GetInstallerFolder();
