#pragma once
// The progress dialog of the links tree's long operations: the operation,
// action and additional-information texts, the bar, and a Cancel the
// running operation polls. Dialog 160 is a window of its own captioned
// "Velunor Bookmark" with Cancel disabled until the operation enables it;
// dialog 28029 is the same controls as a white child with no Cancel, for
// pages that embed it. Controls are named by their ids (2, 1063 to 1066).
//
// Cancel only asks: the dialog stays with "Wait for cancellation" until the
// operation ends it (EndOperation). Threading: the GUI thread; the tree's
// operations run in steps on it and report through ITreeProgress.

#include "links/core/TreeProgress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class CProgressDlg : public QDialog, public ITreeProgress
{
    Q_OBJECT

public:
    enum Template { Window = 160, Embedded = 28029 };

    CProgressDlg(int templateId, QWidget *parent, bool autoDelete);

    int templateId() const { return m_template; }
    // The position moves on; the bar passes each value from the old
    // position up to, not including, the new one. False when it did not move.
    bool StepTo(qint64 position);
    // The operation is done (or cancelled): a window-template dialog ends.
    void EndOperation();

    // ITreeProgress
    bool IsCancelled() const override { return m_bCancelled; }
    int GetMode() const override { return m_nMode; }
    void SetMode(int mode) override { m_nMode = mode; }
    qint64 GetLower() const override { return m_lower; }
    qint64 GetUpper() const override { return m_upper; }
    qint64 GetPos() const override { return m_position; }
    void SetRange(qint64 lower, qint64 upper) override;
    bool SetPos(qint64 position) override;
    void SetOperationText(const QString &text) override;
    void SetActionText(const QString &text) override;
    void SetInfoText(const QString &text) override;
    void EnableCancel(bool enable) override;
    void SetVisible(bool visible) override { setVisible(visible); }

signals:
    // The bar was given a value (each value StepTo passes included).
    void barMoved(int value);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void moveBar(qint64 value);
    void cancel();
    // While it shows, the window takes its events every 20 ms of an
    // operation that runs on its thread (never 50 ms without them).
    void keepResponsive();

    int m_template;
    bool m_bCancelled = false;
    bool m_cancelEnabled = false;
    bool m_initialised = false;
    int m_nMode = 0;
    qint64 m_lower = 0;
    qint64 m_upper = 100;
    qint64 m_position = 0;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_texts[3] = {};
    QElapsedTimer m_sinceEvents;
};

// CProgressDlg (dialog 160 over the parent) as the tree's progress dialog.
ITreeProgressFactory &TreeProgressDialogs();
