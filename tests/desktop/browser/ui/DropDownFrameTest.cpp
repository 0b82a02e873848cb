// The drop-down frame: where it opens beside its anchor, the edges that may
// be dragged and their minimum, its loop's endings, and the folder tree in
// it over a real engine (Enter takes the selected folder, Escape nothing,
// the size is kept). VR_SHOT_DIR=<dir> saves a picture of it.

#include "tests/desktop/browser/EngineFixture.h"

#include "desktop/browser/ui/CtrlBrowserTree.h"
#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/browser/ui/ZR_TreeView.h"
#include "desktop/controls/CtrlDropEditBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace enginetest;

// The panel goes below if it fits there with room to spare, else above, else on the larger side,
// cut to the space found. With a screen 768 high, an anchor at 380 and 20 high leaves 768 - 400 =
// 368 below; a height of exactly 368 does not count as fitting, so it opens at 380 - 368 = 12.
// With 700 asked and the anchor at 500, there are 500 pixels above against 248 below, so it takes
// the 500.
TEST(DropDownPlacement, OpensBelowThenAboveThenOnTheLargerSide)
{
    struct Case
    {
        const char *name;
        QRect anchor;
        int height;
        QRect expected;
    } cases[] = {
        { "room below", QRect(10, 100, 80, 20), 300, QRect(10, 120, 80, 300) },
        { "near the bottom: above", QRect(10, 600, 80, 20), 300, QRect(10, 300, 80, 300) },
        { "exactly at the bottom counts as no room", QRect(10, 380, 80, 20), 368, QRect(10, 12, 80, 368) },
        { "no room either side, more above", QRect(10, 500, 80, 20), 700, QRect(10, 0, 80, 500) },
        { "no room either side, more below", QRect(10, 100, 80, 20), 700, QRect(10, 120, 80, 648) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlaceDropDown(c.anchor, c.height, 768), c.expected) << c.name;
}

// The edges that touch the anchor or were pushed against the screen stay fixed, and the opposite
// ones may be dragged. A panel that opens below and unshifted therefore grows to the right and
// down.
TEST(DropDownPlacement, APanelDropDownStaysOnTheScreenAndDragsFromItsFreeEdges)
{
    const QSize screen(1024, 768);
    DropDownEdges edges;
    QRect r = PlacePanelDropDown(QRect(100, 50, 300, 20), 200, 250, screen, &edges);
    EXPECT_EQ(r, QRect(100, 70, 200, 250));
    EXPECT_TRUE(edges.right && edges.bottom);
    EXPECT_FALSE(edges.left || edges.top);

    // 950 + 200 passes the right side at 1024, so the left becomes 1024 - 200 = 824. 720 + 250
    // passes 768, so the panel goes above, at 700 - 250 = 450. The free edges swap to left and
    // top.
    r = PlacePanelDropDown(QRect(950, 700, 60, 20), 200, 250, screen, &edges);
    EXPECT_EQ(r, QRect(824, 450, 200, 250)) << "shifted left, above";
    EXPECT_TRUE(edges.left && edges.top);
    EXPECT_FALSE(edges.right || edges.bottom);

    // A left of -40 is clamped to 0, and the right edge stays the free one.
    r = PlacePanelDropDown(QRect(-40, 50, 60, 20), 200, 250, screen, &edges);
    EXPECT_EQ(r.left(), 0);
    EXPECT_TRUE(edges.right);

    EXPECT_EQ(KeepDropDownMinimum(QRect(100, 100, 90, 60), false, false), QRect(100, 100, 150, 150));
    // The minimum is 150 by 150, and the flags tell whether the left and top edges are the moving
    // ones. When they are, the far corner at 190, 160 stays put, so the origin becomes 190 - 150 =
    // 40 and 160 - 150 = 10. With both false the origin stays and the size grows right and down.
    EXPECT_EQ(KeepDropDownMinimum(QRect(100, 100, 90, 60), true, true), QRect(40, 10, 150, 150));
    EXPECT_EQ(KeepDropDownMinimum(QRect(100, 100, 400, 300), true, true), QRect(100, 100, 400, 300));
}

TEST(DropDownFrameLoop, EndsOnEnterEscapeAClickOutsideOrItsContentsWord)
{
    QWidget home;
    struct Case
    {
        const char *name;
        std::function<void(CWnd_DropDownFrame *)> act;
        int expected;
    } cases[] = {
        { "Enter", [](CWnd_DropDownFrame *f) { QTest::keyClick(f->child(), Qt::Key_Return); }, 1 },
        { "Escape", [](CWnd_DropDownFrame *f) { QTest::keyClick(f->child(), Qt::Key_Escape); }, 0 },
        { "hidden by a click outside", [](CWnd_DropDownFrame *f) { f->hide(); }, 0 },
        { "the content's own result", [](CWnd_DropDownFrame *f) { f->EndModalLoop(1); }, 1 },
    };
    for (const Case &c : cases) {
        auto *child = new QWidget(&home);
        // The child has to be able to take focus, as the keys are sent to it and not to the frame.
        child->setFocusPolicy(Qt::StrongFocus);
        {
            // The inner block destroys the frame before the parent is checked: while the frame
            // lives it is the child's parent, and on its end the child goes back to the widget it
            // came from.
            CWnd_DropDownFrame frame;
            ASSERT_TRUE(frame.Create(child, QRect(50, 50, 200, 200), &home));
            EXPECT_EQ(child->parentWidget(), &frame);
            QTimer::singleShot(0, &frame, [&] { c.act(&frame); });
            // Ends a loop that the action failed to close; -7 differs from the expected 0 and 1,
            // so the case fails instead of hanging.
            QTimer::singleShot(3000, &frame, [&] { frame.EndModalLoop(-7); });
            EXPECT_EQ(frame.RunModalLoop(CWnd_DropDownFrame::kShowWhenIdle), c.expected) << c.name;
            EXPECT_FALSE(frame.isVisible());
        }
        EXPECT_EQ(child->parentWidget(), &home) << "given back";
        delete child;
    }
    CWnd_DropDownFrame frame;
    // Without a child there is nothing to show, and Create reports false.
    EXPECT_FALSE(frame.Create(nullptr, QRect(0, 0, 10, 10), nullptr));
}

// The cursor over a draggable edge or corner shows the way it drags: the two
// diagonals at their corners; an edge that may not be dragged shows none.
TEST(DropDownFrameEdges, TheCursorFollowsTheEdgeOrCornerUnderThePointer)
{
    // The frame is 200 by 200, so coordinates run from 0 to 199, and 1 and 198 lie one pixel in
    // from the border. A corner needs both its edges free to show a diagonal. With one fixed, the
    // free one decides: at the bottom-left with the left fixed, the vertical arrow remains.
    QWidget home;
    const struct
    {
        const char *what;
        DropDownEdges edges;
        QPoint at;
        Qt::CursorShape want;
    } cases[] = {
        { "top-left", { true, true, true, true }, { 1, 1 }, Qt::SizeFDiagCursor },
        { "bottom-right", { true, true, true, true }, { 198, 198 }, Qt::SizeFDiagCursor },
        { "top-right", { true, true, true, true }, { 198, 1 }, Qt::SizeBDiagCursor },
        { "bottom-left", { true, true, true, true }, { 1, 198 }, Qt::SizeBDiagCursor },
        { "left edge", { true, true, true, true }, { 1, 100 }, Qt::SizeHorCursor },
        { "bottom edge", { true, true, true, true }, { 100, 198 }, Qt::SizeVerCursor },
        { "inside", { true, true, true, true }, { 100, 100 }, Qt::ArrowCursor },
        { "bottom-left with the left fixed", { false, true, false, true }, { 1, 198 }, Qt::SizeVerCursor },
        { "top-left with both fixed", { false, true, false, true }, { 1, 1 }, Qt::ArrowCursor },
    };
    for (const auto &c : cases) {
        auto *child = new QWidget(&home);
        CWnd_DropDownFrame frame;
        // The frame is neither shown nor run here; the cursor is worked out from the mouse event
        // alone.
        ASSERT_TRUE(frame.Create(child, QRect(50, 50, 200, 200), &home, c.edges));
        // No button is held, so this is plain hovering and not the start of a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(c.at), frame.mapToGlobal(QPointF(c.at)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&frame, &move);
        EXPECT_EQ(frame.cursor().shape(), c.want) << c.what;
    }
}

namespace {

// An anchor that counts the drop-down's closing notices.
class NoticedAnchor : public QWidget
{
public:
    // The notice is counted and then still passed on, so the widget handles its events as usual.
    bool event(QEvent *event) override
    {
        if (event->type() == dropDownClosedEvent)
            ++closings;
        return QWidget::event(event);
    }
    // Runs on across openings; a test that compares it per opening has to reset it first.
    int closings = 0;
};

// Runs the drop-downs over a real engine whose root holds a, a/inner and b, and hangs them on an
// anchor that counts closings. The drop-down calls block, so the tests queue a zero timer first
// and act on the open popup from inside it.
class FolderDropDown : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (const char *d : { "a", "a/inner", "b" })
            mkdir(QLatin1String(d));
        // The folders are made first, so the engine finds them when it starts.
        makeEngine();
        anchor.resize(400, 300);
        anchor.move(100, 100);
        anchor.show();
    }
    NoticedAnchor anchor;
};

} // namespace

