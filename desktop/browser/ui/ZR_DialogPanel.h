#pragma once
// CZR_DialogPanel: the panel that dialogs embed as a folder picker. It has
// no tabs, panes or previewer; it owns one folder-tree view and reports the
// end of the choice once, through its callback: Enter or a chosen item 1,
// Escape 0, and in picker mode a loss of the focus (0 for a free picker).
// While the owner says a modal dialog is open, Close waits (does nothing),
// so that a message box over the picker does not end the choice.
//
// Ownership: the dialog makes and deletes the panel; the panel deletes its
// folder view. The chosen folder stays readable after Close.
// Threading: the main thread only.

#include "desktop/panels/ZR_Panel.h"

#include <functional>
#include <memory>

class CShellBrowserEngine;
class CZR_TreeView;
class QWidget;

class CZR_DialogPanel : public CZR_Panel
{
public:
    using ResultCallback = std::function<void(int result, void *context)>;

    CZR_DialogPanel(ResultCallback callback, void *context, CShellBrowserEngine *engine, IPanelOwner *owner,
        pf::u32 viewFlags, int pickerMode);
    ~CZR_DialogPanel() override;

    // A free picker rooted at `start` (null: the shell desktop) with
    // `select` chosen (null: the root). 1, or 0 with nothing left behind.
    int CreateView(QWidget *parent, const pf::u8 *start, const pf::u8 *select);
    // A picker that mirrors the source panel's active view: 0 without one;
    // 1 otherwise, with no frame when the view could not give a tree.
    int CreateFromPanel(QWidget *parent, CZR_Panel *source);
    QWidget *GetViewFrame() const;
    // The folder chosen last (null when none); valid until the next choice.
    const pf::u8 *GetChosenFolder() const;
    void Close(int result);
    void Shutdown() override;
    void OnViewDeactivated(CZR_PanelView *view) override;
    void OnViewTargetLost(CZR_PanelView *view, int code) override;

    CZR_TreeView *folderView() const { return m_folderView.get(); }
    bool isClosed() const { return m_closed; }
    bool targetLost() const { return m_targetLost; }
    // Whether no modal dialog is open now (asked only with an owner).
    void setModalFreeCheck(std::function<bool()> check) { m_modalFree = std::move(check); }

private:
    CShellBrowserEngine *m_engine;
    pf::u32 m_viewFlags;
    int m_pickerMode;
    ResultCallback m_callback;
    void *m_context;
    std::unique_ptr<CZR_TreeView, void (*)(CZR_TreeView *)> m_folderView;
    std::function<bool()> m_modalFree;
    CZR_Panel *m_sourcePanel = nullptr;
    CZR_PanelView *m_sourceView = nullptr;
    bool m_closed = false;
    bool m_targetLost = false;
};
