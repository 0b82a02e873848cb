#pragma once
// The windows of a panel as its logic reaches them: the two tab controls,
// the three pane frames, the two page bars and the section views' stand-in
// windows. The program installs the widget side (vr_desktop_panels_ui);
// without one a panel keeps tab models of its own and has no windows.
//
// Ownership: the windows object owns the widgets and the two tab models it
// hands out; the panel owns the windows object once attached.
// Threading: the main thread only.

#include "desktop/panels/PageRecord.h"

#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class CPanelTabsModel;
class CBackgroundSettings;
class CZR_PanelView;

struct SectionViewWindows
{
    QWidget *tree = nullptr;
    QWidget *list = nullptr;
    // The section's own page inside `list` (the list pane's pages share
    // `list`); `list` itself when the pane holds no pages.
    QWidget *content = nullptr;
};

// A strip of page tabs over a page list (the list pane's "102" and the
// preview pane's "101").
class IPageBar
{
public:
    // (code, index): 3 a page was chosen.
    using Callback = std::function<void(int code, int index)>;

    // Binds the bar to a page list (not owned) and brings its tabs in line.
    virtual void SetPages(const PageList *pages, int current) = 0;
    virtual void Detach() = 0;
    virtual const PageList *pages() const = 0;
    virtual int currentIndex() const = 0;
    virtual int tabCount() const = 0;
    virtual void SelectPage(int index) = 0;
    // The tab's text, tooltip and icon again from its page.
    virtual void RefreshTab(int index) = 0;
    virtual void RefreshTabTexts() = 0;
    // The longest tab text; longer ones are cut and end in "...".
    virtual void setMaxTextLength(int) { }
    virtual bool isBarShown() const = 0;
    virtual void setBarShown(bool shown) = 0;
    // The bar's icon of a page kind (7 web page, 8 locked, 9 blank); null
    // for other kinds.
    virtual QVariant kindIcon(int kind, bool large) const = 0;
    virtual void setPageCallback(Callback callback) = 0;
    // A context menu asked for over the tab `index` (-1: none) at the
    // screen point.
    using MenuCallback = std::function<void(int index, int x, int y)>;
    virtual void setMenuCallback(MenuCallback) { }
    // While set, SetPages does nothing.
    // The bar's tab look (style, colours, bitmaps, font).
    virtual void setBarLook(const CBackgroundSettings &) { }
    // Where the last context menu was asked for (screen coordinates); the
    // callback's code 1 follows it.
    virtual QPoint menuPoint() const { return {}; }
    virtual void setFrozen(bool frozen) = 0;

protected:
    ~IPageBar() = default;
};

// The preview pane's frame: its delay timer and the window previewers go in.
class IPreviewFrame
{
public:
    // Restarts the timer (id 1) with the delay; whether one runs.
    virtual bool StartTimer(int ms) = 0;
    virtual void StopTimer() = 0;
    virtual bool isTimerRunning() const = 0;
    virtual int timerDelay() const = 0;
    virtual QWidget *frameWindow() = 0;
    virtual void Layout() = 0;

protected:
    ~IPreviewFrame() = default;
};

class IPanelWindows
{
public:
    enum Pane { TreePane = 0x9000, ListPane = 0xA000, PreviewPane = 0xD000 };

    virtual ~IPanelWindows() = default;
    virtual CPanelTabsModel *treeTabs() = 0;
    virtual CPanelTabsModel *listTabs() = 0;
    // The frame of view 0 (tree), 1 (list) or 2 (preview).
    virtual QWidget *frame(int index) const = 0;
    virtual void setFrameTitle(int index, const QString &title) = 0;
    virtual QString frameTitle(int index) const = 0;
    // The pane frame that holds the focus window (0 for none).
    virtual int focusedPane() const = 0;
    virtual void focusPane(int pane) = 0;
    // A section view's windows, shown in the panes' tab controls: the
    // view's own `content` windows (taken over), or stand-ins without them.
    virtual SectionViewWindows createSectionWindows(CZR_PanelView *view, const SectionViewWindows &content)
        = 0;
    virtual void updateSectionWindows(CZR_PanelView *view, const SectionViewWindows &windows) = 0;
    virtual void destroySectionWindows(const SectionViewWindows &windows) = 0;
    // A page's window moves, hidden, into another section view's page host
    // (its `list` window).
    virtual void movePageWindow(QWidget *window, QWidget *host) { }
    // The page bars (101 preview, 102 list) and the preview frame.
    virtual IPageBar *pageBar(int id) { return nullptr; }
    virtual IPreviewFrame *previewFrame() { return nullptr; }
    // The user picks the pages (from page 1 on) to close; true on OK, with
    // the chosen pages marked for closing.
    virtual bool choosePagesToClose(const PageList &) { return false; }
    // The filter bar's tab look (style, colours, bitmaps, font).
    virtual void setFilterBarLook(const CBackgroundSettings &) { }
    // Whether a drag is over one of the tab controls.
    virtual bool isTabDropActive() const { return false; }
};
