#pragma once
// The file browser's view of a web item or a file: a frame window of its own
// ("VD_WebShellFrame") holding a previewer that shows the item. The file
// browser's engine makes one per browse, calls CreateViewWindow, then hands
// the item to the previewer it gets through IPreviewerHolder.
//
// Threading: the main thread only. The count starts at 0.

#include "desktop/panels/Previewer.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IShellView.h"

#include <QPointer>
#include <QWidget>

class CWebShellView final : public pf::shell::IShellView, public IPreviewerHolder
{
public:
    // `path`: a file the previewer opens once its window is made; empty
    // for a web item, which the previewer shows on its own.
    explicit CWebShellView(const QString &path = QString())
        : m_path(path)
    {
    }
    ~CWebShellView();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return ++m_cRef; }
    pf::u32 Release() override;

    // IShellView
    pf::HResult GetWindow(QWidget **window) override;
    pf::HResult TranslateAccelerator(QKeyEvent *key) override;
    pf::HResult UIActivate(pf::u32 state) override;
    pf::HResult Refresh() override { return pf::S_OK; }
    pf::HResult CreateViewWindow(pf::shell::IShellView *previous, const pf::shell::FolderSettings &settings,
        pf::shell::IShellBrowser *browser, const QRect &rect, QWidget **window) override;
    pf::HResult DestroyViewWindow() override;
    pf::HResult GetCurrentInfo(pf::shell::FolderSettings *settings) override;
    pf::HResult SaveViewState() override { return pf::E_NOTIMPL; }
    pf::HResult SelectItem(const pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult GetItemObject(pf::u32, const pf::Guid &, void **out) override;

    // IPreviewerHolder
    pf::HResult GetPreviewer(IPreviewer **previewer) override;

    QWidget *frameWindow() const { return m_frame; }
    pf::u32 uiState() const { return m_uiState; }

private:
    friend class WebShellFrame;
    void releaseAll();

    pf::u32 m_cRef = 0;
    QString m_path;
    pf::ComPtr<pf::shell::IShellBrowser> m_browser;
    QPointer<QWidget> m_frame;
    pf::shell::FolderSettings m_settings;
    pf::u32 m_uiState = 0;
    CPreviewerLink m_previewer;
};

// The engine's factory for these views (registered by InstallBrowserWindows).
pf::shell::IShellView *CreateWebShellView(const QString &path);
