// What a link target offers beside its record: its icon, the choosers and
// the Modify Link dialog through the Link Manager, the target's shell menu
// and "properties" verb, and the links library's texts of its data object.

#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/support/FakeVerbHandler.h"

#include "desktop/pidl/PidlHelpers.h"
#include "platform/ui/menu/Menu.h"

#include <QDir>
#include <QFile>

using namespace contenttest;

namespace {

// Stands for a holder of links. Change notices are ignored; the tests need only the object's
// address, by which a link knows its users.
class User : public ILinkUser
{
public:
    void OnLinkChanged(CZR_Link *, int) override { }
};

// Fixture with two real folders, A and B, to link to. Its helpers take links out for a given User,
// and each test supplies just the interface callbacks it expects to be called.
class LinkChoosing : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        QDir().mkpath(dir.file(QStringLiteral("A")));
        QDir().mkpath(dir.file(QStringLiteral("B")));
        // Starts every test with no callbacks at all.
        content().ui = {};
    }
    void TearDown() override
    {
        // The tests' users end with the tests: what they hold goes with the
        // last of them (the pool does not own its links).
        for (CZR_Link *link : links->pool()) {
            // A copy, because each release takes a user out of the link's own list while this loop
            // is running.
            const std::vector<ILinkUser *> users = link->users();
            for (ILinkUser *user : users)
                links->ReleaseLink(link, user);
        }
        ContentTest::TearDown();
    }
    IdList listOf(const QString &name) { return PidlFromPath(dir.file(name)); }
    CZR_Link *folderLink(const QString &name, User &user)
    {
        // Kept in a local so that the bytes behind data() last through the call below.
        const IdList l = listOf(name);
        return links->ShareLinkFromPidl(l.data(), nullptr, &user);
    }
    // Kind 0 is passed for plain web addresses; feeds, queries and containers name their kind.
    CZR_Link *textLink(const QString &text, pf::u32 kind, User &user)
    {
        return links->ShareLinkFromText(text, nullptr, &user, kind, {}, {}, {});
    }

    vrtest::TempDir dir;
};

TEST_F(LinkChoosing, IconsByKind_OwnListForFeedsAndQueries)
{
    QStringList askedNames;
    int listAsks = 0;
    // The two answers differ so that the index tells how the icon was asked for: 7 by item list,
    // 11 by file name.
    content().ui.iconIndex = [&](const pf::u8 *list, const QString &name) {
        if (list) {
            ++listAsks;
            return 7;
        }
        askedNames << name;
        return 11;
    };
    User u;
    struct Row
    {
        const char *what;
        CZR_Link *link;
        int index;
        CZRO_LinkManager::IconList list;
    };
    // Only the folder and the web address go through the callback. Feed and query have fixed
    // places 1 and 2 in the manager's own list, and a container or a null link gives -1.
    const Row rows[] = {
        { "folder", folderLink(QStringLiteral("A"), u), 7, CZRO_LinkManager::IconList::System },
        { "web", textLink(QStringLiteral("http://a.example/"), 0, u), 11,
            CZRO_LinkManager::IconList::System },
        { "feed", textLink(QStringLiteral("http://f.example/rss"), LinkKind::RssFeed, u), 1,
            CZRO_LinkManager::IconList::Own },
        { "query", textLink(QStringLiteral("velunor news"), LinkKind::NewsQuery, u), 2,
            CZRO_LinkManager::IconList::Own },
        { "container", textLink({}, LinkKind::RssContainer, u), -1, CZRO_LinkManager::IconList::System },
        { "none", nullptr, -1, CZRO_LinkManager::IconList::System },
    };
    for (const Row &r : rows) {
        // Starts as Own, so the System rows pass only if GetLinkIcon really writes the value, even
        // for a null link.
        CZRO_LinkManager::IconList list = CZRO_LinkManager::IconList::Own;
        EXPECT_EQ(links->GetLinkIcon(r.link, &list), r.index) << r.what;
        EXPECT_EQ(list, r.list) << r.what;
    }
    EXPECT_EQ(listAsks, 1);
    // The web address is asked for by a made-up file name with the url ending, not by its own
    // text.
    EXPECT_EQ(askedNames, QStringList { QStringLiteral("xxx.url") });
}

