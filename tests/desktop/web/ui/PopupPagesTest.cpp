// The Popup Manager's pages in a properties dialog: what they show, how
// their edits reach the manager, the list pages' unique rule and commands,
// the Log page's commands, the add-filter dialog and the General page's
// keys.

#include "desktop/web/ui/PopupPages.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "strings/VrDesktop.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace popup;
using namespace popuppages;

namespace {

// Connects a manager and a properties dialog through the dialog's two callbacks, so that a test
// drives the pages as a window would. The order of the members matters: they are destroyed in
// reverse, so the dialog goes before the manager and the manager before the services it refers to.
struct PagesFixture
{
    vrtest::TempDir dir;
    // The program registry that was in place before the test, owned here until the destructor puts
    // it back.
    std::unique_ptr<pf::Registry> previous;
    TestDesktopServices services;
    CZRO_PopupManager manager { services };
    CCtrlTab2DDlg dialog;
    int beeps = 0;

    PagesFixture()
    {
        // From here on the program's settings live in a file in the test's own directory. The
        // members above are already constructed when this runs, so the swap covers only what
        // happens afterwards.
        previous
            = pf::Registry::replaceProgram(std::make_unique<pf::Registry>(dir.file(QStringLiteral("reg"))));
        RegisterPopupPages();
        // The hook captures this fixture, so the destructor has to take it out again before the
        // object is gone.
        pf::ui::setBeepHook([this](unsigned) { ++beeps; });
        // As the Desktop Management window does: a page's change reaches the
        // object, and so does a page shown or hidden.
        dialog.ModifiedCallback = [this](void *, CCtrlTab2DDlgPage *page) {
            manager.ApplyPage(page);
            return 0;
        };
        dialog.PageActivateCallback = [this](void *, CCtrlTab2DDlgPage *page, bool shown) {
            manager.OnPageNotify(&dialog, page, shown);
        };
    }
    ~PagesFixture()
    {
        // Tests that never call open() have no pages to release. For the others the release
        // happens here, while the dialog and the manager both still exist.
        if (manager.pages())
            manager.ReleasePropertyPages(&dialog, false);
        pf::ui::setBeepHook({});
        // A test's chooser may hold references to that test's locals, so it must not stay
        // installed for the next one.
        setPathChooser({});
        // Comes after the release above, so that anything the release writes goes to the test's
        // registry and not to the previous one.
        pf::Registry::replaceProgram(std::move(previous));
    }
    // Lists and log records that a test wants to see on the pages from the start are given to the
    // manager before this call. The events are processed so that the dialog is really shown before
    // the test looks at visibility or sends keys.
    CPopupPages *open()
    {
        manager.CreatePropertyPages(&dialog, nullptr);
        dialog.resize(640, 460);
        dialog.show();
        QApplication::processEvents();
        return static_cast<CPopupPages *>(manager.pages());
    }
    // Both indexes count from 0. The tests use (1, 0) for the URL black list, (1, 1) for the title
    // black list and (3, 0) for the Log page.
    void show(int row, int tab)
    {
        dialog.container()->SelectTab(row, tab);
        QApplication::processEvents();
    }
    // Works on a copy of the list and writes the whole list back. It does not look for duplicates
    // itself, and passing false for the last argument seeds an entry that is switched off.
    void add(int kind, const QString &pattern, bool on = true)
    {
        PopupFilterList l = manager.list(kind);
        l.push_back({ on, pattern });
        manager.setList(kind, l);
    }
};

// The open in-place editor (ones closed before are deleted first).
QLineEdit *editorOf(QTreeWidget *list)
{
    // Qt gets rid of a closed editor with a deferred delete, which processEvents() alone does not
    // carry out here. Without this step findChild() could return the previous editor and the test
    // would type into the wrong one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return list->findChild<QLineEdit *>();
}

QStringList rows(QTreeWidget *list, int column = 0)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

} // namespace

