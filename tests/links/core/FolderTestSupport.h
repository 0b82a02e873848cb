#pragma once
// What the folder-object tests share: the library started for a test, a
// host that answers IHostBrowser, the path resolver, the message channel and
// the real CZR_LinkLibraryHost over a desktop file, and an item source.

#include "tests/links/core/FakeFeedChoices.h"
#include "tests/links/core/FakeLinkFileDialogs.h"
#include "tests/links/core/FakeLinkSheets.h"
#include "tests/links/core/FakeLinkViews.h"
#include "tests/links/core/FakeLinkWizards.h"
#include "tests/links/core/LinkTestSupport.h"
#include "tests/links/feeds/FakeFeedHost.h"

#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "interfaces/IPathResolver.h"
#include "interfaces/PreviewerInterfaces.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Top.h"
#include "platform/core/IUserPrompts.h"

#include <QTemporaryDir>

#include <functional>

namespace linktest {

// A resolver that knows no placeholder.
class PlainResolver final : public IPathResolver
{
public:
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid != IID_IPathResolver && iid != pf::IID_IUnknown)
            return pf::E_NOINTERFACE;
        *out = static_cast<IPathResolver *>(this);
        return pf::S_OK;
    }
    pf::u32 AddRef() override { return ++refs; }
    pf::u32 Release() override { return --refs; }
    pf::HResult GetPlaceholderName(int, QString *, bool) override { return pf::E_FAIL; }
    pf::HResult ParsePath(const QString &, pf::shell::IdList *) override { return pf::E_INVALIDARG; }
    int GetPlaceholderCount(bool) override { return 0; }
    int IsPlainPath(const QString &text) override { return text.startsWith(u'%') ? 0 : 1; }
    pf::HResult ExpandPath(const QString &, QString *, int) override { return pf::S_FALSE; }
    int refs = 0;
};

// The desktop's side of the attachment over a desktop file.
class DesktopHost final : public IHostBrowser
{
public:
    explicit DesktopHost(pf::IStorage *root)
        : m_root(root)
    {
        m_application.desktopStorage = [this]() -> pf::IStorage * {
            if (m_root)
                m_root->AddRef();
            return m_root.get();
        };
        m_application.markChanged = [this] { ++changes; };
    }
    RecordingPrompts prompts;
    PlainResolver resolver;
    bool giveResolver = true;
    // What answers the desktop's section service (none by default).
    pf::IUnknown *sectionService = nullptr;
    pf::Guid sectionServiceId;
    QStringList missingSections;
    int changes = 0;
    struct Notice
    {
        pf::u32 event;
        pf::shell::IdList list1;
    };
    QList<Notice> notices;
    int refs = 0;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid != IID_IHostBrowser && iid != IID_IHostBrowser2 && iid != pf::IID_IUnknown)
            return pf::E_NOINTERFACE;
        *out = static_cast<IHostBrowser *>(this);
        AddRef();
        return pf::S_OK;
    }
    pf::u32 AddRef() override { return ++refs; }
    pf::u32 Release() override { return --refs; }
    // The items whose display the library asked to refresh.
    QList<pf::shell::IdList> changedItems;
    QList<pf::u32> changedModes;
    pf::HResult ItemChanged(pf::u8 *list, pf::u32 mode) override
    {
        changedItems.append(pf::shell::IdList::copyOf(list));
        changedModes.append(mode);
        pf::shell::shellFree(list);
        return 0;
    }
    pf::HResult OnChangeNotify(pf::u32 event, const pf::u8 *list1, const pf::u8 *) override
    {
        notices.append({ event, pf::shell::IdList::copyOf(list1) });
        return 0;
    }
    // The views that said they switched between list and page.
    int viewChanges = 0;
    pf::HResult Reserved() override
    {
        ++viewChanges;
        return pf::E_FAIL;
    }
    // The icon store's chooser, when a test gives one.
    std::function<pf::HResult(void **large, void **small, pf::Guid *icon, pf::i32 *index)> storeIcon;
    pf::HResult GetStoreIcon(
        QWidget *, void **large, void **small, pf::Guid *icon, pf::i32 *index, bool) override
    {
        return storeIcon ? storeIcon(large, small, icon, index) : pf::E_FAIL;
    }
    // What the host answers when a view asks it for a previewer to borrow
    // (E_NOTIMPL: it lends none, the view makes its own).
    // A previewer to lend, when a test gives one (the answer is then S_OK).
    pf::HResult previewerAnswer = pf::E_FAIL;
    pf::ComPtr<pf::IUnknown> lentPreviewer;
    pf::HResult GetPreviewer(QWidget *, pf::IUnknown **out) override
    {
        if (!out)
            return pf::E_INVALIDARG;
        *out = nullptr;
        if (!lentPreviewer)
            return previewerAnswer;
        *out = pf::ComPtr<pf::IUnknown>(lentPreviewer).detach();
        return pf::S_OK;
    }
    // The previewers views handed back (compared only: no reference held).
    // As the desktop does, the window leaves the closing view.
    QList<const void *> returnedPreviewers;
    pf::HResult RegisterPreviewer(pf::IUnknown *previewer) override
    {
        returnedPreviewers.append(previewer);
        if (auto window = pf::queryInterface<IPreviewerWindow>(previewer, IID_IPreviewerWindow)) {
            window->Show(show_command::Hide);
            window->SetParent(nullptr);
        }
        return pf::S_OK;
    }
    // The items the library asked the host to open, and its answer.
    QList<pf::shell::IdList> openedItems;
    pf::HResult OpenItem(const pf::u8 *absolute, pf::IUnknown **view, pf::IUnknown **folder) override
    {
        openedItems.append(pf::shell::IdList::copyOf(absolute));
        if (view)
            *view = nullptr;
        if (folder)
            *folder = nullptr;
        return pf::S_OK;
    }
    pf::HResult GetLocationText(char *, pf::u32) override { return 0; }
    pf::HResult IsLocalInstall() override { return 1; }
    pf::HResult QueryService(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid == IID_ILinkLibraryHost) {
            auto *host = new CZR_LinkLibraryHost(&m_application);
            return host->QueryInterface(iid, out);
        }
        if (iid == IID_IPathResolver && giveResolver) {
            resolver.AddRef();
            *out = static_cast<IPathResolver *>(&resolver);
            return pf::S_OK;
        }
        if (iid == pf::IID_IUserPrompts) {
            *out = static_cast<pf::IUserPrompts *>(&prompts);
            return pf::S_OK;
        }
        if (sectionService && iid == sectionServiceId)
            return sectionService->QueryInterface(iid, out);
        return pf::E_NOINTERFACE;
    }
    pf::HResult ShowFolderDropDown(const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32,
        pf::shell::IdList *) override
    {
        return pf::E_FAIL;
    }
    // The first panel's new page (its object, the request's flags); none by default.
    std::function<pf::HResult(pf::i64 object, pf::i64 flags)> firstPanelPage;
    pf::HResult ForwardToFirstPanel(pf::i64 object, pf::i64 flags) override
    {
        return firstPanelPage ? firstPanelPage(object, flags) : pf::E_FAIL;
    }
    pf::HResult ForwardToActivePanel(pf::i64, pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult QueueChangeDispatch(const pf::u8 *, pf::u32) override { return pf::E_FAIL; }
    pf::HResult HasSection(const QString &, const QString &guidText) override
    {
        return missingSections.contains(guidText) ? pf::S_FALSE : pf::S_OK;
    }

    // A links host over the same file, as the desktop's save hands it.
    CZR_LinkLibraryHost *storageHost() { return new CZR_LinkLibraryHost(&m_application); }

private:
    pf::ComPtr<pf::IStorage> m_root;
    CZR_LinkLibraryHost::Application m_application;
};

