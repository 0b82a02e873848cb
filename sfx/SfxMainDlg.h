#pragma once
// The self-extractor's one window: the target folder (typed or chosen), the
// choice of members, a password field for encrypted members and the Extract
// button. A run extracts the chosen members one by one on a worker thread
// while this dialog keeps handling events (Cancel stops the member at its
// next progress report); it asks before replacing a file and, at the end,
// whether to quit.
//
// Every member goes below the target folder by its stored relative path; a
// member that would leave it (an absolute name, a drive or UNC prefix, a ".."
// part, a symbolic link on the way) is refused by the engine as an entry
// error and reported. The password is asked for whenever a chosen member is
// encrypted.

#include "sfx/SfxDialog.h"

#include <QString>

#include <atomic>
#include <memory>

class ALEntry;
class ALEntryList;
class ALPkArchive;
class CSfxMonitor;
class QLabel;
class QLineEdit;
class QPushButton;

class CSfxMainDlg : public CSfxDialog
{
public:
    // ownPath: the program file, whose appended ZIP archive is extracted.
    explicit CSfxMainDlg(const QString &ownPath, QWidget *parent = nullptr);
    ~CSfxMainDlg() override;

    // Opens the archive and sets the dialog up; false (after the message)
    // when there is no archive to extract, and the program ends.
    bool Initialise();

    void Extract();
    void Content();
    void Browse();
    void CloseOrCancel();
    void reject() override;

    ALEntryList *Entries() const { return m_entries.get(); }
    bool Busy() const { return m_busy; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Reads the archive's directory into a new entry list; the count or a
    // negative status.
    int openArchive();
    bool anyEncrypted(bool markedOnly) const;
    void setBusy(bool busy);
    void showPassword(bool show);
    // Runs the engine on the run list (only E marked) on a worker; its result.
    int extractOne(ALEntryList &runList);
    void run();

    QString m_ownPath;
    QString m_defaultTarget;
    QString m_target;
    QLabel *m_selection = nullptr;
    QLineEdit *m_targetEdit = nullptr;
    QLabel *m_progress = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_extract = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_content = nullptr;
    QPushButton *m_browse = nullptr;

    std::unique_ptr<CSfxMonitor> m_monitor;
    std::unique_ptr<ALEntryList> m_entries;
    std::unique_ptr<ALPkArchive> m_archive;
    bool m_busy = false;
    bool m_cancel = false;
    bool m_closeAfterRun = false;
    std::atomic<bool> m_workerRunning { false };
    int m_sortColumn = -1;
    int m_sortAscending = 0;
};