TEST(PopupPages, SixPagesInFourRowsShowTheManagersStateAndApplyTheirEdits)
{
    PagesFixture f;
    f.add(UrlBlackList, QStringLiteral("*ads*"));
    CPopupPages *pages = f.open();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(f.dialog.rowCount(), 4);
    // Rows 1 and 2 have two pages each and the first and last rows one each: 1 + 2 + 2 + 1 = 6.
    EXPECT_EQ(f.dialog.pageCount(1), 2);
    EXPECT_EQ(f.dialog.pageCount(2), 2);
    EXPECT_EQ(f.dialog.GetActivePage(), pages->general());
    EXPECT_FALSE(f.dialog.container()->tabStrip()->isVisible()) << "the General row has one tab";

    auto *enabled = pages->general()->findChild<QComboBox *>(QStringLiteral("6901"));
    ASSERT_NE(enabled, nullptr);
    // Index 1 stands for enabled, the state a new manager starts in. Index 0, chosen below, makes
    // enabled() false once the pages are saved.
    EXPECT_EQ(enabled->currentIndex(), 1);
    QTreeWidget *tree = pages->general()->optionTree();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    QTreeWidgetItem *sound = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(sound->text(0), QStringLiteral("Enable sound effects when killing popup windows"));
    EXPECT_EQ(sound->checkState(0), Qt::Checked);
    EXPECT_TRUE(tree->topLevelItem(3)->isExpanded());
    sound->setCheckState(0, Qt::Unchecked);
    enabled->setCurrentIndex(0);
    EXPECT_TRUE(f.manager.pagesChanged());
    EXPECT_EQ(f.manager.option(SoundOnKill), 1) << "the edits stay in the page until applied";
    EXPECT_TRUE(f.manager.SaveEditState(0));
    EXPECT_EQ(f.manager.option(SoundOnKill), 0);
    EXPECT_FALSE(f.manager.enabled());

    f.show(1, 0);
    QTreeWidget *urls = pages->listPage(UrlBlackList)->list();
    EXPECT_EQ(rows(urls), QStringList { QStringLiteral("*ads*") });
    // The strip depends on the active row: row 1 has two tabs and shows it, row 3 has one and
    // hides it.
    EXPECT_TRUE(f.dialog.container()->tabStrip()->isVisible());
    f.show(3, 0);
    EXPECT_FALSE(f.dialog.container()->tabStrip()->isVisible());
    // Released on the Log page: the next opening starts there.
    f.manager.ReleasePropertyPages(&f.dialog, false);
    EXPECT_EQ(CZRO_PopupManager::rememberedPosition(), std::make_pair(3, 0));
    // The position belongs to the class and not to one manager, so it would outlive this fixture
    // and make a later opening start on the Log page.
    CZRO_PopupManager::rememberPosition(0, 0);
}

TEST(PopupPages, ListPagesKeepEntriesUniqueIgnoringCase)
{
    PagesFixture f;
    f.add(TitleBlackList, QStringLiteral("Casino"));
    f.add(TitleBlackList, QStringLiteral("Poker"), false);
    CPopupPages *pages = f.open();
    f.show(1, 1);
    CDP_PopupFilterList *page = pages->listPage(TitleBlackList);
    // "CASINO" equals "Casino" when case is ignored, so no third row appears: the existing row 0
    // takes the new spelling and keeps its place.
    page->addUnique({ true, QStringLiteral("CASINO") }, true);
    EXPECT_EQ(rows(page->list()), QStringList({ QStringLiteral("CASINO"), QStringLiteral("Poker") }));
    // Renaming to another entry's pattern gives the old text back.
    QTreeWidget *list = page->list();
    // The edit command works on the current row, here "Poker". The text typed below matches row 0
    // without regard to case, which is what makes the rename fail.
    list->setCurrentItem(list->topLevelItem(1));
    page->OnCommand(ID_LIST_EDIT);
    auto *editor = editorOf(list);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("casino"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits and closes through a queued call
    EXPECT_EQ(rows(list), QStringList({ QStringLiteral("CASINO"), QStringLiteral("Poker") }));
    // A new row: trimmed; empty removes it.
    page->OnCommand(ID_LIST_ADD);
    editor = editorOf(list);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("  Dice  "));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits and closes through a queued call
    EXPECT_EQ(rows(list).last(), QStringLiteral("Dice"));
    page->OnCommand(ID_LIST_ADD);
    editor = editorOf(list);
    ASSERT_NE(editor, nullptr);
    // Return is pressed with nothing typed, so the new row is still empty and goes away. The count
    // stays at 3: CASINO, Poker and Dice.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits and closes through a queued call
    EXPECT_EQ(rows(list).size(), 3);
    // Space switches the entry, Ctrl+Up moves it, Alt+Up does nothing.
    list->setCurrentItem(list->topLevelItem(1));
    // The keys below are handled by the list, so it takes the focus back from the closed editor.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    // "Poker" was seeded switched off, so one press of Space turns it on.
    EXPECT_TRUE(page->entries()[1].on);
    QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(rows(list)[1], QStringLiteral("Poker"));
    // Selected again so that Ctrl+Up starts from "Poker" whatever Alt+Up did to the current row.
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(rows(list)[0], QStringLiteral("Poker"));
    EXPECT_TRUE(f.manager.SaveEditState(0));
    // The saved list carries all the page edits together: the new order, the spelling "CASINO",
    // the switch on "Poker" and the trimmed "Dice".
    EXPECT_EQ(f.manager.list(TitleBlackList),
        (PopupFilterList { { true, QStringLiteral("Poker") }, { true, QStringLiteral("CASINO") },
            { true, QStringLiteral("Dice") } }));
}

