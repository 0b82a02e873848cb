// What a folder view keeps while items are dragged out of its list, over a
// recording view and list: the drag mode the view answers, and the focused
// item selected and positioned again after a drop only where it still has
// the focus and the selection.

#include "desktop/browser/ui/ListDragState.h"
#include "platform/com/RefCounted.h"
#include "platform/shell/IShellView.h"
#include "platform/shell/views/IListViewAccess.h"
#include "platform/shell/views/IViewCommands.h"

#include <gtest/gtest.h>

#include <QPixmap>

using namespace pf;
using namespace pf::shell;

namespace {

// A list of rows named by one byte each.
class FakeList final : public IListViewAccess, public RefCounted
{
public:
    // The lists live on the test's stack. The count starts at 1 for the test's own hold, so
    // balanced AddRef and Release calls never bring it to zero.
    FakeList()
        : RefCounted(1)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        return queryInterfaceTable(
            this, iid, out, { interfaceEntry<IListViewAccess>(IID_IListViewAccess, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    QWidget *listWidget() override { return nullptr; }
    int itemCount() override { return int(rows.size()); }
    QRect itemRect(int) override { return {}; }
    // The position encodes the row, so a noted position tells which row was asked for: row 0 lies
    // at 0,100 and row 1 at 10,101.
    QPoint itemPosition(int item) override { return QPoint(10 * item, 100 + item); }
    bool setItemPosition(int, const QPoint &) override { return false; }
    int hitTest(const QPoint &) override { return -1; }
    // The search starts after the given row, so -1 starts at row 0. The flags asked for must hold
    // together, and a flag not asked for is ignored. With row 1 focused, asking for focused and
    // selected gives 1 while selected[1] is set and -1 once it is cleared.
    int nextItem(int start, u32 state) override
    {
        for (int i = std::max(0, start + 1); i < int(rows.size()); ++i)
            if (((state & lvni::FOCUSED) == 0 || i == focused)
                && ((state & lvni::SELECTED) == 0 || selected[i]))
                return i;
        return -1;
    }
    bool editLabel(int) override { return false; }
    QPixmap dragImage(const QList<int> &, QPoint *) override { return {}; }
    // The pointer leads into the row's own id list and must not be relied on after rows changes,
    // which the cases below do in the middle of a drag. An index outside the list gives null.
    const u8 *itemId(int item) override
    {
        return item >= 0 && item < int(rows.size()) ? rows[std::size_t(item)].data() : nullptr;
    }
    void setEvents(IListViewEvents *) override { }

    // The letter sits at offset 2, behind a two-byte length of 3 that counts itself, and a zero
    // length ends the list. FakeView reads the letter back from that same offset.
    static IdList named(char c)
    {
        const u8 bytes[] = { 3, 0, u8(c), 0, 0 };
        return IdList::copyOf(bytes);
    }
    std::vector<IdList> rows { named('a'), named('b'), named('c') };
    std::vector<bool> selected { false, false, false };
    int focused = -1;
};

// A view that notes the host's drag notices and its re-selections.
class FakeView final : public IShellView2, public IViewCommands, public RefCounted
{
public:
    FakeView(u32 answer, bool view2)
        : RefCounted(1)
        , m_answer(answer)
        , m_view2(view2)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // With m_view2 off the object still implements the methods but denies the interface, so a
        // caller that asks properly never reaches SelectAndPositionItem.
        if (!m_view2 && iid == IID_IShellView2) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        return queryInterfaceTable(static_cast<IShellView *>(this), iid, out,
            { interfaceEntry<IShellView>(IID_IShellView, this),
                interfaceEntry<IShellView2>(IID_IShellView2, this),
                interfaceEntry<IViewCommands>(IID_IViewCommands, this) });
    }
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult GetWindow(QWidget **) override { return E_NOTIMPL; }
    HResult TranslateAccelerator(QKeyEvent *) override { return S_FALSE; }
    HResult UIActivate(u32) override { return S_OK; }
    HResult Refresh() override { return S_OK; }
    HResult CreateViewWindow(
        IShellView *, const FolderSettings &, IShellBrowser *, const QRect &, QWidget **) override
    {
        return E_NOTIMPL;
    }
    HResult DestroyViewWindow() override { return S_OK; }
    HResult GetCurrentInfo(FolderSettings *) override { return E_NOTIMPL; }
    HResult SaveViewState() override { return S_OK; }
    HResult SelectItem(const u8 *, u32) override { return E_NOTIMPL; }
    HResult GetItemObject(u32, const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HResult SelectAndPositionItem(const u8 *item, u32 svsi, const QPoint *position) override
    {
        // The note holds the item's letter, the flags as a decimal number and the position. A
        // missing position is noted as -1,-1, which no row of FakeList has.
        log << QStringLiteral("select %1 %2 %3,%4")
                   .arg(QLatin1Char(char(item[2])))
                   .arg(svsi)
                   .arg(position ? position->x() : -1)
                   .arg(position ? position->y() : -1);
        return S_OK;
    }
    HResult execCommand(u32) override { return E_INVALIDARG; }
    bool isCommandEnabled(u32) override { return false; }
    bool isCommandChecked(u32) override { return false; }
    u32 hostDrag(bool starting) override
    {
        log << (starting ? QStringLiteral("drag starts") : QStringLiteral("drag ends"));
        // The configured mode is the answer to the start notice. The end notice gets 0, so a mode
        // seen by the test can come only from the start.
        return starting ? m_answer : 0;
    }
    QStringList log;

private:
    u32 m_answer;
    bool m_view2;
};

// One drag from start to end. A focusedAtStart of -1 means that no row has the focus when the drag
// begins.
struct Case
{
    const char *name;
    int focusedAtStart;
    bool view2;
    bool cancelled;
    // What happens in the list while the drag runs.
    std::function<void(FakeList &)> during;
    QString selected; // the re-selection noted, empty for none
};

TEST(ListDragState, TheFocusedItemIsSelectedAgainOnlyWhileItKeepsFocusAndSelection)
{
    const QString again = QStringLiteral("select b 17 10,101");
    // The first case meets the conditions for a re-selection and the others break or shift one of
    // them. In the last, row 1 ends up both focused and selected, yet nothing is selected again
    // because no item was remembered at the start.
    const Case cases[] = {
        { "dropped, still focused and selected", 1, true, false, [](FakeList &) {}, again },
        { "cancelled", 1, true, true, [](FakeList &) {}, {} },
        { "the focus moved on", 1, true, false, [](FakeList &l) { l.focused = 2; }, {} },
        { "deselected meanwhile", 1, true, false, [](FakeList &l) { l.selected[1] = false; }, {} },
        { "moved up in the list: where it lies now", 1, true, false,
            [](FakeList &l) {
                // Item b moves from row 1 to row 0. Focus and selection are kept by row number in
                // the fake, so they have to be moved along by hand. The expected 0,100 is the
                // position of row 0: the item is followed by its id, and its place is read at the
                // drop, not at the start.
                std::swap(l.rows[0], l.rows[1]);
                l.selected = { true, false, false };
                l.focused = 0;
            },
            QStringLiteral("select b 17 0,100") },
        { "another item in its place", 1, true, false, [](FakeList &l) { l.rows[1] = FakeList::named('x'); },
            {} },
        { "a view without the second interface", 1, false, false, [](FakeList &) {}, {} },
        { "nothing focused at the start", -1, true, false, [](FakeList &l) { l.focused = 1; }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // List, view and state are new for each case, since during() may reorder the rows and the
        // log must start empty.
        FakeList list;
        list.focused = c.focusedAtStart;
        list.selected = { false, true, false };
        FakeView view(IViewCommands::kHostDragInside, c.view2);
        CListDragState state;
        state.Begin(&view, &list);
        EXPECT_EQ(state.focusedIndex(), c.focusedAtStart);
        EXPECT_TRUE(state.staysInView());
        c.during(list);
        state.End(&view, &list, c.cancelled);
        QStringList expected { QStringLiteral("drag starts") };
        if (!c.selected.isEmpty())
            expected << c.selected;
        // The re-selection stands between the two notices, so End has to select the item before it
        // tells the view that the drag is over.
        expected << QStringLiteral("drag ends");
        EXPECT_EQ(view.log, expected);
        // Everything is forgotten for the next drag.
        EXPECT_EQ(state.focusedIndex(), -1);
        EXPECT_TRUE(state.focusedItem().isNull());
        EXPECT_EQ(state.dragMode(), 0u);
    }
}

TEST(ListDragState, TheDragModeIsTheViewsAnswer)
{
    FakeList list;
    list.focused = 0;
    list.selected = { true, false, false };
    // The answer 1 shares its lowest bit with 0x20000001 but must not count as staying in the
    // view, so a test of that bit alone would fail here.
    for (const u32 answer : { 0u, 1u, IViewCommands::kHostDragInside }) {
        FakeView view(answer, true);
        CListDragState state;
        state.Begin(&view, &list);
        EXPECT_EQ(state.dragMode(), answer);
        EXPECT_EQ(state.staysInView(), answer == 0x20000001u);
        state.End(&view, &list, true);
    }
    // No view: no mode, and nothing to tell at the end.
    CListDragState state;
    // Row 0 is focused and selected and the drag is not cancelled, so End gets as far as it can
    // towards a re-selection and still has to cope with the null view.
    state.Begin(nullptr, &list);
    EXPECT_EQ(state.dragMode(), 0u);
    state.End(nullptr, &list, false);
    EXPECT_EQ(state.focusedIndex(), -1);
}

} // namespace
