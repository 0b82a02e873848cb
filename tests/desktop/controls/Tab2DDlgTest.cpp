#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/ui/ControlId.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Calls
{
    int applied = 0;
    int cancelled = 0;
    int undone = 0;
};

// Two edits; the first is filled (and reports a change) before the page
// says it is ready.
class EditPage : public CCtrlTab2DDlgPage
{
public:
    explicit EditPage(Calls *calls)
        : m_calls(calls)
    {
    }
    bool OnApply() override
    {
        ++m_calls->applied;
        return true;
    }
    void OnCancelChanges() override { ++m_calls->cancelled; }
    bool OnUndo() override
    {
        ++m_calls->undone;
        return true;
    }
    QLineEdit *first = nullptr;
    QLineEdit *last = nullptr;

protected:
    bool OnInitDialog() override
    {
        first = new QLineEdit(this);
        first->setObjectName(QStringLiteral("5001"));
        first->setGeometry(5, 5, 100, 22);
        last = new QLineEdit(this);
        last->setObjectName(QStringLiteral("5002"));
        last->setGeometry(5, 35, 100, 22);
        first->setText(QStringLiteral("filled"));
        OnDataChanged(0); // while filling: marks nothing
        connect(last, &QLineEdit::textEdited, this, [this] { OnDataChanged(0); });
        m_bReady = true;
        return true;
    }

private:
    Calls *m_calls;
};

struct Fixture
{
    CCtrlTab2DDlg dlg;
    Calls calls;
    std::vector<EditPage *> pages;