TEST(PopupPages, RemovingAsksUnlessSwitchedOffAndMovingNeedsNoQuestion)
{
    PagesFixture f;
    f.add(UrlBlackList, QStringLiteral("a"));
    f.add(UrlBlackList, QStringLiteral("b"));
    f.add(UrlBlackList, QStringLiteral("c"));
    CPopupPages *pages = f.open();
    f.show(1, 0);
    CDP_PopupFilterList *page = pages->listPage(UrlBlackList);
    page->list()->setCurrentItem(page->list()->topLevelItem(0));
    // No, with the don't-show box ticked: kept, and the question is off.
    f.services.recorder.answer(IDS_REMOVE_ENTRY_QUESTION, pf::ui::IDNO, true);
    page->OnCommand(ID_LIST_REMOVE);
    EXPECT_EQ(rows(page->list()).size(), 3);
    EXPECT_FALSE(f.manager.confirmRemoveEntry());
    // Empties the record of questions, so that the checks below see only what is asked from here
    // on.
    f.services.recorder.clear();
    page->OnCommand(ID_LIST_REMOVE);
    EXPECT_TRUE(f.services.recorder.asked.isEmpty());
    EXPECT_EQ(rows(page->list()), QStringList({ QStringLiteral("b"), QStringLiteral("c") }));
    EXPECT_EQ(page->list()->currentItem()->text(0), QStringLiteral("b")) << "the next row is selected";
    // The move command takes the entry to the exclusion page of its kind.
    EXPECT_EQ(page->action(ID_LIST_TO_BLACK_LIST), nullptr);
    // Acts on "b", which became the current row when "a" was removed.
    page->OnCommand(ID_LIST_TO_EXCLUSIONS);
    EXPECT_EQ(rows(page->list()), QStringList { QStringLiteral("c") });
    EXPECT_EQ(rows(pages->listPage(UrlExclusions)->list()), QStringList { QStringLiteral("b") });
    EXPECT_TRUE(f.services.recorder.asked.isEmpty());
    // Clear asks.
    page->OnCommand(ID_LIST_CLEAR);
    // No answer was set for this question, and the one remaining row is still there: the list is
    // not cleared just because the command was given.
    EXPECT_EQ(f.services.recorder.textIds(), QList<int> { IDS_CLEAR_LIST_QUESTION });
    EXPECT_EQ(rows(page->list()).size(), 1);
}

