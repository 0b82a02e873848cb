#pragma once
// "Search in Progress": the modal wait of a search run. It stays hidden for
// its first second (a quick search never shows it), looks at the run every
// 100 ms and ends once the run is done, whatever the search answered.
// Cancel asks the run to stop and greys at once; the dialog stays until the
// worker has finished.
//
// Threading: the user-interface thread.

#include <QDialog>

class QPushButton;
class QTimer;
class SearchRun;

class CDlgSearchProgress : public QDialog
{
    Q_OBJECT
public:
    CDlgSearchProgress(SearchRun &run, QWidget *parent = nullptr, int tickMs = 100, int hiddenTicks = 10);

    // Runs until the search is done; whether the dialog was shown.
    bool wait();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tick();

    SearchRun &m_run;
    QTimer *m_timer;
    QPushButton *m_cancel;
    int m_ticks = 0;
    int m_hiddenTicks;
    bool m_shown = false;
    bool m_finished = false;
};
