#pragma once
// What both progress windows share: the three lines, the bar, the range and
// position arithmetic, the cancel request and the event drain after each
// update that keeps the window painted and its Cancel button working while
// the worker runs on the same (user-interface) thread.
//
// Ownership: a modeless window made by the operation's code. With auto
// delete it deletes itself when it is closed.
// Errors: none (see CProgressSink).

#include "desktop/file/ProgressSink.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

class ProgressDialogBase : public QDialog, public CProgressSink
{
    Q_OBJECT

public:
    // Control ids of the three lines and the bar.
    enum : int { OperationLabelId = 1319, ActionLabelId = 1320, InfoLabelId = 1321, ProgressBarId = 1008 };

    void EnableCancel(bool enable) override;
    void SetYield(bool yield) override { m_yield = yield; }
    int GetUpper() const override { return m_upper; }
    bool IsCancelled(bool reset) override;
    bool ConfirmCancel(bool reading) override;
    void Cancel() override { m_cancelRequested = true; }
    void Reset() override;
    void SetAction(const Text &text) override;
    void SetInfo(const Text &text) override;
    void SetOperation(const QString &text) override;
    void SetRange(int lower, int upper) override;
    bool SetPos(int position) override;

    int lower() const { return m_lower; }
    int position() const { return m_position; }
    bool isCancelAllowed() const { return m_cancelAllowed; }

    // A line's text: a resource id's text (at most 259 characters, as the
    // 260-character buffer held), literal text, or nothing.
    static QString resolve(const Text &text);
    // The position through a step format: its first %d (or %i, %u) becomes
    // the number, "%%" a percent sign; nothing else of it is interpreted.
    static QString formatStep(const QString &format, int position);

protected:
    ProgressDialogBase(QWidget *parent, bool autoDelete);

    // Builds the lines and the bar as children of `area`.
    void createLines(QWidget *area);
    void setLine(QLabel *label, const QString &text);
    void applyRange();
    // Lets waiting events through when yield is on.
    // A turn of the event loop, at most one a frame.
    void yieldToEvents();
    // The window only closes from code; the user's close is a cancel request.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    // Places the window over the visible main window, else on the screen,
    // without resizing or activating it.
    void centreOverMainWindow();

    QLabel *m_operation = nullptr;
    QLabel *m_action = nullptr;
    QLabel *m_info = nullptr;
    QProgressBar *m_bar = nullptr;
    int m_lower = 0;
    int m_upper = 0;
    int m_position = 0;
    bool m_cancelRequested = false;
    bool m_cancelAllowed = false;
    // The next step takes its turn of the event loop whatever the frame.
    bool m_turnDue = false;
    bool m_yield = true;
    // Since the first and the last turn of the event loop while shown;
    // invalid before the first.
    QElapsedTimer m_sinceFirstYield;
    QElapsedTimer m_sinceYield;
};
