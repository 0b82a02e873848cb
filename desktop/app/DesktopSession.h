#pragma once
// The open desktop of the program: the desktop file, the working copy beside
// it that loads and saves work on, the lock that keeps other programs off
// the file, the open container, the checks a file passes before it is used,
// the load and the save with their messages, the swap of a saved working copy
// with the file (the previous file kept as ".bak"), the password of the open
// desktop, its title and the autosave.
//
// What the session does not own it asks of its host, the application: the
// document, the progress window, the main window, the window placement, the
// recent list and the start wizard's pending new desktop. Messages go through
// the host's prompts (tests answer them through pf::ui).
//
// Threading: the user-interface thread only.

#include "desktop/app/SessionAutosave.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopPassword.h"
#include "platform/com/ComPtr.h"
#include "platform/core/Types.h"
#include "platform/fs/FileLock.h"
#include "strings/VrDesktop.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CZR_MainFrame;
class IDesktopDocument;
class QTimer;

namespace pf {
class Archive;
class IUserPrompts;
class Profile;
} // namespace pf

// What the session asks of the application.
// The window placement as the session loads and saves it: its record in
// "ZR Application", the default, and kept across a load that replaces it.
class IDesktopPlacementHost
{
public:
    virtual void serializeApplication(pf::Archive &archive) = 0;
    virtual void SetDefaultWindowRect() = 0;
    virtual void rememberPlacement() = 0;
    virtual void restoreRememberedPlacement() = 0;
    // A save wrote the settings streams: the view they keep is saved.
    virtual void viewSaved() = 0;
    // Applies the window place just read when its maximised state is the
    // window's present one; true when it did.
    virtual bool applyPlacementOfSameState() = 0;

protected:
    ~IDesktopPlacementHost() = default;
};

// The progress window of a load or save: made when none is up (true in
// *created), ended by the one that made it.
class IDesktopProgressHost
{
public:
    virtual bool createMonitor(int captionId, bool *created) = 0;
    virtual void destroyMonitor(bool created) = 0;
    virtual bool hasMonitor() const = 0;
    virtual void setOperation(const QString &text) = 0;

protected:
    ~IDesktopProgressHost() = default;
};

class IDesktopNewDesktopHost
{
public:
    // The new desktop the start wizard set up, taken once (empty: none).
    virtual void takePendingNewDesktop(QString *file, QString *templatePath) = 0;
    // The New Desktop dialog: the new file and its template (empty: a
    // blank desktop); false when the user cancelled.
    virtual bool runNewDesktopDialog(QString *file, QString *templatePath) = 0;

protected:
    ~IDesktopNewDesktopHost() = default;
};

class IDesktopSessionHost
{
public:
    // How the session tells and asks the user.
    virtual pf::IUserPrompts &prompts() const = 0;
    // ---- the session's shapes of a prompt (each one prompts() call)
    // A message box of the text id with its fields filled in; the answer.
    int message(int id, const QStringList &texts, unsigned style, int titleId = IDS_VELUNOR_DESKTOP_ERROR);
    // A composed text; `textId` names the text it starts with.
    int messageText(
        const QString &text, unsigned style, int titleId = IDS_VELUNOR_DESKTOP_ERROR, int textId = 0);
    // A Yes/No question in the program's warning dialog without its
    // do-not-show-again box; true on Yes.
    bool askWarningQuestion(const QString &text, int textId = 0);
    // Told the step a save has reached (crash tests stop there).
    virtual void saveStep(const char *step) = 0;

    virtual IDesktopDocument &sessionDocument() = 0;
    virtual CZR_MainFrame *mainFrame() const = 0;
    virtual pf::Profile &profile() const = 0;
    // Commands are dropped while busy.
    virtual void SetBusy(bool busy) = 0;
    virtual void updateTitle() = 0;
    virtual void addToRecentList(const QString &path) = 0;
    virtual bool RemoveFromRecentList(const QString &path) = 0;
    // The password check of a file (asks through the Desktop Password dialog).
    virtual int CheckDesktopPassword(const QString &path) = 0;
    // Gives a file without the links library's data that data (through the
    // import wizard); 0, or a check code (-13 has shown its message).
    virtual int IntegrateLinksData(const QString &path) = 0;

protected:
    ~IDesktopSessionHost() = default;
};

class CDesktopSession : public QObject
{
    Q_OBJECT
public:
    // An autosave "minute" lasts autosaveMinuteMs.
    CDesktopSession(IDesktopSessionHost &host, IDesktopPlacementHost &placement,
        IDesktopProgressHost &progress, IDesktopNewDesktopHost &newDesktops, int autosaveMinuteMs,
        QObject *parent = nullptr);
    ~CDesktopSession() override;

