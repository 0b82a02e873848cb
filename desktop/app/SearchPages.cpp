// The desktop's search pages: each page's window is a search frame whose
// pane lists the panel's cabinets and drops the engine's folder chooser
// under its "Start Search In" fields.

#include "desktop/app/SearchPages.h"
#include "desktop/panels/PanelPageTabs.h"

#include "desktop/app/DesktopApp.h"

#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/ZR_DialogPanel.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ui/PlaceLists.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/objects/ObjectTypes.h"
#include "desktop/panels/IPanelCommandHost.h"
#include "desktop/panels/IPanelOwner.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/search/ui/DlgCopyHeadlines.h"
#include "desktop/search/ui/SearchTasksPane.h"
#include "desktop/search/ui/Wnd_SearchFrame.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace {

// "Copy Headlines" in the desktop: the engine's folder view of the links
// tree, the library's folder interfaces for kinds, new containers and the
// copy.
class CopyHeadlinesHost final : public ICopyHeadlinesHost
{
public:
    explicit CopyHeadlinesHost(CShellBrowserEngine *engine)
        : m_engine(engine)
    {
    }
    // The closure put into *release shares ownership of the panel, so the caller keeps it for as
    // long as the returned widget is in use and then calls it to shut the panel down. On failure
    // the panel is shut down here, the answer is null and *release stays as it was.
    QWidget *MakeFolderView(QWidget *parent, const pf::shell::IdList &root,
        std::function<void(const pf::shell::IdList &)> selected, std::function<void()> *release) override
    {
        auto panel = std::make_shared<CZR_DialogPanel>(nullptr, nullptr, m_engine, nullptr, 8, 0);
        if (!panel->CreateView(parent, root.data(), root.data()) || !panel->folderView()) {
            panel->Shutdown();
            return nullptr;
        }
        // `selected` is captured by value because the callback runs after this method has
        // returned. A null list reaches it as a null IdList, so it must cope with "nothing
        // selected".
        panel->folderView()->setSelChangeCallback(
            [selected](const pf::u8 *list, void *) {
                selected(list ? pf::shell::IdList::copyOf(list) : pf::shell::IdList());
            },
            nullptr);
        *release = [panel] { panel->Shutdown(); };
        return panel->GetViewFrame();
    }
    int FolderKind(const pf::shell::IdList &folder) const override
    {
        const pf::ComPtr<ILinkFolder> links = linkFolder(folder);
        // Only the low 16 bits count: an item kind of 0x00020003 gives 3. As the result then lies
        // between 0 and 65535, -1 is free to mean "not a link folder".
        return links ? int(links->GetItemKind() & 0xFFFF) : -1;
    }
    void AddContainer(const pf::shell::IdList &folder, QWidget *owner) override
    {
        if (const pf::ComPtr<ILinkFolder> links = linkFolder(folder))
            links->AddItem(0x80000003, "New RSS Container", nullptr, nullptr, owner);
    }
    // True only for exactly S_OK: another success code, such as S_FALSE, counts as not copied, as
    // does a container without the item interface. The headlines are passed as a pointer and a
    // count, so the vector must stay unchanged during the call.
    bool CopyInto(const pf::shell::IdList &container, const std::vector<QByteArray> &headlines) override
    {
        pf::ComPtr<ILinkItemAccess> items;
        const pf::ComPtr<ILinkFolder> links = linkFolder(container);
        return links && pf::succeeded(links.queryInterface(IID_ILinkItemAccess, items)) && items
            && items->AddHeadlines(headlines.data(), pf::u32(headlines.size())) == pf::S_OK;
    }

private:
    // Binds from the desktop folder, so the list must be a full one that starts there, not one
    // relative to a parent. A null list, a failed bind or a folder without the link interface all
    // end in a null pointer, which each caller tests.
    static pf::ComPtr<ILinkFolder> linkFolder(const pf::shell::IdList &list)
    {
        if (list.isNull())
            return {};
        auto desktop = pf::ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
        pf::ComPtr<pf::shell::IShellFolder> bound;
        pf::ComPtr<ILinkFolder> folder;
        if (desktop
            && pf::succeeded(desktop->BindToObject(
                list.data(), pf::shell::IID_IShellFolder, reinterpret_cast<void **>(bound.put())))
            && bound)
            bound.queryInterface(IID_ILinkFolder, folder);
        return folder;
    }
    // Borrowed and never deleted here; the engine must outlive this host and the panels made with
    // it.
    CShellBrowserEngine *m_engine;
};

// A folder's small system icon; none for no folder.
QIcon smallIconOf(const pf::shell::IdList &folder)
{
    pf::shell::FileInfo info;
    auto &icons = pf::shell::FileIcons::instance();
    // The null test comes first, so the icon lookup is never given an empty list. A failed lookup
    // and a negative index also give an empty icon.
    if (folder.isNull()
        || !icons.fileInfo(folder.data(), pf::shell::shgfi::SYSICONINDEX | pf::shell::shgfi::SMALLICON, &info)
        || info.iconIndex < 0)
        return {};
    return icons.icon(info.iconIndex);
}

