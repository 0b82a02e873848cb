// The links folder pages of a folder view's list pane: each shows a folder
// of the links library through that library's own view, in a content frame
// beside the folder page, with a host of its own that writes into the list
// pane's status bar while the page is the one shown.

#include "desktop/browser/LinksPageHost.h"
#include "desktop/browser/ui/BrowserStatusBar.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/browser/ui/Wnd_FrameWithMenu.h"
#include "desktop/panels/Previewer.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"

using namespace pf;
using namespace pf::shell;

namespace {

CWnd_FrameWithMenu *frameOf(const CPageRecord *page)
{
    return page && page->pageType == 3 ? dynamic_cast<CWnd_FrameWithMenu *>(page->pageWnd) : nullptr;
}

CLinksPageHost *hostOf(const CPageRecord *page)
{
    CWnd_FrameWithMenu *frame = frameOf(page);
    return frame ? frame->linksHost() : nullptr;
}

} // namespace

int CFolderPanelView::AddLinksPage(int index, IShellFolder *folder, IShellView *view, const QString &title,
    const QString &location, const QVariant &largeIcon, const QVariant &smallIcon)
{
    CWndBrowserFrame *list = listFrame();
    if (!list || !folder)
        return -1;
    ComPtr<IShellView> shown(view);
    if (!shown) {
        void *out = nullptr;
        if (failed(folder->CreateViewObject(nullptr, IID_IShellView, &out)) || !out)
            return -1;
        shown = ComPtr<IShellView>::adopt(static_cast<IShellView *>(out));
    }
    auto *frame = new CWnd_FrameWithMenu;
    frame->Create(list, QRect(0, 0, 300, 300));
    auto *host = new CLinksPageHost;
    host->Init(folder, shown.get(), hostBrowser(), frame);
    frame->SetLinksPageHost(host);
    QWidget *window = nullptr;
    if (failed(shown->CreateViewWindow(nullptr, FolderSettings { 1, 0 }, host, frame->rect(), &window))
        || !window) {
        delete frame; // closes and releases the host
        return -1;
    }
    frame->AdoptWindow(window);
    // Where the list pane's pages lie.
    frame->setGeometry(list->GetContentRect());

    const auto page = newPageRecord();
    page->pageType = 3;
    page->title = title.left(260);
    if (page->title.isEmpty())
        page->title = pf::StringTable::text(IDS_PAGE_BLANK);
    page->address = location;
    page->largeIcon = largeIcon;
    page->smallIcon = smallIcon;
    page->iconKind = 7;
    page->iconsOwned = false;
    page->pageWnd = frame;
    const int at = InsertPage(index, page);
    return at < 0 ? -1 : FindPageByView(shown.get());
}

int CFolderPanelView::AddShellViewPage(
    IShellFolder *folder, IShellView *view, const QString &title, const QString &location)
{
    const int index = AddLinksPage(-1, folder, view, title, location, {}, {});
    if (index > 0)
        SelectPage(index);
    return index;
}

int CFolderPanelView::FindPageByView(const IShellView *view) const
{
    if (!view)
        return -1;
    for (int i = GetPageCount() - 1; i >= 0; --i)
        if (CLinksPageHost *host = hostOf(pages()[std::size_t(i)].get()); host && host->view() == view)
            return i;
    return -1;
}

void CFolderPanelView::PageClosing(CPageRecord *page)
{
    if (CWnd_FrameWithMenu *frame = frameOf(page))
        frame->SysClose();
}

void CFolderPanelView::OnPageSelected(int index)
{
    CZR_PanelView::OnPageSelected(index);
    if (index < 0 || index >= GetPageCount() || currentPage() != index)
        return;
    // A page bar of the list pane shows the page's window itself; without
    // one the view does.
    if (!pageBar() || pageBar()->pages() != &pages())
        for (int i = 0; i < GetPageCount(); ++i)
            if (QWidget *window = pages()[std::size_t(i)]->pageWnd)
                window->setVisible(i == index);
    AttachStatusWindow();
}

int CFolderPanelView::AttachStatusWindow()
{
    CBrowserStatusBar *status = m_listFrame ? m_listFrame->statusBar() : nullptr;
    if (!status)
        return 0;
    // Taken back from whatever page had it.
    for (const auto &page : pages()) {
        if (CLinksPageHost *host = hostOf(page.get()))
            host->SetStatusWindow(nullptr, nullptr);
        else if (IPreviewer *previewer = page->link.previewer())
            previewer_ops::AttachStatusBar(previewer, nullptr);
    }
    const int index = currentPage();
    const CPageRecord *current
        = index >= 0 && index < GetPageCount() ? pages()[std::size_t(index)].get() : nullptr;
    if (CLinksPageHost *host = index > 0 ? hostOf(current) : nullptr) {
        host->SetStatusWindow(status, m_listFrame);
        AttachStatusBar();
        return 0;
    }
    if (index > 0 && current && !current->link.previewer())
        return 0; // a page that writes no status
    if (index > 0 && current) {
        // The page's previewer writes the list pane's status bar (the frame
        // carries it), which the main window's mirrors.
        previewer_ops::AttachStatusBar(current->link.previewer(), m_listFrame);
        AttachStatusBar();
        return 1;
    }
    if (index == 0) {
        // The folder page's view writes its texts again.
        status->setSimple(false);
        if (m_view)
            m_view->UIActivate(m_activePane == ListPaneId ? 2 : 1);
    }
    AttachStatusBar();
    return 1;
}