    // ---- checks, the working copy and the container
    // 0 when the file can be used, else the check code (see
    // CDesktopApp::checkReason). With a mask, the streams' sums are checked
    // too: the mask keeps the streams that passed.
    int CheckDesktopFile(const QString &path, pf::u32 *mask, bool show);
    bool VerifyStreamChecksums(CDesktopFileStorage *container, pf::u32 *mask, bool show);
    bool CheckFreeSpace(
        const QString &path, bool twice, bool show, const QString &note, qint64 *size = nullptr);
    // The copy loads and saves work on; the file itself when it is read only
    // or working copies are off. *copy receives the reason on a failure.
    bool MakeWorkingCopy(const QString &path, QString *copy, bool twice, bool show, const QString &note);
    pf::ComPtr<CDesktopFileStorage> OpenDesktopStorage(
        const QString &path, bool create, bool show, const QString &displayName, bool confirm);
    bool IsPathAccessible(const QString &path, bool folderIsEnough, bool show, QString *reason);
    // The working copy takes the file's name, the file becomes the backup
    // (unless makeBackup is false); an old backup stays until the new one is
    // in place.
    bool swapInWorkingCopy(const QString &backup, bool makeBackup);
    // The container goes, the working copy is removed, the lock let go. A
    // working copy that holds a save whose swap failed is kept beside the
    // desktop instead, and the next start is told (see noteUnsavedChanges).
    void closeWorkingCopy();
    // While the session ends (a signal, the end of the user's session) a
    // failed save asks nothing: it leaves a note for the next start.
    void setSessionEnding(bool ending) { m_bSessionEnding = ending; }
    // Tells the user what the last session could not save, once.
    void tellUnsavedChanges();
    bool IsStorageChecksummed() const;
    static bool isReadOnlyFile(const QString &path);
    // The reason text of a check code (empty for codes without one).
    static QString checkReason(int code);
    // The check code of a failed container open.
    static int openErrorCode(pf::HResult result);

    // ---- loading
    int LoadDesktopFile(
        const QString &workingCopy, const QString &displayName, pf::u32 mask, bool readOnlyAccepted);
    bool OpenDesktopFile(
        const QString &path, bool interactive, bool readOnlyAccepted, bool normalOpen, bool startup);
    bool ReopenDesktopFile(const QString &path, bool show, bool readOnlyAccepted, const QString &note);
    bool ResetToEmptyDesktop();
    int ReadApplicationSettings(const QString &path, bool streamIntact);

    // ---- saving
    bool SaveDesktopFile(const QString &target, bool all, bool noReopen);
    bool SaveDesktopAs();
    // The autosave of the occasion (1 idle, 2 timed) when it is the mode.
    bool SaveDesktopIfModified(int occasion);
    // Stores the settings too and restarts the timer.
    void SetAutosave(int mode, int minutes);
    bool NewDesktop(bool atStartup);

    // ---- the application's three records
    int SerializeApplicationStream(CDesktopFileStorage *container, bool loading, bool verify);
    int SerializeDesktopStream(CDesktopFileStorage *container, bool loading, bool verify);
    int SerializeNameSpaceStream(CDesktopFileStorage *container, bool loading, bool verify);
    // The links library's tree into the container (always when forced).
    void saveLinksData(CDesktopFileStorage *container, bool force);

    // ---- what is open
    QString currentFile() const { return m_strCurrentFile; }
    void setCurrentFile(const QString &path) { m_strCurrentFile = path; }
    QString workingCopy() const { return m_strWorkingCopy; }
    void setWorkingCopy(const QString &path)
    {
        m_strWorkingCopy = path;
        m_bKeepWorkingCopy = false;
    }
    QString currentFolder() const { return m_strCurrentFolder; }
    void setCurrentFolder(const QString &folder) { m_strCurrentFolder = folder; }
    bool isReadOnlyUse() const { return m_bReadOnlyUse; }
    void setReadOnlyUse(bool readOnly) { m_bReadOnlyUse = readOnly; }
    // From the portable settings: desktops are used in place, saves write nothing.
    bool workingCopiesOff() const { return m_bWorkingCopiesOff; }
    void setWorkingCopiesOff(bool off) { m_bWorkingCopiesOff = off; }
    pf::fs::FileLock &fileLock() { return m_fileLock; }
    bool isFileLocked() const { return m_fileLock.isLocked(); }
    CDesktopFileStorage *storage() const { return m_pStorage.get(); }
    void setStorage(pf::ComPtr<CDesktopFileStorage> storage) { m_pStorage = std::move(storage); }
    pf::ComPtr<CDesktopFileStorage> takeStorage() { return std::move(m_pStorage); }
    // The system error of the last failure (or a negative check code).
    int lastError() const { return m_nLastError; }
    void setLastError(int error) { m_nLastError = error; }
    QString title() const { return m_strTitle; }
    void setTitle(const QString &title) { m_strTitle = title; }
    DesktopPasswordState &password() { return m_password; }
    bool isLoading() const { return m_bLoading; }
    // Loads and saves under way (nested event loops can re-enter).
    int reentrancy() const { return m_nReentrancy; }
    void enter() { ++m_nReentrancy; }
    void leave() { --m_nReentrancy; }

    // ---- autosave: its mode, minutes and timer
    CSessionAutosave &autosave() { return m_autosave; }
    const CSessionAutosave &autosave() const { return m_autosave; }
    // The timer's call: a timed autosave unless a load or save runs.
    void onAutosaveTimer();

private:
    // keptCopy empty: nothing of the changes is on the disk, for reason.
    void noteUnsavedChanges(const QString &keptCopy, const QString &reason = {});

    IDesktopSessionHost &m_host;
    IDesktopPlacementHost &m_placement;
    IDesktopProgressHost &m_progress;
    IDesktopNewDesktopHost &m_newDesktops;
    QString m_strCurrentFile;
    QString m_strWorkingCopy;
    // The working copy holds saved changes the desktop file lacks.
    bool m_bKeepWorkingCopy = false;
    bool m_bSessionEnding = false;
    QString m_strCurrentFolder;
    pf::fs::FileLock m_fileLock;
    pf::ComPtr<CDesktopFileStorage> m_pStorage;
    bool m_bReadOnlyUse = false;
    bool m_bWorkingCopiesOff = false;
    int m_nLastError = 0;
    QString m_strTitle;
    DesktopPasswordState m_password;
    bool m_bLoading = false;
    int m_nReentrancy = 0;
    CSessionAutosave m_autosave;
};
