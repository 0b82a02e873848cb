// Fuzz target for the archive folders: any bytes as an archive of the type
// the first byte picks (ZIP, JAR, TAR, LZH, ARJ, RAR), opened as a folder
// whose every level is bound, enumerated and named, and whose items are
// compared and given their column texts. Built with clang's
// -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "fuzz/archive/ReadOnlyFuzz.h"
#include "platform/shell/Shell.h"
#include "tests/archive/shell/FakeArchiveUi.h"

#include <QFile>

using namespace pf;
using namespace pf::shell;

namespace {
void walk(CArchiveFolder *folder, int depth)
{
    if (depth > 40)
        return;
    IEnumIDList *e = nullptr;
    if (failed(folder->EnumObjects(nullptr, 0xE0, &e)) || !e)
        return;
    std::vector<IdList> items;
    IdList item;
    while (e->Next(&item) == S_OK && items.size() < 2000)
        items.push_back(item);
    e->Release();
    for (size_t i = 0; i < items.size(); ++i) {
        const u8 *it = items[i].data();
        StrRet name;
        for (u32 flags : { 0u, 0x8000u, 0xC000u })
            if (succeeded(folder->GetDisplayNameOf(it, flags, &name)))
                (void)strRetToString(name, it);
        for (int column = 1; column <= 6; ++column)
            (void)folder->columnText(it, column);
        if (i > 0)
            (void)folder->CompareIDs(int(i % 7), items[i - 1].data(), it);
        const u8 *one[] = { it };
        u32 attributes = 0x80000000u;
        folder->GetAttributesOf(1, one, &attributes);
        if (ArchiveItem::isFolder(it)) {
            void *sub = nullptr;
            if (succeeded(folder->BindToObject(it, IID_IShellFolder, &sub)) && sub) {
                auto *f = static_cast<CArchiveFolder *>(
                    static_cast<IArchiveFolder *>(static_cast<IShellFolder *>(sub)));
                walk(f, depth + 1);
                f->Release();
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzro::quiet();
    if (size < 1)
        return 0;
    static const char *const suffixes[] = { ".zip", ".jar", ".tar", ".lzh", ".arj", ".rar" };
    const std::string path = fuzzro::inputFile(data + 1, size - 1, suffixes[data[0] % 6]);
    if (path.empty())
        return 0;
    static FakeArchiveUi ui; // no one to ask: every prompt gets its safe answer
    auto *folder = new CArchiveFolder(ui);
    folder->AddRef();
    const IdList list = listFromPathAs(QByteArray::fromStdString(path), false);
    if (!list.isNull() && succeeded(folder->Initialize(list.data()))) {
        walk(folder, 0);
        folder->RefreshArchive(nullptr);
        walk(folder, 0);
    }
    folder->Release();
    std::remove(path.c_str());
    return 0;
}
