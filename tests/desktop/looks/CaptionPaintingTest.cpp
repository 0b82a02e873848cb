// The caption painter's settings: the 96-byte record, the mapping of its
// alignments and ellipsis modes to the painter's format and back, and the
// "Customize Caption Painting" dialog run with its answers given by the test.

#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ui/CtrlOXCaptionPainter.h"
#include "desktop/looks/ui/DP_CaptionPainting.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/LogFont.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <cstring>

namespace {

// gradientAlgorithm is 1 and gradientStart 2, so a swap of these two neighbours shows in the byte
// test.
CaptionPaintSettings record(int fontHeight, pf::i32 back)
{
    CaptionPaintSettings r;
    pf::ui::LogFont lf;
    lf.height = fontHeight;
    lf.setFace(QStringLiteral("DejaVu Sans"));
    const QByteArray b = lf.toBytes();
    // The font fills the first 60 bytes of the record as raw LOGFONT bytes, so the back colour
    // follows at offset 60.
    std::memcpy(r.font.data(), b.constData(), 60);
    r.backColor = back;
    r.textColor = 0x00FFFFFF;
    r.gradient = 1;
    r.gradientAlgorithm = 1;
    r.gradientStart = 2;
    r.ellipsis = 1;
    r.horzAlign = 1;
    r.vertAlign = 1;
    r.shades = 40;
    return r;
}

} // namespace

TEST(CaptionPaintSettings, TheRecordIsItsNinetySixBytes)
{
    const CaptionPaintSettings r = record(-13, 0x00123456);
    const QByteArray bytes = r.toBytes();
    ASSERT_EQ(bytes.size(), 96);
    // Reads four bytes, lowest first. The cast to u8 comes before the widening because char may be
    // signed: the text colour is stored as FF FF FF 00, and a sign-extended FF would turn
    // 0x00FFFFFF into 0xFFFFFFFF.
    auto at = [&](int offset) {
        pf::u32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= pf::u32(pf::u8(bytes[offset + i])) << (8 * i);
        return v;
    };
    EXPECT_EQ(at(0), pf::u32(-13)) << "the LOGFONT's height first";
    EXPECT_EQ(at(60), 0x00123456u);
    EXPECT_EQ(at(64), 0x00FFFFFFu);
    EXPECT_EQ(at(68), 1u);
    EXPECT_EQ(at(72), 1u) << "algorithm before the starting point";
    EXPECT_EQ(at(76), 2u);
    EXPECT_EQ(at(80), 1u);
    EXPECT_EQ(at(92), 40u);
    CaptionPaintSettings back;
    // Offsets 84 and 88 are not read above; comparing the whole record after the way back covers
    // the fields there too.
    ASSERT_TRUE(CaptionPaintSettings::fromBytes(bytes, &back));
    EXPECT_EQ(back, r);
    EXPECT_FALSE(CaptionPaintSettings::fromBytes(bytes.left(95), &back)) << "a short record";
    EXPECT_EQ(CaptionPaintSettings::FromLook(r.ToLook()), r) << "a skin's caption look keeps every field";
}

TEST(CaptionPainter, EveryAlignmentAndEllipsisComesBack)
{
    // All 2 x 3 x 3 x 3 = 54 settings go in and come out. The painter keeps alignment and ellipsis
    // as format bits, so two choices mapped to the same bits would come back as one.
    CCtrlOXCaptionPainter painter;
    for (bool active : { true, false })
        for (int h = 0; h < 3; ++h)
            for (int v = 0; v < 3; ++v)
                for (int e = 0; e < 3; ++e) {
                    CaptionPaintSettings in = record(-12, 0x808080);
                    in.horzAlign = h;
                    in.vertAlign = v;
                    in.ellipsis = e;
                    painter.SetSettings(active, in);
                    CaptionPaintSettings out;
                    painter.GetSettings(active, &out);
                    EXPECT_EQ(out, in) << active << h << v << e;
                }
    // The format bits as the painter keeps them.
    CaptionPaintSettings r = record(-12, 0);
    r.horzAlign = 2;
    r.vertAlign = 2;
    r.ellipsis = 2;
    // The value 2 in all three fields stands for right, bottom and path ellipsis. The single-line
    // and modify-string bits have no field in the record, yet the format must contain them as
    // well.
    painter.SetSettings(true, r);
    EXPECT_EQ(painter.style(true).format,
        CCtrlOXCaptionPainter::dtSingleLine | CCtrlOXCaptionPainter::dtModifyString
            | CCtrlOXCaptionPainter::dtRight | CCtrlOXCaptionPainter::dtBottom
            | CCtrlOXCaptionPainter::dtPathEllipsis);
}

