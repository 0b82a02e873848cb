// The header statics and the wizard sheet.

#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/CtrlEmbossStatic.h"
#include "desktop/controls/WP_PropertySheetEx.h"
#include "desktop/wizard/DlgDefaultBrowser.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QPushButton>

using Sheet = CWP_PropertySheetEx;

// The cut is at the first '\n' and the rest keeps its own breaks, so "Folder\nChoose the
// folder.\nMore." gives a two-line description. A text with no break, or with one at position 0,
// leaves both parts empty, while a break at the very end gives a title with an empty description.
TEST(CaptionStatic, TextSplitsAtTheFirstLineBreak)
{
    struct Row
    {
        const char *text;
        const char *title;
        const char *description;
    };
    const Row rows[] = {
        { "Folder\nChoose the folder.\nMore.", "Folder", "Choose the folder.\nMore." },
        { "No line break", "", "" },
        { "\nStarts with one", "", "" },
        { "Title only\n", "Title only", "" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        CCtrlCaptionStatic caption;
        caption.SetText(QString::fromUtf8(row.text));
        EXPECT_EQ(caption.title(), QString::fromUtf8(row.title));
        EXPECT_EQ(caption.description(), QString::fromUtf8(row.description));
    }
}

// The steps share one control, and each starts from the text and size the step before left behind,
// so their order matters.
TEST(CaptionStatic, LongDescriptionWrapsAndTheBlockMovesUp)
{
    CCtrlCaptionStatic caption;
    caption.resize(300, 58);
    caption.SetText(QStringLiteral("Title\nShort."));
    EXPECT_EQ(caption.titleRect().top(), 3) << "a block that fits starts 3 pixels down";
    const QString longText
        = QStringLiteral("Title\n") + QStringLiteral("A long description that wraps. ").repeated(8);
    caption.SetText(longText);
    EXPECT_LT(caption.titleRect().top(), 3);
    // Unwrapped, the description would be about one font height tall; more than three shows that
    // it was broken into lines.
    EXPECT_GT(caption.descriptionRect().height(), 3 * caption.fontMetrics().height());
    // The block is centred: as much sticks out above as below.
    const int above = -caption.titleRect().top();
    // QRect::bottom() is top + height - 1, and halving an odd rest loses a pixel, hence the
    // tolerance of 2 below. A 100 pixel block centred in 58 pixels has its top at -21 and its
    // bottom() at 78, which makes 21 above and 20 below.
    const int below = caption.descriptionRect().bottom() - caption.height();
    EXPECT_LE(std::abs(above - below), 2);
    // A layout that asks gets room for the whole block.
    const int needed = caption.heightForWidth(caption.width());
    // The width stays as it is, because the height asked for holds for that width alone.
    caption.resize(caption.width(), needed);
    caption.SetText(longText); // a hidden widget gets no resize event
    EXPECT_EQ(caption.titleRect().top(), 3);
    EXPECT_LE(caption.descriptionRect().bottom(), needed);
    caption.SetText(QStringLiteral("Title\nShort."));
    // The height follows the current text: the taller need of the long text must not linger once a
    // short one is set.
    EXPECT_EQ(caption.heightForWidth(300), 58) << "a short text keeps the usual height";
    caption.resize(300, 58);

    // A bitmap on the right narrows the text; one that does not load leaves the whole width.
    caption.SetBitmap(724, true);
    ASSERT_TRUE(caption.showsBitmap());
    // For the 300 pixel wide control the title's right edge has to be 215.
    EXPECT_EQ(caption.titleRect().right(), caption.width() - 49 - 20 - 1 - 15);
    // A failed load also drops the bitmap 724 shown until now, so the text does not stay narrowed
    // for a picture that is gone.
    caption.SetBitmap(9999, true);
    EXPECT_FALSE(caption.showsBitmap());
    EXPECT_EQ(caption.titleRect().left(), 10);
}

// An offset of n gives |n| + 1 copies, drawn from the far one back to (0, 0). The text itself
// therefore comes last and lies on top; a negative offset mirrors the copies to the upper left.
TEST(EmbossStatic, CopiesFollowTheOffset)
{
    struct Row
    {
        int offset;
        std::vector<QPoint> copies;
    };
    const Row rows[] = {
        { 0, { { 0, 0 } } },
        { 1, { { 1, 1 }, { 0, 0 } } },
        { 2, { { 2, 2 }, { 1, 1 }, { 0, 0 } } },
        { -2, { { -2, -2 }, { -1, -1 }, { 0, 0 } } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.offset);
        CCtrlEmbossStatic text;
        text.setText(QStringLiteral("Sample"));
        text.m_nEmbossOffset = row.offset;
        text.resize(100, 20);
        // The widget is never shown, so grab() is what makes it paint; lastCopies() is read after
        // that.
        text.grab();
        std::vector<QPoint> got;
        for (const auto &c : text.lastCopies())
            got.push_back(c.offset);
        EXPECT_EQ(got, row.copies);
        EXPECT_EQ(text.lastCopies().constLast().color, text.palette().color(QPalette::ButtonText));
    }
}

// The window moves 70 pixels right and down, but no further than the screen's edge. With 200
// pixels free, 300 becomes 370; with 20 free, 480 becomes 500. A frame that sticks out is pulled
// back: 600 + 500 is past 1000, so x becomes 500.
TEST(PropertySheet, OffsetPlacementMovesTowardsTheScreenEdge)
{
    const QRect screen(0, 0, 1000, 800);
    struct Row
    {
        const char *what;
        QRect frame;
        QPoint expected;
    };
    const Row rows[] = {
        { "20 pixels from both edges", QRect(480, 280, 500, 500), QPoint(500, 300) },
        { "200 pixels from both edges", QRect(300, 100, 500, 500), QPoint(370, 170) },
        { "at the edges", QRect(500, 300, 500, 500), QPoint(500, 300) },
        { "beyond the edges", QRect(600, 350, 500, 500), QPoint(500, 300) },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Sheet::offsetPlacement(row.frame, screen), row.expected);
    }
}

