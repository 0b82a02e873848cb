#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlPeSplitter.h"
#include "desktop/controls/CtrlSplitterFrame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

namespace {

// A 2 x 2 splitter of edits in a window; the owner's answers and the
// notices it saw are kept.
struct Fixture
{
    QWidget window;
    CCtrlPeSplitter *splitter = nullptr;
    QLineEdit *panes[4] {};
    std::vector<SplitterNotify> notices;
    std::map<int, int> answers;

    Fixture()
    {
        window.setWindowTitle(QStringLiteral("Desk"));
        window.resize(607, 524);
        splitter = new CCtrlPeSplitter(&window);
        splitter->setNotifyHandler([this](const SplitterNotify &n) {
            notices.push_back(n);
            auto it = answers.find(n.code);
            return it == answers.end() ? 0 : it->second;
        });
        splitter->Create(&window, 0, 0, 100);
        const char *names[] = { "Folders", "Files", "Preview", "Log" };
        for (int c = 0; c < 4; ++c) {
            panes[c] = new QLineEdit;
            panes[c]->setWindowTitle(QString::fromLatin1(names[c]));
            splitter->AddPane(c / 2, c % 2, panes[c]);
        }
        window.show();
        QApplication::setActiveWindow(&window);
        splitter->InitBarPositions();
        notices.clear(); // the first placement's -1011
    }
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const SplitterNotify &n : notices)
            out.push_back(n.code);
        return out;
    }
    QPoint barTop() const
    {
        const WinRect r = splitter->GetBarRect(SplitterState::hitBarTop);
        return QPoint(r.left + 3, r.top + 20);
    }
    QPoint button(int cell, int code) const
    {
        for (const auto &[c, r] : splitter->captionButtons(splitter->GetCaptionRect(cell))) {
            if (c == code)
                return r.toQRect().center();
        }
        return {};
    }
    QPoint caption(int cell) const
    {
        const WinRect r = splitter->GetCaptionRect(cell);
        return QPoint(r.left + 30, (r.top + r.bottom) / 2);
    }
};

TEST(CtrlSplitter, FourPanesFillTheirCellsWithCaptions)
{
    Fixture f;
    // 607 x 524: W 600, H 500; the bars stand at half.
    EXPECT_EQ(f.splitter->X[0], 300);
    EXPECT_EQ(f.splitter->Y[0], 250);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(f.panes[c]->geometry(), f.splitter->GetPaneContentRect(c).toQRect()) << c;
        EXPECT_TRUE(f.panes[c]->isVisible()) << c;
    }
    EXPECT_EQ(f.splitter->HitTest(f.caption(1).x(), f.caption(1).y()), 256 + 1);
}

TEST(CtrlSplitter, SmallDragsDoNothingAndNearBarsJoin)
{
    Fixture f;
    const QPoint at = f.barTop();
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, at);
    ASSERT_TRUE(f.splitter->isTracking());
    QTest::mouseMove(f.splitter, at + QPoint(3, 0));
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, at + QPoint(3, 0));
    EXPECT_EQ(f.splitter->EX[0], 300);
    EXPECT_TRUE(f.notices.empty());
    // Move the top bar far, then drop it 4 pixels from the bottom one.
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, at);
    QTest::mouseMove(f.splitter, at + QPoint(100, 0));
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, at + QPoint(100, 0));
    EXPECT_EQ(f.splitter->EX[0], 400);
    EXPECT_EQ(f.codes(), std::vector<int> { -1011 });
    EXPECT_EQ(f.splitter->BarsAtInitial, 0);
    const QPoint moved = f.barTop();
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, moved);
    QTest::mouseMove(f.splitter, moved - QPoint(96, 0));
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, moved - QPoint(96, 0));
    EXPECT_EQ(f.splitter->EX[0], f.splitter->EX[1]);
}