TEST(CaptionPainter, ZeroShadesKeepThePaintersCount)
{
    CCtrlOXCaptionPainter painter;
    CaptionPaintSettings r = record(-12, 0);
    r.shades = 77;
    painter.SetSettings(false, r);
    // A count of 0 does not overwrite: the 77 from the first call stays, so GetSettings can return
    // a count other than the one last passed in.
    r.shades = 0;
    painter.SetSettings(false, r);
    CaptionPaintSettings out;
    painter.GetSettings(false, &out);
    EXPECT_EQ(out.shades, 77);
}

TEST(CaptionPainter, PageSourceTexts)
{
    CCtrlOXCaptionPainter painter;
    char buffer[64];
    EXPECT_EQ(painter.GetPageCount(), 2);
    ASSERT_TRUE(painter.GetPageName(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Active");
    ASSERT_TRUE(painter.GetPageName(1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Inactive");
    ASSERT_TRUE(painter.GetPageDescription(1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Settings for inactive Window");
    EXPECT_FALSE(painter.GetPageName(2, buffer, sizeof buffer));
    ASSERT_TRUE(painter.GetGroupName(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Caption Painting");
    ASSERT_TRUE(painter.GetGroupDescription(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Caption Painting Group Tabs");
    EXPECT_EQ(painter.CreatePage(2), nullptr);
    // The test owns the page, while the painter only keeps a pointer to it. Page 0 belongs to the
    // active caption, hence page(true).
    std::unique_ptr<CCtrlTab2DDlgPage> page(painter.CreatePage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(painter.page(true), page.get());
    // If the painter still held its pointer after this, it would point to freed memory.
    page.reset();
    EXPECT_EQ(painter.page(true), nullptr) << "a freed page is forgotten";
}

namespace {

// Runs the dialog on `records`; `answer` works the dialog's pages.
bool customize(std::array<CaptionPaintSettings, 2> &records,
    std::function<void(CCtrlTab2DDlg *, CDP_CaptionPainting *active, CDP_CaptionPainting *inactive)> answer,
    int *changes = nullptr)
{
    // The responder stands in for the user while Customize runs its modal dialog. It returns the
    // dialog's own result, so each answer must accept or reject the dialog before it ends.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *dialog = qobject_cast<CCtrlTab2DDlg *>(r.dialog);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return 2;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Customize Caption Painting"));
        dialog->show();
        // Tab 1 is visited once and tab 0 chosen again, so both pages have been shown before the
        // answer works on their controls.
        dialog->container()->SelectTab(0, 1);
        dialog->container()->SelectTab(0, 0);
        CDP_CaptionPainting *active = nullptr, *inactive = nullptr;
        // The pages are told apart by isActiveCaption and not by the order in which findChildren
        // gives them.
        for (auto *page : dialog->findChildren<CDP_CaptionPainting *>())
            (page->isActiveCaption() ? active : inactive) = page;
        EXPECT_TRUE(active && inactive);
        if (active && inactive)
            answer(dialog, active, inactive);
        return dialog->result();
    });
    // The callback counts through the captured pointer; when the caller passes no counter it is
    // null and nothing is counted.
    return CCtrlOXCaptionPainter::Customize(
        records, nullptr, 0,
        [changes](void *, CCtrlOXCaptionPainter *) {
            if (changes)
                ++*changes;
        },
        nullptr);
}

} // namespace

TEST(CaptionPaintingDialog, CancelReturnsTheRecordsUnchangedApplyThenCancelTheApplied)
{
    // Index 0 is the inactive caption and index 1 the active one, the reverse of the page order:
    // changes made on the active page show up in records[1].
    const std::array<CaptionPaintSettings, 2> original { record(-11, 0x102030), record(-14, 0x405060) };
    std::array<CaptionPaintSettings, 2> records = original;
    int changes = 0;
    ASSERT_TRUE(customize(
        records,
        [](CCtrlTab2DDlg *dialog, CDP_CaptionPainting *active, CDP_CaptionPainting *) {
            pf::ui::findControl<QCheckBox>(active, CDP_CaptionPainting::ID_GRADIENT)->click();
            // ID_LEFT + 2 sets horzAlign to 2. The records start with 1, so the click is a real
            // change and counts as the second one.
            pf::ui::findControl<QAbstractButton>(active, CDP_CaptionPainting::ID_LEFT + 2)->click();
            dialog->reject();
        },
        &changes));
    EXPECT_EQ(records[0], original[0]);
    EXPECT_EQ(records[1], original[1]) << "Cancel leaves the painter as it was";
    EXPECT_EQ(changes, 2) << "each change reached the change callback";

    ASSERT_TRUE(
        customize(records, [](CCtrlTab2DDlg *dialog, CDP_CaptionPainting *active, CDP_CaptionPainting *) {
            pf::ui::findControl<QAbstractButton>(active, CDP_CaptionPainting::ID_LEFT + 2)->click();
            // Apply makes horzAlign = 2 part of the state that Cancel returns to. The click on
            // ID_TOP + 2 comes later, so reject undoes it and vertAlign goes back to 1.
            pf::ui::findControl<QPushButton>(dialog, CCtrlTab2DDlg::idApply)->click();
            pf::ui::findControl<QAbstractButton>(active, CDP_CaptionPainting::ID_TOP + 2)->click();
            dialog->reject();
        }));
    EXPECT_EQ(records[1].horzAlign, 2) << "applied";
    EXPECT_EQ(records[1].vertAlign, 1) << "changed after Apply, then cancelled";
    EXPECT_EQ(records[0], original[0]);
}

TEST(CaptionPaintingDialog, SystemColourStoresMinusOneAndReopensAsSystem)
{
    std::array<CaptionPaintSettings, 2> records { record(-11, 0x102030), record(-14, 0x405060) };
    ASSERT_TRUE(
        customize(records, [](CCtrlTab2DDlg *dialog, CDP_CaptionPainting *active, CDP_CaptionPainting *) {
            auto *back
                = pf::ui::findControl<CCtrlColorPickerButton>(active, CDP_CaptionPainting::ID_BACK_COLOR);
            // The popup's default button takes the colour away; the record then holds -1 in place
            // of a colour value.
            back->popup()->findChild<QToolButton *>(QStringLiteral("default"))->click();
            EXPECT_EQ(back->text(), QStringLiteral("System"));
            dialog->accept();
        }));
    EXPECT_EQ(records[1].backColor, -1);
    EXPECT_EQ(records[0].backColor, 0x102030);
    ASSERT_TRUE(
        customize(records, [](CCtrlTab2DDlg *dialog, CDP_CaptionPainting *active, CDP_CaptionPainting *) {
            // This second run starts from the -1 left by the first. It has to open as an invalid
            // colour and not as a real one built from the bits of -1.
            auto *back
                = pf::ui::findControl<CCtrlColorPickerButton>(active, CDP_CaptionPainting::ID_BACK_COLOR);
            EXPECT_FALSE(back->color().isValid());
            EXPECT_EQ(back->text(), QStringLiteral("System")) << "reopened on System";
            dialog->reject();
        }));
}

TEST(CaptionPaintingDialog, BothSamplesTakeTheTallerFont)
{
    std::array<CaptionPaintSettings, 2> records { record(-13, 0x102030), record(-40, 0x405060) };
    ASSERT_TRUE(customize(
        records, [](CCtrlTab2DDlg *dialog, CDP_CaptionPainting *active, CDP_CaptionPainting *inactive) {
            // Both samples use the larger of the heights 13 and 40, so 40 + 12 = 52. By its own
            // font the inactive one would be 13 + 12 = 25.
            EXPECT_EQ(active->sample()->height(), 52) << "|lfHeight| + 12 of the 40-pixel font";
            EXPECT_EQ(inactive->sample()->height(), 52) << "the sibling's taller font";
            dialog->reject();
        }));
}

// A picture of the dialog for the developer to look at: written only when
// VR_SHOTS_DIR names a folder.
TEST(CaptionPaintingShots, SavesTheDialogWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    std::array<CaptionPaintSettings, 2> records { record(-13, 0x804020), record(-13, 0x808080) };
    ASSERT_TRUE(customize(records, [&](CCtrlTab2DDlg *dialog, CDP_CaptionPainting *, CDP_CaptionPainting *) {
        // Pending layout and paint events are handled first, so that the grabbed picture shows the
        // finished dialog.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/looks-caption-painting.png")));
        dialog->reject();
    }));
}

TEST(CaptionPaintingDialog, TheFontSampleNamesTheFontOnTheCaptionsBackColour)
{
    std::array<CaptionPaintSettings, 2> records { record(-13, 0x102030), record(-13, 0x405060) };
    ASSERT_TRUE(
        customize(records, [](CCtrlTab2DDlg *dialog, CDP_CaptionPainting *active, CDP_CaptionPainting *) {
            auto *button = pf::ui::findControl<QPushButton>(active, CDP_CaptionPainting::ID_FONT);
            auto *sample = pf::ui::findControl<QLabel>(active, CDP_CaptionPainting::ID_FONT_SAMPLE);
            EXPECT_EQ(button->text(), QStringLiteral("F&ont")) << "the button keeps its caption";
            // The text ends in the height without its sign: -13 is shown as 13.
            EXPECT_TRUE(sample->text().endsWith(QStringLiteral(", 13"))) << sample->text().toStdString();
            EXPECT_FALSE(sample->text().startsWith(QLatin1Char(','))) << "the face the font resolves to";
            // The active caption is records[1] with 0x405060. The lowest byte is red, so the
            // expected colour is red 0x60, green 0x50, blue 0x40.
            EXPECT_EQ(sample->palette().color(QPalette::Window), QColor(0x60, 0x50, 0x40))
                << "the back colour behind the caption's text colour";
            dialog->reject();
        }));
}
