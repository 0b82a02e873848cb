#pragma once
// The widgets of one panel: the tree, list and preview pane frames, the
// two tab controls ("8192" in the tree frame, "12288" in the list frame),
// the list pane's page bar "102", the preview pane's page bar "101" and the
// previewer's window ("VrViewFrameWnd", control id 16384), and the section views' stand-in windows. A
// section view's list pane window holds its pages: the section's own
// content and the pages' windows, each filling it, one shown at a time.
// Files and addresses dropped on the list pane's page bar open as pages.
// The focus moving between the frames is told to the panel.
//
// Ownership: the frames are parented to the given parent (the desktop
// view's splitter takes them into its cells); they are deleted with the set.
// Threading: the main thread only.

#include "desktop/panels/PageRecord.h"
#include "desktop/panels/PanelWindows.h"

#include <QMetaObject>
#include <QPointer>

#include <array>
#include <memory>

class CCtrlFilterBar;
class CCtrlPageBar;
class CPageBarDropTarget;
class CPanelTabDragDrop;
class CPanelTabControl;
class CWndViewFrame;
class CWnd_PreviewFrame;
class CZR_Panel;

class CPanelWindowSet : public IPanelWindows
{
public:
    CPanelWindowSet(CZR_Panel *panel, QWidget *parent);
    ~CPanelWindowSet() override;

    CPanelTabsModel *treeTabs() override;
    CPanelTabsModel *listTabs() override;
    QWidget *frame(int index) const override;
    void setFrameTitle(int index, const QString &title) override;
    QString frameTitle(int index) const override;
    int focusedPane() const override;
    void focusPane(int pane) override;
    SectionViewWindows createSectionWindows(CZR_PanelView *view, const SectionViewWindows &content) override;
    void updateSectionWindows(CZR_PanelView *view, const SectionViewWindows &windows) override;
    void destroySectionWindows(const SectionViewWindows &windows) override;
    void movePageWindow(QWidget *window, QWidget *host) override;
    IPageBar *pageBar(int id) override;
    IPreviewFrame *previewFrame() override;
    bool choosePagesToClose(const PageList &pages) override;
    void setFilterBarLook(const CBackgroundSettings &look) override;
    bool isTabDropActive() const override;

    CCtrlPageBar *listPageBar() const { return m_listPageBar; }
    CCtrlPageBar *previewPageBar() const { return m_previewPageBar; }
    CCtrlFilterBar *filterBar() const { return m_filterBar; }
    // The panel's own previewer's window (control id 16384).
    QWidget *previewerWindow() const;
    CPanelTabDragDrop *tabDragDrop() const { return m_tabDrops.get(); }
    CPageBarDropTarget *listPageBarDrops() const { return m_listPageDrops.get(); }
    CPageBarDropTarget *previewPageBarDrops() const { return m_previewPageDrops.get(); }

private:
    // `pane`: the list pane (its view's pages) or the preview pane (the panel's preview pages).
    bool openDropped(int pane, const QString &target, bool newPage, int page, const QString &script,
        const QString &frames);
    void onFocusChanged(QWidget *old, QWidget *now);
    int paneOf(const QWidget *window) const;

    CZR_Panel *m_panel;
    std::array<QPointer<CWndViewFrame>, 3> m_frames;
    std::unique_ptr<CPanelTabControl> m_treeTabs;
    std::unique_ptr<CPanelTabControl> m_listTabs;
    CCtrlPageBar *m_listPageBar = nullptr;
    CCtrlPageBar *m_previewPageBar = nullptr;
    CCtrlFilterBar *m_filterBar = nullptr;
    QPointer<QObject> m_filterBarAlive; // the bar's widget, gone with its parent
    CWnd_PreviewFrame *m_previewFrame = nullptr;
    QMetaObject::Connection m_focusConnection;
    std::unique_ptr<CPanelTabDragDrop> m_tabDrops;
    std::unique_ptr<CPageBarDropTarget> m_listPageDrops;
    std::unique_ptr<CPageBarDropTarget> m_previewPageDrops;
};