TEST(CtrlSplitter, MaximizeRestoreAndARefusingOwner)
{
    Fixture f;
    QTest::mouseClick(f.splitter, Qt::LeftButton, {}, f.button(1, SplitterState::hitMaximize));
    EXPECT_EQ(f.splitter->MaximizedPane, 1);
    EXPECT_TRUE(f.panes[1]->isVisible());
    EXPECT_FALSE(f.panes[0]->isVisible());
    EXPECT_EQ(f.panes[1]->geometry(), f.splitter->GetPaneContentRect(1).toQRect());
    QTest::mouseClick(f.splitter, Qt::LeftButton, {}, f.button(1, SplitterState::hitMaximize));
    EXPECT_EQ(f.splitter->MaximizedPane, -1);
    EXPECT_TRUE(f.panes[0]->isVisible());
    EXPECT_EQ(f.codes(), (std::vector<int> { -1001, -1002 }));
    f.answers[-1001] = 1;
    QTest::mouseClick(f.splitter, Qt::LeftButton, {}, f.button(2, SplitterState::hitMaximize));
    EXPECT_EQ(f.splitter->MaximizedPane, -1);
    EXPECT_TRUE(f.panes[3]->isVisible());
}

TEST(CtrlSplitter, ClosingAPaneAsksTheOwner)
{
    Fixture f;
    f.answers[-1000] = 1;
    QTest::mouseClick(f.splitter, Qt::LeftButton, {}, f.button(3, SplitterState::hitClose));
    EXPECT_TRUE(f.splitter->hasPane(3));
    f.answers.clear();
    QPointer<QLineEdit> gone = f.panes[3];
    QTest::mouseClick(f.splitter, Qt::LeftButton, {}, f.button(3, SplitterState::hitClose));
    EXPECT_FALSE(f.splitter->hasPane(3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(CtrlSplitter, DraggingTopLeftOntoBottomRightSwapsThem)
{
    Fixture f;
    f.panes[0]->setFocus();
    ASSERT_EQ(f.splitter->activePane(), 0);
    const auto x = f.splitter->X;
    const auto y = f.splitter->Y;
    const QPoint from = f.caption(0);
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, from);
    ASSERT_TRUE(f.splitter->isDragging());
    const QPoint to = f.caption(3);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(f.splitter->mapToGlobal(to)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.splitter, &move);
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, to);
    EXPECT_EQ(f.splitter->GetPane(1, 1), f.panes[0]);
    EXPECT_EQ(f.splitter->GetPane(0, 0), f.panes[3]);
    ASSERT_FALSE(f.notices.empty());
    EXPECT_EQ(f.notices.back().code, -1009);
    EXPECT_EQ(f.notices.back().value1, 0);
    EXPECT_EQ(f.notices.back().value2, 3);
    EXPECT_EQ(f.splitter->X, x);
    EXPECT_EQ(f.splitter->Y, y);
    EXPECT_EQ(f.panes[0]->geometry(), f.splitter->GetPaneContentRect(3).toQRect());
    EXPECT_EQ(f.splitter->activePane(), 3); // the active pane follows the focus
}

TEST(CtrlSplitter, DoubleClickFloatsRedockDocksClosingRemoves)
{
    Fixture f;
    QTest::mouseDClick(f.splitter, Qt::LeftButton, {}, f.caption(1));
    ASSERT_TRUE(f.splitter->panes[1]->floating);
    CCtrlSplitterFrame *frame = f.splitter->frameOf(1);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Desk\\Files"));
    EXPECT_EQ(f.panes[1]->parentWidget(), frame);
    EXPECT_EQ(f.codes(), std::vector<int> { -1004 });
    // The free cell's neighbour takes the row.
    EXPECT_EQ(f.splitter->GetPaneRect(0).right, f.splitter->paneArea().right);
    f.panes[1]->setWindowTitle(QStringLiteral("Files 2"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Desk\\Files 2"));

    // A refused docking keeps the pane floating in its frame.
    f.answers[-1005] = 1;
    frame->Redock();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.splitter->panes[1]->floating);
    EXPECT_EQ(f.splitter->frameOf(1), frame);
    f.answers.clear();
    QPointer<CCtrlSplitterFrame> watch = frame;
    frame->Redock();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(f.splitter->panes[1]->floating);
    EXPECT_EQ(f.panes[1]->parentWidget(), f.splitter);
    EXPECT_EQ(f.panes[1]->geometry(), f.splitter->GetPaneContentRect(1).toQRect());

    // Floating again and closing the frame closes the pane.
    QTest::mouseDClick(f.splitter, Qt::LeftButton, {}, f.caption(2));
    frame = f.splitter->frameOf(2);
    ASSERT_TRUE(frame);
    QPointer<QLineEdit> pane = f.panes[2];
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.splitter->hasPane(2));
    EXPECT_TRUE(pane.isNull());
}

TEST(CtrlSplitter, DroppingOntoAFloatingFrameTradesPlaces)
{
    Fixture f;
    ASSERT_TRUE(f.splitter->Float(3));
    CCtrlSplitterFrame *frame = f.splitter->frameOf(3);
    ASSERT_TRUE(frame);
    const QRect before = frame->geometry();
    f.panes[0]->setFocus();
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, f.caption(0));
    ASSERT_TRUE(f.splitter->isDragging());
    const QPoint global = frame->mapToGlobal(frame->rect().center());
    ASSERT_EQ(QApplication::widgetAt(global) ? QApplication::widgetAt(global)->window() : nullptr, frame);
    const QPoint local = f.splitter->mapFromGlobal(global);
    QMouseEvent move(
        QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.splitter, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.splitter, &release);
    // The frame now shows the dragged pane; the floating one is docked in
    // the dragged pane's old cell.
    EXPECT_EQ(f.splitter->frameOf(3), frame);
    EXPECT_EQ(frame->paneWindow(), f.panes[0]);
    EXPECT_EQ(f.panes[0]->window(), frame);
    EXPECT_EQ(f.splitter->GetPane(0, 0), f.panes[3]);
    EXPECT_EQ(f.panes[3]->parentWidget(), f.splitter);
    EXPECT_TRUE(f.panes[3]->isVisible());
    EXPECT_FALSE(f.splitter->panes[0]->floating);
    EXPECT_TRUE(f.splitter->panes[3]->floating);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Desk\\Folders"));
    EXPECT_EQ(frame->geometry(), before);
}

