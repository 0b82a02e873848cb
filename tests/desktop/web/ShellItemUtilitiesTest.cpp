// The shortcut targets of this system (symbolic links and ".desktop"
// links) as ResolveShortcutFile finds them in a real folder, and the view
// selection helper's answer without a selection.

#include "tests/support/GTestQt.h"

#include "desktop/pidl/PidlHelpers.h"
#include "desktop/web/ShellItemUtilities.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/views/FolderView.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using pf::shell::IdList;

namespace {

// Fills a temporary folder with files, symbolic links and desktop entries, resolves each one
// through ResolveShortcutFile and compares the answer with a table. LinkFolder makes the two link
// targets and binds the folder object in its constructor; a test adds its links afterwards and
// then looks each item up by name. One ShortcutTarget struct carries both the request's limits and
// the results, so the tests also check what a call clears in it. The second test uses the same
// folder to get a real view in which nothing is selected.
struct LinkFolder
{
    vrtest::TempDir tmp;
    // Declared after tmp because its initialiser calls tmp.path(), and members are initialised in
    // the order of declaration.
    QString dir = tmp.path();
    pf::ComPtr<pf::shell::IShellFolder> folder;
    LinkFolder()
    {
        QDir().mkpath(dir + QStringLiteral("/target-folder"));
        write(QStringLiteral("target.txt"), "text");
        folder = pf::ComPtr<pf::shell::IShellFolder>::adopt(PidlBindToFolder(PidlFromPath(dir).data()));
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        // The file closes when f goes out of scope, so the bytes are written out before the caller
        // resolves the entry.
        QFile f(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The item of the name in the folder.
    IdList item(const QString &name) const { return PidlFromPath(dir + QLatin1Char('/') + name).last(); }
};

} // namespace

TEST(ResolveShortcutFile, FollowsSymbolicAndDesktopLinksAndFailsOnWhatIsGone)
{
    LinkFolder f;
    // The folder is bound in a constructor, where gtest's ASSERT macros cannot be used, so a
    // failed binding is caught here.
    ASSERT_TRUE(f.folder);
    QFile::link(f.dir + QStringLiteral("/target.txt"), f.dir + QStringLiteral("/to-file"));
    QFile::link(f.dir + QStringLiteral("/target-folder"), f.dir + QStringLiteral("/to-folder"));
    // Nothing creates "gone", so this link exists as a folder entry but its target does not.
    QFile::link(f.dir + QStringLiteral("/gone"), f.dir + QStringLiteral("/dangling"));
    f.write(QStringLiteral("file.desktop"),
        "[Desktop Entry]\nType=Link\nName=Target\nURL=file://" + QFile::encodeName(f.dir) + "/target.txt\n");
    f.write(QStringLiteral("web.desktop"), "[Desktop Entry]\nType=Link\nURL=https://example.invalid/\n");
    f.write(QStringLiteral("app.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n");
    f.write(QStringLiteral("old.lnk"), "L\0\0\0");
    struct Case
    {
        const char *link;
        const char *target; // empty: no target
        bool folder;
    } cases[] = {
        { "to-file", "target.txt", false },
        { "to-folder", "target-folder", true },
        { "file.desktop", "target.txt", false },
        { "dangling", "", false },
        { "web.desktop", "", false },
        { "app.desktop", "", false },
        { "old.lnk", "", false },
        { "target.txt", "", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const IdList item = f.item(QString::fromLatin1(c.link));
        ASSERT_FALSE(item.isNull());
        ShortcutTarget t;
        // A value other than 0, so that the check for 0 in the rows without a target proves that
        // the call cleared it.
        t.attributes = 7;
        QElapsedTimer clock;
        clock.start();
        const bool found = ResolveShortcutFile(nullptr, f.folder.get(), item.data(), &t,
            shortcutflag::keepItems | shortcutflag::wantAttributes | shortcutflag::wantPath);
        EXPECT_LT(clock.elapsed(), 2000) << "no waiting on a link that leads nowhere";
        // Stays a null string for rows without a target; QString compares null and empty as equal,
        // so the path check serves both kinds of row.
        const QString expected
            = *c.target ? f.dir + QLatin1Char('/') + QString::fromLatin1(c.target) : QString();
        EXPECT_EQ(found, !expected.isEmpty());
        EXPECT_EQ(t.path, expected);
        if (expected.isEmpty()) {
            EXPECT_EQ(t.valid, 0u);
            EXPECT_EQ(t.attributes, 0u) << "cleared";
            EXPECT_TRUE(t.targetItem.isNull());
            continue;
        }
        EXPECT_EQ(t.valid, ShortcutTarget::pathValid | ShortcutTarget::attributesValid);
        // Only the folder bit is compared; the other attributes are left open.
        EXPECT_EQ((t.attributes & pf::shell::sfgao::FOLDER) != 0, c.folder);
        EXPECT_EQ(GetPidlPath(t.targetItem.data()), expected);
        // The next check calls through this pointer, so the test has to stop here if it is null.
        ASSERT_TRUE(t.parentFolder);
        // childItem is relative to parentFolder, unlike targetItem, whose full path was compared
        // above.
        EXPECT_EQ(GetFolderItemName(t.parentFolder.get(), t.childItem.data(), pf::shell::shgdn::INFOLDER),
            QString::fromLatin1(c.target));
    }
    // Without keepItems nothing is handed back but what was asked.
    ShortcutTarget t;
    // Asks for the attributes alone: the valid mask must then hold that one bit, with no path bit.
    EXPECT_TRUE(ResolveShortcutFile(
        nullptr, f.folder.get(), f.item(QStringLiteral("to-file")).data(), &t, shortcutflag::wantAttributes));
    EXPECT_TRUE(t.targetItem.isNull());
    EXPECT_FALSE(t.parentFolder);
    EXPECT_EQ(t.valid, ShortcutTarget::attributesValid);
    // A path longer than the caller's limit is no path.
    t.pathLimit = 4;
    // The target path ends in "/target.txt", 11 characters by itself, so it exceeds the limit of 4
    // whatever the temporary folder is called.
    EXPECT_FALSE(ResolveShortcutFile(
        nullptr, f.folder.get(), f.item(QStringLiteral("to-file")).data(), &t, shortcutflag::wantPath));
    EXPECT_TRUE(t.path.isEmpty());
}

TEST(GetViewSelectionIdLists, NoViewOrNoSelectionGivesNoLists)
{
    LinkFolder f;
    // All three lists start out filled, so finding them null afterwards shows that the helper
    // cleared them although it failed.
    IdList parent = f.item(QStringLiteral("target.txt")), item = parent, absolute = parent;
    EXPECT_FALSE(GetViewSelectionIdLists(nullptr, &parent, &item, &absolute));
    EXPECT_TRUE(parent.isNull() && item.isNull() && absolute.isNull());
    pf::shell::installFolderViews();
    pf::shell::IShellView *raw = nullptr;
    ASSERT_TRUE(pf::succeeded(
        f.folder->CreateViewObject(nullptr, pf::shell::IID_IShellView, reinterpret_cast<void **>(&raw))));
    ASSERT_TRUE(raw);
    auto view = pf::ComPtr<pf::shell::IShellView>::adopt(raw);
    // Filled again, since the call without a view emptied it.
    absolute = f.item(QStringLiteral("target.txt"));
    // The two lists the caller does not want are passed as null; the one that is passed must still
    // be cleared.
    EXPECT_FALSE(GetViewSelectionIdLists(view.get(), nullptr, nullptr, &absolute));
    EXPECT_TRUE(absolute.isNull());
}
