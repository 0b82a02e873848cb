// The scope questions of the feed commands, answered through the controls a
// user would use, over nodes of a real tree.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/support/WaitFor.h"

#include "links/core/ILinkFeedChoices.h"
#include "links/wizards/LinkWizards.h"
#include "links/wizards/RemoveOldHeadlinesDlg.h"
#include "links/wizards/UpdateAllFeedsDlg.h"
#include "platform/ui/ModalResponder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

using namespace linktest;

namespace {

// Looks the control up by its object name, which is the decimal text of its id. An id the dialog
// does not have, or one that belongs to another widget type, gives null, and a test below uses
// that null to show that a template has no scope radios.
template <typename T> T *control(QWidget *dialog, int id)
{
    return dialog->findChild<T *>(QString::number(id));
}

// A button that is not in the dialog counts as disabled, so an expected true needs both a present
// and an enabled button.
bool enabled(QWidget *dialog, int id)
{
    QRadioButton *button = control<QRadioButton>(dialog, id);
    return button && button->isEnabled();
}

// As with enabled, an absent radio reads as false instead of crashing the test.
bool checked(QWidget *dialog, int id)
{
    QRadioButton *button = control<QRadioButton>(dialog, id);
    return button && button->isChecked();
}

// A picture of the shown dialog under a real display, when asked for.
void shoot(QDialog *dialog, const QString &name)
{
    // An empty value counts as not set. Without both variables the function returns before it
    // shows anything, so an ordinary run needs neither a window manager nor the import program.
    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    if (shots.isEmpty() || !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    dialog->show();
    dialog->raise();
    // The result is not used: a window that does not get exposed costs the picture but does not
    // fail the test.
    vrtest::waitUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); });
    // Only for the picture: the window manager draws its frame a moment after the window is exposed.
    QEventLoop settle;
    // The nested loop keeps handling events for these 300 ms, so the dialog can still paint. A
    // plain sleep would block that painting.
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    // execute waits until the program has ended, so the window is still up while it is captured;
    // hiding it has to come after this call.
    QProcess::execute(QStringLiteral("import"),
        { QStringLiteral("-frame"), QStringLiteral("-window"), QString::number(dialog->winId()),
            shots + u'/' + name });
    dialog->hide();
}

class FeedScopeDialogs : public testing::Test
{
protected:
    // Builds root > Folder > Feed > Inner, with Lone beside Feed. That gives the three cases the
    // scope choices depend on: a feed with a feed below it, a feed with nothing below, and a
    // folder that is no feed itself but holds some.
    void SetUp() override
    {
        folder = makeChild(library.root(), 0, QStringLiteral("Folder"));
        feedWithFeeds = makeChild(folder, 1, QStringLiteral("Feed"));
        makeChild(feedWithFeeds, 1, QStringLiteral("Inner"));
        loneFeed = makeChild(folder, 1, QStringLiteral("Lone"));
    }
    // GoogleTest makes a new fixture for each test, so a test starts from this same small tree,
    // and the pointers below are set again by SetUp.
    Library library;
    CSF_Node *folder = nullptr;
    CSF_Node *feedWithFeeds = nullptr;
    CSF_Node *loneFeed = nullptr;
};

} // namespace

