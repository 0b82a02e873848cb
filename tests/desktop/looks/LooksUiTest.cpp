// The images page, its group list and image box, the image dialog and the
// image static, offscreen, found by control id.

#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/CtrIMLBox.h"
#include "desktop/looks/ui/CtrIMLGroupList.h"
#include "desktop/looks/ui/CtrIMLSourceBox.h"
#include "desktop/looks/ui/DP_Images_AddImage.h"
#include "desktop/looks/ui/DP_Images_Images.h"
#include "desktop/looks/ui/ImageStatic.h"
#include "desktop/looks/ui/MOXHistoryCombo.h"
#include "desktop/looks/ui/PageSource.h"
#include "platform/image/Dib.h"
#include "platform/image/ImageList.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// Drives the image pages and dialogs without a user: fixtures fill a store and put a page in a
// dialog, and the tests then press keys, click, or call the page's handlers directly. Results are
// read from both the store and the widgets, because an edit has to reach the two of them. Dialogs
// and questions that would wait for a person are answered by a responder, which stays in force
// while its scope object lives and receives the open dialog or the question's text. The last tests
// write small icon files by hand, load them through the Add Image page and, on request, save
// pictures.
CGuid imageId(int n)
{
    return CGuid(pf::Guid::fromWords(pf::u32(n), 0x11, 0x22, 0x33));
}

// The last three words differ from those of an image identifier, so group 1 and image 1 are never
// equal although both use the number 1.
CGuid groupId(int n)
{
    return CGuid(pf::Guid::fromWords(pf::u32(n), 0x44, 0x55, 0x66));
}

// A store of `images` user images, the first `grouped` in the user group
// "Beta", and the user groups "Beta" and "alpha".
struct StoreFixture
{
    CZR_Images store;
    // "Beta" goes in before "alpha", so the store order differs from the name order and a sort has
    // something to change. With the default arguments images 0 to 2 are in "Beta" and images 3 to
    // 7 in no user group.
    explicit StoreFixture(int images = 8, int grouped = 3)
    {
        EXPECT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
        int reason = 0;
        EXPECT_TRUE(store.AddGroup(groupId(1), QStringLiteral("Beta"), &reason));
        EXPECT_TRUE(store.AddGroup(groupId(2), QStringLiteral("alpha"), &reason));
        for (int i = 0; i < images; ++i) {
            QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
            // The hue moves 30 degrees per image, so twelve images in a row differ and image 12
            // has the colour of image 0 again.
            small.fill(QColor::fromHsv(i * 30 % 360, 200, 200));
            large.fill(QColor::fromHsv(i * 30 % 360, 200, 200));
            EXPECT_TRUE(store.AddIcon(imageId(i), small, large, nullptr, false));
            if (i < grouped) {
                EXPECT_TRUE(store.AddImageToGroup(groupId(1), imageId(i)));
            }
        }
    }
};

// The page built inside a dialog as the image dialog does, its window made.
struct PageFixture : StoreFixture
{
    CCtrlTab2DDlg dialog;
    CDP_Images_Images *page = nullptr;
    explicit PageFixture(unsigned options, int images = 8, int grouped = 3,
        const std::function<void(CZR_Images &)> &prepare = {})
        : StoreFixture(images, grouped)
    {
        // The hook runs after the store is filled and before the page exists, so the page is built
        // from the final groups.
        if (prepare)
            prepare(store);
        store.SetOptions(options);
        page = new CDP_Images_Images(&store);
        // A menu tracked by the page returns at once with nothing chosen, so no test waits on a
        // popup. Tests that need a choice put their own function here.
        page->m_trackMenu = [](QMenu *, const QPoint &) -> QAction * { return nullptr; };
        dialog.InsertRow(0, QString());
        dialog.InsertPage(0, 0, QString(), QString(), page);
        dialog.show();
        // The controls are looked up by id from here on, so the page must have its window by now.
        EXPECT_TRUE(page->isCreated());
    }
    CCtrIMLBox *box() const { return pf::ui::findControl<CCtrIMLBox>(page, 27232); }
    CCtrIMLGroupList *groups() const { return pf::ui::findControl<CCtrIMLGroupList>(page, 27234); }
    // Sets the current row and its selected state separately, so the helper doesn't depend on one
    // bringing the other.
    void selectRow(int row)
    {
        groups()->setCurrentRow(row);
        groups()->item(row)->setSelected(true);
    }
    // Compares the exact text, case included, and gives the first match or -1. An empty text finds
    // the new-group line.
    int rowOf(const QString &text) const
    {
        for (int i = 0; i < groups()->count(); ++i)
            if (groups()->item(i)->text() == text)
                return i;
        return -1;
    }
    QStringList rowTexts() const
    {
        QStringList out;
        for (int i = 0; i < groups()->count(); ++i)
            out << groups()->item(i)->text();
        return out;
    }
    // Group names in store order. The list widget has one row more than this, the empty line for a
    // new group, so comparisons with the row texts must add it.
    QStringList storeGroups() const
    {
        QStringList out;
        for (int i = 0; i < store.GetGroupCount(); ++i)
            out << *store.GetGroupName(i);
        return out;
    }
};

// Image box keys: the target of each key from the focused item.
struct KeyCase
{
    const char *label;
    int key;
    int focused;
    // -1 means that the key has no target and the focus stays where it is.
    int expected;
};

class ImageBoxKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(ImageBoxKeys, TargetOnAGridOfFourRowsAndThreeColumns)
{
    // 10 items in 4 rows: columns 0-3, 4-7, 8-9.
    EXPECT_EQ(CCtrIMLBox::KeyTarget(GetParam().key, GetParam().focused, 10, 4, 3), GetParam().expected);
}

// Left and Right step by one column, which is 4 items: 6 goes to 2 and 1 goes to 5. From 8, in the
// last column, Right has no target. The 4 by 3 grid has room for 12 items, more than the 10
// present, so the page keys end at the first or last item: PageUp from 9 gives 0 and PageDown from
// 5 gives 9.
INSTANTIATE_TEST_SUITE_P(Keys, ImageBoxKeys,
    ::testing::Values(KeyCase { "UpFromTop", Qt::Key_Up, 0, -1 }, KeyCase { "Up", Qt::Key_Up, 5, 4 },
        KeyCase { "DownAtEnd", Qt::Key_Down, 9, -1 }, KeyCase { "Down", Qt::Key_Down, 3, 4 },
        KeyCase { "LeftOneColumn", Qt::Key_Left, 6, 2 },
        KeyCase { "LeftFromFirstColumn", Qt::Key_Left, 2, -1 },
        KeyCase { "RightOneColumn", Qt::Key_Right, 1, 5 },
        KeyCase { "RightFromLastColumn", Qt::Key_Right, 8, -1 }, KeyCase { "Home", Qt::Key_Home, 7, 0 },
        KeyCase { "End", Qt::Key_End, 1, 9 }, KeyCase { "PageUp", Qt::Key_PageUp, 9, 0 },
        KeyCase { "PageUpNearStart", Qt::Key_PageUp, 3, 0 }, KeyCase { "PageDown", Qt::Key_PageDown, 0, 9 },
        KeyCase { "PageDownNearEnd", Qt::Key_PageDown, 5, 9 }, KeyCase { "OtherKey", Qt::Key_A, 3, -1 }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ImageBox, CtrlMovesOnlyTheFocusAndEveryKeyNotifies)
{
    PageFixture f(0x40 | 0x01, 8, 0); // large view, All Images
    CCtrIMLBox *box = f.box();
    ASSERT_EQ(box->count(), 8);
    f.page->SelectImageItem(2);
    // The spy starts after the selection made by code, so it counts the notices of the key presses
    // alone.
    QSignalSpy notices(box, &CCtrIMLBox::selChange);
    QTest::keyClick(box, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(box->focusedItem(), 3);
    EXPECT_EQ(box->selectedPositions(), std::vector<int>({ 2 }));
    // Ctrl+Down left the focus on 3 and the selection on 2; Ctrl+Space now adds the focused item
    // to the selection.
    QTest::keyClick(box, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(box->selectedPositions(), std::vector<int>({ 2, 3 }));
    // Without Ctrl the selection follows the focus, and items 2 and 3 are dropped in favour of 4.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->focusedItem(), 4);
    EXPECT_EQ(box->selectedPositions(), std::vector<int>({ 4 }));
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Down); // nothing below the last, still told
    EXPECT_EQ(box->focusedItem(), 7);
    // Five keys were pressed since the spy began: Ctrl+Down, Ctrl+Space, Down, End and the last
    // Down, which moved nothing.
    EXPECT_EQ(notices.count(), 5);
}

TEST(ImageBox, RightClickKeepsASelectionOfThreeAndPickModeClicksPickOne)
{
    PageFixture f(0x40, 8, 0);
    CCtrIMLBox *box = f.box();
    auto centre = [box](int i) { return box->visualItemRect(box->item(i)).center(); };
    for (int i : { 1, 2, 3 })
        box->setItemSelected(i, true);
    // Item 2 is inside the selection, so the right click leaves all three selected and a menu
    // command can act on them. Item 5 below is outside it and replaces the selection.
    QTest::mouseClick(box->viewport(), Qt::RightButton, {}, centre(2));
    EXPECT_EQ(box->selectedPositions(), std::vector<int>({ 1, 2, 3 }));
    QTest::mouseClick(box->viewport(), Qt::RightButton, {}, centre(5));
    EXPECT_EQ(box->selectedPositions(), std::vector<int>({ 5 }));
    // The bottom right corner of the viewport lies past the last item, and a right click on empty
    // space clears the selection.
    QTest::mouseClick(box->viewport(), Qt::RightButton, {},
        QPoint(box->viewport()->width() - 2, box->viewport()->height() - 2));
    EXPECT_TRUE(box->selectedPositions().empty());

    PageFixture pick(0x00, 8, 0); // browsing only: pick mode
    CCtrIMLBox *pb = pick.box();
    ASSERT_TRUE(pb->m_bPickMode);
    auto pc = [pb](int i) { return pb->visualItemRect(pb->item(i)).center(); };
    QTest::mouseClick(pb->viewport(), Qt::LeftButton, Qt::ControlModifier, pc(1));
    EXPECT_EQ(pb->selectedPositions(), std::vector<int>({ 1 }))
        << "Ctrl on an unselected item picks it alone";
    QTest::mouseClick(pb->viewport(), Qt::LeftButton, Qt::ControlModifier, pc(1));
    EXPECT_TRUE(pb->selectedPositions().empty()) << "Ctrl on the selected item leaves nothing selected";
    // Shift doesn't extend a range in pick mode: item 4 is selected alone, not everything up to
    // it.
    QTest::mouseClick(pb->viewport(), Qt::LeftButton, Qt::ShiftModifier, pc(4));
    EXPECT_EQ(pb->selectedPositions(), std::vector<int>({ 4 }));
}

TEST(ImagesPage, EditingBitOff_BrowsesOnly)
{
    PageFixture f(0x00);
    for (int id : { CCtrIMLGroupList::ID_NEW, CCtrIMLGroupList::ID_DELETE, CCtrIMLGroupList::ID_MOVEUP,
             CCtrIMLGroupList::ID_MOVEDOWN })
        EXPECT_FALSE(f.groups()->barAction(id)->isVisible()) << id;
    // The enabled state of the tool actions is brought up to date in the idle handler, so it has
    // to run before the actions are read.
    f.page->OnKickIdle();
    for (int id : { CDP_Images_Images::ID_ADD, CDP_Images_Images::ID_DELETE, CDP_Images_Images::ID_REPLACE })
        EXPECT_FALSE(f.page->toolAction(id)->isEnabled()) << id;
    // An image is selected first, so that a missing menu or a dead Delete key comes from the
    // editing bit and not from an empty selection.
    f.page->SelectImageItem(0);
    f.page->OnImageSelChange();
    EXPECT_EQ(f.page->BuildImageMenu(), nullptr);
    EXPECT_EQ(f.page->BuildGroupMenu(), nullptr);
    const int before = f.store.GetImageCount();
    QTest::keyClick(f.box(), Qt::Key_Delete);
    EXPECT_EQ(f.store.GetImageCount(), before);
    // Even a user group, whose name can be edited when the bit is set, refuses to start an edit
    // here.
    EXPECT_FALSE(f.groups()->BeginEdit(f.rowOf(QStringLiteral("Beta"))));
    EXPECT_FALSE(f.dialog.IsModified());
}

TEST(ImagesPage, EditingBitOn_OpensOnTheSelectedImagesGroupAndEdits)
{
    PageFixture f(0x40);
    const CGuid chosen = imageId(2);
    // The page reads the store's selected image as it opens, so this must come before the page is
    // made. Image 2 is the third image of "Beta", hence position 2 below.
    f.store.SetSelectedImageGuid(&chosen);
    // A second page over the same store opens on the image's user group.
    auto *page = new CDP_Images_Images(&f.store);
    CCtrlTab2DDlg dialog;
    dialog.InsertRow(0, QString());
    dialog.InsertPage(0, 0, QString(), QString(), page);
    dialog.show();
    auto *groups = pf::ui::findControl<CCtrIMLGroupList>(page, 27234);
    auto *box = pf::ui::findControl<CCtrIMLBox>(page, 27232);
    EXPECT_EQ(groups->item(groups->selectedRow())->text(), QStringLiteral("Beta"));
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->selectedPositions(), std::vector<int>({ 2 }));
    page->OnKickIdle();
    EXPECT_TRUE(page->toolAction(CDP_Images_Images::ID_ADD)->isEnabled());
    EXPECT_TRUE(page->toolAction(CDP_Images_Images::ID_DELETE)->isEnabled());
    EXPECT_TRUE(page->toolAction(CDP_Images_Images::ID_REPLACE)->isEnabled());
    // The caller owns the menu that is built, so the test holds it in a unique_ptr.
    std::unique_ptr<QMenu> menu(page->BuildImageMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("27204"));
    auto *sub = menu->findChild<QMenu *>(QStringLiteral("groups"));
    ASSERT_NE(sub, nullptr);
    // The submenu offers the two user groups in store order, "Beta" then "alpha"; the three
    // built-in groups are not targets.
    ASSERT_EQ(sub->actions().size(), 2);
    EXPECT_FALSE(sub->actions()[0]->isEnabled()) << "the shown group is greyed";
    EXPECT_TRUE(sub->actions()[1]->isEnabled());

    // Move To Group "alpha" through the menu.
    page->m_trackMenu = [](QMenu *m, const QPoint &) {
        // Entry 1 is "alpha", so the tracked menu returns as if the user had picked that group.
        return m->findChild<QMenu *>(QStringLiteral("groups"))->actions()[1];
    };
    page->ShowImageMenu(QPoint(), true);
    // "Beta" is still the group on show, so the moved image leaves the box and 3 becomes 2.
    EXPECT_EQ(box->count(), 2);
    const CGuid alpha = groupId(2);
    // "alpha" was empty before the move, which puts the image at position 0.
    EXPECT_EQ(f.store.GetImagePosInGroup(&alpha, &chosen), 0);
    EXPECT_TRUE(dialog.IsModified());

    // Clicking empty space of the group list clears the box and the group.
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, QPoint(5, groups->viewport()->height() - 3));
    EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(f.store.GetSelectedGroupGuid(), CGuid());
}