    explicit Fixture(int rows = 2, int perRow = 2)
    {
        for (int r = 0; r < rows; ++r) {
            dlg.InsertRow(-1, QStringLiteral("Row %1").arg(r), QStringLiteral("Row tip"));
            for (int t = 0; t < perRow; ++t) {
                pages.push_back(new EditPage(&calls));
                dlg.InsertPage(r, -1, QStringLiteral("Page %1.%2").arg(r).arg(t), {}, pages.back());
            }
        }
    }
    void open()
    {
        dlg.show();
        QApplication::setActiveWindow(&dlg);
    }
    QPushButton *button(int id) { return pf::ui::findControl<QPushButton>(&dlg, id); }
    void tab(bool backward = false)
    {
        QTest::keyClick(
            QApplication::focusWidget(), Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
    }
};

TEST(CtrlTab2DDlg, OpensTheFirstPageWithTheNumberedControls)
{
    Fixture f;
    f.open();
    EXPECT_EQ(f.dlg.GetActivePage(), f.pages[0]);
    for (int id : { 1, 2, 27068, 27071 })
        EXPECT_TRUE(f.button(id) && f.button(id)->isVisible()) << id;
    EXPECT_FALSE(f.button(27078)->isVisible());
    EXPECT_FALSE(f.button(27068)->isEnabled());
    EXPECT_TRUE(pf::ui::findControl<CCtrlTab2DDlgCont>(&f.dlg, 1));
    EXPECT_EQ(f.dlg.size(), QSize(600, 440));
}

TEST(CtrlTab2DDlg, ChangesWhileFillingMarkNothing)
{
    Fixture f;
    f.open();
    EXPECT_FALSE(f.dlg.IsModified());
    EXPECT_FALSE(f.pages[0]->m_bChanged);
    QTest::keyClicks(f.pages[0]->last, QStringLiteral("x"));
    EXPECT_TRUE(f.dlg.IsModified());
    EXPECT_TRUE(f.pages[0]->m_bChanged);
    EXPECT_TRUE(f.button(27068)->isEnabled());
    f.pages[0]->OnDataChanged(3); // another code: no modification
    f.button(27068)->click();
    EXPECT_EQ(f.calls.applied, 4); // every page of every row, shown or not
    EXPECT_FALSE(f.dlg.IsModified());
    EXPECT_FALSE(f.button(27068)->isEnabled());
}

TEST(CtrlTab2DDlg, OkAndCancelOnAnUnmodifiedDialogCallNoPage)
{
    {
        Fixture f;
        f.open();
        f.button(1)->click();
        EXPECT_EQ(f.dlg.result(), 1);
        EXPECT_EQ(f.calls.applied, 0);
    }
    {
        Fixture f;
        int cancelCallbacks = 0;
        f.dlg.CancelCallback = [&](void *) {
            ++cancelCallbacks;
            return true;
        };
        f.open();
        f.button(2)->click();
        EXPECT_EQ(f.dlg.result(), 2);
        EXPECT_EQ(f.calls.cancelled, 0);
        EXPECT_EQ(cancelCallbacks, 0);
    }
    {
        Fixture f;
        f.open();
        QTest::keyClicks(f.pages[0]->last, QStringLiteral("y"));
        f.button(2)->click();
        EXPECT_EQ(f.calls.cancelled, 4);
    }
}

TEST(CtrlTab2DDlg, InitialPagesOutOfRangeOpenTheFirst)
{
    Fixture f(2, 3);
    f.dlg.InitialRow = 5;
    f.dlg.InitialTab = 1;
    f.open();
    int row = -1, tab = -1;
    f.dlg.GetActivePageIndex(&row, &tab);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(tab, 1);

    Fixture g(2, 3);
    g.dlg.InitialRow = 1;
    g.dlg.InitialTab = 9;
    g.open();
    g.dlg.GetActivePageIndex(&row, &tab);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(tab, 0);
}

TEST(CtrlTab2DDlg, TitleShowsTheNameAsItIs)
{
    Fixture f;
    f.dlg.ShowTitle = true;
    f.open();
    auto *title = pf::ui::findControl<QLabel>(&f.dlg, 100);
    ASSERT_TRUE(title);
    f.dlg.SetTitle(QStringLiteral("Links & Folders"));
    EXPECT_EQ(title->text(), QStringLiteral(" Links & Folders"));
    f.dlg.SetTitle(QStringLiteral(" starts with a blank"));
    EXPECT_EQ(title->text(), QString());
}

TEST(CtrlTab2DDlg, LateInsertionGetsTheLightenedColour)
{
    Fixture f;
    f.open();
    auto *late = new EditPage(&f.calls);
    const int row = f.dlg.InsertRow(-1, QStringLiteral("Late"));
    ASSERT_EQ(f.dlg.InsertPage(row, 0, QStringLiteral("Late page"), {}, late), 0);
    const QColor face = f.dlg.palette().color(QPalette::Button);
    auto light = [](int c) { return std::min(255, c + 40); };
    const pf::i32 expect = light(face.red()) | light(face.green()) << 8 | light(face.blue()) << 16;
    CtrlTabInfo info;
    info.mask = CtrlTabInfo::Color80;
    ASSERT_TRUE(f.dlg.container()->tabStore()->GetTabInfo(f.dlg.container()->tabStore()->count() - 1, &info));
    EXPECT_EQ(info.colors[2], expect);
    info.colors[2] = 0;
    ASSERT_TRUE(f.dlg.container()->rowStrip()->GetTabInfo(row, &info));
    EXPECT_EQ(info.colors[2], expect);
    // The first rows carry no colour of their own.
    f.dlg.container()->rowStrip()->GetTabInfo(0, &info);
    EXPECT_EQ(info.colors[2], -1);
}

TEST(CtrlTab2DDlg, TabCycleRunsThroughHostsStripsPageAndButtons)
{
    Fixture f;
    QLineEdit leftChild;
    f.dlg.ShowLeftHost = true;
    f.dlg.LeftHostTabStop = true;
    f.open();
    f.dlg.leftHost()->SetChild(&leftChild);
    CCtrlTab2DDlgCont *c = f.dlg.container();
    f.button(1)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f.button(1));
    f.tab(); // Cancel
    EXPECT_EQ(QApplication::focusWidget(), f.button(2));
    f.tab(); // Apply is disabled, Undo hidden: Help
    EXPECT_EQ(QApplication::focusWidget(), f.button(27071));
    f.tab(); // the left host passes the focus to its child
    EXPECT_EQ(QApplication::focusWidget(), &leftChild);
    f.tab();
    EXPECT_EQ(c->GetFocusArea(), 1);
    f.tab();
    EXPECT_EQ(c->GetFocusArea(), 2);
    f.tab();
    EXPECT_EQ(QApplication::focusWidget(), f.pages[0]->first);
    f.tab();
    EXPECT_EQ(QApplication::focusWidget(), f.pages[0]->last);
    f.tab(); // the page's last control: on to the dialog's next, not round
    EXPECT_EQ(QApplication::focusWidget(), f.button(1));
    f.tab(true);
    EXPECT_EQ(QApplication::focusWidget(), f.pages[0]->last);
    f.tab(true);
    EXPECT_EQ(QApplication::focusWidget(), f.pages[0]->first);
    f.tab(true); // Shift+Tab off the page's first control: the tab strip
    EXPECT_EQ(c->GetFocusArea(), 2);
    // With a change Apply joins the cycle.
    QTest::keyClicks(f.pages[0]->last, QStringLiteral("z"));
    f.button(2)->setFocus();
    f.tab();
    EXPECT_EQ(QApplication::focusWidget(), f.button(27068));
}