TEST_F(FolderDropDown, EnterTakesTheSelectedFolderEscapeNothingAndTheSizeIsKept)
{
    // Width and height go both ways: they set the size the frame opens with, and on closing
    // receive the size it was left at, here 260 by 320 in and 300 by 360 out.
    int width = 260;
    int height = 320;
    bool seen = false;
    const QString shotDir = qEnvironmentVariable("VR_SHOT_DIR");
    QTimer::singleShot(0, [&] {
        // The call does not hand out its frame, so it is found as the active popup, which it is
        // only while the loop runs.
        auto *frame = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget());
        ASSERT_TRUE(frame);
        seen = true;
        EXPECT_EQ(frame->size(), QSize(260, 320));
        if (!shotDir.isEmpty()) {
            // Lets pending layout and paint events run, so the picture shows the finished frame.
            QApplication::processEvents();
            frame->grab().save(shotDir + QStringLiteral("/folder-drop-down.png"));
        }
        // Stands for the user dragging the frame larger; the new size has to come back through the
        // two pointers.
        frame->resize(300, 360);
        // Nothing is selected by hand: Enter takes a/inner because the call preselected it.
        QTest::keyClick(frame->child(), Qt::Key_Return);
    });
    EXPECT_EQ(ShowFolderPathDropDown(
                  engine.get(), &anchor, root, root + QStringLiteral("/a/inner"), &width, &height),
        root + QStringLiteral("/a/inner"));
    // Shows that the steps got as far as the open frame; the path alone could not, since it equals
    // the preselected one.
    EXPECT_TRUE(seen);
    EXPECT_EQ(QSize(width, height), QSize(300, 360));

    QTimer::singleShot(0, [&] {
        auto *frame = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget());
        ASSERT_TRUE(frame);
        QTest::keyClick(frame->child(), Qt::Key_Escape);
    });
    // Folder b is preselected, yet Escape gives an empty string and not the selection.
    EXPECT_EQ(
        ShowFolderPathDropDown(engine.get(), &anchor, root, root + QStringLiteral("/b"), &width, &height),
        QString());
}