TEST(ImagesPage, GroupListVetoes_KeepBuiltInGroupsFirstAndFixed)
{
    PageFixture f(0x40);
    auto *groups = f.groups();
    // Built-in groups are neither moved nor deleted.
    for (int row = 0; row < 3; ++row) {
        // Rows 0 to 2 are the built-in groups, and the user groups begin at row 3.
        f.selectRow(row);
        EXPECT_FALSE(groups->CanDeleteItem()) << row;
        EXPECT_FALSE(groups->CanMoveUp()) << row;
        EXPECT_FALSE(groups->CanMoveDown()) << row;
    }
    // The first user group cannot go above "Grouped Images".
    f.selectRow(f.rowOf(QStringLiteral("Beta")));
    // "Beta" is in row 3, right below the last built-in group, so up is refused while down is
    // still open.
    EXPECT_FALSE(groups->CanMoveUp());
    EXPECT_TRUE(groups->CanMoveDown());
    EXPECT_TRUE(groups->MoveDown());
    // Skipping the three built-in groups leaves the user groups. The move has to show in the store
    // and in the list, where the empty new-group line still comes last.
    EXPECT_EQ(f.storeGroups().mid(3), QStringList({ QStringLiteral("alpha"), QStringLiteral("Beta") }));
    EXPECT_EQ(
        f.rowTexts().mid(3), QStringList({ QStringLiteral("alpha"), QStringLiteral("Beta"), QString() }));
    // The last user group cannot pass the new-group line.
    EXPECT_FALSE(groups->CanMoveDown());
    EXPECT_TRUE(groups->CanMoveUp());
    // The new-group line is never deleted or moved.
    f.selectRow(groups->count() - 1);
    EXPECT_FALSE(groups->CanDeleteItem());
    EXPECT_FALSE(groups->CanMoveUp());
    // Deleting a user group makes its images non-grouped.
    f.selectRow(f.rowOf(QStringLiteral("Beta")));
    groups->DeleteSelected();
    EXPECT_EQ(f.storeGroups().size(), 4);
    EXPECT_EQ(f.rowOf(QStringLiteral("Beta")), -1);
    const CGuid nonGrouped = CZR_Images::NonGroupedId();
    // The five images that had no group are joined by the three from "Beta", and 5 + 3 = 8:
    // deleting a group deletes no images.
    EXPECT_EQ(f.store.GetGroupImageCount(&nonGrouped), 8);
}

