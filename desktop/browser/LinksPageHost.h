#pragma once
// CLinksPageHost: the shell browser of a links folder page. The links
// library's view of that folder lives in the page's content frame, not in
// the folder view's list, so it needs a host of its own: one that gives the
// frame as its window, writes status texts into the page's status window
// and passes the view's new-window requests to the folder view that owns
// the page. Everything else a shell browser or host browser could do is
// not offered (E_NOTIMPL).
//
// One reference count for both interfaces, starting at 0: the creator's
// first AddRef (or QueryInterface) takes it. The frame keeps that reference
// and calls Close, then Release, when it goes. Main thread only.

#include "interfaces/IHostBrowser.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IShellBrowser.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IShellView.h"

#include <QPointer>

class CLinksPageHost final : public pf::shell::IShellBrowser, public IHostBrowser
{
public:
    CLinksPageHost() = default;
    CLinksPageHost(const CLinksPageHost &) = delete;
    CLinksPageHost &operator=(const CLinksPageHost &) = delete;

    // Keeps a reference to the folder, the view and `ownerView`, the owning
    // view's host-browser part (may be none); `frame` is the content frame.
    // Answers 1.
    int Init(pf::shell::IShellFolder *folder, pf::shell::IShellView *view, IHostBrowser *ownerView,
        QWidget *frame);

    // The page's status window: the status bar sink and the object that
    // owns it (the window exists while that object does). The same window
    // again does nothing; a previous one that still exists goes back to
    // simple mode; a new one leaves simple mode and starts as one empty
    // part, and the view is
    // activated with the focus so that it writes its texts again.
    void SetStatusWindow(pf::shell::IBrowserStatusBar *statusWindow, QObject *holder);
    pf::shell::IBrowserStatusBar *statusWindow() const;
    // The frame goes: the view's window is destroyed and the status window
    // forgotten.
    void Close();

    pf::shell::IShellFolder *folder() const { return m_folder.get(); }
    pf::shell::IShellView *view() const { return m_view.get(); }

    // IUnknown: IShellBrowser (and IUnknown) give the object, IHostBrowser
    // and IHostBrowser2 its host-browser part.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return ++m_refs; }
    // At 0 the object goes, releasing the view and the folder.
    pf::u32 Release() override;

    // IShellBrowser
    pf::HResult GetWindow(QWidget **window) override;
    // The status window (the FCW_STATUS control), none while there is none.
    pf::shell::IBrowserStatusBar *statusBar() override { return statusWindow(); }
    pf::HResult InsertMenusSB(pf::ui::Menu *, int[6]) override { return pf::E_NOTIMPL; }
    pf::HResult SetMenuSB(pf::ui::Menu *, QWidget *) override { return pf::E_NOTIMPL; }
    pf::HResult RemoveMenusSB(pf::ui::Menu *) override { return pf::E_NOTIMPL; }
    pf::HResult SetStatusTextSB(const QString &) override { return pf::E_NOTIMPL; }
    pf::HResult BrowseObject(const pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult GetViewStateStream(bool, pf::IStream **out) override;
    pf::HResult QueryActiveShellView(pf::shell::IShellView **out) override;
    pf::HResult OnViewWindowActive(pf::shell::IShellView *) override { return pf::E_NOTIMPL; }

    // IHostBrowser: only the new-window request (the first panel's) goes on
    // to the owning view, with its two values; E_FAIL without one.
    pf::HResult ForwardToFirstPanel(pf::i64 value1, pf::i64 value2) override;
    pf::HResult ItemChanged(pf::u8 *list, pf::u32 mode) override;
    pf::HResult OnChangeNotify(pf::u32, const pf::u8 *, const pf::u8 *) override { return pf::E_NOTIMPL; }
    pf::HResult Reserved() override { return pf::E_NOTIMPL; }
    pf::HResult OpenItem(const pf::u8 *, pf::IUnknown **, pf::IUnknown **) override { return pf::E_NOTIMPL; }
    pf::HResult GetStoreIcon(QWidget *, void **, void **, pf::Guid *, pf::i32 *, bool) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult GetPreviewer(QWidget *, pf::IUnknown **previewer) override;
    pf::HResult RegisterPreviewer(pf::IUnknown *) override { return pf::E_NOTIMPL; }
    pf::HResult GetLocationText(char *, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult IsLocalInstall() override { return pf::E_NOTIMPL; }
    pf::HResult QueryService(const pf::Guid &, void **out) override;
    pf::HResult ShowFolderDropDown(const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32,
        pf::shell::IdList *) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult ForwardToActivePanel(pf::i64, pf::i64, pf::i64) override { return pf::E_NOTIMPL; }
    pf::HResult QueueChangeDispatch(const pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult HasSection(const QString &, const QString &) override { return pf::E_NOTIMPL; }

private:
    ~CLinksPageHost() = default;

    pf::u32 m_refs = 0;
    pf::ComPtr<pf::shell::IShellFolder> m_folder;
    pf::ComPtr<pf::shell::IShellView> m_view;
    pf::ComPtr<IHostBrowser> m_ownerView; // answers nothing once its view is gone
    QWidget *m_frame = nullptr;
    pf::shell::IBrowserStatusBar *m_status = nullptr;
    QPointer<QObject> m_statusHolder;
};
