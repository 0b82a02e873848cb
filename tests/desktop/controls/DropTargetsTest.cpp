#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/DropTargets.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ForeignData.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

using namespace pf;
using namespace pf::dnd;

namespace {

// Counts references but never deletes itself, so it can live on the stack. Enter, over and drop
// each return a different result, which lets a test see that the target passes the owner's answer
// on instead of making up its own.
class FakePanel final : public CFolderPanelViewBase
{
public:
    void AddRef() override { ++refs; }
    void Release() override { --refs; }
    int OnDragScroll(u32, QPoint, u32 *) override
    {
        calls += "scroll ";
        // 0 lets the drag call go on to the panel; -1 says that scrolling has dealt with it.
        return scrollAnswer;
    }
    HResult OnDragEnter(IDataObject *data, u32, QPoint, u32 *effect) override
    {
        calls += "enter ";
        seen = data;
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HResult OnDragOver(IDataObject *data, u32, QPoint, u32 *effect) override
    {
        calls += "over ";
        seen = data;
        *effect = DROPEFFECT_MOVE;
        return S_FALSE;
    }
    void OnDragLeave() override { calls += "leave "; }
    HResult OnDrop(IDataObject *data, u32, QPoint, u32 *) override
    {
        calls += "drop ";
        seen = data;
        return hr(0x80040001);
    }
    int refs = 0;
    int scrollAnswer = 0;
    std::string calls;
    IDataObject *seen = nullptr;
};

TEST(DropTargetImpl, WithoutOwnerRefusesAndFails)
{
    auto *t = new CDropTargetImpl;
    ComPtr<IDropTarget> hold(t);
    u32 effect = DROPEFFECT_COPY;
    // With no owner, entering succeeds but offers nothing, whereas moving and dropping fail. The
    // effect starts as copy, so the none read back was really written.
    EXPECT_EQ(t->DragEnter(nullptr, 0, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(t->DragOver(0, {}, &effect), E_FAIL);
    EXPECT_EQ(t->Drop(nullptr, 0, {}, &effect), E_FAIL);
    EXPECT_EQ(t->DragLeave(), S_OK);
}

TEST(DropTargetImpl, ForwardsToTheOwnerAndReturnsItsResults)
{
    FakePanel panel;
    auto *data = new DataObject;
    ComPtr<IDataObject> holdData(data);
    {
        auto *t = new CDropTargetImpl(&panel);
        ComPtr<IDropTarget> hold(t);
        EXPECT_EQ(panel.refs, 1);
        u32 effect = 7;
        EXPECT_EQ(t->DragEnter(data, MK_LBUTTON, {}, &effect), S_OK);
        EXPECT_EQ(effect, DROPEFFECT_COPY);
        EXPECT_EQ(t->DragOver(MK_LBUTTON, {}, &effect), S_FALSE);
        // DragOver takes no data argument, so the target has to hand on the object it kept from
        // DragEnter.
        EXPECT_EQ(panel.seen, data); // the data remembered at enter
        panel.scrollAnswer = -1;
        effect = 7;
        EXPECT_EQ(t->DragOver(MK_LBUTTON, {}, &effect), S_OK);
        EXPECT_EQ(effect, 7u); // scrolling handled it, the effect stays
        EXPECT_EQ(t->Drop(data, 0, {}, &effect), hr(0x80040001));
        // Scrolling is asked first on enter and on each move. The second move stops there because
        // of the -1, so no second "over" appears, and the drop goes to the panel without a scroll
        // call.
        EXPECT_EQ(panel.calls, "scroll enter scroll over scroll drop ");
        // Setting the same owner again must leave the count at 1, while a different owner moves
        // the reference from one panel to the other.
        t->SetOwner(&panel);
        EXPECT_EQ(panel.refs, 1);
        FakePanel other;
        t->SetOwner(&other);
        EXPECT_EQ(panel.refs, 0);
        EXPECT_EQ(other.refs, 1);
        // other is destroyed before hold at the end of this block, so the owner is switched back
        // first; otherwise the target would release a panel that no longer exists.
        t->SetOwner(&panel);
    }
    EXPECT_EQ(panel.refs, 0);
}

TEST(DropTargets, RegisterFailsForAGoneWindowAndRevokeEndsTheTarget)
{
    auto *w = new QWidget;
    // QPointer turns null when its widget is deleted, so Register gets a null window here rather
    // than a stale address.
    QPointer<QWidget> gone(w);
    delete w;
    auto *t = new CNullDropTarget;
    EXPECT_FALSE(t->Register(gone.data()));
    delete t; // never registered: nobody holds it

    QWidget window;
    auto *n = new CNullDropTarget;
    ASSERT_TRUE(n->Register(&window));
    // The single reference belongs to the window. The test keeps a plain pointer, which must not
    // be used after Revoke.
    EXPECT_EQ(n->refCount(), 1u);
    u32 effect = DROPEFFECT_COPY;
    EXPECT_EQ(n->DragEnter(nullptr, 0, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(n->Drop(nullptr, 0, {}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    n->Revoke(); // the last reference: the target is gone
    EXPECT_EQ(registeredDropTarget(&window), nullptr);
}

// Notes what it was called with and answers link each time, so a link action seen on the Qt side
// can be traced to this callback.
class Callback final : public IDropTargetCallback
{
public:
    HResult OnDragEnter(QWidget *w, IDataObject *, u32, QPoint, u32 *effect) override
    {
        window = w;
        *effect = DROPEFFECT_LINK;
        return S_OK;
    }
    void OnDragLeave(QWidget *) override { ++leaves; }
    HResult OnDragOver(QWidget *, IDataObject *data, u32, QPoint, u32 *effect) override
    {
        over = data;
        *effect = DROPEFFECT_LINK;
        return S_OK;
    }
    HResult OnDrop(QWidget *, IDataObject *, u32, QPoint, u32 *effect) override
    {
        ++drops;
        *effect = DROPEFFECT_LINK;
        return S_OK;
    }
    QWidget *window = nullptr;
    IDataObject *over = nullptr;
    int leaves = 0;
    int drops = 0;
};

// Handing out a callback is what makes the tab control register itself as a drop target; the plain
// owner further down yields none.
class CallbackOwner final : public PeTab2DOwner
{
public:
    IDropTargetCallback *DropCallback() override { return &callback; }
    Callback callback;
};

TEST(DropTargets, PanelTabsTakeDropsThroughTheirOwnersCallback)
{
    CallbackOwner owner;
    auto *tabs = new CCtrlPeTab2D(&owner);
    tabs->resize(200, 100);
    ASSERT_NE(registeredDropTarget(tabs), nullptr);
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    // Link and copy are both on offer, so the link action found after the move is the callback's
    // choice. The enter event goes first, as in a real drag.
    QDragEnterEvent enter(
        QPoint(5, 5), Qt::LinkAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tabs, &enter);
    EXPECT_EQ(owner.callback.window, tabs);
    QDragMoveEvent move(QPoint(6, 6), Qt::LinkAction | Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tabs, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::LinkAction);
    EXPECT_NE(owner.callback.over, nullptr);
    QDropEvent drop(QPointF(6, 6), Qt::LinkAction | Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tabs, &drop);
    EXPECT_EQ(owner.callback.drops, 1);
    delete tabs; // revokes on the way out
    PeTab2DOwner plain;
    CCtrlPeTab2D noDrops(&plain);
    EXPECT_EQ(registeredDropTarget(&noDrops), nullptr);
}

// A drop target that says when it goes.
class Recorded final : public CDropTargetBase
{
public:
    Recorded(int id, std::vector<int> *gone)
        : m_id(id)
        , m_gone(gone)
    {
    }
    // Writes down its number as it dies, so the vector shows the order in which targets went. The
    // vector must outlive every target that points at it.
    ~Recorded() override { m_gone->push_back(m_id); }
    bool Register(QWidget *window) { return RegisterOn(window); }
    HResult DragEnter(IDataObject *, u32, QPoint, u32 *) override { return S_OK; }
    HResult DragOver(u32, QPoint, u32 *) override { return S_OK; }
    HResult DragLeave() override { return S_OK; }
    HResult Drop(IDataObject *, u32, QPoint, u32 *) override { return S_OK; }

private:
    int m_id;
    std::vector<int> *m_gone;
};

// The further drop targets a panel's tab control keeps go with it: each is
// revoked from its window and let go, the last added first.
TEST(DropTargets, PanelTabsRevokeTheirFurtherTargetsLastFirst)
{
    std::vector<int> gone;
    QWidget pages[3];
    {
        CallbackOwner owner;
        CCtrlPeTab2D tabs(&owner);
        // A null target is ignored: the count below is 3 after four calls.
        tabs.AddDropTarget(nullptr);
        for (int i = 0; i < 3; ++i) {
            // No reference is kept here. After Register the window holds one and AddDropTarget
            // adds the control's, so the target ends once both are given back.
            auto *target = new Recorded(i, &gone);
            ASSERT_TRUE(target->Register(&pages[i]));
            tabs.AddDropTarget(target);
        }
        EXPECT_EQ(tabs.DropTargetCount(), 3);
        for (QWidget &page : pages)
            EXPECT_NE(registeredDropTarget(&page), nullptr);
        EXPECT_TRUE(gone.empty());
    }
    for (QWidget &page : pages)
        EXPECT_EQ(registeredDropTarget(&page), nullptr);
    // Targets were added as 0, 1, 2 and die as 2, 1, 0, at the latest when the control is
    // destroyed at the end of the block.
    EXPECT_EQ(gone, (std::vector<int> { 2, 1, 0 }));
}

// Each addition keeps one reference and the control's end gives back each
// one: a target the caller still holds is left with the caller's alone.
TEST(DropTargets, PanelTabsGiveBackEveryReferenceTheyKept)
{
    std::vector<int> gone;
    QWidget page;
    const ComPtr<Recorded> held(new Recorded(7, &gone));
    ASSERT_TRUE(held->Register(&page));
    ASSERT_EQ(held->refCount(), 2u) << "the caller's and the window's";
    {
        CallbackOwner owner;
        CCtrlPeTab2D tabs(&owner);
        tabs.AddDropTarget(held.get());
        tabs.AddDropTarget(held.get());
        // One for the caller, one for the window and two for the additions: adding the same target
        // twice counts twice.
        EXPECT_EQ(held->refCount(), 4u);
    }
    EXPECT_EQ(registeredDropTarget(&page), nullptr);
    // From 4, the control's end gives back its two and revoking drops the window's one, which
    // leaves the caller's. The target is therefore still alive and gone is empty.
    EXPECT_EQ(held->refCount(), 1u);
    EXPECT_TRUE(gone.empty());
}

class Manager final : public CDragSourceOwner
{
public:
    HResult GiveDragFeedback(u32 effect) override
    {
        lastEffect = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
    bool QueryDragEnd(Qt::MouseButton button) override
    {
        endButton = button;
        return drop;
    }
    u32 lastEffect = 0;
    Qt::MouseButton endButton = Qt::NoButton;
    bool drop = true;
};

TEST(DropSource, StartSquareIsTenByTenAroundTheCursor)
{
    CCtrlDropSource source;
    source.OnBeginDrag(QPoint(100, 50), Qt::LeftButton);
    EXPECT_EQ(source.startRect().size(), QSize(10, 10));
    // Around (100, 50) the square covers x from 95 to 104 and y from 45 to 54. So (104, 50) and
    // (95, 54) are still inside, while 105 or 94 across and 44 or 55 down start the drag.
    struct
    {
        QPoint at;
        bool starts;
    } const rows[] = { { { 104, 50 }, false }, { { 105, 50 }, true }, { { 95, 54 }, false },
        { { 94, 50 }, true }, { { 100, 44 }, true }, { { 100, 55 }, true } };
    for (const auto &r : rows)
        EXPECT_EQ(source.HasLeftStartRect(r.at), r.starts) << r.at.x() << "," << r.at.y();
    // A square set before stays.
    CCtrlDropSource address;
    // QRect counts both corners, so this square ends at x 102. Point 103 lies outside it but would
    // be inside the usual ten by ten square, which proves that OnBeginDrag kept the one set
    // before.
    address.setStartRect(QRect(QPoint(97, 47), QPoint(102, 52)));
    address.OnBeginDrag(QPoint(100, 50), Qt::LeftButton);
    EXPECT_TRUE(address.HasLeftStartRect(QPoint(103, 50)));
}

TEST(DropSource, TheManagerDecidesTheDropAndTheCursor)
{
    Manager m;
    CCtrlDropSource source(&m);
    source.OnBeginDrag(QPoint(0, 0), Qt::RightButton);
    EXPECT_EQ(source.QueryContinueDrag(false, MK_RBUTTON), S_OK);
    // The first argument is the Escape state, and it cancels even while the button is still held.
    EXPECT_EQ(source.QueryContinueDrag(true, MK_RBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.QueryContinueDrag(false, 0), DRAGDROP_S_DROP);
    // The key state is 0 once the button is up, so the button reported to the manager is the one
    // remembered from OnBeginDrag.
    EXPECT_EQ(m.endButton, Qt::RightButton);
    m.drop = false;
    // The same release now ends in a cancel, because the manager's answer has changed to false.
    EXPECT_EQ(source.QueryContinueDrag(false, 0), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_EQ(m.lastEffect, DROPEFFECT_MOVE);
}

} // namespace