TEST(ImagesPage, NewGroupName_ADuplicateInAnyCaseIsRefused)
{
    PageFixture f(0x40);
    int shown = 0;
    QString text;
    // Takes the place of the user for message boxes while it is in scope, and keeps the text and
    // the number of calls for the checks below.
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        ++shown;
        text = r.text;
        return pf::ui::IDOK;
    });
    auto *groups = f.groups();
    const int newLine = groups->count() - 1;
    // Ending an edit on the last line with a name asks for a new group. "ALPHA" differs from
    // "alpha" in case alone, so it is refused after one message.
    groups->EndEdit(newLine, QStringLiteral("ALPHA"), true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(text, QStringLiteral("An Image Group with this name exists already!\nEnter a new name!"));
    // Three built-in and two user groups make 5, so the refused name added nothing. The accepted
    // "Gamma" below makes it 6.
    EXPECT_EQ(f.store.GetGroupCount(), 5);
    EXPECT_TRUE(groups->item(newLine)->text().isEmpty());

    groups->EndEdit(newLine, QStringLiteral("Gamma"), true);
    EXPECT_EQ(f.store.GetGroupCount(), 6);
    EXPECT_EQ(groups->item(newLine)->text(), QStringLiteral("Gamma"));
    EXPECT_EQ(groups->item(groups->count() - 1)->text(), QString()) << "a new line follows";
    EXPECT_TRUE(f.dialog.IsModified());
    // Renaming a built-in group is accepted like any other.
    groups->EndEdit(0, QStringLiteral("Everything"), true);
    EXPECT_EQ(*f.store.GetGroupName(0), QStringLiteral("Everything"));
}

TEST(ImagesPage, SortOrdersUserGroupsByNameAndKeepsTheNewLineLast)
{
    // The third user group is added before the page is built, so the store holds "Beta", "alpha",
    // "Charlie" in that order when the sort starts.
    PageFixture f(0x40, 8, 3, [](CZR_Images &store) {
        int reason = 0;
        EXPECT_TRUE(store.AddGroup(groupId(3), QStringLiteral("Charlie"), &reason));
    });
    f.page->SortGroups();
    const QStringList expected = { QStringLiteral("All Images"), QStringLiteral("Non grouped Images"),
        QStringLiteral("Grouped Images"), QStringLiteral("alpha"), QStringLiteral("Beta"),
        QStringLiteral("Charlie") };
    // Case is ignored: a plain comparison of character codes would put the lower-case "alpha"
    // after "Charlie". The built-in groups keep their places and are not sorted by name.
    EXPECT_EQ(f.storeGroups(), expected);
    EXPECT_EQ(f.rowTexts(), expected + QStringList({ QString() }));
}

struct DeleteCase
{
    const char *label;
    int selected;
    // The number of confirmations expected for the whole command, not for each image.
    int questions;
    bool progressShown;
};

class ImagesPageDelete : public ::testing::TestWithParam<DeleteCase>
{
};

