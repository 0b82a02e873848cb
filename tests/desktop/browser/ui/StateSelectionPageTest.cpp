// A state's Selected page over the real shell-namespace engine and a real
// folder tree: the folder, the items in it and the actions their menus
// offer, the markers for what is gone, the folder drop-down, and the
// snapshot buttons that follow the live panel.

#include "tests/desktop/browser/EngineFixture.h"

#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/browser/ui/StateShellSource.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "tests/desktop/states/ui/StatePagesFixture.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace enginetest;
using statepagestest::Pages;

namespace {

// One cabinet, drawer and section; the section links to the tree's root.
class RootSource final : public IStatePageSource
{
public:
    // The record filled in open() and the comparison in sectionFolder() both depend on the same
    // number giving the same id.
    static CGuid id(int n) { return vrtest::stateGuid(300 + n); }
    std::vector<Item> cabinets() const override { return { { id(1), "Work" } }; }
    std::vector<Item> drawers(const CGuid &) const override { return { { id(2), "Files" } }; }
    std::vector<Item> sections(const CGuid &, const CGuid &) const override { return { { id(3), "Tree" } }; }
    bool sectionAccessible(const CGuid &, const CGuid &, const CGuid &) const override { return true; }
    // Only section 3 has a folder. Other sections get a null list.
    IdList sectionFolder(const CGuid &, const CGuid &, const CGuid &s) const override
    {
        return s == id(3) ? root : IdList();
    }
    CGuid liveDrawer(int, const CGuid &) const override { return {}; }
    std::vector<Item> skins() const override { return {}; }
    CGuid cabinetSkin(const CGuid &) const override { return {}; }
    std::vector<Item> filters() const override { return {}; }
    std::vector<Item> filterGroups() const override { return {}; }
    std::vector<Item> groupFilters(const CGuid &) const override { return {}; }
    unsigned checkFilterText(QString &) const override { return 0; }
    // Null until SetUp fills it from the directory made for the test. Inside this class the name
    // means this id list, while in the fixture below root is the directory's path.
    IdList root;
};

class SelectionPage : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The parent "a" comes before "a/inner", and the directories come before the files written
        // into them.
        for (const char *d : { "a", "a/inner", "b" })
            mkdir(QLatin1String(d));
        for (const char *f : { "a/notes.txt", "top.txt" }) {
            QFile file(root + QLatin1Char('/') + QLatin1String(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        makeEngine();
        source.root = listOf(root);
        // The pages get at the source through a static pointer to this fixture's member, so
        // TearDown has to clear it before the fixture goes.
        CStatePages::setPageSource(&source);
        InstallStateShellSource(engine.get());
        InstallFolderDropDown(engine.get());
    }
    void TearDown() override
    {
        // The pages go first, while the source and the engine they were built on are still in
        // place. Then the pointers are cleared, and only then does the base fixture take down its
        // part.
        pages.reset();
        InstallStateShellSource(nullptr);
        CStatePages::setPageSource(nullptr);
        EngineTest::TearDown();
    }
    // The pages with panel 1 of the state on the section, the folder and
    // the item (paths below the root; empty for none).
    void open(const QString &folder, const QString &item, int action, bool currentDesktop = false)
    {
        // Resetting first destroys the old pages before the new ones are built; the assignment
        // alone would have both alive for a moment. Controls, page pointers and record references
        // from an earlier open() are dead from here on.
        pages.reset();
        pages = std::make_unique<Pages>(currentDesktop);
        CZRO_DesktopState *s = currentDesktop ? &pages->current : pages->state;
        PanelStateRecord &r = s->snapshot().panels[0];
        r.cabinetId = RootSource::id(1);
        r.drawerId = RootSource::id(2);
        r.sectionId = RootSource::id(3);
        // An empty argument becomes a null list. Without the check it would name the root
        // directory itself.
        r.folder = folder.isEmpty() ? IdList() : listOf(root + QLatin1Char('/') + folder);
        r.listItem = item.isEmpty() ? IdList() : listOf(root + QLatin1Char('/') + item);
        r.itemAction = action;
        // The value shows as "Details" in control 4722. It differs from the 1 that the live panel
        // gets in the last test, so taking over the view type can be told from leaving it alone.
        r.listViewType = 4;
        // The live desktop's pages read the live panel.
        if (currentDesktop)
            pages->world.desktop.panel[0] = r;
        // The record is filled before editing begins, so these values are what undo() goes back to
        // and do not count as a change made by the user.
        s->BeginEdit();
        pages->pages()->load();
        page = pages->pages()->selectionPage(0);
        // A failed assertion leaves open() but not the test that called it, which would run on
        // with this page.
        ASSERT_TRUE(pages->on(page, 4728));
    }
    // Takes the state that has pages, or else the current desktop's, so the tests read the right
    // record whichever way open() was called. The reference is writable although the method is
    // const, and a test below uses it to plant values past the controls.
    PanelStateRecord &record() const
    {
        CZRO_DesktopState *s = pages->state->pages() ? pages->state : &pages->current;
        return s->snapshot().panels[0];
    }
    template <class T = QComboBox> T *control(int id) const { return pf::ui::findControl<T>(page, id); }
    static QStringList texts(const QComboBox *box)
    {
        QStringList t;
        for (int i = 0; i < box->count(); ++i)
            t << box->itemText(i);
        return t;
    }
    // Gives -1 for a text that is not in the box. Rows are looked up by text because the order of
    // the folder's items is not fixed by these tests.
    int indexOf(const QComboBox *box, const QString &text) const { return texts(box).indexOf(text); }

    RootSource source;
    std::unique_ptr<Pages> pages;
    CDP_State_PanelSelection *page = nullptr;
};

} // namespace

TEST_F(SelectionPage, ShowsTheFolderItsItemsAndTheItemsActions)
{
    open(QStringLiteral("a"), QStringLiteral("a/notes.txt"), CDP_State_PanelSelection::Properties);
    auto *folder = control<CCtrlXPDropEditWithIcon>(4721);
    EXPECT_TRUE(folder->text().endsWith(QStringLiteral("a"))) << folder->text().toStdString();
    EXPECT_NE(folder->text(), QStringLiteral("--- Invalid Folder ---"));
    QComboBox *items = control(4728);
    // Row 0 holds the "no item" text and is skipped. The rest is sorted because the test leaves
    // the order of the items open.
    QStringList sorted = texts(items).mid(1);
    sorted.sort();
    EXPECT_EQ(items->itemText(0), QStringLiteral("-- No Item Selected --"));
    EXPECT_EQ(sorted, QStringList({ "inner", "notes.txt" }));
    EXPECT_EQ(items->currentText(), QStringLiteral("notes.txt"));
    QComboBox *actions = control(4727);
    EXPECT_EQ(actions->itemText(0), QStringLiteral("-- No Action selected --"));
    EXPECT_TRUE(texts(actions).contains(QStringLiteral("Open")));
    EXPECT_FALSE(texts(actions).contains(QStringLiteral("Rename"))) << "rename is never offered";
    EXPECT_EQ(actions->currentText(), QStringLiteral("Properties"));
    EXPECT_EQ(control(4722)->currentText(), QStringLiteral("Details"));
    EXPECT_FALSE(pages->dialog.IsModified()) << "loading changes nothing";

    // A folder item has no "Open"; choosing it resets the action.
    pages->choose(items, indexOf(items, QStringLiteral("inner")));
    EXPECT_EQ(pathOf(record().listItem.data()), root + QStringLiteral("/a/inner"));
    // The reset does not depend on what the new item offers: "Properties" was set before and is
    // offered for the folder too, yet the action goes to 0.
    EXPECT_EQ(record().itemAction, 0);
    EXPECT_FALSE(texts(actions).contains(QStringLiteral("Open")));
    EXPECT_TRUE(texts(actions).contains(QStringLiteral("Properties")));
    pages->choose(actions, indexOf(actions, QStringLiteral("Properties")));
    EXPECT_EQ(record().itemAction, int(CDP_State_PanelSelection::Properties));
    EXPECT_TRUE(pages->dialog.IsModified());
    // One undo takes back both choices, the item and the action, and returns to the values open()
    // stored.
    pages->undo();
    EXPECT_EQ(pathOf(record().listItem.data()), root + QStringLiteral("/a/notes.txt"));
    EXPECT_EQ(record().itemAction, int(CDP_State_PanelSelection::Properties));
}

TEST_F(SelectionPage, WhatIsGoneIsMarkedAndTheMarkerChangesNothing)
{
    // Items that went after the state stored them.
    mkdir(QStringLiteral("missing"));
    for (const char *f : { "a/gone.txt", "missing/x" }) {
        QFile file(root + QLatin1Char('/') + QLatin1String(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    open(QStringLiteral("missing"), QStringLiteral("missing/x"), 0);
    // Copies are kept because the next open() destroys these pages together with their record. The
    // lists are made while the files exist and used after they are gone.
    const IdList missing = record().folder, missingItem = record().listItem;
    open(QStringLiteral("a"), QStringLiteral("a/gone.txt"), 1);
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/a/gone.txt")));
    ASSERT_TRUE(QDir(root + QStringLiteral("/missing")).removeRecursively());
    // The record still names gone.txt. Loading again makes the page look it up in the folder as it
    // is now.
    pages->pages()->load();
    QComboBox *items = control(4728);
    EXPECT_EQ(items->itemText(0), QStringLiteral("--- Invalid Item ---"));
    EXPECT_EQ(items->currentIndex(), 0);
    // Choosing the marker must leave the stored item alone, so that a user who merely touches the
    // box does not lose it.
    pages->choose(items, 0);
    EXPECT_FALSE(pages->dialog.IsModified()) << "the marker is no choice";
    pages->choose(items, indexOf(items, QStringLiteral("notes.txt")));
    EXPECT_EQ(items->itemText(0), QStringLiteral("-- No Item Selected --")) << "the marker went";
    EXPECT_EQ(pathOf(record().listItem.data()), root + QStringLiteral("/a/notes.txt"));

    // Written straight into the record, since the controls offer no way to choose a folder that no
    // longer exists. The load that follows brings the page in line.
    record().folder = missing;
    record().listItem = missingItem;
    pages->pages()->load();
    EXPECT_EQ(control<CCtrlXPDropEditWithIcon>(4721)->text(), QStringLiteral("--- Invalid Folder ---"));
    EXPECT_EQ(control(4728)->count(), 0) << "no folder, no items";

    QDir(root + QStringLiteral("/b")).removeRecursively();
    mkdir(QStringLiteral("b"));
    open(QStringLiteral("b"), QString(), 0);
    // An empty folder leaves one explaining row in a disabled box, unlike the folder that could
    // not be found above, which leaves no rows.
    EXPECT_EQ(control(4728)->itemText(0), QStringLiteral("-- No Items in Folder --"));
    EXPECT_FALSE(control(4728)->isEnabled());
}

TEST_F(SelectionPage, ANewFolderFromTheDropDownClearsTheItemAndTheAction)
{
    open(QStringLiteral("a"), QStringLiteral("a/notes.txt"), 1);
    bool clicked = false;
    // Queued before chooseFolder(), which stays in the drop-down's event loop until the popup
    // closes; the click therefore has to come from inside that loop. An assertion that fails in
    // here leaves only the lambda, so clicked tells the test whether it got to the end.
    QTimer::singleShot(0, [&] {
        auto *frame = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget());
        ASSERT_TRUE(frame);
        auto *tree = frame->findChild<QTreeWidget *>();
        ASSERT_TRUE(tree);
        // With no other match flag the whole text must be equal, at any depth of the tree, so "b"
        // does not also hit longer names containing it.
        const QList<QTreeWidgetItem *> hits = tree->findItems(QStringLiteral("b"), Qt::MatchRecursive);
        ASSERT_EQ(hits.size(), 1);
        // The item's rectangle is in viewport coordinates and is of use only once the item is
        // scrolled into view. The mouse events go to the viewport for the same reason.
        tree->scrollToItem(hits[0]);
        const QPoint at = tree->visualItemRect(hits[0]).center();
        QTest::mouseMove(tree->viewport(), at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        clicked = true;
        // Should the click leave the popup open, Escape closes it; otherwise chooseFolder() would
        // not return and the test would hang.
        QTimer::singleShot(0, [] {
            if (auto *still = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget()))
                QTest::keyClick(still->child(), Qt::Key_Escape);
        });
    });
    page->chooseFolder();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(pathOf(record().folder.data()), root + QStringLiteral("/b"));
    // The old item lay in folder a, and the action belonged to that item, so neither can stand
    // once the folder is b.
    EXPECT_TRUE(record().listItem.isNull());
    EXPECT_EQ(record().itemAction, 0);
    EXPECT_TRUE(control<CCtrlXPDropEditWithIcon>(4721)->text().endsWith(QStringLiteral("b")));
}

TEST_F(SelectionPage, TheCurrentDesktopOffersNoActions)
{
    open(QStringLiteral("a"), QStringLiteral("a/notes.txt"), 0, true);
    EXPECT_EQ(control(4727)->count(), 0);
    EXPECT_FALSE(control(4727)->isEnabled());
    // The item is still listed and shown; it is the actions and the snapshot buttons that are off
    // for the current desktop.
    EXPECT_EQ(control(4728)->currentText(), QStringLiteral("notes.txt"));
    for (int id : { 4730, 4731, 4732 })
        EXPECT_FALSE(control<QToolButton>(id)->isEnabled()) << id;
}

TEST_F(SelectionPage, TheSnapshotButtonsFollowTheLivePanelAndTakeOnlyTheirPart)
{
    // The page starts on b with no item and view type 4. The live panel is then given a, notes.txt
    // and type 1, so each part that a button takes over shows as a change and each part it leaves
    // alone shows as well.
    open(QStringLiteral("b"), QString(), 0);
    auto *folderSnap = control<QToolButton>(4730);
    auto *selectionSnap = control<QToolButton>(4732);
    EXPECT_FALSE(folderSnap->isEnabled()) << "no folder view in the live panel";
    EXPECT_FALSE(selectionSnap->isEnabled());
    vrtest::FakeDesktop &live = pages->world.desktop;
    live.folderView[0] = true;
    live.panel[0].folder = listOf(root + QStringLiteral("/a"));
    live.panel[0].listItem = listOf(root + QStringLiteral("/a/notes.txt"));
    live.panel[0].listViewType = 1;
    // Setting fields of the fake desktop notifies nobody, so the page is told to look again after
    // each change.
    page->UpdateSnapshotButtons();
    EXPECT_TRUE(folderSnap->isEnabled());
    EXPECT_FALSE(selectionSnap->isEnabled()) << "nothing selected in the live list";
    live.listSelection[0] = true;
    page->UpdateSnapshotButtons();
    EXPECT_TRUE(selectionSnap->isEnabled());
    folderSnap->click();
    EXPECT_EQ(pathOf(record().folder.data()), root + QStringLiteral("/a"));
    EXPECT_TRUE(record().listItem.isNull()) << "the folder only";
    // The live panel already has type 1 here, so the 4 shows that the folder button left the view
    // type alone.
    EXPECT_EQ(record().listViewType, 4);
    // The folder was taken over just before, so the live item lies in the folder whose items the
    // box lists and can be shown as its current text.
    selectionSnap->click();
    EXPECT_EQ(pathOf(record().listItem.data()), root + QStringLiteral("/a/notes.txt"));
    EXPECT_EQ(control(4728)->currentText(), QStringLiteral("notes.txt"));
    control<QToolButton>(4731)->click();
    EXPECT_EQ(record().listViewType, 1);
    EXPECT_EQ(control(4722)->currentText(), QStringLiteral("Large Icons"));
}