TEST_F(LinkChoosing, ModifyLink_OkKeepsTheDialogsLink_CancelGoesBack)
{
    User u;
    CZR_Link *a = folderLink(QStringLiteral("A"), u);
    ASSERT_TRUE(a);
    bool ok = true;
    // Plays the dialog: it takes out a link to B for the user however it is closed, and ok, read
    // at each call, decides between OK and Cancel.
    content().ui.modifyLink
        = [&](CZRO_LinkManager *m, CZR_Link *current, ILinkUser *user, CZR_Link **result) {
              const IdList b = listOf(QStringLiteral("B"));
              *result = m->ShareLinkFromPidl(b.data(), current, user);
              return ok;
          };
    CZR_Link *answer = links->ModifyLink(a, &u, 0, nullptr);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer, a);
    EXPECT_TRUE(answer->HasUser(&u));
    // The old link had no other user: it is gone from the pool.
    EXPECT_EQ(links->poolSize(), 1);

    ok = false;
    CZR_Link *kept = links->ModifyLink(answer, &u, 0, nullptr);
    // On Cancel the caller gets back the very link it passed in, with its user still on it.
    EXPECT_EQ(kept, answer);
    EXPECT_TRUE(kept->HasUser(&u));
    EXPECT_EQ(links->poolSize(), 1) << "the dialog's link went with its only user";
    links->ReleaseLink(kept, &u);
}