TEST(PopupPages, TheLogPageGoesToTheFilterOrBeeps)
{
    PagesFixture f;
    // This filter does not match the title below. It takes row 0, so going to the filter must find
    // "*casino*" on row 1 and cannot pass by selecting the first row.
    f.add(TitleBlackList, QStringLiteral("x"));
    f.add(TitleBlackList, QStringLiteral("*casino*"));
    f.manager.CheckTitle(QStringLiteral("big casino"), QStringLiteral("http://c/"));
    f.manager.CheckEvent(EventWhileLoading);
    CPopupPages *pages = f.open();
    f.show(3, 0);
    QTreeWidget *log = pages->log()->list();
    ASSERT_EQ(log->topLevelItemCount(), 2);
    EXPECT_EQ(log->topLevelItem(0)->text(3), QStringLiteral("by Title"));
    EXPECT_EQ(log->topLevelItem(1)->text(3), QStringLiteral("On Load"));
    // This kill came from an event and not from a list entry, so there is no filter to go to and
    // the command beeps.
    log->setCurrentItem(log->topLevelItem(1));
    pages->log()->OnCommand(ID_LOG_GOTO_FILTER);
    EXPECT_EQ(f.beeps, 1);
    log->setCurrentItem(log->topLevelItem(0));
    pages->log()->OnCommand(ID_LOG_GOTO_FILTER);
    EXPECT_EQ(f.beeps, 1);
    // Starts at values that are no valid position, so the comparison fails if the dialog does not
    // fill them in.
    int row = -1, tab = -1;
    f.dialog.GetActivePageIndex(&row, &tab);
    EXPECT_EQ(std::make_pair(row, tab), std::make_pair(1, 1));
    EXPECT_EQ(pages->listPage(TitleBlackList)->list()->currentItem()->text(0), QStringLiteral("*casino*"));
    // A kill while the page shows comes first.
    f.manager.CheckEvent(EventAutomatic);
    // The new record takes row 0 and pushes the title record down to row 1, which is why row 1 is
    // selected next.
    EXPECT_EQ(log->topLevelItem(0)->text(3), QStringLiteral("Auto Killed"));
    // Add to the exclusions: the dialog opens on the record's texts.
    f.show(3, 0);
    log->setCurrentItem(log->topLevelItem(1));
    // The dialog is modal and blocks OnCommand() until it is closed, so the responder that plays
    // the user must be in place before the command.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *url = request.dialog->findChild<QRadioButton *>(QStringLiteral("6932"));
        url->setChecked(true);
        EXPECT_EQ(request.dialog->findChild<QLineEdit *>(QStringLiteral("6934"))->text(),
            QStringLiteral("http://c/"));
        // Index 1 goes with the exclusions: the command asked for one, and the accepted text ends
        // up in UrlExclusions.
        EXPECT_EQ(request.dialog->findChild<QComboBox *>(QStringLiteral("6935"))->currentIndex(), 1);
        request.dialog->accept();
        return 1;
    });
    pages->log()->OnCommand(ID_LOG_ADD_EXCLUSION);
    // Read from the page, since nothing has been saved to the manager at this point.
    EXPECT_EQ(pages->listPage(UrlExclusions)->entries(),
        (PopupFilterList { { true, QStringLiteral("http://c/") } }));
    // The kind picked in the dialog is kept: the record was killed by its title, but the URL
    // button was chosen.
    EXPECT_EQ(f.manager.addFilterKind(), UrlFilter);
}

TEST(PopupPages, TheAddFilterDialogNeedsATextAndAddsWhileThePagesAreClosed)
{
    PagesFixture f;
    f.add(UrlBlackList, QStringLiteral("*.AdServer.*"), false);
    // Starts as true so that the check after the dialog also fails if the responder never ran.
    bool okWithoutText = true;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *ok = request.dialog->findChild<QPushButton *>(QStringLiteral("1"));
        okWithoutText = ok->isEnabled();
        request.dialog->findChild<QRadioButton *>(QStringLiteral("6932"))->setChecked(true);
        // Choosing the URL kind disables the title's edit, so only the text of the chosen kind can
        // be typed.
        EXPECT_FALSE(request.dialog->findChild<QLineEdit *>(QStringLiteral("6933"))->isEnabled());
        request.dialog->findChild<QLineEdit *>(QStringLiteral("6934"))
            ->setText(QStringLiteral("*.adserver.*"));
        EXPECT_TRUE(ok->isEnabled());
        request.dialog->accept();
        return 1;
    });
    EXPECT_TRUE(f.manager.AddFilterDialog());
    EXPECT_FALSE(okWithoutText);
    // The typed "*.adserver.*" matches the seeded entry without regard to case. No second entry is
    // made: the old one keeps its spelling and is switched on, whereas addUnique() on the list
    // page above took the new spelling. No save is needed, as no pages are open.
    EXPECT_EQ(f.manager.list(UrlBlackList), (PopupFilterList { { true, QStringLiteral("*.AdServer.*") } }));
    EXPECT_EQ(f.manager.addFilterKind(), UrlFilter);
}

