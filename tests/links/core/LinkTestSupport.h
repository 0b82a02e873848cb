#pragma once
// What the links floor's tests share: a module with the recording prompts and
// a plain root, a host browser over a real compound file (the desktop's own
// CZR_LinkLibraryHost answers its service), tree builders.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/content/ZR_LinkLibraryHost.h"
#include "interfaces/IHostBrowser.h"
#include "links/core/LinkModule.h"
#include "links/core/NodeData.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/StorageTypes.h"

#include <QStandardPaths>

namespace linktest {

// The module of a test: installed for its life, with a plain root.
struct Module
{
    RecordingPrompts prompts;
    PlainNodeFactory factory;
    LinkModule module { prompts };

    Module()
    {
        NodeData *root = new NodeData(&factory, links::nodeRoot);
        root->m_strName = QString::fromUtf16(links::rootName);
        module.setRoot(root);
        root->release();
        LinkModule::setCurrent(&module);
    }
    ~Module() { LinkModule::setCurrent(nullptr); }
    NodeData *root() const { return module.root(); }
};

// A child of that type and name under the parent (the parent holds it).
inline NodeData *addNode(NodeData *parent, pf::u16 type, const QString &name, const QString &location = {})
{
    NodeData *node = parent->factory()->CreateNode(type);
    node->m_strName = name;
    node->m_strLocation = location;
    parent->AddChild(node, parent->GetDepth() + 1, nullptr, false);
    node->release();
    return node;
}

// A host browser whose only service is the links host over the storage.
class HostBrowser final : public IHostBrowser
{
public:
    explicit HostBrowser(pf::IStorage *root)
        : m_root(root)
    {
        m_application.desktopStorage = [this]() -> pf::IStorage * {
            if (m_root)
                m_root->AddRef();
            return m_root.get();
        };
        m_application.markChanged = [this] { ++changes; };
    }
    int changes = 0;

    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult ItemChanged(pf::u8 *list, pf::u32) override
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
        if (iid != IID_ILinkLibraryHost)
            return pf::E_NOINTERFACE;
        auto *host = new CZR_LinkLibraryHost(&m_application);
        return host->QueryInterface(iid, out);
    }
    pf::HResult ShowFolderDropDown(const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32,
        pf::shell::IdList *) override
    {
        return pf::E_FAIL;
    }
    pf::HResult ForwardToFirstPanel(pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult ForwardToActivePanel(pf::i64, pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult QueueChangeDispatch(const pf::u8 *, pf::u32) override { return pf::E_FAIL; }
    pf::HResult HasSection(const QString &, const QString &) override { return pf::S_FALSE; }

private:
    pf::ComPtr<pf::IStorage> m_root;
    CZR_LinkLibraryHost::Application m_application;
};

// A new compound file at the path, open for reading and writing.
inline pf::ComPtr<pf::IStorage> createDesktopFile(const QString &path)
{
    pf::IStorage *storage = nullptr;
    EXPECT_EQ(pf::createCompoundFile(
                  path, pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &storage),
        pf::S_OK);
    return pf::ComPtr<pf::IStorage>::adopt(storage);
}

inline pf::ComPtr<pf::IStorage> openDesktopFile(const QString &path)
{
    pf::IStorage *storage = nullptr;
    EXPECT_EQ(pf::openCompoundFile(path, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &storage), pf::S_OK);
    return pf::ComPtr<pf::IStorage>::adopt(storage);
}

} // namespace linktest