TEST_F(LinkChoosing, BrowseLink_ChoosersByKind)
{
    User u;
    CZR_Link *a = folderLink(QStringLiteral("A"), u);
    QFile f(dir.file(QStringLiteral("A/x.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QList<bool> asked;
    IdList answer;
    // Plays the chooser and notes whether files were allowed. The answer is read at each call, and
    // the empty list it holds at first counts as Cancel.
    content().ui.chooseItem = [&](QWidget *, const pf::u8 *start, bool files) {
        asked << files;
        EXPECT_TRUE(start);
        return answer;
    };
    QWidget *anchor = nullptr;
    // Cancelled, the same folder, a web kind: nothing changes.
    EXPECT_FALSE(links->BrowseLink(anchor, &a, &u, LinkKind::Folder));
    answer = listOf(QStringLiteral("A"));
    EXPECT_FALSE(links->BrowseLink(anchor, &a, &u, LinkKind::Folder));
    EXPECT_FALSE(links->BrowseLink(anchor, &a, &u, LinkKind::Web));
    // Three calls but two entries: for the web kind the chooser is not opened at all.
    EXPECT_EQ(asked, (QList<bool> { false, false }));

    answer = listOf(QStringLiteral("B"));
    // (The old link's memory may hold the new one: only the target tells.)
    EXPECT_TRUE(links->BrowseLink(anchor, &a, &u, LinkKind::FolderLikeMask));
    // BrowseLink takes the address of the pointer and puts the new link into it, so a must be read
    // again after each success.
    EXPECT_EQ(a->GetDisplayPath(true, false), dir.file(QStringLiteral("B")));

    answer = listOf(QStringLiteral("A/x.txt"));
    EXPECT_TRUE(links->BrowseLink(anchor, &a, &u, LinkKind::File));
    EXPECT_EQ(asked.last(), true);
    EXPECT_TRUE(a->kind() == LinkKind::File || a->kind() == LinkKind::AliasFile) << a->kind();
    // Releases the link a points to now, the one to the file, and not the folder link the test
    // began with.
    links->ReleaseLink(a, &u);
}

TEST_F(LinkChoosing, ShellMenuAndPropertiesVerbOfAFolder)
{
    User u;
    CZR_Link *a = folderLink(QStringLiteral("A"), u);
    CZR_Link *web = textLink(QStringLiteral("http://a.example/"), 0, u);
    EXPECT_TRUE(a->HasContextMenu());
    EXPECT_TRUE(a->HasPropertiesVerb());
    EXPECT_FALSE(web->HasPropertiesVerb());

    QStringList texts;
    int shown = 0;
    // Returns 0 for "no command chosen", which ShowContextMenu passes on as 0.
    content().ui.popupMenu = [&](QWidget *, const pf::ui::Menu &menu, int, int) {
        ++shown;
        for (int i = 0; i < menu.count(); ++i)
            texts << menu.itemAt(i)->text;
        return pf::u32(0);
    };
    EXPECT_EQ(a->ShowContextMenu(nullptr, 10, 10), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(texts.isEmpty());
    // A web address has no shell menu.
    EXPECT_EQ(web->ShowContextMenu(nullptr, 10, 10), 0);
    // Both calls return 0, so only this unchanged count shows that the web address opened no menu.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(web->ShowProperties(nullptr), 0);
    // The folder's "properties" goes to the verb handler the shell was
    // handed; without one it fails.
    EXPECT_EQ(a->ShowProperties(nullptr), 0);
    FakeVerbHandler verbs;
    QStringList properties;
    verbs.onProperties = [&](QWidget *, const QStringList &paths) { properties << paths; };
    content().shell->setVerbHandler(&verbs);
    EXPECT_EQ(a->ShowProperties(nullptr), 1);
    // The handler is a local of this test, so the shell must let go of it before the test ends.
    content().shell->setVerbHandler(nullptr);
    EXPECT_EQ(properties, QStringList { dir.file(QStringLiteral("A")) });
    links->ReleaseLink(a, &u);
    links->ReleaseLink(web, &u);
}

// count, offset of the record; header size, kind, five text offsets; texts.
QByteArray folderContents(int kind, const QList<QByteArray> &texts)
{
    Bytes b;
    // One record, which starts at byte 8, right after these two numbers.
    b.i32(1).i32(8);
    // Seven numbers of four bytes come before the texts, so the first text lies 28 bytes from the
    // record's start. This holds only when exactly five texts are passed.
    const int textsAt = 7 * 4;
    b.i32(textsAt).i32(kind);
    int at = textsAt;
    for (const QByteArray &t : texts) {
        b.i32(at);
        // One more for the closing zero: "Name" at 28 puts "Comment" at 33 and the third text at
        // 41.
        at += int(t.size()) + 1;
    }
    for (const QByteArray &t : texts)
        b.raw(t).u8(0);
    return b.b;
}

TEST(LinkFolderContents, FirstRecordTexts_DamageRefused)
{
    LinkFolderRecord r;
    const QList<QByteArray> texts { "Name", "Comment", "One", "Two", "Three" };
    ASSERT_TRUE(parseLinkFolderContents(folderContents(0x10004, texts), &r));
    // The record was written with kind 0x10004; the parser keeps the low part, 4.
    EXPECT_EQ(r.kind, 4);
    EXPECT_EQ(r.texts[0], QStringLiteral("Name"));
    EXPECT_EQ(r.texts[4], QStringLiteral("Three"));

    QByteArray cut = folderContents(4, texts);
    // Takes away the closing zero and the last two letters of "Three".
    cut.chop(3); // the last text loses its end
    QByteArray wild = folderContents(4, texts);
    // The record starts at 8 and its first text offset follows two numbers, at byte 16. The whole
    // block is 63 bytes (8 + 28 + 27), so 0x7F, or 127, points beyond it.
    wild[8 + 8] = char(0x7F); // the name's offset past the block
    // Besides the two damaged blocks: no data, too few bytes for even one number, and a count of
    // zero records.
    const QByteArray none[] = { QByteArray(), QByteArray(3, 0), cut, wild, Bytes().i32(0).i32(8).b };
    for (const QByteArray &bad : none)
        EXPECT_FALSE(parseLinkFolderContents(bad, &r)) << bad.toHex().constData();
}

} // namespace
