// The page control: toolbar shown from two pages, the history with its
// limit, vetoes, and removing pages.
#include "tests/support/GTestQt.h"

#include "desktop/browser/ui/Wnd_PageCtrl.h"

#include <QToolBar>

namespace {

class PageCtrl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.resize(300, 300);
        ctrl = new CWnd_PageCtrl;
        ASSERT_TRUE(ctrl->Create(&parent, 0x9000, 7));
        ctrl->resize(300, 300);
        ctrl->SetPage(0, QStringLiteral("Section Tree"), new QWidget);
        ctrl->SetCallback(
            [this](quintptr, int code, qintptr a, qintptr b, qintptr) {
                codes << code;
                if (code == CWnd_PageCtrl::Changing)
                    return veto ? 0 : 1;
                Q_UNUSED(a);
                Q_UNUSED(b);
                return 1;
            },
            0);
        parent.show();
    }
    // Before the widgets: the control still calls back while it is destroyed.
    QList<int> codes;
    bool veto = false;
    QWidget parent;
    CWnd_PageCtrl *ctrl = nullptr;
};

TEST_F(PageCtrl, OnePageHidesTheToolbarAndASecondShowsIt)
{
    EXPECT_EQ(ctrl->objectName(), QStringLiteral("36864"));
    EXPECT_FALSE(ctrl->toolbar()->isVisible());
    ctrl->AddPage(QStringLiteral("Other"), new QWidget);
    EXPECT_TRUE(ctrl->toolbar()->isVisible());
    EXPECT_EQ(ctrl->toolbar()->objectName(), QStringLiteral("1"));
    EXPECT_TRUE(ctrl->GetPageWindow(0)->isVisible());
    EXPECT_FALSE(ctrl->GetPageWindow(1)->isVisible());
    EXPECT_EQ(ctrl->GetPageWindow(5), nullptr);
}

TEST_F(PageCtrl, ElevenChangesKeepTenAndBackWalksThem)
{
    for (int i = 1; i <= 3; ++i)
        ctrl->AddPage(QStringLiteral("p%1").arg(i), new QWidget);
    const int order[] = { 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2 };
    for (int p : order)
        EXPECT_NE(ctrl->SelectPage(p), 0);
    EXPECT_EQ(ctrl->history().size(), 10);
    EXPECT_EQ(ctrl->historyPos(), 9);
    EXPECT_EQ(ctrl->GetCurrentPage(), 2);
    int steps = 0;
    while (ctrl->GoBack())
        ++steps;
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(ctrl->GetCurrentPage(), 2); // order[1], the oldest kept
    EXPECT_TRUE(ctrl->GoForward());
    // Selecting after going back drops the forward entries.
    ctrl->SelectPage(1);
    EXPECT_FALSE(ctrl->canGoForward());
    EXPECT_EQ(ctrl->history().size(), 3);
    EXPECT_TRUE(ctrl->GetPageWindow(1)->isVisible());
}

TEST_F(PageCtrl, AVetoChangesNothing)
{
    ctrl->AddPage(QStringLiteral("Other"), new QWidget);
    veto = true;
    EXPECT_EQ(ctrl->SelectPage(1), 0);
    EXPECT_EQ(ctrl->GetCurrentPage(), 0);
    EXPECT_EQ(ctrl->history(), QList<int>({ 0 }));
    veto = false;
    ctrl->SelectPage(1);
    veto = true;
    EXPECT_FALSE(ctrl->GoBack());
    EXPECT_EQ(ctrl->GetCurrentPage(), 1);
    EXPECT_EQ(codes.last(), int(CWnd_PageCtrl::Changing));
}

// Removing a page in front of the current one keeps the current page and
// renumbers the history; removing the current page shows the one before.
TEST_F(PageCtrl, RemovingPagesKeepsOrMovesTheCurrentPage)
{
    ctrl->AddPage(QStringLiteral("a"), new QWidget);
    ctrl->AddPage(QStringLiteral("b"), new QWidget);
    QWidget *b = ctrl->GetPageWindow(2);
    ctrl->SelectPage(1);
    ctrl->SelectPage(2);
    EXPECT_EQ(ctrl->history(), QList<int>({ 0, 1, 2 }));
    EXPECT_TRUE(ctrl->RemovePage(1));
    EXPECT_EQ(ctrl->GetPageWindow(-1), b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(ctrl->history(), QList<int>({ 0, 1 }));
    EXPECT_EQ(ctrl->GetCurrentPage(), 1);
    EXPECT_TRUE(ctrl->RemovePageOfWindow(b));
    EXPECT_EQ(ctrl->GetCurrentPage(), 0);
    EXPECT_TRUE(ctrl->GetPageWindow(0)->isVisible());
    EXPECT_FALSE(ctrl->RemovePage(4));
    EXPECT_FALSE(ctrl->toolbar()->isVisible());
}

} // namespace