TEST_P(ImagesPageDelete, AsksOnceFromTwoAndShowsProgressFromSix)
{
    PageFixture f(0x40, 8, 0);
    CCtrIMLBox *box = f.box();
    for (int i = 0; i < GetParam().selected; ++i)
        box->setItemSelected(i, true);
    int questions = 0;
    bool progressSeen = false;
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        ++questions;
        EXPECT_EQ(r.caption, QStringLiteral("Velunor Desktop Warning"));
        return pf::ui::IDYES;
    });
    const auto before = f.store.GetImageCount();
    // The progress window exists only during the command; look for it as it runs.
    QTimer probe;
    // A timer with interval 0 fires when events are processed, so the probe runs during the
    // command, as the progress window lets events through. Looking after the command has returned
    // would be too late.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto *w = f.page->findChild<QWidget *>(QStringLiteral("150")); w && w->isVisible())
            progressSeen = true;
    });
    probe.start(0);
    f.page->OnDeleteImages();
    probe.stop();
    EXPECT_EQ(questions, GetParam().questions);
    EXPECT_EQ(progressSeen, GetParam().progressShown);
    EXPECT_EQ(f.store.GetImageCount(), before - GetParam().selected);
    EXPECT_EQ(box->count(), 8 - GetParam().selected);
}

// The cases sit on both sides of the two limits: one image goes without a question, two bring the
// question, five still show no progress and six do.
INSTANTIATE_TEST_SUITE_P(Counts, ImagesPageDelete,
    ::testing::Values(DeleteCase { "One", 1, 0, false }, DeleteCase { "Two", 2, 1, false },
        DeleteCase { "Five", 5, 1, false }, DeleteCase { "Six", 6, 1, true }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ImagesPage, DeleteAnsweredNoReselectsAndUsedImagesStay)
{
    PageFixture f(0x40, 8, 0);
    CCtrIMLBox *box = f.box();
    box->setItemSelected(1, true);
    box->setItemSelected(2, true);
    // The focus goes to an item outside the selection. After the answer No the focused item is
    // selected as well, which is where the 4 in the expected positions comes from.
    box->setFocusedItem(4);
    {
        // The inner scope ends this responder before the one answering Yes is installed further
        // down.
        pf::ui::ModalResponderScope answer([](const pf::ui::ModalRequest &) { return pf::ui::IDNO; });
        f.page->OnDeleteImages();
    }
    EXPECT_EQ(box->selectedPositions(), std::vector<int>({ 1, 2, 4 }));
    EXPECT_EQ(f.store.GetImageCount(), 8);

    // An image in use disables Delete; the key still removes the others.
    f.store.AddIconRef(imageId(1));
    f.page->OnKickIdle();
    // One used image in the selection is enough to disable the button, although images 2 and 4 are
    // free.
    EXPECT_FALSE(f.page->toolAction(CDP_Images_Images::ID_DELETE)->isEnabled());
    pf::ui::ModalResponderScope yes([](const pf::ui::ModalRequest &) { return pf::ui::IDYES; });
    // The key works through the selection 1, 2, 4 and passes over image 1, which has a reference:
    // 8 - 2 = 6.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(f.store.GetImageCount(), 6);
    EXPECT_TRUE(f.store.HasImage(imageId(1)));
}

TEST(ImagesPage, SelectUnusedAndAddIconImage)
{
    PageFixture f(0x40, 5, 0);
    f.store.AddIconRef(imageId(0));
    f.store.AddIconRef(imageId(3));
    const CGuid all;
    f.page->SelectUnusedImages(&all);
    // Images 0 and 3 hold a reference, which leaves 1, 2 and 4 of the five. The null identifier
    // restricts the call to no user group.
    EXPECT_EQ(f.box()->selectedPositions(), std::vector<int>({ 1, 2, 4 }));

    pf::image::ImageList small(16, 16, pf::image::ImageList::color24 | pf::image::ImageList::mask, 0, 1);
    pf::image::ImageList large(32, 32, pf::image::ImageList::color24 | pf::image::ImageList::mask, 0, 1);
    // Each strip is three icons wide, so one add gives the lists the indexes 0 to 2.
    QImage s(16 * 3, 16, QImage::Format_RGB32), l(32 * 3, 32, QImage::Format_RGB32);
    s.fill(Qt::red);
    l.fill(Qt::red);
    small.add(s);
    large.add(l);
    const CGuid beta = groupId(1);
    // Index 1 is given twice on purpose: each call makes a new image, so "Beta" gets three and the
    // store goes from 5 to 8.
    for (int i : { 0, 1, 1 })
        f.page->AddIconImage(i, &small, &large, &beta);
    EXPECT_EQ(f.store.GetGroupImageCount(&beta), 3) << "the same icon twice gives two images";
    EXPECT_EQ(f.store.GetImageCount(), 8);
    EXPECT_EQ(f.box()->count(), 8);
    EXPECT_TRUE(f.store.IsConsistent());
}

struct SelectCase
{
    const char *label;
    unsigned flags;
    bool chooseOther;
    int oldUses;
    int newUses;
    // Tells whether the caller's identifier is changed to the chosen image, which is separate from
    // moving the reference.
    bool written;
};

class SelectImageRefs : public ::testing::TestWithParam<SelectCase>
{
};

TEST_P(SelectImageRefs, OkMovesTheReferenceOnlyWithBit0x20)
{
    StoreFixture f;
    f.store.SetOptions(0x53);
    CGuid current = imageId(1);
    // Image 1 starts with one reference, so a move shows as 1 to 0 on it and 0 to 1 on image 5.
    f.store.AddIconRef(current);
    const SelectCase &c = GetParam();
    QString caption;
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        caption = r.dialog->windowTitle();
        auto *page = r.dialog->findChild<CDP_Images_Images *>();
        EXPECT_NE(page, nullptr);
        // The flag words of the cases lack the editing bit 0x40, and the page opens in pick mode
        // even though the store's own options have that bit.
        EXPECT_TRUE(page->m_bPickMode);
        if (c.chooseOther) {
            const CGuid other = imageId(5);
            // Choosing goes through the store's selected image, which is what OK reads back; no
            // click on the box is needed.
            f.store.SetSelectedImageGuid(&other);
        }
        r.dialog->accept();
        return r.dialog->result();
    });
    const QString title = QStringLiteral("Choose an Icon");
    // Accepting gives true even when the image stays the same.
    EXPECT_TRUE(SelectImage(&f.store, nullptr, &title, &current, c.flags));
    EXPECT_EQ(caption, title);
    EXPECT_EQ(f.store.GetUseCount(imageId(1)), c.oldUses);
    EXPECT_EQ(f.store.GetUseCount(imageId(5)), c.newUses);
    EXPECT_EQ(current, c.written ? imageId(5) : imageId(1));
    EXPECT_EQ(f.store.GetOptions(), 0x53u) << "the option word comes back";
}

