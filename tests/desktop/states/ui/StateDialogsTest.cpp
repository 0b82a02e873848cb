// The states' dialogs as a user meets them: the three answers of "Invalid
// State", a refused option-set name keeping its dialog open, the execution
// box at once or after its delay, the pause that lets timers run, and
// "Cleanup System" with its Clean All rule, and where the templates folder
// browser opens.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/states/ui/DP_Options_LoadSave.h"
#include "desktop/states/ui/DP_Options_Viewers.h"
#include "desktop/states/ui/DlgCleanupSystem.h"
#include "desktop/states/ui/DlgCreateOptionSet.h"
#include "desktop/states/ui/DlgInvalidState.h"
#include "desktop/states/ui/DlgStateExecution.h"
#include "desktop/states/ui/StateUi.h"
#include "platform/shell/gui/ShellIconHelpers.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using pf::ui::findControl;

TEST(StateDialogs, InvalidStateAnswersWhatWasClicked)
{
    struct Row
    {
        // The id of the button to click; 0 stands for no button and presses Escape instead.
        int button;
        IStateUi::InvalidChoice choice;
    };
    const Row rows[] = {
        { 4801, IStateUi::IgnoreAndContinue }, { 4802, IStateUi::RemoveAndContinue }, { 2, IStateUi::Cancel },
        { 0, IStateUi::Cancel }, // Escape
    };
    QWidget owner;
    CStateUi ui(&owner);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.button);
        QString shown;
        // The responder runs while invalidState has its dialog open. It reads the list, answers as
        // a user would and hands back the dialog's result, from which the choice is made. It ends
        // with this pass of the loop, so each row gets its own.
        pf::ui::ModalResponderScope answers([&](const pf::ui::ModalRequest &r) {
            shown = findControl<QPlainTextEdit>(r.dialog, 1000)->toPlainText();
            if (row.button)
                findControl<QPushButton>(r.dialog, row.button)->click();
            else
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            return r.dialog->result();
        });
        EXPECT_EQ(ui.invalidState(QStringLiteral("First Panel Folder, Second Panel Folder")), row.choice);
        EXPECT_EQ(shown, QStringLiteral("First Panel Folder, Second Panel Folder"));
    }
    // Built directly, without a list of components, the dialog must come up with an empty text.
    CDlgInvalidState dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Invalid State"));
    EXPECT_TRUE(dialog.list().isEmpty());
    EXPECT_EQ(findControl<QPushButton>(&dialog, 4802)->toolTip(),
        QStringLiteral("Select State but removes invalid components"));
}

TEST(StateDialogs, ARefusedOptionSetNameKeepsTheDialogOpen)
{
    QWidget owner;
    CStateUi ui(&owner);
    QStringList offered;
    bool stillOpen = false;
    // Held by pointer so that it can be ended in the middle of the test, before the second
    // responder takes over.
    auto answers = std::make_unique<pf::ui::ModalResponderScope>([&](const pf::ui::ModalRequest &r) {
        QDialog *dialog = r.dialog;
        auto *edit = findControl<QLineEdit>(dialog, 1386);
        auto *ok = findControl<QPushButton>(dialog, 1);
        EXPECT_TRUE(edit->text().isEmpty());
        edit->setText(QStringLiteral("Work"));
        ok->click();
        // Noted here because the dialog can be looked at only while the responder runs; the check
        // itself follows after the call.
        stillOpen = dialog->isVisible();
        // The refused name stays in the edit, all selected, so that the next typing replaces it.
        EXPECT_EQ(edit->selectedText(), QStringLiteral("Work"));
        edit->setText(QStringLiteral(" Mail "));
        ok->click();
        return dialog->result();
    });
    // The check is called for each press of OK. It refuses "Work" and takes anything else, so the
    // first click keeps the dialog open and the second ends it.
    const std::optional<QString> name = ui.optionSetName([&](const QString &text) {
        offered << text;
        return text != QStringLiteral("Work");
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, QStringLiteral(" Mail ")); // as typed
    EXPECT_EQ(offered, (QStringList { QStringLiteral("Work"), QStringLiteral(" Mail ") }));

    // The first responder has to be gone before the next one is set up, so that just one answers
    // the dialog below.
    answers.reset();
    pf::ui::ModalResponderScope cancel([](const pf::ui::ModalRequest &r) {
        findControl<QPushButton>(r.dialog, 2)->click();
        return r.dialog->result();
    });
    // The check would accept any name, so the missing value can come only from the Cancel button.
    EXPECT_FALSE(ui.optionSetName([](const QString &) { return true; }).has_value());
}

TEST(StateDialogs, TheExecutionBoxShowsAtOnceOrAfterItsDelay)
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    {
        CDlgStateExecution box(&owner, QStringLiteral("State: Work"));
        // With false the box shows at once and the 1000 ms play no part: no timer is left running.
        box.start(false, 1000);
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(findControl<QLabel>(&box, 1000)->text(), QStringLiteral("State: Work"));
        EXPECT_EQ(box.delayTimer(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // The wait cursor has to go with the box. Override cursors form a stack for the whole
    // application, so one left behind would stay over every window.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CDlgStateExecution box(&owner, QString());
        // With true the box stays hidden while its timer runs. qWaitFor keeps handling events,
        // without which the 30 ms timer could never fire.
        box.start(true, 30);
        EXPECT_FALSE(box.isVisible());
        EXPECT_NE(box.delayTimer(), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }));
        EXPECT_EQ(box.delayTimer(), 0);
    }
    // A quick quiet application never shows the box.
    CStateUi ui(&owner);
    {
        // The returned object keeps the execution going until the end of this block. No events are
        // handled in between, and the delay of 1000 ms is far off, so the box exists but stays
        // hidden.
        auto progress = ui.execution(QString(), true, 1000);
        EXPECT_EQ(owner.findChild<CDlgStateExecution *>()->isVisible(), false);
    }
    // The box must be deleted at once when progress ends. With deleteLater it would still be found
    // here, since no event loop has run since.
    EXPECT_EQ(owner.findChild<CDlgStateExecution *>(), nullptr);
}

