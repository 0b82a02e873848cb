#pragma once
// The program's internal browser windows in the order they were opened, the
// entry points that open them and route pages' new-window requests, and the
// input hooks (one application event filter) that record the user's clicks
// and key presses for the views and turn mouse side buttons and media keys
// into application commands.
//
// Threading: the main thread only.

#include "desktop/web/browser/BrowserWindows.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class CWB_MainFrame;
class CWB_View;
class CVelunorHTMLView;
class IPreviewer;
class QWidget;

namespace pf::web {
class WebView;
}

// Opens an empty window; null when none could be made.
CWB_MainFrame *OpenNewBrowserWindow(bool show);
// A window for a page's new-window request. `event` in: the pop-up event
// (1, 2 or 4 are checked with the blocker; others become 0), out: 0 when
// refused. The new view, or null.
CWB_View *CreatePopupBrowserWindow(int *event);

// Routes a new-window request: 1 a browser window (its view in *view), 2 a
// previewer the Desktop Manager made inside the requesting window, its web
// viewer showing nothing yet (in *previewer, with the one reference the
// caller gives back through ReleasePreviewer), 0 refused.
int OpenBrowserRequest(
    QWidget *requesting, int mode, std::uint32_t flags, int *event, CWB_View **view, IPreviewer **previewer);

CWB_MainFrame *FindFocusedBrowserFrame();
int GetBrowserWindowCount();
CWB_MainFrame *GetBrowserWindowFrame(int index);
QString GetBrowserWindowUrl(int index);
QString GetBrowserWindowTitle(int index);
bool RemoveBrowserWindow(CWB_MainFrame *frame);
int QueryCloseBrowserWindows();
bool CloseAllBrowserWindows();

// Registers the windows with the desktop (IBrowserWindows) and installs the
// input hooks; once, at program start.
void InstallBrowserWindows();

// The input hooks' set of live views.
void AddHookedView(CVelunorHTMLView *view);
void RemoveHookedView(CVelunorHTMLView *view);