TEST(PopupPages, TheGeneralPageMergesOnMAndNotOnCtrlM)
{
    PagesFixture f;
    const QString path = f.dir.file(QStringLiteral("in.zrp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A section names the list, and each line below it holds the switch and then the pattern: "1
    // merged" is read as { true, "merged" }.
    file.write("[Title_Black_List]\n1 merged\n");
    file.close();
    int asked = 0;
    setPathChooser([&](QWidget *, bool save, const QString &filter, const QString &ext, const QString &) {
        ++asked;
        EXPECT_FALSE(save);
        EXPECT_EQ(ext, QStringLiteral("zrp"));
        EXPECT_TRUE(filter.startsWith(QStringLiteral("Filter Files (*.zrp)")));
        return path;
    });
    CPopupPages *pages = f.open();
    QWidget *tree = pages->general()->optionTree();
    tree->setFocus();
    // Ctrl+M goes first, while the count is still 0, so a merge started by the wrong key would
    // show at once.
    QTest::keyClick(tree, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(asked, 0);
    QTest::keyClick(tree, Qt::Key_M);
    EXPECT_EQ(asked, 1);
    // A merge reaches the manager without SaveEditState(), and the open list page is brought up to
    // date as well.
    EXPECT_EQ(f.manager.list(TitleBlackList), (PopupFilterList { { true, QStringLiteral("merged") } }));
    EXPECT_EQ(rows(pages->listPage(TitleBlackList)->list()), QStringList { QStringLiteral("merged") });
    // The folder of the file that was read is remembered under the export entry, so reading a file
    // sets it too.
    EXPECT_EQ(pf::Profile::program().GetProfileString(
                  QStringLiteral("Settings"), QStringLiteral("Popup Manager Export Dir"), QString()),
        f.dir.path());
}

// Filters added with the General page's Add Filter reach the lists they name
// when the dialog is applied, also for a list page never shown and beside a
// rule typed on another list page.
TEST(PopupPages, AddFilterFromTheOpenDialogIsSavedBesideARuleTypedOnAListPage)
{
    PagesFixture f;
    CPopupPages *pages = f.open();
    ASSERT_NE(pages, nullptr);
    // One round of the add-filter dialog: the button that picks the kind, the edit that goes with
    // it and the text to type.
    struct Answer
    {
        const char *kindButton;
        const char *edit;
        const char *text;
    };
    const Answer answers[] = { { "6931", "6933", "Casino Night" }, { "6932", "6934", "*.tracker.*" } };
    int asked = 0;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        // Takes the answers in turn and counts the dialogs. The remainder keeps the index in range
        // should the dialog open more often than the expected two times, which the check on asked
        // then reports.
        const Answer &a = answers[asked++ % 2];
        request.dialog->findChild<QRadioButton *>(QString::fromLatin1(a.kindButton))->setChecked(true);
        request.dialog->findChild<QLineEdit *>(QString::fromLatin1(a.edit))
            ->setText(QString::fromLatin1(a.text));
        request.dialog->accept();
        return 1;
    });
    pages->general()->OnCommand(ID_ADD_FILTER);
    // A URL rule typed on its own page in the same session.
    f.show(1, 0);
    CDP_PopupFilterList *urls = pages->listPage(UrlBlackList);
    urls->OnCommand(ID_LIST_ADD);
    QLineEdit *editor = editorOf(urls->list());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("*ads*"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate commits and closes through a queued call
    // And one more through Add Filter, now for the URL list.
    pages->general()->OnCommand(ID_ADD_FILTER);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(f.manager.SaveEditState(0));
    EXPECT_EQ(f.manager.list(TitleBlackList), (PopupFilterList { { true, QStringLiteral("Casino Night") } }));
    EXPECT_EQ(f.manager.list(UrlBlackList),
        (PopupFilterList { { true, QStringLiteral("*ads*") }, { true, QStringLiteral("*.tracker.*") } }));
}
