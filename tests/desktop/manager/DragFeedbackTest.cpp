// The picture of drags out of the panes: which cursor picture each effect
// and drop kind shows, the forced effect, leaving and re-entering the main
// frame, suspending, and the drags that never start.

#include "tests/support/GTestQt.h"

#include "desktop/manager/DragFeedback.h"
#include "platform/dnd/ui/DragDrop.h"

using namespace pf::dnd;

namespace {

// Drives CDragFeedback with no screen and no real drag and checks what it asks of the picture and
// what it returns. Recorder takes the place of the picture: it logs the numbers it is given, in
// order, and counts shows, hides and cursor restores. Target takes the place of the drop target
// and answers with a fixed kind. Each test starts a drag with Begin(), feeds effects and positions
// through GiveDragFeedback(), then compares the log with the returned codes.
struct Recorder : IDragPicture
{
    void setPicture(int picture) override { pictures.append(picture); }
    void showAt(const QPoint &point) override
    {
        shown = true;
        at = point;
        ++shows;
    }
    void hide() override
    {
        shown = false;
        ++hides;
    }
    void restoreCursor() override { ++restores; }
    QList<int> pictures;
    bool shown = false;
    QPoint at;
    int shows = 0, hides = 0, restores = 0;
};

struct Target : IDragDropKind
{
    int DropKindFor(int) override { return kind; }
    int kind = 1;
};

// GoogleTest builds a new fixture for each test, so the counters start at 0 and no drag is left
// over from another test.
class DragFeedback : public testing::Test
{
protected:
    Recorder picture;
    // Holds a pointer to picture, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    CDragFeedback feedback { &picture };
    const QList<DragOutline> one { DragOutline { 0, QRect(0, 0, 10, 10), QRect(2, 2, 6, 6) } };
};

TEST_F(DragFeedback, ImageModePictureByEffectAndDropKind)
{
    ASSERT_TRUE(feedback.Begin(CDragFeedback::ListDrag, 0, false, {}));
    struct Row
    {
        int targetKind; // 0: no target
        pf::u32 effect;
        int picture; // -1: none set
    };
    const Row rows[] = {
        { 0, DROPEFFECT_NONE, dragpicture::NoDrop },
        { 0, DROPEFFECT_COPY, dragpicture::Copy },
        { 0, DROPEFFECT_MOVE, dragpicture::Move },
        { 0, DROPEFFECT_LINK, dragpicture::Link },
        { 0, DROPEFFECT_COPY | DROPEFFECT_SCROLL, dragpicture::Copy },
        { 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, -1 },
        { 6, DROPEFFECT_NONE, dragpicture::NoDrop }, // kind 6 without an effect counts as 1
        { 6, DROPEFFECT_COPY, dragpicture::Kind6 },
        { 5, DROPEFFECT_COPY, dragpicture::Kind5 },
        { 1, DROPEFFECT_MOVE, dragpicture::NoDrop },
        { 3, DROPEFFECT_MOVE, -1 },
    };
    for (const Row &r : rows) {
        Target target;
        target.kind = r.targetKind;
        // The target of the previous row went out of scope with its loop pass, so it is detached
        // before the next feedback call could ask it for a kind.
        feedback.ClearDropTarget(0);
        // Start from another picture so that a change is seen.
        feedback.GiveDragFeedback(DROPEFFECT_LINK | DROPEFFECT_COPY, true, QPoint(1, 1));
        if (r.targetKind)
            feedback.SetDropTarget(&target);
        // Drops what the preparing call logged, so that the list holds just this row's answer. Row
        // { 1, MOVE } then leaves exactly NoDrop: the target's kind outweighs the effect. Row { 3,
        // MOVE } leaves an empty list.
        picture.pictures.clear();
        EXPECT_EQ(feedback.GiveDragFeedback(r.effect, true, QPoint(5, 5)), pf::S_OK);
        if (r.picture < 0)
            EXPECT_TRUE(picture.pictures.isEmpty()) << r.targetKind << " " << r.effect;
        else
            EXPECT_EQ(picture.pictures, QList<int> { r.picture }) << r.targetKind << " " << r.effect;
    }
}

TEST_F(DragFeedback, ForcedCopyShowsCopyForEveryEffect)
{
    ASSERT_TRUE(feedback.Begin(CDragFeedback::TreeDrag, 1, false, {}));
    feedback.setForcedEffect(DROPEFFECT_COPY);
    for (pf::u32 e : { DROPEFFECT_NONE, DROPEFFECT_MOVE, DROPEFFECT_LINK }) {
        feedback.GiveDragFeedback(e, true, QPoint(3, 3));
        EXPECT_EQ(feedback.lastEffect(), DROPEFFECT_COPY);
    }
    // Three calls but one entry: the picture is set when it changes, not on every feedback call.
    EXPECT_EQ(picture.pictures, QList<int> { dragpicture::Copy });
}

TEST_F(DragFeedback, LeavingTheFrameGivesDefaultCursorsAndComingBackShowsAgain)
{
    ASSERT_TRUE(feedback.Begin(CDragFeedback::ListDrag, 0, false, {}));
    EXPECT_EQ(feedback.GiveDragFeedback(DROPEFFECT_COPY, true, QPoint(5, 5)), pf::S_OK);
    EXPECT_TRUE(picture.shown);
    EXPECT_EQ(
        feedback.GiveDragFeedback(DROPEFFECT_COPY, false, QPoint(900, 5)), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_FALSE(picture.shown);
    EXPECT_EQ(picture.restores, 1);
    // Copy was already set before the pointer left. Seeing it set once more after the return shows
    // that leaving the frame forgets the last picture.
    picture.pictures.clear();
    EXPECT_EQ(feedback.GiveDragFeedback(DROPEFFECT_COPY, true, QPoint(6, 5)), pf::S_OK);
    EXPECT_TRUE(picture.shown);
    EXPECT_EQ(picture.pictures, QList<int> { dragpicture::Copy });
}

TEST_F(DragFeedback, SuspendHidesAndShowsOnlyWhatIsThere)
{
    ASSERT_TRUE(feedback.Begin(CDragFeedback::ListDrag, 0, false, {}));
    // Nothing shown, nothing suspended.
    EXPECT_FALSE(feedback.SuspendDragImage(false));
    EXPECT_FALSE(feedback.SuspendDragImage(true));
    feedback.GiveDragFeedback(DROPEFFECT_COPY, true, QPoint(5, 5));
    // The refused suspend above left no suspended state behind, so there is nothing to resume here
    // although a picture is now shown.
    EXPECT_FALSE(feedback.SuspendDragImage(false));
    EXPECT_TRUE(feedback.SuspendDragImage(true));
    EXPECT_FALSE(picture.shown);
    // Suspending does not nest: the second call reports false, and the single resume below is
    // enough to bring the picture back.
    EXPECT_FALSE(feedback.SuspendDragImage(true));
    // While suspended the feedback changes nothing.
    const int shows = picture.shows;
    EXPECT_EQ(feedback.GiveDragFeedback(DROPEFFECT_MOVE, true, QPoint(9, 9)), pf::S_OK);
    EXPECT_EQ(picture.shows, shows);
    EXPECT_TRUE(feedback.SuspendDragImage(false, QPoint(7, 7)));
    EXPECT_TRUE(picture.shown);
    // The resume shows the picture at the point passed to it, not at (9, 9) from the feedback
    // given while suspended.
    EXPECT_EQ(picture.at, QPoint(7, 7));
}

TEST_F(DragFeedback, OutlineModeNeedsOutlinesAndShowsKindsOneAndFive)
{
    // A refused Begin() must leave no drag running.
    EXPECT_FALSE(feedback.Begin(CDragFeedback::ListDrag, 0, true, {}));
    EXPECT_FALSE(feedback.IsDragging());
    ASSERT_TRUE(feedback.Begin(CDragFeedback::ListDrag, 3, true, one));
    EXPECT_TRUE(feedback.IsDragging());
    EXPECT_EQ(feedback.GetDragSourceKind(), 3);
    Target target;
    target.kind = 6; // counts as 1 in outline mode, whatever the effect
    feedback.SetDropTarget(&target);
    feedback.GiveDragFeedback(DROPEFFECT_COPY, true, QPoint(5, 5));
    target.kind = 5;
    feedback.GiveDragFeedback(DROPEFFECT_COPY, true, QPoint(6, 5));
    // Kind 6 with COPY gives NoDrop here, whereas image mode shows Kind6 for the same pair.
    EXPECT_EQ(picture.pictures, (QList<int> { dragpicture::NoDrop, dragpicture::Kind5 }));
    feedback.End();
    EXPECT_FALSE(feedback.IsDragging());
    EXPECT_FALSE(picture.shown);
    EXPECT_EQ(feedback.lastEffect(), CDragFeedback::kNoEffectYet);
}

TEST_F(DragFeedback, QueryDragEndCancelsOnlyARefusedListDrag)
{
    ASSERT_TRUE(feedback.Begin(CDragFeedback::ListDrag, 0, false, {}));
    feedback.GiveDragFeedback(DROPEFFECT_COPY, true, QPoint(5, 5));
    EXPECT_EQ(feedback.QueryDragEnd(true), DRAGDROP_S_CANCEL);
    EXPECT_FALSE(picture.shown);
    EXPECT_EQ(feedback.QueryDragEnd(false), DRAGDROP_S_DROP);
    // Begins again without End() after the list drag. The same argument that cancelled the list
    // drag lets a tree drag drop.
    ASSERT_TRUE(feedback.Begin(CDragFeedback::TreeDrag, 1, false, {}));
    EXPECT_EQ(feedback.QueryDragEnd(true), DRAGDROP_S_DROP);
}

} // namespace