TEST(StateDialogs, ThePauseRunsTimers)
{
    CStateUi ui;
    bool fired = false;
    // A timer of 0 ms still needs the event loop to fire. A pause that merely slept would leave
    // fired at false.
    QTimer::singleShot(0, [&] { fired = true; });
    ui.pause(20);
    EXPECT_TRUE(fired);
}

// With VR_SHOTS set (under a window manager), each dialog on screen as the
// user meets it.
TEST(StateDialogs, Shots)
{
    const QByteArray shots = qgetenv("VR_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "VR_SHOTS not set";
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Velunor Desktop"));
    owner.setGeometry(60, 60, 760, 520);
    owner.show();
    // Grabs the whole screen, so whatever is to be in the picture has to be open when this is
    // called. For the two modal dialogs that means calling it from within the responder.
    auto shot = [&](const char *name) {
        QTest::qWait(400); // the screen painted for the shot
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QString::fromLocal8Bit(shots) + QLatin1Char('/') + QString::fromLatin1(name));
    };
    CStateUi ui(&owner);
    {
        pf::ui::ModalResponderScope answers([&](const pf::ui::ModalRequest &r) {
            shot("invalid-state.png");
            findControl<QPushButton>(r.dialog, 2)->click();
            return r.dialog->result();
        });
        ui.invalidState(QStringLiteral("First Panel Folder, Second Panel Folder"));
    }
    {
        pf::ui::ModalResponderScope answers([&](const pf::ui::ModalRequest &r) {
            findControl<QLineEdit>(r.dialog, 1386)->setText(QStringLiteral("Mail and News"));
            shot("create-option-set.png");
            findControl<QPushButton>(r.dialog, 2)->click();
            return r.dialog->result();
        });
        ui.optionSetName([](const QString &) { return true; });
    }
    {
        // progress has to stay in a variable: it keeps the box on screen until the shot is taken.
        auto progress = ui.execution(QStringLiteral("State: Mail and News"), false, 1000);
        shot("state-execution.png");
    }
}

TEST(CleanupSystemDialog, CleanAllCarriesTheSingleBoxesAndDoCleanupNeedsOne)
{
    ICleanupUi::Choice none;
    // The last argument is the text of button 2, which thus names what leaving the dialog means to
    // the caller.
    CDlgCleanupSystem dialog(nullptr, none, QStringLiteral("&Skip Cleanup"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("1"));
    auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("6602"));
    auto *cookies = dialog.findChild<QCheckBox *>(QStringLiteral("6604"));
    ASSERT_TRUE(ok && all && cookies);
    EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("2"))->text(), QStringLiteral("&Skip Cleanup"));
    EXPECT_FALSE(ok->isEnabled());
    cookies->click();
    EXPECT_TRUE(ok->isEnabled());
    // Clean All checks the four single boxes and greys them, whatever they were before: cookies
    // was already on, the other three were not touched.
    all->click();
    for (int id : { 6604, 6605, 6606, 6607 }) {
        auto *box = dialog.findChild<QCheckBox *>(QString::number(id));
        EXPECT_TRUE(box->isChecked()) << id;
        EXPECT_FALSE(box->isEnabled()) << id;
    }
    // Switching Clean All off clears the single boxes instead of restoring them, so the cookies
    // box clicked earlier is off too. With nothing left to clean the OK button goes grey.
    all->click();
    EXPECT_FALSE(cookies->isChecked());
    EXPECT_TRUE(cookies->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.choice().onlyNew, 1);
}