TEST(CtrlSplitter, FloatingCanBeRefusedOrSwitchedOff)
{
    Fixture f;
    f.answers[-1004] = 1;
    QTest::mouseDClick(f.splitter, Qt::LeftButton, {}, f.caption(0));
    EXPECT_FALSE(f.splitter->panes[0]->floating);
    f.answers.clear();
    f.splitter->AllowFloat = 0;
    QTest::mouseDClick(f.splitter, Qt::LeftButton, {}, f.caption(0));
    EXPECT_FALSE(f.splitter->panes[0]->floating);
}

TEST(CtrlPeSplitter, TradedPanesKeepTheirLooks)
{
    Fixture f;
    CaptionLook red[2];
    red[0].background = 0x0000FF;
    red[1].background = 0x000080;
    f.splitter->SetPaneLook(f.panes[0], true, red);
    f.panes[0]->setFocus();
    const QPoint from = f.caption(0);
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, from);
    const QPoint to = f.caption(3);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(f.splitter->mapToGlobal(to)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.splitter, &move);
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, to);
    ASSERT_EQ(f.splitter->GetPane(1, 1), f.panes[0]);
    EXPECT_TRUE(f.splitter->usesLook(3));
    EXPECT_FALSE(f.splitter->usesLook(0));
    EXPECT_EQ(f.splitter->look(3, false).background, 0x0000FFu);
    // The caption shows the look: bright red at the right end, fading.
    const QImage shot = f.splitter->grab().toImage();
    const WinRect cap = f.splitter->GetCaptionRect(3);
    const QColor right(shot.pixel(cap.right - 60, (cap.top + cap.bottom) / 2));
    const QColor left(shot.pixel(cap.left + 1, (cap.top + cap.bottom) / 2));
    EXPECT_GT(right.red(), 100);
    EXPECT_LT(left.red(), right.red());
    EXPECT_EQ(right.green(), 0);
}

// A pane too low for its caption draws none, but its caption band is still
// invalidated, so the caption comes back once the pane grows.
TEST(CtrlPeSplitter, APaneTooSmallForItsCaptionStillInvalidatesTheBand)
{
    Fixture f;
    f.window.resize(607, 30);
    f.splitter->resize(607, 30);
    f.splitter->RecalcLayout();
    QCoreApplication::processEvents();
    const WinRect pane = f.splitter->GetPaneRect(0);
    ASSERT_LT(pane.height(), f.splitter->panes[0]->captionHeight + 2 * f.splitter->PaneBorderY);

    struct PaintWatch : QObject
    {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } watch;
    f.splitter->installEventFilter(&watch);
    f.splitter->DrawPaneCaption(nullptr, 0, 0);
    QCoreApplication::processEvents();
    f.splitter->removeEventFilter(&watch);
    const QPoint inBand(pane.left + 5, pane.top + f.splitter->PaneBorderY + 1);
    EXPECT_TRUE(watch.painted.contains(inBand)) << "the band at the pane's top is drawn again";
}

