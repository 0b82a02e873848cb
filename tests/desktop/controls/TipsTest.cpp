/*
 * Runs the tip and about dialogs without a user, and checks a symbol button, mouse-leave tracking
 * and a banner's width. A ModalResponderScope answers a dialog's modal run: its function gets the
 * open dialog, clicks or reads what it needs and returns the result. The dialogs keep their
 * settings in the shared program profile, so the tips fixture clears its section before a test,
 * while its tips file lives in a temporary folder.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/CtrlHtmlStatic.h"
#include "desktop/controls/CtrlSymbolButton.h"
#include "desktop/controls/DlgAbout.h"
#include "desktop/controls/DlgTipOfTheDay.h"
#include "platform/registry/Profile.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/CtrlBannerStatic.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using pf::ui::findControl;

namespace {

class Tips : public testing::Test
{
protected:
    void SetUp() override
    {
        pf::Profile::program().deleteSection(QStringLiteral("TipOfTheDay"));
        // Of these lines the comment, the blank one and the two indented ones are left out. The
        // welcome text becomes tip 0 and the three lines from "Tip one" on are tips 1 to 3, so
        // tipCount() is 3.
        write("; tips of the day\n\nWelcome to the desktop!\n\tindented note\n First tip\nTip one\nTip two\n"
              "Tip <b>three</b>\n");
    }
    void write(const QByteArray &text)
    {
        QFile f(dir.path() + QStringLiteral("/Tips.txt"));
        // ASSERT_TRUE leaves the function by a plain return, so it needs a helper that returns
        // void, and it stops this helper but not the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Opens the dialog, runs `act` on it, closes it; answers what it showed.
    struct Seen
    {
        QString header;
        int tip;
        QString text;
        bool arrows;
    };
    // The order matters: `act` works on the open dialog, then its state is copied, and only then
    // does button 1 close it. If the dialog never opens, the zeroed values come back.
    Seen run(const std::function<void(CDlgTipOfTheDay *)> &act = {})
    {
        Seen seen {};
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            auto *d = static_cast<CDlgTipOfTheDay *>(r.dialog);
            if (act)
                act(d);
            seen = { d->headerWord(), d->currentTip(), d->tipText(),
                findControl<QPushButton>(d, CDlgTipOfTheDay::IDC_NEXT)->isEnabled() };
            findControl<QPushButton>(d, 1)->click();
            return d->result();
        });
        CDlgTipOfTheDay dlg(QString(), nullptr, dir.path());
        dlg.DoModal();
        return seen;
    }
    int tipNo()
    {
        // The default of -1 tells a missing entry from a stored tip 0.
        return pf::Profile::program().GetProfileInt(
            QStringLiteral("TipOfTheDay"), QStringLiteral("TipNo"), -1);
    }
    vrtest::TempDir dir;
};

TEST_F(Tips, FirstRunWelcomesThenWalksOn)
{
    Seen s = run([](CDlgTipOfTheDay *d) {
        EXPECT_EQ(d->headerWord(), QStringLiteral("Welcome"));
        EXPECT_EQ(d->currentTip(), 0);
        EXPECT_EQ(d->tipText(), QStringLiteral("Welcome to the desktop!"));
        EXPECT_EQ(d->tipCount(), 3);
        findControl<QPushButton>(d, CDlgTipOfTheDay::IDC_NEXT)->click();
    });
    EXPECT_EQ(s.header, QStringLiteral("Did you know..."));
    EXPECT_EQ(s.tip, 1);
    EXPECT_EQ(s.text, QStringLiteral("Tip one"));
    EXPECT_EQ(tipNo(), 1);
    // The next opening shows the tip after the last one shown.
    s = run();
    EXPECT_EQ(s.header, QStringLiteral("Did you know..."));
    EXPECT_EQ(s.tip, 2);
    s = run([](CDlgTipOfTheDay *d) { d->Next(); });
    EXPECT_EQ(s.tip, 1); // ">>" on the last tip wraps
    s = run([](CDlgTipOfTheDay *d) {
        d->Previous();
        EXPECT_EQ(d->currentTip(), 1);
        d->Previous();
    });
    EXPECT_EQ(s.tip, 3); // "<<" on tip 1 shows the last
    s = run();
    EXPECT_EQ(s.tip, 1); // after the last, the first
}

// The tips the program ships: a welcome text and tips to walk through, no
// "missing" text.
TEST_F(Tips, TheShippedFileWelcomesAndHasTips)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(VR_PROGRAM_DIR "/VDTips.tip")));
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *d = static_cast<CDlgTipOfTheDay *>(r.dialog);
        EXPECT_EQ(d->headerWord(), QStringLiteral("Welcome"));
        EXPECT_TRUE(d->tipText().contains(QStringLiteral("Velunor Desktop"))) << d->tipText().toStdString();
        EXPECT_GE(d->tipCount(), 5);
        EXPECT_TRUE(findControl<QPushButton>(d, CDlgTipOfTheDay::IDC_NEXT)->isEnabled());
        // Starting from the welcome text, as many steps as there are tips visit tips 1 to
        // tipCount() once each.
        for (int i = 0; i < d->tipCount(); ++i) {
            d->Next();
            EXPECT_FALSE(d->tipText().isEmpty()) << "tip " << d->currentTip();
        }
        findControl<QPushButton>(d, 1)->click();
        return d->result();
    });
    CDlgTipOfTheDay dlg(QStringLiteral("VDTips.tip"), nullptr, QStringLiteral(VR_PROGRAM_DIR));
    dlg.DoModal();
}

TEST_F(Tips, AChangedFileStartsAtTipOne)
{
    run();
    pf::Profile::program().WriteProfileInt(QStringLiteral("TipOfTheDay"), QStringLiteral("TipNo"), 2);
    // This stamp differs from the file's, so the stored tip 2 is dropped. With a matching stamp
    // the dialog would go on to tip 3.
    pf::Profile::program().WriteProfileString(QStringLiteral("TipOfTheDay"), QStringLiteral("TimeStamp"),
        QStringLiteral("Mon Jan  1 00:00:00 2001"));
    EXPECT_EQ(run().tip, 1);
}

TEST_F(Tips, AMissingFileSaysSoAndWritesNothing)
{
    QFile::remove(dir.path() + QStringLiteral("/Tips.txt"));
    const Seen s = run();
    EXPECT_TRUE(s.text.startsWith(QStringLiteral("Tips file missing:\r\n\r\n")));
    // The path as it is on the disk, not upper-cased (it would name no file).
    EXPECT_TRUE(s.text.endsWith(dir.path() + QStringLiteral("/Tips.txt"))) << s.text.toStdString();
    EXPECT_FALSE(s.arrows);
    // With nothing stored, a later run that finds the file still counts as the first one.
    EXPECT_EQ(tipNo(), -1);
}

TEST_F(Tips, StartUpOffClosesUnseenUnlessTheCreatorAsks)
{
    pf::Profile::program().WriteProfileInt(QStringLiteral("TipOfTheDay"), QStringLiteral("StartUp"), 0);
    int shown = 0;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        ++shown;
        r.dialog->done(1);
        return 1;
    });
    CDlgTipOfTheDay quiet(QString(), nullptr, dir.path());
    // DoModal() returns without asking the responder, so the count stays 0. Setting m_bStartup
    // overrides the stored setting for that one dialog.
    quiet.DoModal();
    EXPECT_EQ(shown, 0);
    CDlgTipOfTheDay asked(QString(), nullptr, dir.path());
    asked.m_bStartup = true;
    asked.DoModal();
    EXPECT_EQ(shown, 1);
}

TEST(SymbolButton, WingdingsArrowsWithoutTheFontAndTheHeight)
{
    CCtrlSymbolButton b;
    EXPECT_EQ(b.symbolCode(), 180);
    b.SetSymbol(16, QStringLiteral("Wingdings"), 240);
    EXPECT_EQ(b.text(), QString(QChar(0x21E8)));
    b.SetSymbolChar(239);
    EXPECT_EQ(b.text(), QString(QChar(0x21E6)));
    // Points times dpi over 72, rounded to the nearest and negated: 16 * 96 / 72 is 21.3 and gives
    // -21, 10 * 120 / 72 is 16.7 and gives -17.
    EXPECT_EQ(CCtrlSymbolButton::FontHeight(16, 96), -21);
    EXPECT_EQ(CCtrlSymbolButton::FontHeight(10, 120), -17);
    EXPECT_EQ(b.fontHeight(), CCtrlSymbolButton::FontHeight(16, b.logicalDpiY()));
}

// The record is made valid one field at a time, so a refusal with 0 can be put down to the field
// still wrong: the window, then the size, then the flags. Flag 2 asks for leave tracking, as in
// the Win32 call, and is answered with 2.
TEST(MouseLeave, RefusesBadRecordsAndTellsTheWindow)
{
    TrackMouseEventRecord r;
    EXPECT_EQ(TrackMouseLeave(r), 0); // no window
    QWidget w;
    w.resize(50, 50);
    w.show();
    r.window = &w;
    r.cbSize = 12;
    EXPECT_EQ(TrackMouseLeave(r), 0);
    r.cbSize = 16;
    r.dwFlags = 1;
    EXPECT_EQ(TrackMouseLeave(r), 0);
    r.dwFlags = 2;
    struct LeaveSpy : QObject
    {
        int leaves = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Leave)
                ++leaves;
            // False lets the event go on to the window; the spy just counts.
            return false;
        }
    } spy;
    w.installEventFilter(&spy);
    // Puts the cursor well outside the 50 x 50 window. The leave event comes through the event
    // loop, hence the wait below of up to two seconds.
    QCursor::setPos(w.mapToGlobal(QPoint(200, 200)));
    EXPECT_EQ(TrackMouseLeave(r), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.leaves > 0; }, 2000));
}

} // namespace

namespace {

struct AboutRow
{
    const char *name;
    int act; // 0 OK, 1 close box, 2 link, 3 Escape
    int result;
};

void PrintTo(const AboutRow &r, std::ostream *os)
{
    *os << r.name;
}

class About : public testing::TestWithParam<AboutRow>
{
};

// Performs the row's action on the open dialog and compares what DoModal() answers. The close box
// counts as OK and gives 1, whereas Escape must give 2, not the 0 that QDialog uses for a rejected
// dialog.
TEST_P(About, Answers)
{
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        switch (GetParam().act) {
        case 0:
            findControl<QPushButton>(r.dialog, 1)->click();
            break;
        case 1:
            r.dialog->close();
            break;
        case 2:
            QTest::mouseClick(findControl<QLabel>(r.dialog, CDlgAbout::IDC_LINK), Qt::LeftButton);
            break;
        default:
            r.dialog->reject();
            break;
        }
        return r.dialog->result();
    });
    CDlgAbout dlg;
    EXPECT_EQ(dlg.DoModal(), GetParam().result);
}

const AboutRow kAboutRows[] = { { "Ok", 0, 1 }, { "CloseBox", 1, 1 }, { "Link", 2, 9 }, { "Escape", 3, 2 } };
INSTANTIATE_TEST_SUITE_P(Rows, About, testing::ValuesIn(kAboutRows), vrtest::RowName());

TEST(AboutDialog, VersionSupportAndSystemCheck)
{
    QString v, b;
    // The version is the part before the first comma and the build the part after the last; the 0
    // between them is dropped.
    CDlgAbout::SplitProductVersion(QStringLiteral("5.0,0,187"), &v, &b);
    EXPECT_EQ(v, QStringLiteral("5.0"));
    EXPECT_EQ(b, QStringLiteral("187"));
    pf::Profile::program().WriteProfileString(
        QStringLiteral("Settings"), QStringLiteral("Support Email"), QStringLiteral("help@example.org"));
    CDlgAbout dlg;
    QStringList mails;
    // Takes the place of opening a mail program, so the test sees the address without starting
    // one.
    dlg.openMail = [&](const QString &m) { mails.append(m); };
    findControl<QPushButton>(&dlg, CDlgAbout::IDC_SUPPORT)->click();
    EXPECT_EQ(mails, QStringList { QStringLiteral("mailto:help@example.org") });
    int checks = 0;
    CDlgAbout::systemCheckHook() = [&](QWidget *) { ++checks; };
    findControl<QPushButton>(&dlg, CDlgAbout::IDC_SYSTEMCHECK)->click();
    EXPECT_EQ(checks, 1);
    // The hook is shared by all about dialogs and refers to a local counter, so it has to be
    // emptied before the test ends.
    CDlgAbout::systemCheckHook() = {};
    CDlgAbout portable(nullptr, true);
    // isHidden() is asked because the dialog is not shown: isVisible() would be false for its
    // other buttons too.
    EXPECT_TRUE(findControl<QPushButton>(&portable, CDlgAbout::IDC_SUPPORT)->isHidden());
    EXPECT_TRUE(CDlgAbout::VersionText().startsWith(QStringLiteral("Velunor Desktop 2006 - ")))
        << CDlgAbout::VersionText().toStdString();
    EXPECT_TRUE(CDlgAbout::VersionText().contains(QStringLiteral("Version:  5")))
        << CDlgAbout::VersionText().toStdString();
}

// The banner asks for the width of its longest line: the shown dialog paints
// the product line whole (it was cut to the banner's smallest width).
TEST(AboutDialog, TheProductLineIsNotCutOff)
{
    pf::Profile::program().WriteProfileString(
        QStringLiteral("Settings"), QStringLiteral("Edition"), QStringLiteral("Professional Edition"));
    CDlgAbout dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto *banner = findControl<CCtrlBannerStatic>(&dlg, CDlgAbout::IDC_VERSION);
    ASSERT_NE(banner, nullptr);
    banner->repaint();
    const QString line = banner->line(0);
    EXPECT_TRUE(line.endsWith(QStringLiteral("Professional Edition"))) << line.toStdString();
    // Rebuilds the font of the product line, 18 pixels high in the heaviest weight, to measure the
    // text apart from the banner. If the banner's title font changes, these values must follow.
    QFont title = banner->font();
    title.setPixelSize(18);
    title.setWeight(QFont::Black);
    EXPECT_GE(banner->lineRect(0).width(), QFontMetrics(title).horizontalAdvance(line));
    // The profile outlives the test, so the edition is taken out again before other tests read it.
    pf::Profile::program().deleteEntry(QStringLiteral("Settings"), QStringLiteral("Edition"));
}

} // namespace
