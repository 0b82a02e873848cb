#pragma once
// The box shown while a state is applied (dialog 467, modeless, no title):
// "Please wait...", the state's description and "Execution in progress!".
// A quiet application shows it only when its delay timer fires while the
// work still runs; it then appears without taking the focus. The wait cursor
// shows as long as the box lives.
//
// Threading: the main thread only.

#include <QDialog>

class QLabel;

class CDlgStateExecution : public QDialog
{
    Q_OBJECT
public:
    CDlgStateExecution(QWidget *parent, const QString &description);
    ~CDlgStateExecution() override;

    // Centres the box over its owner and shows it at once (painted), or
    // starts the delay timer.
    void start(bool quiet, int delayMs);
    int delayTimer() const { return m_timer; }
    QString description() const { return m_description; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void showPainted();

    QString m_description;
    QLabel *m_text;
    int m_timer = 0;
};