// The library started for one test and ended after it, with fake dialogs,
// wizards and sheets handed in (the test sets their answers).
struct Library
{
    Library()
    {
        InitModule();
        SetLinkServices(feed, wizards, feedChoices, sheets, fileDialogs, views);
    }
    ~Library() { ExitModule(); }
    CSF_Top *root() const { return linkLibrary().g_pRoot; }
    // The library's own dialogs, wizards or sheets in place of a fake; the
    // test keeps them alive while the library lives.
    void handIn(IFeedPrompts &real) { handIn(&real, nullptr, nullptr, nullptr, nullptr, nullptr); }
    void handIn(ILinkWizards &real) { handIn(nullptr, &real, nullptr, nullptr, nullptr, nullptr); }
    void handIn(ILinkFeedChoices &real) { handIn(nullptr, nullptr, &real, nullptr, nullptr, nullptr); }
    void handIn(ILinkSheets &real) { handIn(nullptr, nullptr, nullptr, &real, nullptr, nullptr); }
    void handIn(ILinkFileDialogs &real) { handIn(nullptr, nullptr, nullptr, nullptr, &real, nullptr); }
    void handIn(ILinkViews &real) { handIn(nullptr, nullptr, nullptr, nullptr, nullptr, &real); }

    vrtest::FakeFeedHost feed;
    vrtest::FakeLinkWizards wizards;
    vrtest::FakeFeedChoices feedChoices;
    vrtest::FakeLinkSheets sheets;
    vrtest::FakeLinkFileDialogs fileDialogs;
    vrtest::FakeLinkViews views;

private:
    static void handIn(IFeedPrompts *p, ILinkWizards *w, ILinkFeedChoices *c, ILinkSheets *s,
        ILinkFileDialogs *f, ILinkViews *v)
    {
        const LinkLibraryState &lib = linkLibrary();
        SetLinkServices(p ? *p : *lib.feedPrompts, w ? *w : *lib.wizards, c ? *c : *lib.feedChoices,
            s ? *s : *lib.sheets, f ? *f : *lib.fileDialogs, v ? *v : *lib.views);
    }
};

// A new desktop file in the folder with its host attached to the started
// library's root, the root on the links root item; detached when it goes.
struct AttachedDesktop
{
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;

    void attach(const QString &folder)
    {
        file = createDesktopFile(folder + QStringLiteral("/Desktop.vrd"));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(linkLibrary().g_pRoot->AttachHost(host.get(), 0), pf::S_OK);
        linkLibrary().g_pRoot->Initialize(LinksRootIdList().data());
    }
    void detach()
    {
        if (host && linkLibrary().g_pRoot)
            linkLibrary().g_pRoot->AttachHost(nullptr, 0);
        host.reset();
    }
    ~AttachedDesktop() { detach(); }
};

// A child of the node made directly (no save, no notice).
inline CSF_Node *makeChild(CSF_Node *parent, pf::u16 type, const QString &name, const QString &location = {})
{
    NodeData *n = FolderNodeFactory::instance()->CreateNode(type);
    n->m_strName = name;
    n->m_strLocation = location;
    parent->AddChild(n, parent->GetDepth() + 1, nullptr, false);
    n->release();
    return CSF_Node::fromData(n);
}

inline LinkItemSource source(pf::u32 kind, const char *name, const char *location = nullptr)
{
    LinkItemSource s;
    s.kind = kind;
    s.name = name;
    s.location = location;
    return s;
}

} // namespace linktest
