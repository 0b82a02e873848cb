#pragma once
// The links of a page's frames of other sites. The page's own script cannot
// read such a frame, so each is asked through its own bridge (the recorder's
// `links` call, which the bridge forwards there), depth first; a frame's
// links get their paths below the frame's path, and the frames of other
// sites within it are asked in turn.
//
// Threading: the user-interface thread; `done` runs later, never inside the
// call, and not at all when the view goes first or `keepGoing` says stop.
// `keepGoing` is asked before each frame and before `done`, also once the
// view has gone.

#include <QJsonArray>
#include <QStringList>

#include <functional>

namespace pf::web {

class WebView;

// At most this many frames are asked, so a page of many nested sites ends.
constexpr int kMostForeignFrames = 32;

// The `foreign` paths of a `links` answer.
QStringList foreignFramePaths(const QJsonObject &linksAnswer);

// `foreign`: the paths of the frames of other sites the page's own `links`
// answer named. `done` gets their links in that order.
void collectForeignFrameLinks(WebView *page, const QStringList &foreign, std::function<bool()> keepGoing,
    std::function<void(const QJsonArray &links)> done);

} // namespace pf::web