TEST_F(FeedScopeDialogs, RemoveOffersTheScopesTheNodeHas)
{
    using D = CRemoveOldHeadlinesDlg;
    struct Row
    {
        const char *name;
        CSF_Node *node;
        bool folderOnly, subfolders, both;
        // The radio expected to be picked at the start. It is the node itself for both feeds; for
        // the folder, where that radio is off, the pick moves to the subfolders.
        int checkedId;
    };
    const Row rows[] = {
        { "a feed with feeds below", feedWithFeeds, true, true, true, D::IDC_FOLDER_ONLY },
        { "a feed alone", loneFeed, true, false, false, D::IDC_FOLDER_ONLY },
        { "a folder", folder, false, true, false, D::IDC_SUBFOLDERS_ONLY },
    };
    for (const Row &r : rows) {
        // The dialog is read without being shown or run, so its constructor alone has to set the
        // title, the enabled radios and the first pick.
        D dialog(D::IDD_WITH_SCOPE, r.node, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Remove Old Headlines")) << r.name;
        EXPECT_EQ(enabled(&dialog, D::IDC_FOLDER_ONLY), r.folderOnly) << r.name;
        EXPECT_EQ(enabled(&dialog, D::IDC_SUBFOLDERS_ONLY), r.subfolders) << r.name;
        EXPECT_EQ(enabled(&dialog, D::IDC_FOLDER_AND_SUBFOLDERS), r.both) << r.name;
        EXPECT_TRUE(checked(&dialog, r.checkedId)) << r.name;
        EXPECT_EQ(control<QComboBox>(&dialog, D::IDC_AGE)->currentText(), QStringLiteral("All")) << r.name;
        // Eight entries mean rows 0 to 7, so the row 7 picked in the answers test is the last one.
        EXPECT_EQ(control<QComboBox>(&dialog, D::IDC_AGE)->count(), 8) << r.name;
    }
    D folderDialog(D::IDD_WITH_SCOPE, folder, nullptr);
    shoot(&folderDialog, QStringLiteral("remove-old-headlines-3042.png"));
    D ageOnly(D::IDD_AGE_ONLY, folder, nullptr);
    // This template has no scope radios at all, which differs from having them disabled: the
    // lookup itself must give null.
    EXPECT_FALSE(control<QRadioButton>(&ageOnly, D::IDC_FOLDER_ONLY));
    shoot(&ageOnly, QStringLiteral("remove-old-headlines-29522.png"));
}

TEST_F(FeedScopeDialogs, RemoveAnswersTheScopeAndTheAge)
{
    using D = CRemoveOldHeadlinesDlg;
    struct Row
    {
        const char *name;
        int templateId;
        CSF_Node *node;
        int pick; // a radio id, or 0
        int ageRow;
        // Scope 3 is the node alone, 4 its subfolders and 5 both. The age is the number of the
        // picked row, except that row 0, "All", answers -1: row 3 gives 3, row 7 gives 7.
        int scope, age;
    };
    const Row rows[] = {
        { "all of one feed", D::IDD_WITH_SCOPE, feedWithFeeds, 0, 0, 3, -1 },
        { "a week, subfolders", D::IDD_WITH_SCOPE, feedWithFeeds, D::IDC_SUBFOLDERS_ONLY, 3, 4, 3 },
        { "a year, both", D::IDD_WITH_SCOPE, feedWithFeeds, D::IDC_FOLDER_AND_SUBFOLDERS, 7, 5, 7 },
        { "the age-only dialog is always the node", D::IDD_AGE_ONLY, folder, 0, 1, 3, 1 },
    };
    for (const Row &r : rows) {
        // Plays the user while DoModal runs, so it has to exist before that call. It reads r by
        // reference and ends with the same loop pass.
        pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &request) {
            if (r.pick)
                control<QRadioButton>(request.dialog, r.pick)->click();
            control<QComboBox>(request.dialog, D::IDC_AGE)->setCurrentIndex(r.ageRow);
            // The button with id 1 accepts the dialog, and the result is read after the click
            // because the click is what sets it.
            control<QPushButton>(request.dialog, 1)->click();
            return request.dialog->result();
        });
        D dialog(r.templateId, r.node, nullptr);
        ASSERT_EQ(dialog.DoModal(), QDialog::Accepted) << r.name;
        // Scope and age are asked for after the dialog has closed, so it has to keep the answers
        // beyond DoModal.
        EXPECT_EQ(dialog.scope(), r.scope) << r.name;
        EXPECT_EQ(dialog.age(), r.age) << r.name;
    }
}

