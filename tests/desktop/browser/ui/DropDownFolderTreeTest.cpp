// The drop-down folder tree in its frame over a real folder: a click on a
// file chooses it and closes, a click beside the items closes with nothing,
// a click on a folder unfolds it and the loop goes on, the filter keeps only
// its files. VR_SHOT_DIR=<dir> saves a picture of it open.

#include "tests/support/GTestQt.h"

#include "desktop/browser/ui/DropDownFolderTree.h"
#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/pidl/PidlHelpers.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// Gives the tests a folder holding docs/a.txt, b.txt and c.png, and a visible widget that parents
// the tree before and after its stay in a frame.
struct FolderDropDownTree : testing::Test
{
    vrtest::TempDir tmp;
    QWidget home;
    void SetUp() override
    {
        // Has to come before the files: opening a QFile for writing does not create missing
        // directories, so docs/a.txt would fail.
        QDir().mkpath(tmp.path() + QStringLiteral("/docs"));
        for (const char *name : { "docs/a.txt", "b.txt", "c.png" }) {
            QFile f(tmp.path() + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        home.resize(300, 300);
        home.show();
    }
    // Lists one level only, in display order: the children of parent, or the top-level items when
    // parent is null. Items deeper down do not appear.
    static QStringList texts(const QTreeWidgetItem *parent, const QTreeWidget *tree)
    {
        QStringList t;
        const int n = parent ? parent->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n; ++i)
            t << (parent ? parent->child(i) : tree->topLevelItem(i))->text(0);
        return t;
    }
    static QTreeWidgetItem *find(QTreeWidget *tree, const QString &text)
    {
        // The search also reaches items inside folded folders, so a hit need not be visible; it
        // does need to be loaded into the tree. No hit gives null, which callers assert on.
        const QList<QTreeWidgetItem *> hits = tree->findItems(text, Qt::MatchRecursive | Qt::MatchExactly);
        return hits.isEmpty() ? nullptr : hits.front();
    }
    static void click(QTreeWidget *tree, QPoint at)
    {
        // The pointer is moved first because the tree follows it with its current item. Positions
        // are in viewport coordinates, the same that visualItemRect returns.
        QTest::mouseMove(tree->viewport(), at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The frame's loop with the tree, the steps run once it is up.
    int run(CDropDownFolderTree *tree, const std::function<void()> &steps)
    {
        CWnd_DropDownFrame frame;
        EXPECT_TRUE(frame.Create(tree, QRect(40, 40, 240, 260), &home));
        // A zero timer fires only once RunModalLoop processes events, so the steps see the open
        // frame. With the frame as context, timers still pending are dropped when it is destroyed.
        QTimer::singleShot(0, &frame, steps);
        // A safety end should a step not close the loop.
        QTimer::singleShot(5000, &frame, [&frame] { frame.EndModalLoop(-7); });
        // Gives 1 for a chosen item, 0 for nothing chosen, and -7 when only the safety timer ended
        // the loop, which matches no expected result.
        const int result = frame.RunModalLoop(CWnd_DropDownFrame::kShowWhenIdle);
        EXPECT_FALSE(frame.isVisible());
        // Callers read the chosen item after this local frame is gone, so the tree must be back
        // under home by then; home also deletes it in the end.
        tree->setParent(&home);
        return result;
    }
};

} // namespace

TEST_F(FolderDropDownTree, AFileClickChoosesItAndClosesAFolderClickUnfolds)
{
    auto *tree = new CDropDownFolderTree(&home, CDropDownFolderTree::listFiles, QStringLiteral("*.txt"));
    tree->setObjectName(QStringLiteral("folderTree"));
    ASSERT_TRUE(tree->Fill(PidlFromPath(tmp.path())));
    // docs stays although it does not match *.txt, so the pattern applies to files only; c.png is
    // dropped. a.txt is missing here because it lies one level deeper.
    EXPECT_EQ(texts(nullptr, tree), QStringList({ "docs", "b.txt" })) << "folders first, the filter's files";
    const QString shots = qEnvironmentVariable("VR_SHOT_DIR");
    const int result = run(tree, [&] {
        QTreeWidgetItem *docs = find(tree, QStringLiteral("docs"));
        // A failed ASSERT leaves only this lambda, not the test. The loop then runs until the
        // safety timer ends it with -7, and the result check below fails too.
        ASSERT_TRUE(docs);
        click(tree, tree->visualItemRect(docs).center());
        EXPECT_TRUE(docs->isExpanded()) << "a folder click unfolds";
        EXPECT_EQ(texts(docs, tree), QStringList({ "a.txt" }));
        QTreeWidgetItem *a = find(tree, QStringLiteral("a.txt"));
        ASSERT_TRUE(a);
        // Moves without clicking, so a change of the current item can come only from tracking the
        // pointer.
        QTest::mouseMove(tree->viewport(), tree->visualItemRect(a).center());
        EXPECT_EQ(tree->currentItem(), a) << "the pointer tracks";
        if (!shots.isEmpty())
            tree->window()->grab().save(shots + QStringLiteral("/drop-down-folder-tree.png"));
        click(tree, tree->visualItemRect(a).center());
    });
    EXPECT_EQ(result, 1);
    ASSERT_TRUE(tree->chosenItem());
    EXPECT_EQ(GetPidlPath(tree->GetItemIdList(tree->chosenItem()).data()),
        tmp.path() + QStringLiteral("/docs/a.txt"));
}

TEST_F(FolderDropDownTree, AClickBesideTheItemsClosesWithNothing)
{
    auto *tree = new CDropDownFolderTree(&home);
    // Set before Fill, which then puts the folder's contents under a single unfolded "Desktop"
    // item. That item stands for no real folder here, hence its null id list.
    tree->setDesktopRoot(true);
    ASSERT_TRUE(tree->Fill(PidlFromPath(tmp.path())));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *desktop = tree->topLevelItem(0);
    EXPECT_EQ(desktop->text(0), QStringLiteral("Desktop"));
    EXPECT_TRUE(desktop->isExpanded());
    EXPECT_TRUE(tree->GetItemIdList(desktop).isNull());
    EXPECT_EQ(texts(desktop, tree), QStringList({ "docs", "b.txt", "c.png" }));
    // The height is read when the step runs, after the frame has given the tree its size. Desktop
    // and its three children are too few rows to reach 5 pixels above the bottom, so the click
    // hits no item.
    EXPECT_EQ(run(tree, [&] { click(tree, QPoint(10, tree->viewport()->height() - 5)); }), 0);
    EXPECT_FALSE(tree->Fill(pf::shell::IdList()));
}

// The tree form of the folder drop-down: folders only, the current one
// unfolded to and chosen; a click on a folder's name chooses that folder,
// Escape chooses nothing.
TEST_F(FolderDropDownTree, TheTreeChooserPicksAFolderAndStartsAtTheCurrentOne)
{
    // Adds a folder two levels down, so that reaching the current folder requires docs to be
    // unfolded.
    QDir().mkpath(tmp.path() + QStringLiteral("/docs/inner"));
    const pf::shell::IdList root = PidlFromPath(tmp.path());
    const pf::shell::IdList inner = PidlFromPath(tmp.path() + QStringLiteral("/docs/inner"));
    CDropDownTreeChooser chooser;
    QStringList seen;
    // Called from within Show while the frame is open, which is why capturing locals by reference
    // works and why this handler has to close the frame itself.
    chooser.onShown = [&](CWnd_DropDownFrame *frame) {
        auto *tree = qobject_cast<CDropDownFolderTree *>(frame->child());
        ASSERT_TRUE(tree);
        seen = texts(nullptr, tree);
        QTreeWidgetItem *current = tree->currentItem();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->text(0), QStringLiteral("inner")) << "the current folder, unfolded to";
        if (const QString shots = qEnvironmentVariable("VR_SHOT_DIR"); !shots.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
            frame->grab().save(shots + QStringLiteral("/drop-down-tree-chooser.png"));
        }
        QTreeWidgetItem *docs = find(tree, QStringLiteral("docs"));
        ASSERT_TRUE(docs);
        const QRect row = tree->visualItemRect(docs);
        // The item's rectangle starts right of the indentation, so 12 pixels in lands on the item
        // and not on the expand arrow, which would only fold or unfold it.
        click(tree, QPoint(row.left() + 12, row.center().y()));
    };
    // The anchor is given in screen coordinates, hence the mapping from home.
    const QRect anchor(home.mapToGlobal(QPoint(10, 10)), QSize(220, 20));
    const pf::shell::IdList chosen = chooser.Show(root.data(), inner.data(), &home, anchor);
    EXPECT_EQ(seen, QStringList({ "docs" })) << "folders only";
    EXPECT_EQ(GetPidlPath(chosen.data()), tmp.path() + QStringLiteral("/docs"));

    chooser.onShown = [&](CWnd_DropDownFrame *frame) { QTest::keyClick(frame->child(), Qt::Key_Escape); };
    // A null current folder is accepted, and the same chooser can be shown again with a new
    // handler.
    EXPECT_TRUE(chooser.Show(root.data(), nullptr, &home, anchor).isNull());
}
