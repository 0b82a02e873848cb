/*
 * Tests the tab bar, the two-level control with rows and their tabs, and the holder that creates
 * and fills that control. Small fakes stand at the edges: a bar that counts its layouts, an owner
 * that refuses or allows changes and records what it is told, and an icon store with a single
 * icon. The holder tests set the kind, create the control in a parent widget, insert rows or tabs
 * and then compare what the control reports. The icon store accessor is shared by the whole
 * program, so the test that installs it also clears it.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlTabBar.h"
#include "desktop/looks/StoreControlLook.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QTest>

namespace {

// Replaces the layout step by a counter, so nothing is arranged and a test sees only whether the
// base class asked for it.
class CountingBar : public CCtrlTabBar
{
public:
    using CCtrlTabBar::CCtrlTabBar;
    int layouts = 0;

protected:
    void LayoutContents(int, int) override { ++layouts; }
};

TEST(CtrlTabBar, ANewBarIsAtTheBottomWithNothingInIt)
{
    QWidget parent;
    auto *bar = new CountingBar;
    ASSERT_TRUE(bar->Create(&parent, 700));
    EXPECT_EQ(bar->GetSide(), 3);
    EXPECT_EQ(bar->GetItemCount(), 0);
    EXPECT_EQ(bar->GetCurrentItem(), nullptr);
    // Band thickness and thickness are two separate values, and a new bar already has both.
    EXPECT_EQ(bar->bandThickness(), 40);
    EXPECT_EQ(bar->GetThickness(), 10);
}

TEST(CtrlTabBar, StyleTwelveHasNoSideAndNoThickness)
{
    QWidget parent;
    auto *bar = new CountingBar;
    bar->Create(&parent, 700);
    CtrlSftTabAppearance look;
    look.style = 12;
    // Comes back as the band thickness even while the style gives the bar no thickness of its own.
    look.reserved = 25;
    bar->SetTabStyle(look);
    EXPECT_EQ(bar->GetSide(), 0);
    EXPECT_EQ(bar->GetThickness(), 0);
    EXPECT_EQ(bar->bandThickness(), 25);
    // The same bar is restyled, which shows that it can leave the state without a side and that
    // its strip follows.
    look.style = 26;
    bar->SetTabStyle(look);
    EXPECT_EQ(bar->GetSide(), 2);
    EXPECT_EQ(bar->strip()->position(), 2);
}

TEST(CtrlTabBar, ContextMenuBesideTheStripNamesNoTab)
{
    QWidget parent;
    auto *bar = new CountingBar;
    bar->Create(&parent, 700);
    std::vector<int> tabs;
    // The callback collects tab indexes by reference; sendEvent delivers at once, so the list is
    // complete when it returns. The bar is empty, so the point hits no tab and -1 is expected.
    bar->m_pfnContextMenu = [&](void *, int one, int tab, pf::u32) {
        EXPECT_EQ(one, 1);
        tabs.push_back(tab);
    };
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar, &menu);
    EXPECT_EQ(tabs, std::vector<int> { -1 });
}

TEST(CtrlTabBar, AHiddenBarDoesNotLayOutAndUnusedBitmapsAreNotReplaced)
{
    QWidget parent;
    auto *bar = new CountingBar;
    bar->Create(&parent, 700);
    bar->resize(200, 30);
    EXPECT_EQ(bar->layouts, 0);
    parent.show();
    bar->show();
    // The width must differ from the 200 set before, because an unchanged size sends no resize
    // event. The count of 1 then shows that neither the hidden resize nor showing the bar caused a
    // layout.
    bar->resize(220, 30);
    EXPECT_EQ(bar->layouts, 1);
    // The result is 0 because the bar has no tabs that could use a bitmap.
    EXPECT_EQ(bar->ReplaceBitmap(CGuid(-3)), 0);
}

class Owner : public PeTab2DOwner
{
public:
    bool refuse = false;
    bool prepare = false;
    std::vector<std::pair<int, int>> drags;
    std::vector<int> rows;
    // A negative tab is let through even while refusing. The test leaves refuse set to its end and
    // still expects the last row change to succeed.
    bool CanChangeTab(CCtrlPeTab2D *, int, int tab, bool) override { return !refuse || tab < 0; }
    void OnTabRowChanged(CCtrlPeTab2D *, int row) override { rows.push_back(row); }
    bool PreparePage(int, int) override { return prepare; }
    void OnTabDrag(int tab, int strip, bool) override { drags.emplace_back(tab, strip); }
};

TEST(CtrlPeTab2D, ThePanelDecidesAndHearsChanges)
{
    Owner owner;
    // Without auto delete, as the holder lives on the stack.
    CCtrlViewHolder holder(&owner, false);
    ASSERT_EQ(holder.SetKind(1), 1);
    // 0 because the kind is already set; only the first call changed something.
    EXPECT_EQ(holder.SetKind(1), 0);
    QWidget parent;
    parent.resize(400, 300);
    ASSERT_TRUE(holder.Create(&parent, QRect(0, 0, 400, 300), 5));
    HolderTabDesc row;
    row.mask = CtrlTabInfo::Text;
    row.text = QStringLiteral("Row");
    // Index -1 appends, and the result is the new row's index.
    ASSERT_EQ(holder.InsertRow(-1, row), 0);
    row.text = QStringLiteral("Second");
    holder.InsertRow(-1, row);
    // Declared after parent and so destroyed before it: a Qt parent deletes the children it still
    // has, which must not happen to widgets on the stack.
    QWidget a, b;
    HolderTabDesc tab;
    tab.mask = CtrlTabInfo::Text;
    tab.text = QStringLiteral("A");
    holder.InsertTab(0, -1, tab, &a);
    tab.text = QStringLiteral("B");
    holder.InsertTab(0, -1, tab, &b);
    parent.show();
    ASSERT_TRUE(holder.SelectTab(0, 0, false));
    // Only the selection is reported as a row change; inserting the second row added no entry.
    EXPECT_EQ(owner.rows, std::vector<int> { 0 });
    EXPECT_EQ(holder.GetTabWindow(0, 1), &b);
    CCtrlPeTab2D *c = holder.GetControl();
    owner.refuse = true;
    EXPECT_FALSE(c->SelectTab(0, 1));
    EXPECT_EQ(c->GetCurTab(), 0);
    // Alt-click: the panel's tab dragging, nothing selected.
    auto *strip = pf::ui::findControl<pf::ui::TabStrip>(c, CCtrlTab2D::tabStripId);
    QTest::mouseClick(strip, Qt::LeftButton, Qt::AltModifier, strip->tabRect(1).center());
    EXPECT_EQ(owner.drags, (std::vector<std::pair<int, int>> { { 1, 2 } }));
    // A greyed row is entered only when the panel prepared its page.
    c->rowStrip()->setTabGreyed(1, true);
    auto *rows = pf::ui::findControl<pf::ui::TabStrip>(c, CCtrlTab2D::rowStripId);
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(1).center());
    EXPECT_EQ(c->GetCurRow(), 0);
    owner.prepare = true;
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->tabRect(1).center());
    EXPECT_EQ(c->GetCurRow(), 1);
}

namespace {
// A store that holds one icon: a red square, green when large.
class OneIconStore final : public IObjectIconStore
{
public:
    int AddIconRef(const CGuid &) override { return -1; }
    int ReleaseIconRef(const CGuid &) override { return 0; }
    // Any other id paints nothing, which is how this store does not know an icon. Size and colour
    // tell which variant was asked for: 16 pixels in red or 32 in green.
    void DrawIcon(QPainter *painter, const CGuid &guid, int x, int y, unsigned, bool large, bool) override
    {
        if (guid == held)
            painter->fillRect(x, y, large ? 32 : 16, large ? 32 : 16, large ? Qt::green : Qt::red);
    }
    CGuid held { pf::Guid(0x1234, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10) };
};
} // namespace

// A tab given an object icon by its id (no picture of its own) shows the
// current desktop's picture of it; a picture given wins, an id the store
// does not know (or no store) leaves the tab without one.
TEST(CCtrlViewHolder, AnIconIdIsDrawnFromTheDesktopsIconStore)
{
    OneIconStore store;
    IObjectIconStore *current = &store;
    // The accessor refers to the local pointer, so each case can swap the store, or take it away,
    // without installing a new accessor.
    CZRO_BaseObject::SetIconStoreAccessor([&current] { return current; });
    // The strips draw the icons through the desktop stores' look.
    InstallStoreControlLook();
    CCtrlViewHolder holder(nullptr, false);
    ASSERT_EQ(holder.SetKind(1), 1);
    QWidget parent;
    ASSERT_TRUE(holder.Create(&parent, QRect(0, 0, 400, 300), 5));
    QPixmap own(16, 16);
    own.fill(Qt::blue);
    struct Case
    {
        const char *what;
        bool known;
        bool withPicture;
        bool withStore;
        QColor small; // invalid: no picture
    };
    const Case cases[] = {
        { "known id", true, false, true, Qt::red },
        { "picture given", true, true, true, Qt::blue },
        { "unknown id", false, false, true, QColor() },
        { "no store", true, false, false, QColor() },
    };
    for (const Case &c : cases) {
        // Set before the row is inserted, so that the tab gets its picture from this case's store
        // or from none.
        current = c.withStore ? &store : nullptr;
        HolderTabDesc row;
        row.mask = CtrlTabInfo::Text | CtrlTabInfo::Image;
        row.text = QString::fromLatin1(c.what);
        row.iconId = c.known ? store.held : CGuid(pf::Guid(0x9999, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
        if (c.withPicture)
            row.icon = QIcon(own);
        const int at = holder.InsertRow(-1, row);
        ASSERT_GE(at, 0) << c.what;
        const QIcon shown = holder.GetControl()->rowStrip()->tabPicture(at);
        EXPECT_EQ(shown.isNull(), !c.small.isValid()) << c.what;
        if (c.small.isValid()) {
            EXPECT_EQ(shown.pixmap(16, 16).toImage().pixelColor(8, 8), c.small) << c.what;
        }
    }
    // The last case took the store away, so it is put back for the check of the large picture.
    current = &store;
    HolderTabDesc row;
    row.mask = CtrlTabInfo::Text | CtrlTabInfo::Image;
    row.iconId = store.held;
    // Chosen just to be recognised: drawing from the icon id must not overwrite it.
    row.imageValue = 7;
    const int last = holder.InsertRow(-1, row);
    const QIcon both = holder.GetControl()->rowStrip()->tabPicture(last);
    EXPECT_EQ(both.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::green)) << "the large picture too";
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Image;
    ASSERT_TRUE(holder.GetControl()->rowStrip()->GetTabInfo(last, &info));
    EXPECT_EQ(info.imageKind, 4);
    EXPECT_EQ(info.imageValue, 7) << "the tab keeps its image value";
    // The accessor refers to a local variable that ends here, so it must not stay installed for
    // later tests.
    CZRO_BaseObject::SetIconStoreAccessor({});
}

TEST(CCtrlViewHolder, AnAutoDeleteHolderGoesWithItsControl)
{
    struct Watched : CCtrlViewHolder
    {
        Watched(bool *gone)
            : CCtrlViewHolder(nullptr, true)
            , m_gone(gone)
        {
        }
        // Reports through a pointer to the test's own flag, because the object cannot be asked
        // once it is gone.
        ~Watched() override { *m_gone = true; }
        bool *m_gone;
    };
    bool gone = false;
    {
        QWidget parent;
        // Allocated with new and not deleted here: with auto delete the holder goes when the
        // parent's end takes the control with it. On the stack it would be destroyed twice.
        auto *holder = new Watched(&gone);
        holder->SetKind(1);
        holder->Create(&parent, QRect(0, 0, 100, 100), 5);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
    // Without auto delete the holder stays and knows its control is gone.
    CCtrlViewHolder kept(nullptr, false);
    {
        QWidget parent;
        kept.SetKind(1);
        kept.Create(&parent, QRect(0, 0, 100, 100), 5);
    }
    // The holder outlives the parent of the inner block, so it must answer with null and 0 instead
    // of reaching for the destroyed control.
    EXPECT_EQ(kept.GetControl(), nullptr);
    EXPECT_EQ(kept.GetRowCount(), 0);
}

} // namespace
