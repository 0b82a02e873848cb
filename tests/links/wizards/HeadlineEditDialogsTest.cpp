// The headline edit dialogs, driven through their controls and keys.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "links/feeds/RSS_Feed.h"
#include "links/wizards/FeedItemDlg.h"
#include "links/wizards/FeedItemsDlg.h"
#include "platform/ui/ModalResponder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

// The id written in decimal is the object name searched for. Null tells a test that the dialog was
// built without that control.
template <typename T> T *control(QWidget *dialog, int id)
{
    return dialog->findChild<T *>(QString::number(id));
}

// sendEvent delivers the key before it returns, so a test can check the effect on its next line,
// and the event may live on the stack. The key goes straight to the target, whichever widget has
// the focus.
void key(QWidget *target, int k, Qt::KeyboardModifiers mods)
{
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(target, &press);
}

// A headline the dialog accepts as valid, since it has a link and a title. Tests then break or
// change one field at a time.
CRSS_Item sample()
{
    CRSS_Item item;
    item.title() = QStringLiteral("Title");
    item.link() = QStringLiteral("http://x/1");
    item.description() = QStringLiteral("Text");
    item.texts[CRSS_Item::Author] = QStringLiteral("Ann");
    return item;
}

} // namespace

TEST(FeedItemDialog, ANewHeadlineNeedsALinkAndATitleOrDescription)
{
    struct Row
    {
        const char *name;
        const char *title, *link, *description;
        bool closes;
    };
    // A link is required, together with a title or a description. Thus "T" with a link closes and
    // "D" with a link closes, but a link alone does not, nor do title and description without a
    // link.
    const Row rows[] = {
        { "title and link", "T", "http://x", "", true },
        { "description and link, no title", "", "http://x", "D", true },
        { "title and description, no link", "T", "", "D", false },
        { "link only", "", "http://x", "", false },
    };
    for (const Row &r : rows) {
        QStringList messages;
        // Answers two dialogs. Clicking OK on invalid fields opens the message box while that
        // click is still being handled, so the responder is entered a second time, for 3024,
        // before the first call returns.
        pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
            QDialog *d = request.dialog;
            if (d->objectName() == QLatin1String("3024")) {
                // Read through the "text" property, so the test does not depend on the widget
                // class that shows the message.
                messages << d->findChild<QWidget *>(QStringLiteral("1311"))->property("text").toString();
                control<QPushButton>(d, 1)->click();
                return d->result();
            }
            EXPECT_EQ(d->windowTitle(), QStringLiteral("New Feed Item"));
            EXPECT_FALSE(control<QToolButton>(d, CFeedItemDlg::ID_NEXT))
                << "no navigation for a new headline";
            control<QLineEdit>(d, CFeedItemDlg::IDC_TITLE)->setText(QString::fromLatin1(r.title));
            control<QLineEdit>(d, CFeedItemDlg::IDC_LINK)->setText(QString::fromLatin1(r.link));
            control<QPlainTextEdit>(d, CFeedItemDlg::IDC_DESCRIPTION)
                ->setPlainText(QString::fromLatin1(r.description));
            control<QPushButton>(d, 1)->click();
            // A dialog that refused OK is still open and has no result yet, so 0 is returned. This
            // ends DoModal with something other than Accepted for the refused rows.
            const int result = d->isVisible() || d->result() == 0 ? 0 : d->result();
            if (!r.closes) {
                EXPECT_EQ(d->result(), 0) << r.name;
            }
            return result;
        });
        CFeedItemDlg dialog(QString(), QString(), nullptr);
        const int result = dialog.DoModal();
        EXPECT_EQ(result == QDialog::Accepted, r.closes) << r.name;
        // The message and the closing exclude each other: a row that closes shows no message, and
        // one that is refused shows at least one.
        EXPECT_EQ(messages.isEmpty(), r.closes) << r.name;
        if (!r.closes)
            EXPECT_TRUE(messages.first().startsWith(QLatin1String("Feed item properties are invalid.")))
                << r.name;
        else
            EXPECT_EQ(dialog.m_strLink, QStringLiteral("http://x")) << r.name;
    }
}

