// The favourites import into a links tree: ".url" files written by python's
// configparser, the three name-collision methods, the depth limit, cancel.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "links/wizards/core/FavoritesImport.h"

#include "links/core/LinkModule.h"
#include "links/core/NodeData.h"
#include "links/core/NodeTypes.h"

#include <QDir>

namespace {

class FavoritesImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The module is made current before the first node is created and stays so until the root
        // is released. It is a member of the fixture, so the pointer has to be cleared before the
        // fixture goes away.
        LinkModule::setCurrent(&m_module);
        m_root = new NodeData(&m_factory, links::nodeRoot);
    }
    void TearDown() override
    {
        m_root->release();
        LinkModule::setCurrent(nullptr);
    }

    // Favourites as python writes them: [InternetShortcut] URL = ...
    void writeFavorites(const QString &folder, const QStringList &relativeAndUrl)
    {
        QString script
            = QStringLiteral("import configparser, os, sys\nbase = sys.argv[1]\nargs = sys.argv[2:]\n"
                             "for rel, url in zip(args[0::2], args[1::2]):\n"
                             "    p = os.path.join(base, rel)\n"
                             "    os.makedirs(os.path.dirname(p), exist_ok=True)\n"
                             "    c = configparser.ConfigParser(interpolation=None)\n"
                             "    c.optionxform = str\n"
                             "    c['InternetShortcut'] = {'URL': url}\n"
                             "    c.write(open(p, 'w'))\n");
        QStringList args { QStringLiteral("-c"), script, folder };
        args += relativeAndUrl;
        ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"), args), 0);
    }
    // Lists direct children only, as "name=address" in tree order, so one string comparison covers
    // both values.
    static QStringList names(const NodeData *node)
    {
        QStringList out;
        for (const NodeData *child : node->children())
            out << child->m_strName + u'=' + child->m_strLocation;
        return out;
    }

    RecordingPrompts m_prompts;
    // Members are built in the order of declaration, so m_prompts has to stand above the module
    // that is given a reference to it.
    LinkModule m_module { m_prompts };
    PlainNodeFactory m_factory;
    NodeData *m_root = nullptr;
    vrtest::TempDir m_dir;
};

TEST_F(FavoritesImportTest, TheThreeMethodsOverAnExistingFolder)
{
    const QString favorites = m_dir.file(QStringLiteral("Favorites"));
    writeFavorites(favorites,
        { QStringLiteral("News/Paper.url"), QStringLiteral("http://paper.example/New"),
            QStringLiteral("News/Radio.url"), QStringLiteral("http://radio.example/"),
            QStringLiteral("Top.url"), QStringLiteral("http://top.example/") });
    // The tree starts with "PAPER" at its old address and "Own", while the disk holds Paper at a
    // new address and Radio. Adding keeps the old address, updating takes the new one, and
    // replacing also drops "Own", which is not on the disk.
    struct Row
    {
        int method;
        QStringList news;
    } rows[] = {
        { importAddNew,
            { QStringLiteral("Paper=http://paper.example/Old"), QStringLiteral("Own=http://own.example/"),
                QStringLiteral("Radio=http://radio.example/") } },
        { importUpdate,
            { QStringLiteral("Paper=http://paper.example/New"), QStringLiteral("Own=http://own.example/"),
                QStringLiteral("Radio=http://radio.example/") } },
        { importReplace,
            { QStringLiteral("Paper=http://paper.example/New"),
                QStringLiteral("Radio=http://radio.example/") } },
    };
    for (const Row &r : rows) {
        // Every method needs an untouched tree, so each row builds its own and leaves m_root
        // alone.
        NodeData *root = new NodeData(&m_factory, links::nodeRoot);
        NodeData *favs = m_factory.CreateNode(links::nodeLinkFolder);
        favs->m_strName = QStringLiteral("Favorites");
        root->AddChild(favs, 1, nullptr, false);
        NodeData *news = m_factory.CreateNode(links::nodeLinkFolder);
        // Written in lower case on purpose: "News" from the disk has to land in this folder, so
        // names are matched without regard to case.
        news->m_strName = QStringLiteral("news");
        favs->AddChild(news, 2, nullptr, false);
        for (const auto &[name, url] : { std::pair { "PAPER", "http://paper.example/Old" },
                 std::pair { "Own", "http://own.example/" } }) {
            NodeData *link = m_factory.CreateNode(links::nodeLinkFolder);
            link->m_strName = QLatin1String(name);
            link->m_strLocation = QLatin1String(url);
            news->AddChild(link, 3, nullptr, false);
            // The tree holds its own reference after AddChild, so the test can drop its one at
            // once. Those on news and favs are kept to the end, as the import may take news out of
            // the tree.
            link->release();
        }
        CFavoritesImport import;
        import.m_nImportMethod = r.method;
        ASSERT_TRUE(import.ImportFolder(root, favorites, QStringLiteral("Favorites")));
        EXPECT_EQ(root->children().size(), 1u) << "merged into the folder of that name";
        // With 3012 the folder met first is emptied, so its old "news" went too.
        const NodeData *now = favs->FindChildByName(QStringLiteral("News"));
        ASSERT_TRUE(now);
        QStringList got = names(now);
        // A merged link may show either spelling of its name, so both are brought to one form;
        // sorting then takes the order out of the comparison.
        got.replaceInStrings(QStringLiteral("PAPER="), QStringLiteral("Paper="));
        got.sort();
        QStringList expected = r.news;
        expected.sort();
        EXPECT_EQ(got, expected) << r.method;
        EXPECT_EQ(favs->children().size(), 2u) << "Top added once, news kept once";
        news->release();
        favs->release();
        root->release();
    }
}

