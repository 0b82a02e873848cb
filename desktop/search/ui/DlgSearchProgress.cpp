/*
 * Holds the caller in a nested event loop while a search run works, polling the run from a timer.
 * wait() starts the timer, tick() notices the end and calls done(), and the finished signal that
 * follows quits the loop. Cancel, Escape and the window's close button meet in reject(), which
 * passes the request on without ending the wait. The tick count and both flags are not reset, so
 * one dialog object serves one wait.
 */
#include "desktop/search/ui/DlgSearchProgress.h"

#include "desktop/looks/BuiltInPictures.h"
#include "desktop/search/SearchPage.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Search.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

CDlgSearchProgress::CDlgSearchProgress(SearchRun &run, QWidget *parent, int tickMs, int hiddenTicks)
    : QDialog(parent)
    , m_run(run)
    , m_timer(new QTimer(this))
    , m_cancel(new QPushButton(QStringLiteral("&Cancel"), this))
    , m_hiddenTicks(hiddenTicks)
{
    pf::ui::setControlId(this, 830);
    setWindowTitle(pf::loadString(IDS_SEARCH_IN_PROGRESS_TITLE));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *message = new QHBoxLayout;
    auto *icon = new QLabel(this);
    pf::ui::setControlId(icon, 3980);
    icon->setPixmap(QPixmap::fromImage(BuiltInPictures::Icon(424, 32)));
    message->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QLabel(pf::loadString(IDS_SEARCH_IN_PROGRESS), this);
    text->setAlignment(Qt::AlignCenter);
    message->addWidget(text, 1);
    layout->addLayout(message);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    pf::ui::setControlId(m_cancel, 2502);
    row->addWidget(m_cancel);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgSearchProgress::reject);
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &CDlgSearchProgress::tick);
}

bool CDlgSearchProgress::wait()
{
    if (m_run.isDone())
        return false;
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    m_timer->start();
    // A quick search ends without waiting a whole tick (not counted as one).
    QTimer::singleShot(std::max(1, m_timer->interval() / 10), this, [this] {
        // With the default interval of 100 ms this looks after 10 ms. A run still busy then is
        // left to the timer, and m_finished prevents a second done().
        if (m_run.isDone() && !m_finished)
            tick();
    });
    loop.exec(QEventLoop::DialogExec);
    m_timer->stop();
    hide();
    return m_shown;
}

void CDlgSearchProgress::tick()
{
    if (m_run.isDone()) {
        // Set before done(), so that a close event from here on goes to QDialog instead of being
        // ignored.
        m_finished = true;
        m_timer->stop();
        done(QDialog::Accepted);
        return;
    }
    // With ten hidden ticks of 100 ms, the tenth tick shows the dialog about one second in, and
    // counting stops there.
    if (!m_shown && ++m_ticks >= m_hiddenTicks) {
        m_shown = true;
        show();
    }
}

void CDlgSearchProgress::reject()
{
    // Cancel asks; the dialog ends only with the worker.
    m_run.cancel();
    m_cancel->setEnabled(false);
}

void CDlgSearchProgress::closeEvent(QCloseEvent *event)
{
    if (!m_finished) {
        reject();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