TEST(FeedItemDialog, NavigationAcceptAndCancelOfAHeadline)
{
    // The dialog works on this object through a pointer and stores into it, so the item is
    // declared first and outlives the dialog.
    CRSS_Item item = sample();
    QList<int> commands;
    int applied = 0;
    CFeedItemDlg dialog(&item, nullptr);
    // Other kinds of message pass through this callback too; the filter keeps just the commands
    // for the comparison below.
    dialog.SetEventCallback([&](int message, int value, CFeedItemDlg *) {
        if (message == CFeedItemDlg::MessageCommand)
            commands << value;
    });
    dialog.SetAppliedCallback([&](CFeedItemDlg *) { ++applied; });
    dialog.show();
    QToolButton *accept = control<QToolButton>(&dialog, CFeedItemDlg::ID_ACCEPT);
    QToolButton *cancel = control<QToolButton>(&dialog, CFeedItemDlg::ID_CANCEL_CHANGES);
    ASSERT_TRUE(accept && cancel);
    // The buttons follow the fields with a short delay and not at once, so their state is polled
    // for up to a second.
    ASSERT_TRUE(vrtest::waitUntil([&] { return !accept->isEnabled(); }, 1000));
    control<QLineEdit>(&dialog, CFeedItemDlg::IDC_TITLE)->setText(QStringLiteral("Changed"));
    ASSERT_TRUE(vrtest::waitUntil([&] { return accept->isEnabled() && cancel->isEnabled(); }, 1000))
        << "within 300 ms of the change";
    // Alt+C drops the change; the buttons go off again.
    key(&dialog, Qt::Key_C, Qt::AltModifier);
    // The text is back as soon as the key has been handled; just the state of the buttons needs
    // another wait.
    EXPECT_EQ(control<QLineEdit>(&dialog, CFeedItemDlg::IDC_TITLE)->text(), QStringLiteral("Title"));
    ASSERT_TRUE(vrtest::waitUntil([&] { return !accept->isEnabled(); }, 1000));
    // Alt+A stores a change into the headline.
    control<QLineEdit>(&dialog, CFeedItemDlg::IDC_AUTHOR)->setText(QStringLiteral("Bob"));
    key(&dialog, Qt::Key_A, Qt::AltModifier);
    // The headline is changed while the dialog stays open. A count of 1 also shows that the
    // dropped change before it did not report itself as applied.
    EXPECT_EQ(item.texts[CRSS_Item::Author], QStringLiteral("Bob"));
    EXPECT_EQ(applied, 1);
    // The navigation keys go to the owner.
    for (int k : { Qt::Key_Home, Qt::Key_Up, Qt::Key_Down, Qt::Key_End })
        key(&dialog, k, Qt::AltModifier);
    // Comparing the whole list checks the order, and also that Alt+C and Alt+A sent no command to
    // the owner.
    EXPECT_EQ(commands,
        (QList<int> { CFeedItemDlg::ID_FIRST, CFeedItemDlg::ID_PREVIOUS, CFeedItemDlg::ID_NEXT,
            CFeedItemDlg::ID_LAST }));
    // The owner decides which directions are open. With these values the jump to the first
    // headline goes off and the one to the last stays on.
    dialog.EnableNavigation(false, false, true, true);
    EXPECT_FALSE(control<QToolButton>(&dialog, CFeedItemDlg::ID_FIRST)->isEnabled());
    EXPECT_TRUE(control<QToolButton>(&dialog, CFeedItemDlg::ID_LAST)->isEnabled());
}

// Alt+A with invalid fields tells the user and stores nothing, for an
// edited headline and for a new one alike.
TEST(FeedItemDialog, AcceptWithInvalidFieldsTellsAndStoresNothing)
{
    // Both constructors are covered: one edits an existing headline, the other starts from empty
    // strings with no headline behind it.
    for (const bool edited : { true, false }) {
        SCOPED_TRACE(edited ? "edited" : "new");
        CRSS_Item item = sample();
        int applied = 0;
        std::unique_ptr<CFeedItemDlg> dialog = edited
            ? std::make_unique<CFeedItemDlg>(&item, nullptr)
            : std::make_unique<CFeedItemDlg>(QString(), QString(), nullptr);
        dialog->SetAppliedCallback([&](CFeedItemDlg *) { ++applied; });
        dialog->show();
        QStringList messages;
        // The edit dialog is shown without DoModal, so the message box is the one dialog expected
        // to arrive here.
        pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
            messages
                << request.dialog->findChild<QWidget *>(QStringLiteral("1311"))->property("text").toString();
            control<QPushButton>(request.dialog, 1)->click();
            return request.dialog->result();
        });
        // Taking the link away is enough to make the sample invalid although its title is still
        // there. In the new headline the fields are empty to begin with.
        control<QLineEdit>(dialog.get(), CFeedItemDlg::IDC_LINK)->clear();
        key(dialog.get(), Qt::Key_A, Qt::AltModifier);
        // Has to stop the test on a failure, because the next line reads the first message and an
        // empty list has none.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().startsWith(QLatin1String("Feed item properties are invalid.")));
        EXPECT_EQ(item.link(), QStringLiteral("http://x/1"));
        EXPECT_EQ(applied, 0);
    }
}

