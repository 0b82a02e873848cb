#pragma once
// A started engine over a temporary tree: the registry in a temporary
// folder (the archive library's row names no file unless a test loads the
// fake library), "/" the only volume, a recording listener and a fake host
// whose link store records re-targets.

#include "tests/support/FakeVerbHandler.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/browser/IShellEngineHost.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "platform/core/UiThread.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <string>
#include <vector>

namespace enginetest {

using pf::shell::IdList;

inline IdList listOf(const QString &path)
{
    return pf::shell::listFromPath(QFile::encodeName(path));
}
inline QString pathOf(const pf::u8 *list)
{
    const auto p = pf::shell::pathOfList(list);
    return p ? QFile::decodeName(*p) : QString();
}
inline QString nameOf(const pf::u8 *list)
{
    return QFileInfo(pathOf(list)).fileName();
}

struct FakeHost : IShellEngineHost
{
    void UpdateLinksAfterRename(const pf::u8 *o, const pf::u8 *n) override
    {
        if (scope.isEmpty() || pathOf(o).startsWith(scope + QLatin1Char('/')))
            retargets.push_back(nameOf(o) + QStringLiteral(" -> ") + nameOf(n));
    }
    QString scope; // renames elsewhere (other programs' files) do not count
    void RefreshPanelViews() override { ++panelRefreshes; }
    void InvalidateShellMenus() override { ++menuInvalidations; }
    void ShowWarning(const QString &text, const QString &) override { warnings.push_back(text); }
    QStringList retargets;
    QStringList warnings;
    int panelRefreshes = 0;
    int menuInvalidations = 0;
};

// Records every notice as a line of text, with the names of the items.
struct Recorder : ChangeListener
{
    explicit Recorder(CShellBrowserEngine *e)
        : engine(e)
    {
    }
    QString name(HTREEITEM h) const
    {
        QString n = nameOf(engine->GetItemPidl(h));
        if (n.isEmpty())
            engine->names().GetItemName(h, pf::shell::shgdn::INFOLDER, &n);
        return n;
    }
    // Only notices about items below `scope` count (other programs change
    // the temporary folder too); items without a path always count.
    bool inScope(const pf::u8 *list) const
    {
        const QString p = pathOf(list);
        return scope.isEmpty() || p.isEmpty() || p.startsWith(scope + QLatin1Char('/'));
    }
    // A folder at or below `scope`: other programs' new folders elsewhere
    // (a parallel test's temporary folder) are not ours.
    bool folderInScope(HTREEITEM folder) const
    {
        const QString p = pathOf(engine->GetItemPidl(folder));
        return scope.isEmpty() || p == scope || p.startsWith(scope + QLatin1Char('/'));
    }
    void ItemsAdded(HTREEITEM parent, int count, const AddedItem *items) override
    {
        if (!folderInScope(parent))
            return;
        for (int i = 0; i < count; ++i)
            if (inScope(engine->GetItemPidl(items[i].item)))
                log.push_back(QStringLiteral("added ") + name(items[i].item));
    }
    void ItemsRemoved(HTREEITEM, int count, const HTREEITEM *, const pf::u8 *const *lists) override
    {
        for (int i = 0; i < count; ++i)
            if (inScope(lists[i]))
                log.push_back(QStringLiteral("removed ") + nameOf(lists[i]));
    }
    void ItemRenamed(HTREEITEM, const pf::u8 *o, const pf::u8 *n) override
    {
        if (inScope(o))
            log.push_back(QStringLiteral("renamed ") + nameOf(o) + QStringLiteral(" -> ") + nameOf(n));
    }
    void ItemRefilled(HTREEITEM item) override { log.push_back(QStringLiteral("refilled ") + name(item)); }
    void ShellChange(HTREEITEM item, const pf::u8 *, int flag) override
    {
        log.push_back(QStringLiteral("shellchange ") + name(item));
    }
    CShellBrowserEngine *engine;
    QString scope;
    QStringList log;
};

class EngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        pf::shell::setVolumeRootsProvider([] { return QStringList { QStringLiteral("/") }; });
        registry = std::make_unique<pf::Registry>(tmp.path() + QStringLiteral("/registry"));
        pf::shell::setRegistry(registry.get());
        setArchiveLibrary(tmp.path() + QStringLiteral("/no-such-library.so"));
        root = tmp.path() + QStringLiteral("/tree");
        QDir().mkpath(root);
    }
    void TearDown() override
    {
        engine.reset();
        pf::shell::setRegistry(nullptr);
        pf::shell::setVolumeRootsProvider({});
    }
    void setArchiveLibrary(const QString &path)
    {
        pf::RegistryKey key;
        ASSERT_EQ(registry->createKey(pf::RegistryRoot::ClassesRoot,
                      QStringLiteral("CLSID\\{667C12A5-243C-11D1-9447-0000C0548064}\\InprocServer32"), &key),
            0u);
        key.setString(QString(), path);
    }
    void makeEngine()
    {
        engine = std::make_unique<CShellBrowserEngine>();
        engine->setHost(&host);
        engine->setVerbHandler(&verbHandler);
        ASSERT_TRUE(engine->Create(nullptr));
        recorder = std::make_unique<Recorder>(engine.get());
        recorder->scope = root;
        host.scope = root;
        engine->dispatch().AddChangeListener(recorder.get());
    }
    HTREEITEM itemOf(const QString &path, bool expand = true, bool create = true)
    {
        const IdList l = listOf(path);
        return l.isNull() ? 0 : engine->FindTreeItem(l.data(), expand, create, false);
    }
    void write(const QString &rel, const QByteArray &bytes = "x")
    {
        vrtest::writeFileBytes(root + QLatin1Char('/') + rel, bytes);
    }
    void mkdir(const QString &rel) { QDir().mkpath(root + QLatin1Char('/') + rel); }
    // A plug-in folder of the desktop (a root item) with its class's name.
    void registerRootItem(const pf::Guid &clsid, const QString &name)
    {
        pf::RegistryKey key;
        ASSERT_EQ(
            registry->createKey(pf::RegistryRoot::CurrentUser,
                QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\")
                    + clsid.toRegistryString(),
                &key),
            0u);
        ASSERT_EQ(registry->createKey(pf::RegistryRoot::ClassesRoot,
                      QStringLiteral("CLSID\\") + clsid.toRegistryString(), &key),
            0u);
        ASSERT_EQ(key.setString(QString(), name), 0u);
    }

    vrtest::TempDir tmp;
    QString root;
    std::unique_ptr<pf::Registry> registry;
    FakeHost host;
    // What the verbs of the engine's folders' menus do; nothing set, each fails.
    FakeVerbHandler verbHandler;
    std::unique_ptr<CShellBrowserEngine> engine;
    std::unique_ptr<Recorder> recorder;
};

} // namespace enginetest