// 0x32 contains 0x20 and 0x12 doesn't. Without that bit the new identifier is still written to the
// caller, but the counts stay at 1 and 0, so the references are left to the caller.
INSTANTIATE_TEST_SUITE_P(Flags, SelectImageRefs,
    ::testing::Values(SelectCase { "Move_Unchanged", 0x32, false, 1, 0, false },
        SelectCase { "Move_Changed", 0x32, true, 0, 1, true },
        SelectCase { "NoMove_Changed", 0x12, true, 1, 0, true }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(SelectImage, NullIdentifierAndTitleAndThePageNames)
{
    StoreFixture f;
    f.store.SetOptions(0x51);
    unsigned seenOptions = 0;
    // The start value is not empty, so an empty caption afterwards proves that the dialog was
    // opened and its title read.
    QString caption = QStringLiteral("unset");
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        caption = r.dialog->windowTitle();
        seenOptions = f.store.GetOptions();
        EXPECT_FALSE(r.dialog->findChild<CDP_Images_Images *>()->m_bPickMode);
        r.dialog->accept();
        return r.dialog->result();
    });
    EXPECT_TRUE(SelectImage(&f.store, nullptr, nullptr, nullptr, 0x42));
    EXPECT_EQ(caption, QString());
    // 0x42 brings the editing bit 0x40, and the store's 0x51 gives its 0x01; the 0x10 of the store
    // is not carried over. Together that makes 0x41 while the dialog is open.
    EXPECT_EQ(seenOptions, 0x41u) << "bit 0x02 keeps the store's view bits";
    EXPECT_EQ(f.store.GetOptions(), 0x51u);

    CImagesPageSource source(&f.store);
    char buffer[40];
    EXPECT_TRUE(source.GetPageName(0, buffer, 4));
    // The size counts the terminating zero, so a buffer of 4 takes three characters of the name.
    EXPECT_STREQ(buffer, "Ima");
    EXPECT_FALSE(source.GetPageName(1, buffer, 40));
    EXPECT_TRUE(source.GetGroupDescription(buffer, 40));
    EXPECT_STREQ(buffer, "Images");
    EXPECT_EQ(source.GetPageCount(), 1);
    EXPECT_EQ(source.CreatePage(1), nullptr);
}

TEST(ImageStatic, FaceOnlyWithoutStoreOrImage_CentredOtherwise)
{
    StoreFixture f;
    CImageStatic control(false);
    control.resize(40, 40);
    const QRgb face = control.palette().color(QPalette::Button).rgb();
    control.SetImage(imageId(0), false); // before the window: nothing at once
    // An image is set but there is no store to draw it from, so the middle of the control shows
    // the plain button colour.
    EXPECT_EQ(control.grab().toImage().pixel(20, 20), face);
    control.m_pStore = &f.store;
    QImage drawn = control.grab().toImage();
    EXPECT_NE(drawn.pixel(20, 20), face);
    // The control is 40 pixels wide and the image 32, so (40 - 32) / 2 = 4: pixel 3 is still
    // background and pixel 4 is the first of the image.
    EXPECT_EQ(drawn.pixel(3, 3), face) << "the 32-pixel image sits 4 pixels in";
    EXPECT_NE(drawn.pixel(4, 4), face);
    control.SetImage(CGuid(), false);
    EXPECT_EQ(control.grab().toImage().pixel(20, 20), face);
}

} // namespace