TEST(CtrlTab2DDlg, TheMessageHookSeesPageKeysFirst)
{
    Fixture f;
    std::vector<QWidget *> windows;
    f.dlg.MessageHook = [&](void *, QEvent *e, QWidget *window) {
        if (e->type() != QEvent::KeyPress)
            return false;
        windows.push_back(window);
        return static_cast<QKeyEvent *>(e)->key() == Qt::Key_Q; // eats Q
    };
    f.open();
    QTest::keyClicks(f.pages[0]->last, QStringLiteral("aq"));
    EXPECT_EQ(f.pages[0]->last->text(), QStringLiteral("a"));
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.front(), f.pages[0]);
    QTest::keyClick(f.button(27071), Qt::Key_Space);
    EXPECT_EQ(windows.back(), &f.dlg);
}

TEST(CtrlTab2DDlg, HostsTitleAndButtonsTakeTheirPlaces)
{
    Fixture f;
    f.dlg.ShowLeftHost = true;
    f.dlg.LeftHostWidth = 230;
    f.dlg.ShowTitle = true;
    f.dlg.ShowRightHost = true;
    f.dlg.TabFrame = f.dlg.LeftHostFrame = f.dlg.RightHostFrame = false;
    f.open();
    const QRect left = f.dlg.leftHost()->geometry();
    auto *title = pf::ui::findControl<QLabel>(&f.dlg, 100);
    ASSERT_TRUE(title);
    const int contentTop = 12;
    EXPECT_EQ(left.top(), contentTop);
    EXPECT_EQ(title->geometry().left(), 8 + 230 + 10);
    EXPECT_EQ(title->geometry().right(), 600 - 8 - 1);
    const QRect right = f.dlg.rightHost()->geometry();
    EXPECT_EQ(right.top(), contentTop + 25 + 10); // under the title band
    EXPECT_EQ(right.width(), 150);
    const QRect tabs = f.dlg.container()->geometry();
    EXPECT_EQ(tabs.left(), 8 + 230 + 10);
    EXPECT_EQ(tabs.right() + 1, right.left() - 10);
    EXPECT_EQ(left.bottom(), tabs.bottom());
    // OK at the right, Cancel and Apply to its left, Help at the left.
    const QRect ok = f.button(1)->geometry();
    EXPECT_EQ(ok.right(), 600 - 8 - 1);
    EXPECT_EQ(ok.bottom(), 440 - 8 - 1);
    EXPECT_EQ(f.button(2)->geometry().right(), ok.left() - 8 - 1);
    EXPECT_EQ(f.button(27071)->geometry().left(), 8);
}

// Framed, the hosts sit inside a raised edge and the tab control inside a
// double one, each drawn by the dialog in the room the frame takes.
TEST(CtrlTab2DDlg, FramesTakeTheirEdgeAroundTheHostsAndTheTabs)
{
    struct Case
    {
        const char *name;
        bool framed;
        int hostInset, tabInset;
    };
    for (const Case &c : { Case { "framed", true, 2, 4 }, Case { "plain", false, 0, 0 } }) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.dlg.ShowLeftHost = f.dlg.ShowRightHost = true;
        f.dlg.TabFrame = f.dlg.LeftHostFrame = f.dlg.RightHostFrame = c.framed;
        f.open();
        const int contentTop = 12;
        EXPECT_EQ(
            f.dlg.leftHost()->geometry().topLeft(), QPoint(8, contentTop) + QPoint(c.hostInset, c.hostInset));
        EXPECT_EQ(f.dlg.leftHost()->width(), 150 - 2 * c.hostInset);
        EXPECT_EQ(f.dlg.rightHost()->width(), 150 - 2 * c.hostInset);
        const QRect tabs = f.dlg.container()->geometry();
        EXPECT_EQ(tabs.left(), 8 + 150 + 10 + c.tabInset);
        EXPECT_EQ(tabs.right() + 1 + c.tabInset, f.dlg.rightHost()->geometry().left() - c.hostInset - 10);
        const QImage shot = f.dlg.grab().toImage();
        const QRgb face = shot.pixel(2, 2);
        EXPECT_EQ(shot.pixel(8 + 1, contentTop + 20) != face, c.framed) << "the host's edge";
        EXPECT_EQ(shot.pixel(tabs.left() - 1, tabs.top() + 20) != face, c.framed) << "the tab control's edge";
    }
}