// Ctrl+B (Ctrl alone) browses for a file, which becomes the link; a
// cancelled browse keeps the link.
TEST(FeedItemDialog, BrowseForFileTakesTheChosenFileAsTheLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("Notes.txt")), "notes");
    int browses = 0;
    // Captured by reference, so clearing it later turns the same responder from choosing the file
    // into cancelling.
    bool choose = true;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        auto *browse = qobject_cast<QFileDialog *>(request.dialog);
        EXPECT_TRUE(browse);
        if (!browse)
            return 0;
        ++browses;
        browse->setDirectory(dir.path());
        browse->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Notes.txt"));
        // The cast reaches the public accept of QDialog, as the one in QFileDialog is protected.
        if (choose)
            static_cast<QDialog *>(browse)->accept();
        else
            browse->reject();
        return browse->result();
    });
    CFeedItemDlg dialog(QStringLiteral("T"), QString(), nullptr);
    dialog.show();
    auto *link = control<QLineEdit>(&dialog, CFeedItemDlg::IDC_LINK);
    auto *check = control<QToolButton>(&dialog, CFeedItemDlg::ID_CHECK_LINK);
    // The link starts empty, so there is nothing to check yet; the button comes on once a file has
    // been chosen.
    EXPECT_FALSE(check->isEnabled());
    // Sent to the link field and not to the dialog, as when the user is typing there.
    key(link, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(browses, 0) << "Ctrl+Shift+B is not the shortcut";
    key(link, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(browses, 1);
    EXPECT_EQ(link->text(), dir.filePath(QStringLiteral("Notes.txt")));
    EXPECT_TRUE(check->isEnabled());
    choose = false;
    control<QToolButton>(&dialog, CFeedItemDlg::ID_BROWSE)->click();
    // The count shows that the button did open the file dialog, so the unchanged link comes from
    // the cancel and not from a click without effect.
    EXPECT_EQ(browses, 2);
    EXPECT_EQ(link->text(), dir.filePath(QStringLiteral("Notes.txt")));
}

// OK (Enter) while the link's suggestion list is open takes the
// suggestion: the list closes and the dialog stays.
TEST(FeedItemDialog, OkWithTheSuggestionListOpenOnlyClosesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Gives the completer a real file to suggest for the typed "/pa".
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("page.html")), "<p>page</p>");
    CFeedItemDlg dialog(QStringLiteral("T"), QString(), nullptr);
    dialog.show();
    auto *link = control<QLineEdit>(&dialog, CFeedItemDlg::IDC_LINK);
    // A widget has the keyboard focus only in an active window, so the window is activated first
    // and the focus is waited for before typing.
    dialog.activateWindow();
    link->setFocus();
    ASSERT_TRUE(vrtest::waitUntil([&] { return link->hasFocus(); }));
    // Real key presses are needed here, because setting the text from code does not make a line
    // edit open its suggestions.
    QTest::keyClicks(link, dir.path() + QStringLiteral("/pa"));
    QAbstractItemView *popup = nullptr;
    // The completer is looked up again on each poll, as it may not be there yet. The pointer is
    // kept outside the lambda for the check after the click.
    ASSERT_TRUE(vrtest::waitUntil([&] {
        popup = link->completer() ? link->completer()->popup() : nullptr;
        return popup && popup->isVisible();
    }));
    control<QPushButton>(&dialog, 1)->click();
    EXPECT_TRUE(dialog.isVisible());
    // 0 is the result of a dialog that has not been accepted, so this OK was used up by the list.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(link->hasFocus());
    // With the list closed, OK ends the dialog.
    link->setText(QStringLiteral("http://x/1"));
    // The title was given to the constructor and the link has just been set, so the fields are
    // valid and this second OK is accepted.
    control<QPushButton>(&dialog, 1)->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST(FeedItemsDialog, OnlyTickedFieldsComeBack)
{
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        QDialog *d = request.dialog;
        // Edited but not ticked: never returned.
        control<QLineEdit>(d, CFeedItemsDlg::IDC_CATEGORY)->setText(QStringLiteral("edited"));
        // The text is changed again after the tick, from "typed" to "kept". The second value must
        // come back, so the field is read at OK and not when its box is ticked.
        control<QLineEdit>(d, CFeedItemsDlg::IDC_COMMENT)->setText(QStringLiteral("typed"));
        control<QCheckBox>(d, CFeedItemsDlg::IDC_USE_COMMENT)->setChecked(true);
        control<QLineEdit>(d, CFeedItemsDlg::IDC_COMMENT)->setText(QStringLiteral("kept"));
        // An empty date takes now when its box is ticked.
        control<QCheckBox>(d, CFeedItemsDlg::IDC_USE_PUBDATE)->setChecked(true);
        // Checked before OK, so the date has to be filled in by the tick itself.
        EXPECT_FALSE(control<QLineEdit>(d, CFeedItemsDlg::IDC_PUBDATE)->text().isEmpty());
        control<QPushButton>(d, 1)->click();
        return d->result();
    });
    CFeedItemsDlg dialog;
    // The test does not tick the author's box, yet the value comes back below, so setting a field
    // from code counts as using it.
    dialog.SetAuthor(QStringLiteral("Ann"));
    ASSERT_EQ(dialog.DoModal(), QDialog::Accepted);
    // The category starts with a text of its own, to show that the getter of an unticked field
    // answers 0 and leaves the caller's string as it was.
    QString author, category = QStringLiteral("untouched"), comment, date;
    EXPECT_EQ(dialog.GetAuthor(&author), 1);
    EXPECT_EQ(author, QStringLiteral("Ann"));
    EXPECT_EQ(dialog.GetCategory(&category), 0);
    EXPECT_EQ(category, QStringLiteral("untouched"));
    EXPECT_EQ(dialog.GetComment(&comment), 1);
    EXPECT_EQ(comment, QStringLiteral("kept"));
    // The text is the current time, so the test asks just that there is one.
    EXPECT_EQ(dialog.GetPubDate(&date), 1);
    EXPECT_FALSE(date.isEmpty());
}