TEST_F(FolderDropDown, TheEnginesDropDownAnswersTheChosenList)
{
    // Sets up the engine's host browser to answer ShowFolderDropDown, so it has to come before the
    // calls below.
    InstallFolderDropDown(engine.get());
    const IdList start = listOf(root);
    const IdList select = listOf(root + QStringLiteral("/b"));
    QTimer::singleShot(0, [&] {
        auto *frame = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget());
        ASSERT_TRUE(frame);
        QTest::keyClick(frame->child(), Qt::Key_Return);
    });
    IdList out;
    EXPECT_EQ(engine->hostBrowser().ShowFolderDropDown(
                  start.data(), select.data(), &anchor, QRectLike { 100, 100, 300, 120 }, 250, 0, &out),
        pf::S_OK);
    EXPECT_EQ(pathOf(out.data()), root + QStringLiteral("/b"));
    // Without a place for the answer the call is refused before anything opens. No timer is queued
    // here, so an opened popup would have nobody to close it.
    EXPECT_EQ(engine->hostBrowser().ShowFolderDropDown(start.data(), nullptr, &anchor, {}, 0, 0, nullptr),
        pf::E_INVALIDARG);
}

TEST_F(FolderDropDown, AClickOnAFolderPicksItAtOnce)
{
    int width = 260;
    int height = 320;
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        auto *frame = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget());
        ASSERT_TRUE(frame);
        auto *tree = frame->findChild<QTreeWidget *>();
        ASSERT_TRUE(tree);
        // MatchExactly has the value 0, so MatchRecursive alone still compares whole names: "b"
        // finds just the folder b.
        const QList<QTreeWidgetItem *> hits = tree->findItems(QStringLiteral("b"), Qt::MatchRecursive);
        ASSERT_EQ(hits.size(), 1);
        // Scrolling has to come first: visualItemRect is relative to the visible viewport, and a
        // position taken earlier would be out of date.
        tree->scrollToItem(hits[0]);
        const QPoint at = tree->visualItemRect(hits[0]).center();
        QTest::mouseMove(tree->viewport(), at);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        clicked = true;
        // A picker that did not take the click would wait: Escape ends it then.
        QTimer::singleShot(0, [] {
            // After a click that worked, no drop-down frame is the active popup any more, so the
            // cast gives null and no key is sent.
            if (auto *still = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget()))
                QTest::keyClick(still->child(), Qt::Key_Escape);
        });
    });
    // The preselected folder is a/inner, so an answer of b can come only from the click.
    EXPECT_EQ(ShowFolderPathDropDown(
                  engine.get(), &anchor, root, root + QStringLiteral("/a/inner"), &width, &height),
        root + QStringLiteral("/b"));
    EXPECT_TRUE(clicked);
}