TEST(LoadSavePage, BrowsingOpensAtTheNearestExistingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
    const QString a = dir.path() + QStringLiteral("/a");
    EXPECT_EQ(CDP_Options_LoadSave::browseStart(a), a);
    // Two levels are missing here: the search goes up from "a/gone/also gone" over "a/gone" to
    // "a", the first folder that exists.
    EXPECT_EQ(CDP_Options_LoadSave::browseStart(a + QStringLiteral("/gone/also gone")), a);
    // An empty path has no parent to go up to, so the home folder is the start.
    EXPECT_EQ(CDP_Options_LoadSave::browseStart(QString()), QDir::homePath());
}

// The template path shows its folder's icon (none for no path, the plain one
// for a path that names no folder); typing takes the icon away until leaving
// the edit takes the typed path; the "..." button browses; the file system
// completes what is typed.
TEST(LoadSavePage, ThePathShowsItsFolderIconAndIsTakenOnLeaving)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("templates")));
    const QString folder = dir.path() + QStringLiteral("/templates");
    // The page works on these values through a pointer, so the test can read what it stores and
    // also change them behind its back.
    CZRO_LoadSaveOptions::Copies copies;
    copies.saveOption = 0;
    copies.minutes = 10;
    copies.templatesPath = folder;
    QStringList browsed;
    QString browseAnswer;
    RecordingPrompts prompts;
    QWidget host;
    auto *page = new CDP_Options_LoadSave(
        &copies,
        [&](const QString &, const QString &start) {
            browsed << start;
            return browseAnswer;
        },
        prompts);
    ASSERT_TRUE(page->ActivatePage(&host, nullptr));
    host.show();
    CCtrlXPDropEditWithIcon *edit = page->pathEdit();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->buttonKind(), int(CCtrlDropEditBase::PushButton));
    EXPECT_EQ(edit->text(), folder);
    EXPECT_FALSE(edit->icon().isNull()) << "the folder's icon";
    // QIcon has no comparison of its own, so icons are compared by the 16 x 16 picture they draw.
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_EQ(picture(edit->icon()), picture(GetFileIcon(folder, true)));
    EXPECT_TRUE(edit->completer()) << "the file system completes the path";

    const QIcon plain = pf::shell::FileIcons::instance().icon(0);
    // The folder must not get the plain icon, a path that names no folder must get exactly that
    // one, and an empty path gets none at all.
    const struct
    {
        const char *what;
        QString typed;
        bool icon; // after leaving
        bool plainIcon;
    } cases[] = {
        { "a folder", folder, true, false },
        { "no folder", dir.path() + QStringLiteral("/gone"), true, true },
        { "nothing", QString(), false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        edit->setFocus();
        // The old path is removed by keys, so that the page sees it as typing. In the "nothing"
        // case this deletion is the whole edit.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        if (!c.typed.isEmpty())
            QTest::keyClicks(edit, c.typed);
        EXPECT_TRUE(edit->icon().isNull()) << "no icon while typing";
        // The typed text reaches the copies with each key already; leaving the edit is needed only
        // for the icon.
        EXPECT_EQ(copies.templatesPath, c.typed);
        // An open completer popup takes the keys for itself, so it is closed before Return is
        // meant for the edit.
        if (QAbstractItemView *list = edit->completer()->popup())
            list->hide();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->icon().isNull(), !c.icon);
        if (c.plainIcon) {
            EXPECT_EQ(picture(edit->icon()), picture(plain));
        }
        EXPECT_EQ(edit->selectedText(), c.typed) << "shown again all selected";
    }

    // The button browses from the nearest existing folder.
    copies.templatesPath = dir.path() + QStringLiteral("/gone/also");
    browseAnswer = folder;
    // Sends the signal of the "..." button directly, with the id of the path edit.
    emit edit->buttonCommand(CDP_Options_LoadSave::IDC_PATH);
    EXPECT_EQ(browsed, QStringList { dir.path() });
    EXPECT_EQ(copies.templatesPath, folder);
    EXPECT_EQ(edit->text(), folder);
    EXPECT_FALSE(edit->icon().isNull());
    // The picture is an extra after the checks: without the variable the test just ends here and
    // is not skipped.
    if (const QString shots = qEnvironmentVariable("VR_SHOT_DIR"); !shots.isEmpty()) {
        host.resize(600, 300);
        page->resize(600, 300);
        host.grab().save(shots + QStringLiteral("/load-save-page.png"));
    }
}