// VR_SHOTS_DIR (with a display) names a folder for pictures of both dialogs.
TEST(FeedItemDialog, Pictures)
{
    const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
    // Skipping makes the test show up as skipped and not as passed when no pictures were taken.
    if (shots.isEmpty() || !qEnvironmentVariableIsSet("DISPLAY"))
        GTEST_SKIP() << "VR_SHOTS_DIR or DISPLAY not set";
    // Declared before the dialog that points to it, so it is still there when that dialog is
    // destroyed.
    CRSS_Item item = sample();
    item.texts[CRSS_Item::PubDate] = QStringLiteral("Sat, 19 Dec 2026 10:00:00 GMT");
    CFeedItemDlg one(&item, nullptr);
    CFeedItemsDlg several;
    several.SetAuthor(QStringLiteral("Ann"));
    // Shows the dialog without running it, waits for it to be exposed and painted, and hides it
    // again before the next picture.
    const auto shoot = [&](QDialog *d, const QString &name) {
        d->show();
        vrtest::waitUntil([&] { return d->windowHandle() && d->windowHandle()->isExposed(); });
        QEventLoop settle; // only for the picture: the dialog paints after it is exposed
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
        // Waits for the program to finish; hiding the window any earlier could take it away during
        // the capture.
        QProcess::execute(QStringLiteral("import"),
            { QStringLiteral("-window"), QString::number(d->winId()), shots + u'/' + name });
        d->hide();
    };
    shoot(&one, QStringLiteral("feed-item-3063.png"));
    shoot(&several, QStringLiteral("feed-items-29539.png"));
}
