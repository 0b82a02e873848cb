#pragma once
// CRSS_NotifyWnd, the small always-on-top window that announces the new
// headlines an automatic refresh brought: the headlines grouped by feed,
// their count, a countdown to hiding, a pin that keeps the window up and a
// hide button. The refresh service makes it when it starts, hands it feeds
// from its workers and closes it when it stops.
//
// Controls carry their ids as objectName (3103 tree, 3106 count, 3102
// countdown, 3104 pin, 3105 hide). The window is a tool window shown
// without taking the focus; its rectangle is kept as "Position" (16 bytes:
// left, top, right, bottom) under the library's "RSS Report Window" key.
// Threading: AddFeed, QueueFeed and PostShowNewHeadlines from any thread
// (the tables have their own lock, taken after the service's and never
// together with a node's); everything else on the user-interface thread.

#include "links/feeds/RSS_Update.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRect>
#include <QTimer>
#include <QWidget>

class CSF_Node;
struct LinkSettings;
class QLabel;
class QSizeGrip;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class CRSS_NotifyWnd : public QWidget, public IFeedNotifyWindow
{
public:
    enum Control { IDC_TREE = 3103, IDC_COUNT = 3106, IDC_COUNTDOWN = 3102, IDC_PIN = 3104, IDC_HIDE = 3105 };
    enum Command { ID_SHOW_HEADLINE = 32803, ID_EXPAND_FOLDER = 32804, ID_FREEZE = 32805, ID_HIDE = 32806 };

    CRSS_NotifyWnd(CRSS_Update &service, LinkSettings &settings, QWidget *parent = nullptr);
    ~CRSS_NotifyWnd() override;

    // IFeedNotifyWindow
    void AddFeed(IFeedNode *node) override;
    void QueueFeed(IFeedNode *node) override;
    bool PostShowNewHeadlines() override;
    void Close() override;

    // 1 when headlines were added to the tree.
    int ShowNewHeadlines();
    void Hide();
    void Freeze();
    void StartCountdown();
    void ResumeCountdown();
    void Recolour() override;
    void RunCommand(int command);
    bool isHeld() const { return m_hold; }
    bool isPinned() const;
    int countdown() const { return m_countdown; }

    // Where a stored rectangle (null: none) puts the window in the work area.
    static QRect PlaceRect(const QRect &stored, const QRect &workArea);
    static QString positionKey();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool fillTree();
    void pollQueue();
    void onHideTimer();
    void onTick();
    void showHeadline(QTreeWidgetItem *item);
    void showMenu(const QPoint &at);
    void playSound(bool force);
    void place();
    void savePosition();
    void clearFeeds(bool clearTree);
    void setCountdownText(int seconds);

    CRSS_Update &m_service;
    LinkSettings &m_settings;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_countdownText = nullptr;
    QToolButton *m_pin = nullptr;
    QToolButton *m_hide = nullptr;
    QSizeGrip *m_grip = nullptr;
    QTimer m_hideTimer;
    QTimer m_tickTimer;
    QTimer m_queueTimer;
    int m_countdown = 0;
    bool m_hold = false;
    QElapsedTimer m_lastSound;
    QMutex m_feedLock;
    QHash<QString, IFeedNode *> m_feeds;
    QMutex m_queueLock;
    QList<IFeedNode *> m_queue;
};

// Puts the notify window behind the library's refresh service.
void InstallFeedNotifyWindow(CRSS_Update &service);
