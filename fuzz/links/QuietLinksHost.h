/*
 * Lets the links library run without a desktop, so that fuzz inputs reach its readers and folders
 * with no one there to answer a prompt. InitQuietModule installs the fake services first, then a
 * caller takes the library's root and attaches a Host to it. The library gets its path resolver,
 * prompts and library host by asking that Host through QueryService. IntoFolder does this whole
 * sequence and keeps one folder and one file path that are reused from input to input, so each
 * write and import has to be followed by clear.
 */
#pragma once
// The quiet host of the links library's fuzz targets: a host without a
// desktop file (the tree loads empty and every save is accepted by a host
// that has nowhere to write), prompts that answer No, a resolver that knows
// no placeholder, and the library's dialogs, wizards and sheets answering No too.

#include "desktop/content/ZR_LinkLibraryHost.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/IPathResolver.h"
#include "links/core/LinkLibrary.h"
#include "links/core/SF_Top.h"
#include "platform/core/IUserPrompts.h"
#include "tests/links/core/FakeFeedChoices.h"
#include "tests/links/core/FakeLinkFileDialogs.h"
#include "tests/links/core/FakeLinkSheets.h"
#include "tests/links/core/FakeLinkViews.h"
#include "tests/links/core/FakeLinkWizards.h"
#include "tests/links/feeds/FakeFeedHost.h"

#include <QFile>
#include <QTemporaryDir>

namespace linksfuzz {

class QuietPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &) override { return pf::ui::IDNO; }
    // The caller's bool is left as it was, so a "don't show again" choice is never recorded here.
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
    // The counts are constant because the resolver is a plain member of Host: a Release must never
    // delete it, and a pointer to it is good only while that Host lives.
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    pf::HResult GetPlaceholderName(int, QString *, bool) override { return pf::E_FAIL; }
    pf::HResult ParsePath(const QString &, pf::shell::IdList *) override { return pf::E_INVALIDARG; }
    int GetPlaceholderCount(bool) override { return 0; }
    int IsPlainPath(const QString &) override { return 1; }
    // Leaves the output string unwritten; the caller gets S_FALSE instead of an expanded path.
    pf::HResult ExpandPath(const QString &, QString *, int) override { return pf::S_FALSE; }
};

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
    // Takes ownership of the list and frees it, so the caller must not use it afterwards.
    // OnChangeNotify gets const lists and leaves them alone.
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
        // Each request builds a new object over the address of m_application, while the resolver
        // and prompts below are the same members for every caller.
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

// Starts the library with dialogs and wizards that answer No.
inline void InitQuietModule()
{
    // Function statics live until the program ends, so the references passed to SetLinkServices
    // stay valid after this returns. A second call reuses the same fakes.
    static vrtest::FakeFeedHost feed;
    static vrtest::FakeLinkWizards wizards;
    static vrtest::FakeFeedChoices feedChoices;
    static vrtest::FakeLinkSheets sheets;
    static vrtest::FakeLinkFileDialogs fileDialogs;
    static vrtest::FakeLinkViews views;
    InitModule();
    SetLinkServices(feed, wizards, feedChoices, sheets, fileDialogs, views);
}

// The library over the quiet host with one link folder, "Into", that the
// inputs are read into from a file of the given name.
struct IntoFolder
{
    explicit IntoFolder(const QString &fileName)
    {
        InitQuietModule();
        root = linkLibrary().g_pRoot;
        root->AttachHost(&host, 0);
        LinkItemSource s;
        s.kind = 4;
        s.name = "Into";
        root->AddItemFromSource(&s);
        // Taking the first child relies on the tree having loaded empty, so that the folder just
        // added is at the front.
        into = CSF_Node::fromData(root->children().front());
        path = dir.filePath(fileName);
    }
    bool write(const QByteArray &bytes) const
    {
        QFile file(path);
        // Truncation keeps a longer earlier input from showing through: 10 bytes written after 50
        // leave a 10-byte file. An empty input succeeds, as 0 equals 0. The file closes on return,
        // before the importer opens the path.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    // What the input brought in goes again.
    void clear() const
    {
        // The folder itself stays for the next input; without this, items would pile up over a run
        // and a result would depend on earlier inputs.
        into->RemoveAllChildren(true);
        into->ClearItemList();
    }
    // Not kept alive by reference counts, so it must last as long as the root uses it; the targets
    // hold the whole struct in a static.
    Host host;
    CSF_Top *root = nullptr;
    CSF_Node *into = nullptr;
    // Deletes its directory when destroyed, so path is usable only during this object's life.
    QTemporaryDir dir;
    QString path;
};

} // namespace linksfuzz
