// Fuzz target for item identifiers handed to the links library's folders:
// BindToObject, GetDisplayNameOf, GetUIObjectOf, GetAttributesOf and
// CompareIDs of the root and of a link folder, over a tree attached to a
// quiet host. Built with -fsanitize=fuzzer,address,undefined.

#include "desktop/browser/IHostBrowser.h"
#include "desktop/content/IPathResolver.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Top.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/ShellTypes.h"

#include <cstddef>
#include <cstdint>

namespace {

class QuietPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &) override { return pf::ui::IDNO; }
    int askDontShow(const pf::UserPrompt &, bool *) override { return pf::ui::IDNO; }
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &) override { return pf::ReplaceAnswer::Cancel; }
};

class Resolver final : public IPathResolver
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult GetPlaceholderName(int, QString *, bool) override { return pf::E_FAIL; }
    pf::HResult ParsePath(const QString &, pf::shell::IdList *) override { return pf::E_INVALIDARG; }
    int GetPlaceholderCount(bool) override { return 0; }
    int IsPlainPath(const QString &) override { return 1; }
    pf::HResult ExpandPath(const QString &, QString *, int) override { return pf::S_FALSE; }
};

// A host without a desktop file: the tree loads empty and every save is
// accepted by a host that has nowhere to write.
class Host final : public IHostBrowser
{
public:
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid != IID_IHostBrowser2)
            return pf::E_NOINTERFACE;
        *out = static_cast<IHostBrowser *>(this);
        return pf::S_OK;
    }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult ItemChanged(pf::u8 *list) override
    {
        pf::shell::shellFree(list);
        return 0;
    }
    pf::HResult OnChangeNotify(pf::u32, const pf::u8 *, const pf::u8 *) override { return 0; }
    pf::HResult Reserved() override { return pf::E_FAIL; }
    pf::HResult GetStoreIcon(QWidget *, void **, void **, pf::Guid *, pf::i32 *, bool) override
    {
        return pf::E_FAIL;
    }
    pf::HResult GetPreviewer(QWidget *, pf::IUnknown **) override { return pf::E_FAIL; }
    pf::HResult RegisterPreviewer(pf::IUnknown *) override { return pf::E_FAIL; }
    pf::HResult GetLocationText(char *, pf::u32) override { return 0; }
    pf::HResult IsLocalInstall() override { return 1; }
    pf::HResult QueryService(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        if (iid == IID_ILinkLibraryHost)
            return (new CZR_LinkLibraryHost(&m_application))->QueryInterface(iid, out);
        if (iid == IID_IPathResolver) {
            *out = static_cast<IPathResolver *>(&m_resolver);
            return pf::S_OK;
        }
        if (iid == pf::IID_IUserPrompts) {
            *out = static_cast<pf::IUserPrompts *>(&m_prompts);
            return pf::S_OK;
        }
        return pf::E_NOINTERFACE;
    }
    pf::HResult ShowFolderDropDown(const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32,
        pf::shell::IdList *) override
    {
        return pf::E_FAIL;
    }
    pf::HResult ForwardToFirstPanel(pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult ForwardToActivePanel(pf::i64, pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult QueueChangeDispatch(const pf::u8 *, pf::u32) override { return pf::E_FAIL; }
    pf::HResult HasSection(const QString &, const QString &) override { return pf::S_OK; }

private:
    CZR_LinkLibraryHost::Application m_application { [] { return static_cast<pf::IStorage *>(nullptr); },
        [] {} };
    Resolver m_resolver;
    QuietPrompts m_prompts;
};

struct Tree
{
    Tree()
    {
        InitModule();
        root = linkLibrary().g_pRoot;
        root->AttachHost(&host, 0);
        const char *names[] = { "News", "Daily", "Feed" };
        const pf::u32 kinds[] = { 4, 4, 10 };
        for (int i = 0; i < 3; ++i) {
            LinkItemSource s;
            s.kind = kinds[i];
            s.name = names[i];
            s.location = "https://example.org/";
            root->AddItemFromSource(&s);
        }
        folder = CSF_Node::fromData(root->children().front());
    }
    Host host;
    CSF_Top *root = nullptr;
    CSF_Node *folder = nullptr;
};

void exercise(CSF_Node *node, const pf::u8 *list)
{
    void *out = nullptr;
    if (pf::succeeded(node->BindToObject(list, pf::shell::IID_IShellFolder, &out)) && out)
        static_cast<pf::shell::IShellFolder *>(out)->Release();
    for (pf::u32 flags : { 0u, 0x8000u, 0x8001u }) {
        pf::shell::StrRet s;
        (void)node->GetDisplayNameOf(list, flags, &s);
    }
    const pf::u8 *one[] = { list };
    out = nullptr;
    if (pf::succeeded(node->GetUIObjectOf(nullptr, 1, one, IID_ILinkFolder, &out)) && out)
        static_cast<ILinkFolder *>(out)->Release();
    pf::u32 attributes = 0;
    (void)node->GetAttributesOf(1, one, &attributes);
    (void)node->CompareIDs(0, list, list);
    char text[64];
    (void)node->GetItemText(list, text, sizeof text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Tree tree;
    const pf::shell::IdList list = pf::shell::IdList::parse(data, size);
    if (list.isNull() || list.isEmpty())
        return 0;
    exercise(tree.root, list.data());
    exercise(tree.folder, list.data());
    return 0;
}
