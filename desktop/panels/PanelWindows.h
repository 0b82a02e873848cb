#pragma once
// The windows of a panel as its logic reaches them: the two tab controls,
// the three pane frames, the two page bars and the section views' stand-in
// windows. The program installs the widget side (vr_desktop_panels_ui);
// without one a panel keeps tab models of its own and has no windows.
//
// Ownership: the windows object owns the widgets and the two tab models it
// hands out; the panel owns the windows object once attached.
// Threading: the main thread only.

#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class CPanelTabsModel;
class CZR_PanelView;

struct SectionViewWindows
{
    QWidget *tree = nullptr;
    QWidget *list = nullptr;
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
};