// Both forms tell their anchor when they close, picked or not, so that it
// redraws its drop-down button.
TEST_F(FolderDropDown, TheAnchorHearsOfEveryClosing)
{
    // Four cases cover both forms, picked and cancelled. The answers are ignored; what counts is
    // one notice per opening, sent on closing and not before.
    InstallFolderDropDown(engine.get());
    const IdList start = listOf(root);
    const struct
    {
        const char *what;
        pf::u32 flags; // 4: the tree form
        Qt::Key key;
    } cases[] = {
        { "folder view, picked", 0, Qt::Key_Return },
        { "folder view, cancelled", 0, Qt::Key_Escape },
        { "tree, picked", 4, Qt::Key_Return },
        { "tree, cancelled", 4, Qt::Key_Escape },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        anchor.closings = 0;
        // Starts at -1 so that the check for 0 fails if the steps never reached the frame.
        int closingsWhileOpen = -1;
        QTimer::singleShot(0, [&] {
            auto *frame = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget());
            ASSERT_TRUE(frame);
            // Read before the key is sent, as the key closes the frame and brings the notice.
            closingsWhileOpen = anchor.closings;
            QTest::keyClick(frame->child(), c.key);
        });
        IdList out;
        engine->hostBrowser().ShowFolderDropDown(
            start.data(), nullptr, &anchor, QRectLike { 100, 100, 300, 120 }, 250, c.flags, &out);
        EXPECT_EQ(closingsWhileOpen, 0);
        EXPECT_EQ(anchor.closings, 1);
    }
}

// The engine's own drop-down by paths, hanging under the anchor widget at
// the height asked: the chosen folder's path, empty when cancelled.
TEST_F(FolderDropDown, TheEnginesDropDownByPathsHangsUnderTheAnchor)
{
    InstallFolderDropDown(engine.get());
    QLineEdit edit(&anchor);
    edit.setGeometry(20, 20, 300, 24);
    edit.show();
    // The steps map the edit to screen coordinates, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    const QString shotDir = qEnvironmentVariable("VR_SHOT_DIR");
    const struct
    {
        const char *what;
        Qt::Key key;
        QString chosen;
    } cases[] = {
        { "picked", Qt::Key_Return, root + QStringLiteral("/b") },
        { "cancelled", Qt::Key_Escape, QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QRect shown;
        // A default QRect has top 0, so if the steps never ran, 0 against -1 fails the position
        // check instead of passing by chance.
        int editBottom = -1;
        QTimer::singleShot(0, [&] {
            auto *frame = qobject_cast<CWnd_DropDownFrame *>(QApplication::activePopupWidget());
            ASSERT_TRUE(frame);
            // The geometry is copied while the popup is open, because the frame cannot be reached
            // once the call returns.
            shown = frame->geometry();
            // The edit's height as a local y is the first row beneath it, 20 + 24 = 44 within the
            // anchor, so the frame's top must equal it with no gap or overlap.
            editBottom = edit.mapToGlobal(QPoint(0, edit.height())).y();
            if (!shotDir.isEmpty()) {
                QApplication::processEvents();
                frame->grab().save(shotDir + QStringLiteral("/engine-folder-drop-down.png"));
            }
            QTest::keyClick(frame->child(), c.key);
        });
        // The edit is the anchor here, not the widget around it, so the expected width is 300 and
        // not 400. The height is the 270 passed in.
        EXPECT_EQ(
            ShowEngineFolderDropDown(engine.get(), &edit, root + QStringLiteral("/b"), 270, 3), c.chosen);
        EXPECT_EQ(shown.top(), editBottom) << "under the edit";
        EXPECT_EQ(shown.height(), 270);
        EXPECT_EQ(shown.width(), edit.width()) << "as wide as the edit";
    }
}
