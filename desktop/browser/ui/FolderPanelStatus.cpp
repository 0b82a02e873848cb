// The folder section's list in the main window's status bar: mirrored
// from the list frame's bar, or written by a hosted page's previewer.

#include "desktop/browser/ui/FolderPanelStatus.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/BrowserStatusBar.h"
#include "desktop/browser/ui/FolderPanelPreviewers.h"
#include "desktop/browser/ui/FolderPanelView.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_Panel.h"
#include "platform/core/ByteSize.h"
#include "platform/shell/StatusWindow.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Browser.h"

#include <QFileInfo>

using namespace pf;
using namespace pf::shell;

namespace {

// The main window's status window (and its width) and the list frame's bar.
struct StatusPair
{
    IBrowserStatusBar *window = nullptr;
    int width = 0;
    CBrowserStatusBar *bar = nullptr;
};

StatusPair statusPair(CZR_Panel *owner, CWndBrowserFrame *frame)
{
    StatusPair pair;
    pair.window = owner && owner->owner() ? owner->owner()->statusWindow(&pair.width) : nullptr;
    pair.bar = frame ? frame->statusBar() : nullptr;
    return pair;
}

} // namespace

void CFolderPanelStatus::attach()
{
    CFolderPanelView &view = m_folderView;
    CZR_Panel *owner = view.panel();
    const auto [window, width, bar] = statusPair(owner, view.m_listFrame);
    if (!bar || !window)
        return;
    // A page previewer writes through the list pane's bar (AttachStatusWindow).
    const int page = view.currentPage();
    const bool pagePreviewer
        = page > 0 && page < view.GetPageCount() && view.pages()[size_t(page)]->link.previewer();
    if (!pagePreviewer) {
        // The previewer of a preview view, or of a links view in play mode,
        // writes the main window's status window itself.
        bool playing = false;
        pf::ComPtr<IPreviewer> previewer = view.m_previewers->hostedPreviewer(&playing);
        const bool links = previewer && !view.m_view.queryInterface<IPreviewerHolder>(IID_IPreviewerHolder);
        IPanelCommandHost *host = owner->owner()->commandHost();
        QWidget *status = host ? host->previewerStatusWindow() : nullptr;
        if (previewer && (!links || playing) && status && pf::shell::statusWindowSink(status) == window) {
            if (bar->mirror())
                bar->setMirror(nullptr, 0);
            if (m_statusPreviewer && m_statusPreviewer != previewer)
                previewer_ops::AttachStatusBar(m_statusPreviewer.get(), nullptr);
            m_statusPreviewer = previewer;
            previewer_ops::AttachStatusBar(previewer.get(), status);
            return;
        }
        if (previewer && links)
            previewer_ops::AttachStatusBar(previewer.get(), nullptr);
    }
    releasePreviewer();
    if (bar->mirror() != window)
        bar->setMirror(window, width);
}

void CFolderPanelStatus::detach()
{
    const auto [window, width, bar] = statusPair(m_folderView.panel(), m_folderView.m_listFrame);
    IBrowserStatusBar *mirrored = bar ? bar->mirror() : nullptr;
    const bool held = m_statusPreviewer || mirrored;
    releasePreviewer();
    if (mirrored)
        bar->setMirror(nullptr, 0);
    // Only a window that still exists is emptied.
    if (held && window && (!mirrored || mirrored == window)) {
        // One empty part: the folder's free space must not stay for the next view.
        window->setSimple(false);
        window->setParts({ -1 });
        window->setText(0, QString());
    }
}

void CFolderPanelStatus::refit()
{
    const auto [window, width, bar] = statusPair(m_folderView.panel(), m_folderView.m_listFrame);
    if (bar && window && bar->mirror() == window)
        bar->refit(width);
}

void CFolderPanelStatus::releasePreviewer()
{
    if (m_statusPreviewer) {
        previewer_ops::AttachStatusBar(m_statusPreviewer.get(), nullptr);
        m_statusPreviewer.reset();
    }
}

void CFolderPanelStatus::updateFreeSpaceText()
{
    CFolderPanelView &view = m_folderView;
    CBrowserStatusBar *bar = view.m_listFrame ? view.m_listFrame->statusBar() : nullptr;
    if (!bar || bar->isSimple() || bar->parts().size() < 2 || !view.m_view || !view.m_engine
        || !view.m_listItem || view.m_engine->IsArchiveItem(view.m_listItem))
        return;
    const QString path = view.folderPath();
    if (!path.startsWith(QLatin1Char('/')))
        return;
    const QFileInfo folder(path);
    const i64 free = CEngineOptions::GetDiskFreeSpaceOfPath(folder.isRoot() ? path : folder.absolutePath());
    if (free < 0)
        return;
    bar->setText(1, loadString(IDS_DISK_FREE_SPACE, { bar->text(1), pf::formatByteSize(free) }));
}