// A search page's window: the frame with its pane, the panel's cabinets in
// its combo and the engine's folder chooser under its folder fields.
CZR_Panel::SearchPageWindow makeSearchPage(CSearchPage *page, QWidget *parent, int kind, const QString &text)
{
    auto *frame = new CWnd_SearchFrame(page, parent);
    frame->hide();
    // A host of another type leaves `app` null. The page still opens then, with an empty cabinet
    // list and without the folder chooser or the headlines host.
    auto *app = dynamic_cast<CZR_PanelApp *>(page->host());
    IPanelCommandHost *host = app && app->owner() ? app->owner()->commandHost() : nullptr;
    // The children are read each time the pane calls this, so cabinets added or renamed since show
    // up. `host` is looked up once and captured as a plain pointer, so it must remain valid while
    // the pane can call.
    frame->pane()->setCabinets([host] {
        std::vector<CSearchTasksPane::CabinetEntry> list;
        if (CZRO_CabinetManager *cabinets = host ? host->cabinets() : nullptr)
            for (CZRO_BaseObject *cabinet : cabinets->children())
                if (cabinet->GetTypeCode() == ObjectType::Cabinet)
                    list.push_back({ cabinet->objectGuid().toGuid(), cabinet->GetDisplayName(),
                        placelist::objectIcon(cabinet) });
        return list;
    });
    CShellBrowserEngine *engine = app ? app->engine() : nullptr;
    if (engine) {
        const pf::shell::IdList &root = engine->options().StartFolderPidl();
        QString name;
        if (!root.isNull())
            name = GetPidlName(root.data(), 0);
        frame->pane()->setRootFolder(root, name, smallIconOf(root));
        // This `kind` is the one the pane passes with each call and hides the page's own `kind`: 2
        // asks the drop-down for 16, every other value for 8.
        frame->pane()->setFolderChooser(
            [engine](QWidget *field, int kind, pf::shell::IdList *folder, QString *displayName, QIcon *icon) {
                const QRect r(field->mapToGlobal(QPoint(0, 0)), field->size());
                // QRect::right() is left + width - 1, while this rectangle takes the edge after
                // the last pixel, hence the + 1. A field at x = 100 that is 200 wide has right()
                // 299 and is passed on as 100 to 300.
                const QRectLike rect { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
                // Read again at each drop instead of captured, so the chooser follows the engine's
                // current start folder.
                const pf::shell::IdList &root = engine->options().StartFolderPidl();
                pf::shell::IdList chosen;
                // A failed call and one that ends without a choice are treated alike: the answer
                // is false and the three outputs keep what they held.
                if (pf::failed(engine->hostBrowser().ShowFolderDropDown(
                        root.data(), root.data(), field, rect, 270, kind == 2 ? 16 : 8, &chosen))
                    || chosen.isNull())
                    return false;
                *folder = chosen;
                *displayName = GetPidlName(chosen.data(), 0);
                *icon = smallIconOf(chosen);
                return true;
            });
    }
    if (engine)
        frame->setCopyHeadlinesHost(
            std::make_shared<CopyHeadlinesHost>(engine), engine->options().StartFolderPidl());
    // Started last, so that the cabinets, the root folder, the chooser and the headlines host are
    // already in place for whatever it does with them.
    frame->start(kind, text);
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // The parent may destroy the frame before the page's closer runs. The guard is null by then,
    // and the closer does nothing instead of using a deleted frame.
    QPointer<CWnd_SearchFrame> guard(frame);
    // The frame may be the one asking to close (its Close button).
    return { frame, QVariant::fromValue(icon), QVariant::fromValue(icon), [guard] {
                if (guard)
                    guard->deleteLater();
            } };
}

} // namespace

// The setters are static, so one call serves all search pages, and it has to come before the first
// of them is made. The two hooks capture nothing and look the application up when they run;
// without one, the busy hook does nothing.
void InstallSearchPages()
{
    CPanelPageTabs::setSearchPageMaker(makeSearchPage);
    // The headline colours of the feeds' options.
    CWnd_SearchFrame::setHeadlineColoursHook([] {
        CWnd_SearchFrame::HeadlineColours colours;
        // Every entry starts with this filler, which stays when the application, its document or
        // the feed manager is not there.
        colours.fill(0xFFFFFFFFu);
        CDesktopApp *app = CDesktopApp::instance();
        auto *doc = app ? dynamic_cast<CDesktopManagerDocument *>(app->document()) : nullptr;
        const CZRO_RSSManager *rss
            = doc && doc->manager() ? doc->manager()->managers().rssManager() : nullptr;
        // Entries 0 to 3 come from the setting words ColourCurrent + 0 to ColourCurrent + 3, so
        // those four settings must stay consecutive and in this order. A null `rss` ends the loop
        // before its first turn.
        for (int i = 0; rss && i < 4; ++i)
            colours[std::size_t(i)] = rss->settings().word(rss::ColourCurrent + i);
        return colours;
    });
    // No autosave and no other command while a search runs.
    CWnd_SearchFrame::setBusyHook([](bool busy) {
        if (CDesktopApp *app = CDesktopApp::instance())
            app->SetBusy(busy);
    });
}