namespace {
// A page that records what the sheet asks of it.
class Page : public WizardPage
{
public:
    explicit Page(const QString &caption = {})
        : WizardPage(caption)
    {
    }
    // Read at each attempt to leave, so a test can switch it while the sheet is running.
    bool refuseLeave = false;
    // Never reset, so it counts the activations over the page's whole life.
    int activations = 0;
    bool OnSetActive() override
    {
        ++activations;
        return true;
    }
    bool OnKillActive() override { return !refuseLeave; }
};
} // namespace

TEST(PropertySheet, ButtonsAndStepsFollowThePages)
{
    Sheet sheet(QStringLiteral("Wizard"));
    Page a, b, c;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    auto *next = pf::ui::findControl<QPushButton>(&sheet, Sheet::ID_WIZNEXT);
    auto *finish = pf::ui::findControl<QPushButton>(&sheet, Sheet::ID_WIZFINISH);
    auto *back = pf::ui::findControl<QPushButton>(&sheet, Sheet::ID_WIZBACK);
    // The responder below uses these pointers unchecked, so a missing button has to end the test
    // here.
    ASSERT_TRUE(next && finish && back);

    // DoModal() does not return until the dialog has closed, so the steps run from inside it and
    // the scope must exist before the call. The lambda returns a value, which rules out the
    // ASSERT_ macros in its body.
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        sheet.PressButton(Sheet::ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        b.refuseLeave = true;
        // OnKillActive() now returns false, which has to stop the change before the third page is
        // activated.
        sheet.PressButton(Sheet::ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "a page that refuses to leave stays";
        b.refuseLeave = false;
        // The flags replace the earlier set: leaving out PSWIZB_NEXT disables Next.
        sheet.SetWizButtons(Sheet::PSWIZB_BACK);
        sheet.PressButton(Sheet::ID_WIZNEXT);
        EXPECT_EQ(sheet.GetActiveIndex(), 1) << "a disabled Next does nothing";
        sheet.SetWizButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_NEXT);
        // click() does nothing on a disabled button, so this also shows that the flags enabled
        // Next again.
        next->click();
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        // Finish takes the place of Next; the disabled variant shows it greyed instead of hiding
        // it.
        sheet.SetWizButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_DISABLEDFINISH);
        EXPECT_TRUE(finish->isVisible());
        EXPECT_FALSE(finish->isEnabled());
        EXPECT_FALSE(next->isVisible());
        sheet.PressButton(Sheet::ID_WIZFINISH);
        EXPECT_TRUE(request.dialog->isVisible()) << "a disabled Finish does nothing";
        sheet.SetWizButtons(Sheet::PSWIZB_BACK | Sheet::PSWIZB_FINISH);
        finish->click();
        // The click on Finish has closed the dialog by now, so result() holds the answer that
        // DoModal() is checked for below.
        return request.dialog->result();
    });
    EXPECT_EQ(sheet.DoModal(), Sheet::ID_WIZFINISH);
    // The refused step left the page active without activating it a second time.
    EXPECT_EQ(b.activations, 1);
}

// A sheet without a caption of its own is titled by its active page.
TEST(PropertySheet, TheTitleIsTheSheetsCaptionElseTheActivePages)
{
    Sheet own(QStringLiteral("Wizard"));
    Sheet bare;
    Page a(QStringLiteral("First")), b(QStringLiteral("Second")), c, d(QStringLiteral("Fourth"));
    own.AddPage(&a);
    own.AddPage(&b);
    bare.AddPage(&c);
    bare.AddPage(&d);
    // The walk ends on the second page, so a title taken from the pages would read "Second".
    for (int i : { 0, 1 })
        ASSERT_TRUE(own.SetActivePage(i));
    EXPECT_EQ(own.windowTitle(), QStringLiteral("Wizard"));
    // The captioned page comes first, so that there is a title to keep when the page without one
    // follows.
    ASSERT_TRUE(bare.SetActivePage(1));
    EXPECT_EQ(bare.windowTitle(), QStringLiteral("Fourth"));
    ASSERT_TRUE(bare.SetActivePage(0));
    EXPECT_EQ(bare.windowTitle(), QStringLiteral("Fourth")) << "a page without a caption keeps the title";
}

