#pragma once
// The open desktop of the program: the desktop file, the working copy beside
// it that loads and saves work on, the lock that keeps other programs off
// the file, the open container, the checks a file passes before it is used,
// the swap of a saved working copy with the file (the previous file kept as
// ".bak") and the autosave timer.
//
// The application runs the load and save sequences (they need its document,
// progress window and password) on what the session holds. Messages go
// through the host the application gives (tests answer them through pf::ui).
//
// Threading: the user-interface thread only.

#include "desktop/file/DesktopFileStorage.h"
#include "platform/com/ComPtr.h"
#include "platform/core/Types.h"
#include "platform/fs/FileLock.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

// What the session asks of the application.
class IDesktopSessionHost
{
public:
    // A message box of the text id with its fields filled in; the answer.
    virtual int message(int id, const QStringList &texts, unsigned style, int titleId = 54900) = 0;
    virtual int messageText(const QString &text, unsigned style, int titleId = 54900) = 0;
    // Told the step a save has reached (crash tests stop there).
    virtual void saveStep(const char *step) = 0;

protected:
    ~IDesktopSessionHost() = default;
};

class CDesktopSession : public QObject
{
    Q_OBJECT
public:
    // An autosave "minute" lasts autosaveMinuteMs.
    CDesktopSession(IDesktopSessionHost &host, int autosaveMinuteMs, QObject *parent = nullptr);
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
    // The working copy takes the file's name, the file becomes the backup.
    bool swapInWorkingCopy(const QString &backup, bool backupRemoved);
    // The container goes, the working copy is removed, the lock let go.
    void closeWorkingCopy();
    bool IsStorageChecksummed() const;
    static bool isReadOnlyFile(const QString &path);

    // ---- what is open
    QString currentFile() const { return m_strCurrentFile; }
    void setCurrentFile(const QString &path) { m_strCurrentFile = path; }
    QString workingCopy() const { return m_strWorkingCopy; }
    void setWorkingCopy(const QString &path) { m_strWorkingCopy = path; }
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

    // ---- autosave: 0 off, 1 at idle after a change, 2 every few minutes
    int autosaveMode() const { return m_nAutosaveMode; }
    int autosaveMinutes() const { return m_nAutosaveMinutes; }
    void setAutosave(int mode, int minutes);
    // (Re)starts the timer when the mode is timed.
    void StartAutosaveTimer();
    void stopAutosaveTimer();
    bool isAutosaveTimerActive() const;
    int autosaveIntervalMs() const;

signals:
    // The timed autosave is due.
    void autosaveDue();

private:
    IDesktopSessionHost &m_host;
    int m_autosaveMinuteMs;
    QString m_strCurrentFile;
    QString m_strWorkingCopy;
    QString m_strCurrentFolder;
    pf::fs::FileLock m_fileLock;
    pf::ComPtr<CDesktopFileStorage> m_pStorage;
    bool m_bReadOnlyUse = false;
    bool m_bWorkingCopiesOff = false;
    int m_nLastError = 0;
    int m_nAutosaveMode = 0;
    int m_nAutosaveMinutes = 10;
    QTimer *m_autosaveTimer = nullptr;
};
