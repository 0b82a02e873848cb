#pragma once
// The internal browser's decisions that need no window: user actions and
// pop-up events, where a new-window request goes, zoom and text-size steps,
// history ids, favourite and shortcut names, status-bar panes, the bar
// state's version, and the form-posting matches. The windows in
// desktop/web/ui call these, so the rules are tested headless.

#include "platform/web/dom/DomSnapshot.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace browserrules {

// ---- user actions (the press/release/key record of a view)
inline constexpr int kKeyDown = 256, kLeftDown = 513, kLeftUp = 514;

struct UserAction
{
    bool mark = false;
    qint64 timeMs = 0;
    const void *pressWindow = nullptr;
    QPoint press;
};

// A key press, or a left release near its press in the same window, marks
// a user action at `nowMs`; a release elsewhere or far away clears it.
void RecordUserAction(UserAction &action, int message, const void *window, QPoint point, qint64 nowMs);

// ---- pop-up events
// Event codes of the pop-up blocker: 1 opened while the opener loads, 2 after
// it closed, 4 after it loaded.
bool IsPopupEvent(int value);

struct PopupEvent
{
    int event = 4;
    bool checked = false;
};

// The event of a page's new-window request and whether the blocker is
// asked about it.
PopupEvent DecideNewWindowEvent(std::uint32_t hostFlags, bool userForced, bool userAction, qint64 actionAgeMs,
    bool closing, int readyState);

// ---- routing
inline constexpr std::uint32_t kAlwaysBrowserWindow = 0x10000000;
inline constexpr std::uint32_t kNeverBrowserWindow = 0x20000000;
// `options`: the six page options, one per source bit 0x1 .. 0x20, that
// send a request to the previewer.
bool GoesToBrowserWindow(std::uint32_t flags, const std::array<bool, 6> &options);

// ---- page commands
// Zoom commands 37761-37767 from the current zoom (-1 none); -1 for other ids.
int ZoomForCommand(int id, int current);
// Text-size commands 37667 (smallest) .. 37671 (largest) → 0..4; -1 else.
int TextSizeForCommand(int id);
// History entries ID_HISTORY_STEP_FIRST..LAST: the number of steps.
int HistorySteps(int id);

// The title with the nine characters a file name cannot hold removed
// (`replacement` empty) or replaced.
QString FileTitle(const QString &title, const QString &replacement = {});
// The favourite's file name for a page title: the nine characters replaced
// by "_", empty, "." and ".." refused (empty answer), a taken name numbered
// ("Title (2).url") so no favourite is overwritten.
QString FavoriteFileName(const QString &title, const std::function<bool(const QString &name)> &taken);
// Where a page is saved to be mailed: `folder` joined with the cleaned title
// (as FileTitle, cut to fit a file name) and ".htm"; "page" for a title
// that leaves nothing, "." or "..".
QString MailPagePath(const QString &folder, const QString &title, const QString &replacement = {});
// An Internet shortcut's text, and the name a dragged one gets.
QByteArray InternetShortcutText(const QString &url);
QString ShortcutDragName(const QString &title);
// The page saved with its address in front, the address HTML-escaped.
QByteArray BaseHrefLine(const QString &url);

// ---- status bar
// Right edges of the panes (-1 to the end) for a bar `width` wide.
QList<int> StatusPaneEdges(int width, bool progressShown);
// The string id of a security zone's name (54465 My Computer .. 54470).
int ZoneNameId(int zone);
// The progress bar's value.
int ProgressPercent(int progress, int maximum);

// ---- bar state
inline constexpr int kBarStateMajor = 1006, kBarStateMinor = 40;
bool BarStateRestorable(int major, int minor);

// ---- form posting
struct FormItem
{
    QString type, name, value;
};
// The values the caller's items put into the first form's text inputs, by
// document-order index: each input takes the first remaining item of its
// name or type; each item fills at most one input.
QList<QPair<int, QString>> MatchFormItems(const pf::web::SnapshotForm &form, QList<FormItem> items);
// Equal after canonicalisation (escapes undone, case ignored).
bool SameAddress(const QString &a, const QString &b);
// Same scheme, host and port (default ports filled in).
bool SameOrigin(const QString &a, const QString &b);

} // namespace browserrules