// The Add Image page.
namespace {

// An icon file (type 1) or cursor (type 2) with one 32-bit image of each size,
// each filled with its own colour.
QByteArray iconFile(int type, const std::vector<std::pair<int, QRgb>> &images)
{
    QByteArray out;
    // Values go out low byte first, as the icon format wants, whatever the byte order of the
    // machine.
    auto u16 = [&out](int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto u32 = [&](pf::u32 v) {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    };
    u16(0);
    u16(type);
    u16(int(images.size()));
    std::vector<QByteArray> bodies;
    for (const auto &[size, colour] : images) {
        QByteArray body;
        // The mask has one bit per pixel and its rows are padded to 4 bytes, so both 16 and 32
        // pixels give a row of 4 bytes.
        const int maskRow = ((size + 31) / 32) * 4;
        QByteArray header(40, '\0');
        auto put32 = [&header](int at, pf::u32 v) {
            for (int i = 0; i < 4; ++i)
                header[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put32(0, 40);
        put32(4, pf::u32(size));
        // The height in the header counts the colour rows and the mask rows together, hence twice
        // the size.
        put32(8, pf::u32(size * 2));
        header[12] = 1;
        header[14] = 32;
        // For size 16 this is 16 * 16 * 4 = 1024 bytes of colour and 4 * 16 = 64 of mask, 1088 in
        // all.
        put32(20, pf::u32(size * size * 4 + maskRow * size));
        body.append(header);
        for (int i = 0; i < size * size; ++i)
            body.append(char(qBlue(colour)))
                .append(char(qGreen(colour)))
                .append(char(qRed(colour)))
                .append(char(0xFF));
        // Zero bits in the mask mark no pixel as transparent, so the whole square shows.
        body.append(QByteArray(maskRow * size, '\0'));
        bodies.push_back(body);
    }
    // The images follow the 6-byte header and one 16-byte entry each. With two images the first
    // starts at 6 + 32 = 38; a 16-pixel one takes 40 + 1088 = 1128 bytes, which puts the second at
    // 1166.
    pf::u32 offset = 6 + 16 * pf::u32(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int size = images[i].first;
        out.append(char(size)).append(char(size)).append(char(0)).append(char(0));
        u16(type == 1 ? 1 : 0); // planes, or the hot spot of a cursor
        u16(type == 1 ? 32 : 0);
        u32(pf::u32(bodies[i].size()));
        u32(offset);
        offset += pf::u32(bodies[i].size());
    }
    for (const QByteArray &b : bodies)
        out.append(b);
    return out;
}

// The file is closed when the function returns, so its bytes are on disk before a test loads it by
// the returned path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

struct SourceCase
{
    const char *label;
    const char *name;
    int count;
    // Expected colours of the centre pixel in the small and the large list; they are not looked at
    // when the count is 0.
    QRgb small, large;
};

class AddImageSources : public ::testing::TestWithParam<SourceCase>
{
};

TEST_P(AddImageSources, FilesGiveTheirIconsAtBothSizes)
{
    QTemporaryDir dir;
    const QRgb red = qRgb(200, 0, 0), blue = qRgb(0, 0, 200);
    // The two sizes have different colours, so the checks can tell that each list took the image
    // of its own size and not a scaled copy of the other.
    writeFile(dir, QStringLiteral("two.ico"), iconFile(1, { { 16, red }, { 32, blue } }));
    // There is no 16-pixel image here, so the small list has to be filled from the 32-pixel one
    // and is blue too.
    writeFile(dir, QStringLiteral("one.cur"), iconFile(2, { { 32, blue } }));
    // 10 pixels fit neither list, so the picture must be brought to both sizes.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(red);
    writeFile(dir, QStringLiteral("pic.bmp"), pf::image::Dib::fromImage(picture, 24).toBmp());
    // The length is passed because the bytes end in a zero, which a plain C string would lose.
    writeFile(dir, QStringLiteral("PROGRAM.EXE"), QByteArray("MZ\x90\x00", 4));
    pf::image::ImageList small(16, 16, pf::image::ImageList::color32 | pf::image::ImageList::mask, 0, 0);
    pf::image::ImageList large(32, 32, pf::image::ImageList::color32 | pf::image::ImageList::mask, 0, 0);
    const SourceCase &c = GetParam();
    EXPECT_EQ(CDP_Images_AddImage::LoadIconsOf(dir.filePath(QString::fromLatin1(c.name)), small, large),
        c.count > 0);
    // A wrong count ends the test here, before icon 0 is read from a list that may be empty.
    ASSERT_EQ(small.count(), c.count);
    ASSERT_EQ(large.count(), c.count);
    if (c.count) {
        EXPECT_EQ(small.icon(0).pixel(8, 8) & 0xFFFFFF, c.small & 0xFFFFFF);
        EXPECT_EQ(large.icon(0).pixel(16, 16) & 0xFFFFFF, c.large & 0xFFFFFF);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AddImageSources,
    ::testing::Values(SourceCase { "IconOfTwoSizes", "two.ico", 1, qRgb(200, 0, 0), qRgb(0, 0, 200) },
        SourceCase { "Cursor", "one.cur", 1, qRgb(0, 0, 200), qRgb(0, 0, 200) },
        SourceCase { "Bitmap", "pic.bmp", 1, qRgb(200, 0, 0), qRgb(200, 0, 0) },
        SourceCase { "ProgramGivesNothing", "PROGRAM.EXE", 0, 0, 0 },
        SourceCase { "Missing", "none.ico", 0, 0, 0 }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(AddImagePage, ApplyAddsToTheChosenGroupAndReopensOnTheLastSourceAndView)
{
    QTemporaryDir dir;
    const QString ico = writeFile(
        dir, QStringLiteral("two.ico"), iconFile(1, { { 16, qRgb(9, 9, 9) }, { 32, qRgb(7, 7, 7) } }));
    PageFixture f(0x40);
    // The group selected on the images page is the one the Add Image dialog offers first.
    f.selectRow(f.rowOf(QStringLiteral("alpha")));
    const CGuid alpha = groupId(2);
    int runs = 0;
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        ++runs;
        auto *page = r.dialog->findChild<CDP_Images_AddImage *>();
        EXPECT_NE(page, nullptr);
        if (!page)
            return 2;
        EXPECT_EQ(r.dialog->windowTitle(), QStringLiteral("Add Image"));
        EXPECT_EQ(page->groupCombo()->currentText(), QStringLiteral("alpha"));
        EXPECT_EQ(page->groupCombo()->findText(QStringLiteral("Grouped Images")), -1)
            << "add mode skips two built-ins";
        if (runs == 1) {
            EXPECT_TRUE(page->isSystemSource());
            EXPECT_EQ(page->listing()->count(), 7) << "the system's icons";
            EXPECT_EQ(page->smallList()->count(), page->largeList()->count());
            // Shown, every cell has the grid's size and the listing lies
            // inside the dialog above its buttons.
            r.dialog->show();
            // Forces the layout now, as item rectangles are read on the next line without waiting
            // for events.
            page->listing()->doItemsLayout();
            const QRect cell = page->listing()->visualItemRect(page->listing()->item(0));
            EXPECT_EQ(cell.size(), page->listing()->gridSize());
            // The listing is mapped to dialog coordinates so that it can be compared with the OK
            // button and the dialog's own rectangle.
            const QRect listing(page->listing()->mapTo(r.dialog, QPoint()), page->listing()->size());
            const auto *ok = pf::ui::findControl<QPushButton>(r.dialog, pf::ui::IDOK);
            EXPECT_NE(ok, nullptr);
            if (ok) {
                EXPECT_LT(listing.bottom(), ok->geometry().top()) << "the listing is not cut off";
            }
            EXPECT_TRUE(r.dialog->rect().contains(listing));
            // Switches from the system's icons to a file, after which the path typed below is
            // read.
            pf::ui::findControl<QRadioButton>(page, 27236)->click();
            page->fileCombo()->setEditText(ico);
            // The file has two sizes of one picture, which make one entry and not two.
            EXPECT_EQ(page->listing()->count(), 1);
            page->listing()->selectAll();
            // Apply adds the image while the dialog stays open, so the count is already 1 here and
            // the later Cancel doesn't take it back.
            pf::ui::findControl<QPushButton>(r.dialog, CCtrlTab2DDlg::idApply)->click();
            EXPECT_EQ(f.store.GetGroupImageCount(&alpha), 1);
            page->listing()->barAction(CCtrIMLSourceBox::ID_LARGE)->trigger();
            EXPECT_FALSE(page->isSmallListing());
            page->fileCombo()->OnAdd(); // into the history for the next run
        } else {
            EXPECT_FALSE(page->isSystemSource()) << "the file source of the last run";
            EXPECT_FALSE(page->isSmallListing()) << "the large listing of the last run";
            EXPECT_EQ(page->fileCombo()->currentText(), ico);
            EXPECT_EQ(page->listing()->count(), 1);
        }
        r.dialog->reject();
        return r.dialog->result();
    });
    f.page->OnAddImage();
    // The second run must follow the first in the same test, since it checks the source, the view
    // and the path that the first one left behind.
    f.page->OnAddImage();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(f.store.GetGroupImageCount(&alpha), 1) << "Cancel adds nothing more";
    EXPECT_EQ(f.box()->count(), 1) << "the images page shows the group that received the image";
}

} // namespace

namespace {

// Pictures of the pages for the developer to look at: written only when
// VR_SHOTS_DIR names a folder.
TEST(LooksUiShots, SavesThePagesWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    StoreFixture f(30, 12);
    f.store.SetOptions(0x40);
    // Image 4 is among the 12 grouped ones, so the page opens on "Beta".
    CGuid current = imageId(4);
    bool pageSaved = false;
    // This responder is entered twice, once inside the other: the images page opens the Add Image
    // dialog from within the first call, and that dialog comes back here and takes the second
    // half.
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &r) {
        // Shown, so the item views lay out their items before the grab.
        r.dialog->show();
        QCoreApplication::processEvents();
        if (auto *page = r.dialog->findChild<CDP_Images_Images *>(); page && !pageSaved) {
            pageSaved = true;
            EXPECT_TRUE(r.dialog->grab().save(folder + QStringLiteral("/looks-images-page.png")));
            page->OnAddImage();
            r.dialog->accept();
            return r.dialog->result();
        }
        r.dialog->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(r.dialog->grab().save(folder + QStringLiteral("/looks-add-image.png")));
        // The inner dialog is cancelled, so the first call goes on after its picture is saved and
        // accepts the outer one.
        r.dialog->reject();
        return r.dialog->result();
    });
    const QString title = QStringLiteral("Select Icon");
    SelectImage(&f.store, nullptr, &title, &current, 0x72);
}

} // namespace
