// Fuzz target for item identifiers handed to the links library's folders:
// BindToObject, GetDisplayNameOf, GetUIObjectOf, GetAttributesOf and
// CompareIDs of the root and of a link folder (with the items' data
// object and drop target), over a tree attached to a
// quiet host. Built with -fsanitize=fuzzer,address,undefined.

#include "fuzz/links/QuietLinksHost.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Top.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/ShellTypes.h"

#include <cstddef>
#include <cstdint>

namespace {

using linksfuzz::Host;

struct Tree
{
    Tree()
    {
        linksfuzz::InitQuietModule();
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
    // The data object renders every block of the item it was given.
    out = nullptr;
    if (pf::succeeded(node->GetUIObjectOf(nullptr, 1, one, pf::dnd::IID_IDataObject, &out)) && out) {
        auto *data = static_cast<pf::dnd::IDataObject *>(out);
        const LinkFormats &f = linkLibrary().formats;
        for (pf::u32 cf : { f.folderFormat, f.shellIdList, f.folderContents }) {
            QByteArray medium;
            (void)data->GetData(pf::dnd::formatEtcFor(cf), &medium);
        }
        data->Release();
    }
    out = nullptr;
    if (pf::succeeded(node->GetUIObjectOf(nullptr, 1, one, pf::dnd::IID_IDropTarget, &out)) && out)
        static_cast<pf::dnd::IDropTarget *>(out)->Release();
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