TEST(PropertySheet, FinishOnlyShowsOneOkButton)
{
    Sheet sheet;
    Page a;
    sheet.AddPage(&a);
    // Set before DoModal(), since the buttons are examined while the sheet is open.
    sheet.m_bFinishOnly = true;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *finish = pf::ui::findControl<QPushButton>(&sheet, Sheet::ID_WIZFINISH);
        // isVisible() is true only while the parent window is shown as well, so this can be
        // checked only from within the modal run.
        EXPECT_TRUE(finish->isVisible() && finish->isEnabled());
        EXPECT_EQ(finish->text(), QStringLiteral("OK"));
        EXPECT_FALSE(pf::ui::findControl<QPushButton>(&sheet, Sheet::ID_WIZBACK)->isVisible());
        EXPECT_FALSE(pf::ui::findControl<QPushButton>(&sheet, Sheet::ID_WIZNEXT)->isVisible());
        // Finish has not been pressed, so the sheet must report Cancel and not the OK button's id.
        pf::ui::findControl<QPushButton>(&sheet, Sheet::IDCANCEL)->click();
        return request.dialog->result();
    });
    EXPECT_EQ(sheet.DoModal(), Sheet::IDCANCEL);
}

TEST(DefaultBrowserQuestion, AnswersReadTheBoxAndEscapeLeavesIt)
{
    struct Row
    {
        const char *what;
        int button; // 0: Escape
        // The state the box is given just before the answer.
        bool tickAfter;
        int result;
        // m_bAlwaysCheck afterwards. Yes and No copy the box into it; in the escape row the box is
        // cleared, yet the member keeps the caller's true.
        bool member;
    };
    const Row rows[] = {
        { "yes, ticked", CDlgDefaultBrowser::IDYES_, true, 1, true },
        { "no, cleared", CDlgDefaultBrowser::IDNO_, false, 7, false },
        { "escape", 0, false, 2, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        CDlgDefaultBrowser dlg;
        dlg.m_bAlwaysCheck = true;
        const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            auto *box = pf::ui::findControl<QCheckBox>(request.dialog, CDlgDefaultBrowser::IDC_ALWAYS);
            EXPECT_TRUE(box->isChecked()) << "starts as the caller set it";
            box->setChecked(row.tickAfter);
            if (row.button)
                pf::ui::findControl<QPushButton>(request.dialog, row.button)->click();
            else
                request.dialog->reject();
            return request.dialog->result();
        });
        EXPECT_EQ(dlg.DoModal(), row.result);
        EXPECT_EQ(dlg.m_bAlwaysCheck, row.member);
    }
}

// The dialog is centred on the splash and its top is the smaller of two values: the splash's lower
// edge and the screen height less 30 and the dialog's height. Here the limit is 900 - 30 - 150 =
// 720, so a splash ending at 800 gives 720 and one ending at 500 gives 500. A dialog wider than
// the splash sticks out evenly: 500 + 100 - 200 = 400.
TEST(DefaultBrowserDialog, OpensCentredBelowTheSplashAndThirtyPixelsAboveTheScreensBottom)
{
    const QRect screen(0, 0, 1280, 900);
    const struct
    {
        const char *what;
        QRect splash;
        QSize dialog;
        QPoint expected;
    } rows[] = {
        { "room below", QRect(340, 200, 600, 300), QSize(400, 150), QPoint(440, 500) },
        { "too low: up to 30 px", QRect(340, 500, 600, 300), QSize(400, 150), QPoint(440, 720) },
        { "exactly 30 px left", QRect(340, 420, 600, 300), QSize(400, 150), QPoint(440, 720) },
        { "wider than the splash", QRect(500, 100, 200, 100), QSize(400, 150), QPoint(400, 200) },
    };
    for (const auto &row : rows)
        EXPECT_EQ(CDlgDefaultBrowser::PositionBelowSplash(row.dialog, row.splash, screen), row.expected)
            << row.what;

    // The dialog itself goes there when it opens.
    CDlgDefaultBrowser dlg;
    // The lower edge is 80 + 200 = 280 and the middle 100 + 250 = 350, the figures checked at the
    // end.
    dlg.m_splash = QRect(100, 80, 500, 200);
    QPoint at;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        // Taken while the dialog is open, as the position it opened at is what counts.
        at = request.dialog->frameGeometry().topLeft();
        EXPECT_EQ(request.dialog->objectName(), QStringLiteral("689"));
        request.dialog->reject();
        return request.dialog->result();
    });
    dlg.DoModal();
    EXPECT_EQ(at.y(), 280) << "its top at the splash's bottom edge";
    EXPECT_NEAR(at.x() + dlg.frameGeometry().width() / 2, 350, 2) << "centred under it";
}