TEST_F(FeedScopeDialogs, UpdateOffersTheChoicesTheNodeHasAndAnswersOne)
{
    using D = CUpdateAllFeedsDlg;
    struct Row
    {
        const char *name;
        CSF_Node *node;
        bool feed, subfolders, both;
    };
    // The root has feeds further down, yet its subfolder choice is expected to be off as well. The
    // combined choice is on just where both single ones are, which here is the feed with Inner
    // below it.
    const Row rows[] = {
        { "the root offers only all feeds", library.root(), false, false, false },
        { "a folder", folder, false, true, false },
        { "a feed alone", loneFeed, true, false, false },
        { "a feed with feeds below", feedWithFeeds, true, true, true },
    };
    for (const Row &r : rows) {
        D dialog(r.node, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Update All Feeds")) << r.name;
        // Updating all feeds does not depend on the node: it is enabled and picked at the start in
        // the four rows.
        EXPECT_TRUE(enabled(&dialog, D::IDC_ALL) && checked(&dialog, D::IDC_ALL)) << r.name;
        EXPECT_EQ(enabled(&dialog, D::IDC_FEED), r.feed) << r.name;
        EXPECT_EQ(enabled(&dialog, D::IDC_SUBFOLDERS), r.subfolders) << r.name;
        EXPECT_EQ(enabled(&dialog, D::IDC_FEED_AND_SUBFOLDERS), r.both) << r.name;
    }
    {
        D dialog(feedWithFeeds, nullptr);
        shoot(&dialog, QStringLiteral("update-all-feeds-29517.png"));
    }
    // Each row picks a radio and then presses a button: 1 for OK, 2 for Cancel. The last row picks
    // the feed and cancels, so the cancel must win over the picked radio.
    const struct
    {
        int pick;
        int button;
        int choice;
    } answers[] = {
        { D::IDC_ALL, 1, D::ChoiceAll },
        { D::IDC_FEED, 1, D::ChoiceFeed },
        { D::IDC_SUBFOLDERS, 1, D::ChoiceSubfolders },
        { D::IDC_FEED_AND_SUBFOLDERS, 1, D::ChoiceFeedAndSubfolders },
        { D::IDC_FEED, 2, D::ChoiceCancel },
    };
    for (const auto &a : answers) {
        pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &request) {
            control<QRadioButton>(request.dialog, a.pick)->click();
            control<QPushButton>(request.dialog, a.button)->click();
            return request.dialog->result();
        });
        D dialog(feedWithFeeds, nullptr);
        // Unlike the remove dialog, DoModal here returns the choice itself and not Accepted, so
        // callers compare it with the Choice values.
        EXPECT_EQ(dialog.DoModal(), a.choice) << a.pick << ' ' << a.button;
    }
}

TEST_F(FeedScopeDialogs, TheNodeCommandsAskThroughTheDialogs)
{
    CFeedChoiceDialogs dialogs;
    // The node commands below reach their dialogs through the library, so this has to come before
    // them.
    library.handIn(dialogs);
    int shown = 0;
    pf::ui::ModalResponderScope answer([&](const pf::ui::ModalRequest &request) {
        ++shown;
        // A dialog's object name is its template number. The counter tells which one is due, so
        // the remove command has to run before the update command.
        EXPECT_EQ(
            request.dialog->objectName(), shown == 1 ? QStringLiteral("3042") : QStringLiteral("29517"));
        // Both questions are cancelled, so neither command may go on to do its work.
        control<QPushButton>(request.dialog, 2)->click();
        return request.dialog->result();
    });
    folder->RemoveOldHeadlines(nullptr, false, CRemoveOldHeadlinesDlg::IDD_WITH_SCOPE, -1);
    folder->UpdateFeeds(nullptr, true, true, false, false);
    // Exactly two dialogs means that each command asked once. The flag that is still clear shows
    // that the cancelled update did not mark the feed.
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(feedWithFeeds->m_bForceRefresh);
}
