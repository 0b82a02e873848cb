// The progress dialog of the links tree's operations: the bar's positions
// as set and as stepped, Cancel that only asks until the operation ends the
// dialog, and the embedded form without Cancel.

#include "tests/support/GTestQt.h"

#include "links/core/ui/ProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// findChild looks through all descendants for a widget that has both this object name and type T,
// and gives null if there is none. A caller that uses the result at once therefore needs the id
// and the type to be right.
template <class T> T *control(QWidget *dialog, const char *id)
{
    return dialog->findChild<T *>(QString::fromLatin1(id));
}

} // namespace

TEST(ProgressDlg, Bar_MovesOnlyWhenThePositionChangesAndStepsThroughTheValuesBefore)
{
    CProgressDlg dialog(CProgressDlg::Window, nullptr, false);
    dialog.SetRange(0, 10);
    dialog.SetPos(2);
    // The spy is attached after the first SetPos, so the list holds just the signals sent from
    // position 2 onwards.
    QSignalSpy moved(&dialog, &CProgressDlg::barMoved);
    EXPECT_FALSE(dialog.SetPos(2)) << "the stored position sends nothing";
    EXPECT_EQ(moved.count(), 0);
    EXPECT_TRUE(dialog.StepTo(5));
    QList<int> values;
    for (const QList<QVariant> &m : moved)
        values << m.at(0).toInt();
    // The signal carries the position being left, not the one reached: going from 2 to 5 reports
    // 2, 3 and 4, and 5 is seen through GetPos alone.
    EXPECT_EQ(values, (QList<int> { 2, 3, 4 }));
    EXPECT_EQ(dialog.GetPos(), 5);
    EXPECT_FALSE(dialog.StepTo(5));
    dialog.SetRange(3, 7);
    EXPECT_EQ(dialog.GetPos(), 3) << "a new range starts at its lower bound";
    EXPECT_EQ(control<QProgressBar>(&dialog, "1063")->value(), 3);
}

TEST(ProgressDlg, Cancel_OnlyAsksUntilTheOperationEndsTheDialog)
{
    CProgressDlg dialog(CProgressDlg::Window, nullptr, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *cancel = control<QPushButton>(&dialog, "2");
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled()) << "disabled until the operation enables it";
    // Escape would reject an ordinary QDialog. Here, with Cancel disabled, it must neither hide
    // the dialog nor count as a request to cancel.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsCancelled());
    dialog.EnableCancel(true);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.IsCancelled());
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays until the operation ends it";
    // The accepted request disables the button again, so a second click cannot repeat it while the
    // operation winds down.
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(control<QLabel>(&dialog, "1065")->text(), QStringLiteral("Wait for cancellation"));
    dialog.EndOperation();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ProgressDlg, Embedded_HasNoCancelAndAWhiteBackground)
{
    QWidget page;
    // The dialog is a child of page, which deletes it at the end of the test.
    auto *dialog = new CProgressDlg(CProgressDlg::Embedded, &page, false);
    page.show();
    dialog->show();
    auto *cancel = control<QPushButton>(dialog, "2");
    EXPECT_FALSE(cancel->isVisible());
    // In the embedded form this call has no effect, so shared operation code can make it for
    // either form.
    dialog->EnableCancel(true);
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(dialog->isWindow());
}

TEST(ProgressDlg, SavesAPictureWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    CProgressDlg dialog(CProgressDlg::Window, nullptr, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.SetMode(ITreeProgress::countedExport);
    dialog.SetOperationText(QStringLiteral("Exporting Velunor Bookmark"));
    dialog.SetActionText(QStringLiteral("News"));
    dialog.SetInfoText(QStringLiteral("3,000 of 10,000 items"));
    dialog.SetRange(0, 10000);
    dialog.SetPos(3000);
    dialog.EnableCancel(true);
    // Handles the pending paint events first, so that the picture shows the texts and the bar at
    // 3000 of 10000.
    QApplication::processEvents();
    dialog.screen()->grabWindow(0).save(folder + QStringLiteral("/links-progress-dialog.png"));
}
