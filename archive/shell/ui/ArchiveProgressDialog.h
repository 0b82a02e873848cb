#pragma once
// The progress dialogs of the archive operations: template 222 (compress
// and extract: animation 1008, lines 1014 "From", 1010 "File", 1015 the
// target, bars 1011 and 1012, counts 1013, "&Cancel" 2) and template 133
// (delete: 1008, 1033 the archive, 1041 "File:", 1011, 1012, 1013, 2). The
// dialog is the operation's sink: it is made hidden and appears after the
// show delay of 2 s or at the first question; Cancel, Escape and closing
// ask the operation to stop, and the dialog stays until it has ended.
// Destroyed with its owner during a job, it cancels the job first.

#include "archive/shell/IArchiveProgressSink.h"

#include <QDialog>
#include <QPointer>

#include <map>

class CArchiveOperation;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class CArchiveProgressDialog final : public QDialog, public IArchiveProgressSink
{
public:
    CArchiveProgressDialog(QWidget *owner, CArchiveOperation &operation, bool modeless);
    ~CArchiveProgressDialog() override;

    // Fills the first lines, starts the show delay and runs the operation;
    // answers its IDOK or IDCANCEL.
    static int Run(QWidget *owner, CArchiveOperation &operation, bool modeless = false);
    // The delay before the dialog shows (tests shorten it).
    static void setShowDelay(int ms);

    // IArchiveProgressSink
    QWidget *GetDialog() override { return this; }
    void ShowNow() override;
    void KillShowTimer() override;
    void StartShowTimer() override;
    void SetTitle(const QString &title) override;
    void SetLine(int id, const QString &text) override;
    void SetBar(int id, int percent) override;
    int AskReplace(const ArchiveReplaceQuestion &question) override;
    int AskPassword(ArchivePasswordQuestion &question) override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void cancel();

    CArchiveOperation *m_operation;
    QTimer *m_showTimer;
    std::map<int, QLabel *> m_lines;
    std::map<int, QProgressBar *> m_bars;
    QPushButton *m_cancel;
};