TEST_F(FavoritesImportTest, TooDeepSubtreesAreLeftOutAndToldOnce)
{
    const QString favorites = m_dir.file(QStringLiteral("Deep"));
    QString rel;
    // Builds "d0/d1/.../d34/", a chain of 35 nested folders that runs past the depth limit once it
    // hangs below "Deep".
    for (int i = 0; i < 35; ++i)
        rel += QStringLiteral("d%1/").arg(i);
    writeFavorites(favorites,
        { rel + QStringLiteral("leaf.url"), QStringLiteral("http://deep.example/"),
            QStringLiteral("d0/side/x.url"), QStringLiteral("http://x.example/"),
            QStringLiteral("shallow.url"), QStringLiteral("http://s.example/") });
    CFavoritesImport import;
    // Leaving out a branch does not count as failure: the import still returns true and reports
    // the cut through the prompt and tooDeepShown().
    ASSERT_TRUE(import.ImportFolder(m_root, favorites, QStringLiteral("Deep")));
    EXPECT_TRUE(import.tooDeepShown());
    int shown = 0;
    for (const auto &a : m_prompts.asked)
        shown += a.prompt.textId == 36107;
    EXPECT_EQ(shown, 1);
    int depth = 0;
    // Follows the first child down and counts the levels below the root. This relies on the long
    // chain coming first at each level: d0 before "shallow", d1 before "side".
    for (const NodeData *n = m_root; !n->children().empty(); n = n->children().front())
        ++depth;
    EXPECT_EQ(depth, links::maxTreeDepth);
    NodeData *deep = m_root->FindChildByName(QStringLiteral("Deep"));
    ASSERT_TRUE(deep);
    EXPECT_TRUE(deep->FindChildByName(QStringLiteral("shallow"))) << "everything above the limit comes in";
}

TEST_F(FavoritesImportTest, CancelStopsBetweenItems)
{
    const QString favorites = m_dir.file(QStringLiteral("Many"));
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << QStringLiteral("l%1.url").arg(i) << QStringLiteral("http://l%1/").arg(i);
    writeFavorites(favorites, files);
    // The flag is set before the import begins, so it must stop ahead of the first item: the call
    // returns false and not even the folder "Many" is added. The import gets a pointer to it, so
    // the flag has to outlive the call.
    std::atomic<bool> cancel { true };
    CFavoritesImport import;
    import.m_pCancel = &cancel;
    EXPECT_FALSE(import.ImportFolder(m_root, favorites, QStringLiteral("Many")));
    EXPECT_TRUE(m_root->children().empty());
}

} // namespace