// An extension the page refuses holds the user on its viewer while it is
// edited again: choosing another viewer keeps the shown one until the text
// is mended or the edit cancelled; an accepted text lets the viewer go.
TEST(ExtensionsPage, ARefusedExtensionHoldsTheUserOnItsViewer)
{
    const struct
    {
        const char *what;
        QString typed;
        // 0 is for the rows in which that question does not come up.
        int answer; // to the question of moving it from the other viewer
        bool held;
        // Held means still the first viewer with "htm". Once let go, the second viewer shows
        // "txt", or just its empty row if "txt" was moved away.
        QString firstShown; // the first row once the viewers were switched
    } cases[] = {
        { "a refused character", QStringLiteral(".pdf"), 0, true, QStringLiteral("htm") },
        { "already this viewer's", QStringLiteral("HTM"), 0, true, QStringLiteral("htm") },
        { "the other's, not moved", QStringLiteral("txt"), pf::ui::IDNO, true, QStringLiteral("htm") },
        { "the other's, moved", QStringLiteral("txt"), pf::ui::IDYES, false, QString() },
        { "a new one", QStringLiteral("pdf"), 0, false, QStringLiteral("txt") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ViewerValues copies;
        copies.viewers = { { 1, QStringLiteral("Web"), QString(), { QStringLiteral("htm") } },
            { 2, QStringLiteral("Text"), QString(), { QStringLiteral("txt") } } };
        RecordingPrompts prompts;
        prompts.answer(QStringLiteral("Would you like"), c.answer);
        QWidget host;
        auto *page = new CDP_Options_Extensions(&copies, prompts);
        ASSERT_TRUE(page->ActivatePage(&host, nullptr));
        host.show();
        // The editor is recognised by keyboard focus, which a window has only while it is active.
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        auto *viewers = page->findChild<QListWidget *>(QStringLiteral("4643"));
        auto *extensions = page->findChild<QListWidget *>(QStringLiteral("4644"));
        ASSERT_TRUE(viewers && extensions);
        ASSERT_EQ(viewers->currentRow(), 0);
        // True while the focus is in a line edit lying directly in the list's viewport, which is
        // where an item view puts the editor of a row.
        const auto editing = [&] {
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return editor && editor->parentWidget() == extensions->viewport();
        };
        // The last row is the empty one in which a new extension is typed. Setting its text has
        // the same effect as finishing an edit there.
        QListWidgetItem *fresh = extensions->item(extensions->count() - 1);
        extensions->setCurrentItem(fresh);
        fresh->setText(c.typed);
        // The condition groups as (answer || held) ? 1 : 0. One message is expected in each case
        // but "a new one", where nothing is refused and nothing asked.
        EXPECT_EQ(prompts.texts().size(), c.answer || c.held ? 1 : 0);
        if (c.held) {
            // The editor opens again only after events have been handled, so the test waits for it
            // instead of looking at once.
            ASSERT_TRUE(QTest::qWaitFor(editing)) << "edited again";
        }
        viewers->setCurrentRow(1);
        // For a held row the list must have gone back to row 0 by the time setCurrentRow returns.
        EXPECT_EQ(viewers->currentRow(), c.held ? 0 : 1);
        EXPECT_EQ(extensions->item(0)->text(), c.firstShown);
        if (!c.held)
            continue;
        // Escape ends the edit: the viewer may go now.
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Escape);
        // The editor closes with some delay as well; choosing the viewer before that would find it
        // still held.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editing(); }));
        viewers->setCurrentRow(1);
        EXPECT_EQ(viewers->currentRow(), 1);
        EXPECT_EQ(copies.viewers[0].extensions, QStringList { QStringLiteral("htm") })
            << "nothing refused kept";
    }
}