// An edit that hears the splitter's notices to its pane window.
class ListeningPane : public QLineEdit, public SplitterNotifyTarget
{
public:
    std::vector<std::pair<int, int>> *log = nullptr;
    std::vector<bool> floats;
    int OnSplitterNotify(const SplitterNotify &n) override
    {
        if (n.code == SplitterNotify::activePaneChanged)
            log->emplace_back(n.value1, n.value2);
        return 0;
    }
    void OnSplitterPaneFloat(bool floating) override { floats.push_back(floating); }
};

TEST(CtrlSplitter, TheActivePaneFollowsTheFocusOldPaneFirst)
{
    // Before the window: the panes still log while the window deletes them.
    std::vector<std::pair<int, int>> log;
    QWidget window;
    window.resize(407, 324);
    auto *s = new CCtrlSplitter(&window);
    s->Create(&window, 0, 0, 7);
    ListeningPane *panes[2];
    for (int c = 0; c < 2; ++c) {
        panes[c] = new ListeningPane;
        panes[c]->log = &log;
        s->AddPane(0, c, panes[c]);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    panes[0]->setFocus();
    panes[1]->setFocus();
    EXPECT_EQ(log, (std::vector<std::pair<int, int>> { { 0, 1 }, { 0, 0 }, { 1, 1 } }));
    EXPECT_EQ(s->activePane(), 1);
    // Floating and docking tell the pane window.
    ASSERT_TRUE(s->Float(0));
    ASSERT_TRUE(s->Dock(0));
    EXPECT_EQ(panes[0]->floats, (std::vector<bool> { true, false }));
}

TEST(CtrlSplitter, RightClickOnACaptionOffersTheOwnerThenThePane)
{
    Fixture f;
    struct MenuPane : QLineEdit
    {
        int menus = 0;
        void contextMenuEvent(QContextMenuEvent *e) override
        {
            ++menus;
            e->accept();
        }
    };
    auto *pane = new MenuPane;
    f.splitter->ReplacePaneWindow(0, 1, pane);
    pane->setWindowTitle(QStringLiteral("Menu"));
    const QPoint at = f.caption(1);
    QTest::mousePress(f.splitter, Qt::RightButton, {}, at);
    QTest::mouseRelease(f.splitter, Qt::RightButton, {}, at);
    EXPECT_EQ(f.codes(), (std::vector<int> { -1006, -1007 }));
    EXPECT_EQ(pane->menus, 1);
    f.answers[-1007] = 1; // handled by the owner
    QTest::mousePress(f.splitter, Qt::RightButton, {}, at);
    QTest::mouseRelease(f.splitter, Qt::RightButton, {}, at);
    EXPECT_EQ(pane->menus, 1);
}

TEST(CtrlSplitter, TheNonClientBorderShiftsTheClientArea)
{
    Fixture f;
    f.splitter->NcBorderX = 4;
    f.splitter->NcBorderY = 3;
    f.splitter->Refresh();
    EXPECT_EQ(f.splitter->clientWidth(), 607 - 8);
    EXPECT_EQ(f.panes[1]->geometry(), f.splitter->GetPaneContentRect(1).toQRect().translated(4, 3));
    QTest::mouseClick(f.splitter, Qt::LeftButton, {}, f.button(1, SplitterState::hitMaximize) + QPoint(4, 3));
    EXPECT_EQ(f.splitter->MaximizedPane, 1);
    const QImage shot = f.splitter->grab().toImage();
    EXPECT_EQ(shot.pixel(0, 100), f.splitter->palette().color(QPalette::Dark).rgb());
}

TEST(CtrlSplitter, LayoutRecordRoundTripsThroughTheWindow)
{
    Fixture f;
    f.splitter->MoveBar(SplitterState::hitBarTop, 200, 0);
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        f.splitter->Serialize(ar);
        ar.Close();
    }
    const QByteArray bytes = file.Detach();
    Fixture g;
    pf::MemFile in;
    in.Attach(bytes);
    pf::Archive ar(&in, pf::Archive::load);
    g.splitter->Serialize(ar);
    EXPECT_EQ(g.splitter->EX[0], 200);
    EXPECT_EQ(g.panes[0]->geometry(), g.splitter->GetPaneContentRect(0).toQRect());
}

} // namespace