TEST(CtrlTab2DDlg, WithoutRowsItOpensEmptyAndCloses)
{
    Fixture f(0, 0);
    f.open();
    EXPECT_EQ(f.dlg.GetActivePage(), nullptr);
    int row = 0, tab = 0;
    f.dlg.GetActivePageIndex(&row, &tab);
    EXPECT_EQ(row, -1);
    f.button(1)->click();
    EXPECT_EQ(f.dlg.result(), 1);
    EXPECT_FALSE(f.dlg.isVisible());
}

TEST(CtrlTab2DDlg, IdleReachesTheBuiltPages)
{
    struct IdlePage : EditPage
    {
        using EditPage::EditPage;
        int idles = 0;
        void OnKickIdle() override { ++idles; }
    };
    Fixture f(1, 0);
    auto *shown = new IdlePage(&f.calls);
    auto *later = new IdlePage(&f.calls);
    f.dlg.InsertPage(0, -1, QStringLiteral("A"), {}, shown);
    f.dlg.InsertPage(0, -1, QStringLiteral("B"), {}, later);
    f.open();
    QSignalSpy idle(&f.dlg, &CCtrlTab2DDlg::idle);
    ASSERT_TRUE(idle.wait(2000)); // the event loop drains and kicks
    EXPECT_GT(shown->idles, 0);
    EXPECT_EQ(later->idles, 0); // not built yet
}

TEST(CtrlTab2DDlg, TabLeavesAControlThatWouldTakeItItself)
{
    struct NotesPage : CCtrlTab2DDlgPage
    {
        QPlainTextEdit *notes = nullptr;
        bool OnInitDialog() override
        {
            notes = new QPlainTextEdit(this);
            m_bReady = true;
            return true;
        }
    };
    Fixture f(1, 0);
    auto *page = new NotesPage;
    f.dlg.InsertPage(0, -1, QStringLiteral("Notes"), {}, page);
    f.open();
    page->notes->setFocus();
    QTest::keyClick(page->notes, Qt::Key_Tab);
    EXPECT_EQ(page->notes->toPlainText(), QString());
    EXPECT_EQ(QApplication::focusWidget(), f.button(1));
}

TEST(CtrlTab2DDlg, OkReadsClose)
{
    Fixture f;
    f.dlg.OkReadsClose = true;
    f.open();
    EXPECT_EQ(f.button(1)->text(), QStringLiteral("Close"));
}

TEST(CtrlTab2DDlg, ARefusingPageKeepsItselfCurrent)
{
    struct Stubborn : EditPage
    {
        using EditPage::EditPage;
        bool CanDeactivate() override { return false; }
    };
    Fixture f(1, 0);
    auto *stubborn = new Stubborn(&f.calls);
    auto *other = new EditPage(&f.calls);
    f.dlg.InsertPage(0, -1, QStringLiteral("A"), {}, stubborn);
    f.dlg.InsertPage(0, -1, QStringLiteral("B"), {}, other);
    f.open();
    auto *strip = pf::ui::findControl<pf::ui::TabStrip>(f.dlg.container(), CCtrlTab2D::tabStripId);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
    EXPECT_EQ(f.dlg.GetActivePage(), stubborn);
    f.button(1)->click(); // OK cannot leave the page either
    EXPECT_TRUE(f.dlg.isVisible());
}

} // namespace

// The window takes its full size before it is placed: centred over its
// owner, and pulled back onto the screen where the owner sits near an edge.
TEST(CtrlTab2DDlg, OpensCentredOverItsOwnerAndOnTheScreen)
{
    QWidget owner;
    owner.setGeometry(100, 100, 400, 300);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QRect area = owner.screen()->availableGeometry();
    {
        CCtrlTab2DDlg dlg(&owner);
        dlg.InsertRow(-1, QStringLiteral("Row"), {});
        dlg.InsertPage(0, -1, QStringLiteral("Page"), {}, new CCtrlTab2DDlgPage);
        dlg.DialogWidth = 300;
        dlg.DialogHeight = 200;
        dlg.show();
        EXPECT_EQ(dlg.size(), QSize(300, 200));
        EXPECT_LE((dlg.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
    }
    owner.move(area.right() - 150, area.bottom() - 100);
    CCtrlTab2DDlg dlg(&owner);
    dlg.InsertRow(-1, QStringLiteral("Row"), {});
    dlg.InsertPage(0, -1, QStringLiteral("Page"), {}, new CCtrlTab2DDlgPage);
    dlg.DialogWidth = std::min(500, area.width());
    dlg.DialogHeight = std::min(400, area.height());
    dlg.show();
    EXPECT_TRUE(area.contains(dlg.frameGeometry()))
        << "frame " << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y() << " in " << area.width()
        << "x" << area.height();
}
