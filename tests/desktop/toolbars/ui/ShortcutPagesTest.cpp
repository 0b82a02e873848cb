/*
 * Drives the shortcut editing pages and the pick list with real key events and compares what they
 * show with what a live CHotkeyTable holds. The fixture fills the table, builds its accelerators
 * and activates a page on a host widget; the assigned-shortcuts fixture adds a second page over
 * the same table. An edit reaches the table's bindings at once, while key translation keeps
 * answering from the accelerators built last. The pages refresh their labels and buttons in an
 * idle pass, so a check of either comes after a call to OnKickIdle. Modal questions are answered
 * by a scoped responder, and pop-ups by a timer queued before the blocking call.
 */
#include "desktop/toolbars/ui/ShortcutPages.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/toolbars/HotkeyTable.h"
#include "desktop/toolbars/ZRO_ShortcutManager.h"
#include "desktop/toolbars/ui/AssignedShortcutsPage.h"
#include "desktop/toolbars/ui/PopupListFrame.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/toolbars/ui/ShortcutListPopup.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <set>

using pf::ui::Accelerator;
using pf::ui::findControl;

namespace {

constexpr pf::u8 V = Accelerator::VirtKey, C = Accelerator::Control, A = Accelerator::Alt;

// Used both to fill the table and to reset it, so a full reset has to end with exactly these three
// bindings. Further down, 32818 shows as "Back" and 32803 as "Save Desktop".
const Accelerator defaults[] = {
    { V | C, 'B', 32818 },
    { V | C, 'S', 32803 },
    { V | A, 0x25, 37621 },
};

// A question box answered Yes or No, with or without the do-not-show box.
struct Answers
{
    // The message texts in the order they were asked; the size tells whether a question came up at
    // all.
    std::vector<QString> asked;
    bool yes = true;
    bool dontShow = false;
    // Declared last on purpose: the members it reads are set up before it and outlive it. It
    // captures this, so the object must stay where it was created. A request from another kind of
    // dialog gets 0 and is not recorded.
    pf::ui::ModalResponderScope scope { [this](const pf::ui::ModalRequest &r) {
        auto *box = dynamic_cast<MessageDialogBase *>(r.dialog);
        if (!box)
            return 0;
        asked.push_back(box->findChild<QLabel *>(QString::number(MessageDialogBase::IDC_MESSAGE))->text());
        // Has to come before the click, because the click is what ends the question.
        box->findChild<QCheckBox *>(QString::number(MessageDialogBase::IDC_DONT_SHOW))->setChecked(dontShow);
        box->findChild<QPushButton *>(
               QString::number(yes ? MessageDialogBase::IDOK : MessageDialogBase::IDC_NO))
            ->click();
        return box->result();
    } };
};

// Holds one table, one manager and one activated page for each test. Tests change the bindings
// freely, since the next test gets new objects.
class ShortcutPages : public testing::Test
{
protected:
    void SetUp() override
    {
        // These three settings are static and outlive a test; one test leaves the first of them
        // false and another changes the filters. Without this reset the results would depend on
        // the order in which the tests run.
        CShortcutsPage::askBeforeReassigning() = true;
        CShortcutsPage::askBeforeResettingAll() = true;
        CAssignedShortcutsPage::filters() = CAssignedShortcutsPage::defaultFilters;
        ASSERT_TRUE(table.Init(nullptr, defaults, 3));
        table.BuildAccelerators(true);
        // The callback puts the three defaults back into the same table.
        manager.setHotkeys(&table, [this] { return table.SetShortcuts(defaults, 3); });
        manager.catalog().Build();
        page = new CShortcutsPage(&manager, &table, &host);
        ASSERT_TRUE(page->ActivatePage(&host, nullptr));
        host.resize(640, 480);
        host.show();
    }

    // Actions are found by object name, which is the decimal id. The root matters because two
    // pages can be alive under the host at once.
    QAction *action(QWidget *root, int id) { return root->findChild<QAction *>(QString::number(id)); }
    CShortcutKeyCtrl *keyField() { return findControl<CShortcutKeyCtrl>(page, CShortcutsPage::idKeyField); }
    QString assignedTo() { return findControl<QLabel>(page, CShortcutsPage::idAssignedTo)->text(); }
    // Enters a combination and runs the idle pass by hand, as no event loop turns between the key
    // click and the checks that follow.
    void type(int key, Qt::KeyboardModifiers mods)
    {
        keyField()->setFocus();
        QTest::keyClick(keyField(), Qt::Key(key), mods);
        page->OnKickIdle();
    }
    // Reads the visible rows in list order, so a comparison checks the order as well as the
    // content.
    QStringList assignments()
    {
        QStringList out;
        auto *list = findControl<QListWidget>(page, CShortcutsPage::idAssignments);
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Members are destroyed in reverse order, so the host and its child widgets go while the table
    // and the manager still exist.
    CHotkeyTable table;
    CZRO_ShortcutManager manager { vrtest::unpromptedServices() };
    QWidget host;
    CShortcutsPage *page = nullptr;
};

TEST_F(ShortcutPages, ASystemCombinationIsRefusedWithItsReason)
{
    ASSERT_TRUE(page->SelectCommand(32803));
    EXPECT_EQ(assignments(), QStringList { QStringLiteral("Ctrl + S") });
    // The refused combination still shows in the field; the refusal lies in the label and in the
    // disabled Assign action.
    type(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(keyField()->text(), QStringLiteral("Ctrl + C"));
    EXPECT_EQ(assignedTo(),
        QStringLiteral("This is a system Shortcut:\n\"Copy To Clipboard\nCopies the selected objects to the "
                       "Clipboard\"."));
    EXPECT_FALSE(action(page, CShortcutsPage::idAssign)->isEnabled());
    // A bare letter is turned down for its missing modifier, with a message of its own.
    type(Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(assignedTo(), QStringLiteral("Shortcuts require Modifier Keys (\"Ctrl\" or \"Alt\")! "));
}

TEST_F(ShortcutPages, EnterAssignsAFreeCombinationAndApplyMakesItRun)
{
    ASSERT_TRUE(page->SelectCommand(32803));
    type(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(assignedTo(), QStringLiteral("Unassigned"));
    EXPECT_TRUE(action(page, CShortcutsPage::idAssign)->isEnabled());
    // Return inside the key field does the assigning: the new combination goes after the existing
    // one and the field is emptied for the next entry.
    QTest::keyClick(keyField(), Qt::Key_Return);
    EXPECT_EQ(assignments(), (QStringList { QStringLiteral("Ctrl + S"), QStringLiteral("Ctrl + Q") }));
    EXPECT_TRUE(page->HasChanges());
    EXPECT_EQ(keyField()->text(), QString());

    // The same event is translated twice, so the rebuild between the two calls is the sole
    // difference.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    // The binding is already in the table here, but the accelerators still date from SetUp.
    EXPECT_FALSE(table.TranslateKey(&press).has_value()) << "not before Apply";
    table.BuildAccelerators(false);
    EXPECT_EQ(table.TranslateKey(&press), std::optional<pf::u16>(32803));
}

TEST_F(ShortcutPages, ReassigningAsksUntilTheBoxSaysNoMore)
{
    ASSERT_TRUE(page->SelectCommand(32818)); // Back, holding Ctrl+B
    Answers answers;
    // No together with the do-not-show box: the answer refuses this one change, while the box
    // turns off the question for later ones.
    answers.yes = false;
    answers.dontShow = true;
    ASSERT_TRUE(page->SelectCommand(32803));
    type(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(assignedTo(), QStringLiteral("Command \"Back\""));
    page->OnAssign();
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0],
        QStringLiteral(
            "Shortcut \"Ctrl + B\"\nis already assigned to\nCommand \"Back\".\nReassign to\nCommand "
            "\"Save Desktop\"?"));
    EXPECT_EQ(table.FindCommand(V | C, 'B'), 32818) << "No keeps the old binding";
    EXPECT_FALSE(CShortcutsPage::askBeforeReassigning());

    // Answers would still say No, but nobody asks now, so the binding moves from 32818 to 32803.
    type(Qt::Key_B, Qt::ControlModifier);
    page->OnAssign();
    EXPECT_EQ(answers.asked.size(), 1u) << "no second question";
    EXPECT_EQ(table.FindCommand(V | C, 'B'), 32803);
}

TEST_F(ShortcutPages, RemoveAndRemoveAllByKeys)
{
    // Added straight to the table, so it must precede SelectCommand for the list to show two rows.
    ASSERT_TRUE(table.AddShortcut(V | C, 'K', 32803, false));
    ASSERT_TRUE(page->SelectCommand(32803));
    auto *list = findControl<QListWidget>(page, CShortcutsPage::idAssignments);
    ASSERT_EQ(list->count(), 2);
    // Row 0 is the default Ctrl+S, so Delete leaves Ctrl+K. Ctrl+Delete then clears what remains,
    // in the table too.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(assignments(), QStringList { QStringLiteral("Ctrl + K") });
    QTest::keyClick(list, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(assignments().isEmpty());
    EXPECT_TRUE(table.ShortcutsOf(32803).empty());
    page->OnKickIdle();
    EXPECT_FALSE(action(page, CShortcutsPage::idRemoveAll)->isEnabled());
}

TEST_F(ShortcutPages, ResetAllAsksAndRestoresTheDefaults)
{
    ASSERT_TRUE(table.AddShortcut(V | C, 'K', 32803, false));
    Answers answers;
    // dontShow stays false, so refusing here does not switch off the question for the second call.
    answers.yes = false;
    page->OnResetAll();
    EXPECT_EQ(
        answers.asked, std::vector<QString> { QStringLiteral("Do you really want to reset all Shortcuts?") });
    EXPECT_EQ(table.FindCommand(V | C, 'K'), 32803);
    answers.yes = true;
    page->OnResetAll();
    EXPECT_EQ(table.FindCommand(V | C, 'K'), 0);
    // Four bindings before the reset, three after: the added Ctrl+K is gone and the defaults are
    // back.
    EXPECT_EQ(table.shortcuts().size(), 3u);
}

TEST_F(ShortcutPages, CancelRevertsWhatApplyDidNotTake)
{
    // Provides the page factory that CreatePropertyPages needs. This test works on the manager's
    // own page and not on the fixture's.
    RegisterShortcutPages();
    CShortcutsPage *own = nullptr;
    manager.CreatePropertyPages(nullptr, nullptr);
    ASSERT_NE(manager.pages(), nullptr);
    own = static_cast<CShortcutPages *>(manager.pages())->shortcutsPage();
    own->setParent(&host);
    ASSERT_TRUE(own->ActivatePage(&host, nullptr));
    ASSERT_TRUE(own->SelectCommand(32803));
    auto *field = findControl<CShortcutKeyCtrl>(own, CShortcutsPage::idKeyField);
    QTest::keyClick(field, Qt::Key_J, Qt::ControlModifier);
    own->OnKickIdle();
    own->OnAssign();
    ASSERT_TRUE(own->HasChanges());
    // Marks the state a later Cancel returns to: Ctrl+J is taken here, Ctrl+M is assigned
    // afterwards.
    manager.SaveEditState(0); // Apply
    EXPECT_FALSE(own->HasChanges());

    QTest::keyClick(field, Qt::Key_M, Qt::ControlModifier);
    own->OnKickIdle();
    own->OnAssign();
    manager.RestoreEditState(nullptr); // Cancel
    // Cancel goes back to the last Apply and not to the opening of the pages, so J stays and M
    // goes.
    EXPECT_EQ(table.FindCommand(V | C, 'J'), 32803);
    EXPECT_EQ(table.FindCommand(V | C, 'M'), 0);
    QKeyEvent j(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier);
    // Nothing in this test builds the accelerators, so the Apply and Cancel path must have done
    // it.
    EXPECT_EQ(table.TranslateKey(&j), std::optional<pf::u16>(32803));
    EXPECT_TRUE(table.IsModified()) << "the applied change still waits for a save";
    manager.ReleasePropertyPages(nullptr, false);
    EXPECT_EQ(manager.pages(), nullptr);
    // The factory is static, so it is cleared to keep it out of later tests.
    CZRO_ShortcutManager::setPagesFactory({});
}

TEST(ShortcutListPopup, OffersDigitsAndLettersOnlyWithCtrlOrAlt)
{
    const auto offered = CShortcutListPopup::OfferedCombinations();
    // Three modifiers give 8 sets, of which 2 have neither Ctrl nor Alt. Those 2 offer 21 keys
    // each; the other 6 add 10 digits, 26 letters and 11 more keys. That makes 42 + 6 * 68 = 450.
    EXPECT_EQ(offered.size(), 2u * 21u + 6u * (21u + 10u + 26u + 11u));
    for (const auto &[flags, key] : offered) {
        const bool letterOrDigit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
        if (letterOrDigit) {
            EXPECT_TRUE(flags & (C | A)) << int(flags) << ' ' << key;
        }
    }
}

TEST(ShortcutListPopup, PlacementStaysOnTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    struct Row
    {
        const char *name;
        QRect anchor;
        QSize size;
        QRect expected;
    };
    // Below is preferred: 100 + 20 gives a top of 120. At 900 a height of 200 would end at 1120,
    // past 1024, so the list goes above, to 700. When neither side fits 700, the larger one wins
    // and clips it: 1024 - 420 = 604 below, or 600 above. Sideways the list is shifted and keeps
    // its width: 1280 - 300 = 980.
    const Row rows[] = {
        { "below", QRect(100, 100, 150, 20), QSize(300, 200), QRect(100, 120, 300, 200) },
        { "above near the bottom", QRect(100, 900, 150, 20), QSize(300, 200), QRect(100, 700, 300, 200) },
        { "more room below, clipped", QRect(100, 400, 150, 20), QSize(300, 700), QRect(100, 420, 300, 604) },
        { "more room above, clipped", QRect(100, 600, 150, 20), QSize(300, 700), QRect(100, 0, 300, 600) },
        { "off the right edge", QRect(1200, 100, 50, 20), QSize(300, 200), QRect(980, 120, 300, 200) },
        { "off the left edge", QRect(-40, 100, 50, 20), QSize(300, 200), QRect(0, 120, 300, 200) },
    };
    for (const Row &r : rows)
        EXPECT_EQ(PopupListFrame::PlaceBelowAnchor(r.anchor, r.size, screen), r.expected) << r.name;
}

TEST(ShortcutListPopup, SizingKeepsTheMinimumOnTheDraggedEdge)
{
    struct Row
    {
        int edge;
        QRect in;
        QRect out;
    };
    // The minimum is 200 x 100, and the edge opposite the dragged one must not move. Dragging the
    // left edge to a width of 150 keeps the right side at 300, so x goes back from 150 to 100. For
    // the top right corner the bottom stays at 100 and the top returns to 0. The last row is large
    // enough already and stays as it is.
    const Row rows[] = {
        { PopupListFrame::Left, QRect(150, 0, 150, 300), QRect(100, 0, 200, 300) },
        { PopupListFrame::Right, QRect(100, 0, 150, 300), QRect(100, 0, 200, 300) },
        { PopupListFrame::TopRight, QRect(100, 50, 150, 50), QRect(100, 0, 200, 100) },
        { PopupListFrame::BottomLeft, QRect(100, 0, 150, 50), QRect(50, 0, 200, 100) },
        { PopupListFrame::Bottom, QRect(0, 0, 400, 300), QRect(0, 0, 400, 300) },
    };
    for (const Row &r : rows) {
        QRect rect = r.in;
        PopupListFrame::OnSizing(r.edge, rect, 200, 100);
        EXPECT_EQ(rect, r.out) << r.edge;
    }
}

TEST(ShortcutListPopup, ShowsTheFieldsCombinationAndEscapeChoosesNothing)
{
    CHotkeyTable table;
    const Accelerator items[] = { { V | C, 0x74, 32814 } };
    ASSERT_TRUE(table.Init(nullptr, items, 1));
    CShortcutListPopup popup(
        &table, [](pf::u16) { return QStringLiteral("Command \"Refresh\""); }, {}, 300, 200, 150, 100, true);
    auto *list = findControl<QTreeWidget>(&popup, CShortcutListPopup::idList);
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem *ctrlUp = nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // Found by its text, as the row order is not part of what is checked.
        if (list->topLevelItem(i)->text(0) == QStringLiteral("Ctrl + Up"))
            ctrlUp = list->topLevelItem(i);
    }
    ASSERT_NE(ctrlUp, nullptr);
    EXPECT_EQ(ctrlUp->text(1), QStringLiteral("Reserved: \"Scroll Up\""));

    // In and out values: on entry they name the row to select, on return they hold the choice.
    pf::u8 flags = V | C;
    pf::u16 key = 0x74;
    QString selected;
    // TrackPopup blocks until the list closes, so the keystroke is queued first and runs inside
    // its loop.
    QTimer::singleShot(0, &popup, [&] {
        selected = list->currentItem() ? list->currentItem()->text(0) : QString();
        EXPECT_EQ(list->currentItem()->text(1), QStringLiteral("Command \"Refresh\""));
        QTest::keyClick(list, Qt::Key_Escape);
    });
    // Escape returns 0 and also clears both values, so a caller must not expect its old
    // combination to survive a cancelled pick.
    EXPECT_EQ(popup.TrackPopup(flags, key, nullptr, QRect(10, 10, 150, 20)), 0);
    EXPECT_EQ(selected, QStringLiteral("Ctrl + F5"));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(key, 0);

    QTimer::singleShot(0, &popup, [&] {
        list->setCurrentItem(ctrlUp);
        QTest::keyClick(list, Qt::Key_Return);
    });
    // A reserved combination can still be picked here; the list tells what it is used for and does
    // not refuse it.
    EXPECT_EQ(popup.TrackPopup(flags, key, nullptr, QRect(10, 10, 150, 20)), 1);
    EXPECT_EQ(flags, V | C);
    EXPECT_EQ(key, 0x26);
}

// A first pick from a narrow key field still shows what each key is used
// for; the size the user leaves it at is the next pick's.
TEST_F(ShortcutPages, APickFromANarrowFieldShowsBothColumns)
{
    keyField()->setFixedWidth(120);
    QApplication::processEvents();
    // A default QSize is invalid, which stands for no size kept yet; PickInto writes the final
    // size back into it.
    QSize kept;
    struct Seen
    {
        int width = 0, usedFor = 0, viewport = 0;
    } seen;
    // Queues one visit to the next pop-up, so it must be called before PickInto blocks. resizeTo
    // is captured by value because the timer fires after this call has returned. A value of 0
    // leaves the size alone.
    auto look = [&seen](int resizeTo) {
        QTimer::singleShot(0, [&seen, resizeTo] {
            auto *popup = qobject_cast<CShortcutListPopup *>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            auto *list = findControl<QTreeWidget>(popup, CShortcutListPopup::idList);
            // Measured before the resize, so the numbers describe the size the pop-up opened with.
            seen = { popup->width(), list->columnWidth(1), list->viewport()->width() };
            if (resizeTo)
                popup->resize(resizeTo, popup->height());
            QTest::keyClick(list, Qt::Key_Escape);
        });
    };
    look(520);
    EXPECT_FALSE(CShortcutListPopup::PickInto(keyField(), &table, kept, &host));
    EXPECT_GE(seen.width, CShortcutListPopup::kFirstWidth);
    EXPECT_GE(seen.usedFor, 150);
    // Leaves at least 150 for the first column within the viewport, so both columns are visible
    // without scrolling.
    EXPECT_LE(150 + seen.usedFor, seen.viewport);
    // The width is kept although Escape chose nothing; the second pick then opens at 520.
    EXPECT_EQ(kept.width(), 520);
    look(0);
    CShortcutListPopup::PickInto(keyField(), &table, kept, &host);
    EXPECT_EQ(seen.width, 520);
}

class AssignedPage : public ShortcutPages
{
protected:
    void SetUp() override
    {
        // Must run first: it fills the table and creates the page that the second page is given.
        ShortcutPages::SetUp();
        assigned = new CAssignedShortcutsPage(&table, page, &host);
        ASSERT_TRUE(assigned->ActivatePage(&host, nullptr));
        list = findControl<QTreeWidget>(assigned, CAssignedShortcutsPage::idList);
        field = findControl<CShortcutKeyCtrl>(assigned, CAssignedShortcutsPage::idKeyField);
        description = findControl<QLineEdit>(assigned, CAssignedShortcutsPage::idDescription);
    }
    // The first column's user role holds the kind, from 1 to 6. Each comparison adds 0 or 1.
    int rowsOfKind(int kind)
    {
        int n = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            n += list->topLevelItem(i)->data(0, Qt::UserRole).toInt() == kind;
        return n;
    }

    CAssignedShortcutsPage *assigned = nullptr;
    QTreeWidget *list = nullptr;
    CShortcutKeyCtrl *field = nullptr;
    QLineEdit *description = nullptr;
};

TEST_F(AssignedPage, CommandRowsFollowTheirFilter)
{
    // The 68 rows match the 68 built-in reservations; the three command bindings are hidden by the
    // default filters.
    EXPECT_EQ(list->topLevelItemCount(), 68);
    EXPECT_EQ(rowsOfKind(4), 0);
    // Ctrl plus a letter in the list toggles a filter. Kind 4 has bit 0x8, that is 1 shifted by 4
    // - 1, and its three rows are the three default bindings.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(rowsOfKind(4), 3);
    EXPECT_EQ(CAssignedShortcutsPage::filters(), CAssignedShortcutsPage::defaultFilters | 0x8);
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(rowsOfKind(1), 0);
}

// Every row shows its kind's picture, the one on that kind's filter button
// (whose tooltip names the kind), and the header marks the sort column.
TEST_F(AssignedPage, RowsAndFilterButtonsShowTheKindsPictureAndTheHeaderTheSort)
{
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    // QIcon has no comparison by content, so both icons are drawn at one size and the images are
    // compared.
    auto picture = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
    const char *tips[] = { "System Shortcuts", "Application Shortcuts", "Reserved Shortcuts",
        "Command Shortcuts", "State Shortcuts", "User-defined commands" };
    std::set<int> kindsSeen;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        const int kind = row->data(0, Qt::UserRole).toInt();
        ASSERT_GE(kind, 1);
        ASSERT_LE(kind, 6);
        kindsSeen.insert(kind);
        const QAction *filter = action(assigned, CAssignedShortcutsPage::idFirstFilter + kind - 1);
        ASSERT_FALSE(row->icon(0).isNull()) << row->text(0).toStdString();
        EXPECT_EQ(picture(row->icon(0)), picture(filter->icon())) << row->text(0).toStdString();
        EXPECT_EQ(filter->toolTip(), QLatin1String(tips[kind - 1]));
    }
    // Guards the loop above, which would prove little if the list held rows of a single kind.
    EXPECT_GE(kindsSeen.size(), 3u);
    const QImage first = picture(action(assigned, CAssignedShortcutsPage::idFirstFilter)->icon());
    // The equal pictures above would mean nothing if all kinds shared one image.
    EXPECT_NE(first, picture(action(assigned, CAssignedShortcutsPage::idFirstFilter + 3)->icon()));

    const QImage ascending = picture(list->headerItem()->icon(0));
    EXPECT_FALSE(ascending.isNull());
    // Emits the header's signal directly in place of a mouse click. Column 0 starts ascending, so
    // this turns it to descending.
    list->header()->sectionClicked(0);
    const QImage descending = picture(list->headerItem()->icon(0));
    EXPECT_NE(ascending, descending);
    list->header()->sectionClicked(1);
    EXPECT_EQ(picture(list->headerItem()->icon(1)), ascending) << "another column sorts ascending";
    // The mark must leave column 0 in either direction once column 1 is the sorted one.
    EXPECT_NE(picture(list->headerItem()->icon(0)), ascending);
    EXPECT_NE(picture(list->headerItem()->icon(0)), descending);
}

TEST_F(AssignedPage, ReservingABoundCombinationAsksAndReleasesIt)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    assigned->OnKickIdle();
    // The combination alone is not enough: Reserve stays off until a description is given, even
    // though the message already names the command that holds the key.
    EXPECT_FALSE(action(assigned, CAssignedShortcutsPage::idReserve)->isEnabled()) << "no description";
    EXPECT_EQ(findControl<QLabel>(assigned, CAssignedShortcutsPage::idMessage)->text(),
        QStringLiteral("Assigned to:\nCommand \"Save Desktop\"."));
    description->setText(QStringLiteral("My save key"));
    assigned->OnKickIdle();
    ASSERT_TRUE(action(assigned, CAssignedShortcutsPage::idReserve)->isEnabled());
    Answers answers;
    // Return in the description field starts the reservation, and the default answer is Yes.
    QTest::keyClick(description, Qt::Key_Return);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0],
        QStringLiteral(
            "Shortcut \"Ctrl + S\" is already assigned to Command \"Save Desktop\".\nClear assignment "
            "and add to Reserved Shortcuts?"));
    EXPECT_EQ(table.FindCommand(V | C, 'S'), 0);
    // Indexes 0 to 67 are the built-in reservations, so the first one added by the user gets 68.
    EXPECT_EQ(table.FindReserved(V | C, 'S'), 68);
    EXPECT_EQ(rowsOfKind(3), 1);
    EXPECT_TRUE(assigned->HasChanges());
    QString reason;
    // From now on the combination is refused for commands, with the user's description as the
    // reason.
    EXPECT_FALSE(table.CheckShortcut(V | C, 'S', &reason, true));
    EXPECT_EQ(reason, QStringLiteral("Reserved: \"My save key\""));
}

TEST_F(AssignedPage, DeletingAMiddleReservationKeepsTheOthersPointingRight)
{
    for (const char *name : { "alpha", "beta", "gamma" }) {
        // The first letter picks the key, so the three do not collide: a gives J, b gives K and g
        // gives P.
        ASSERT_GE(table.AddReserved(V | C, pf::u16(name[0] - 'a' + 'J'), QString::fromLatin1(name)), 0);
    }
    // The reservations went into the table behind the page's back, so the list has to be refilled
    // before its rows can be searched.
    assigned->FillList();
    QTreeWidgetItem *beta = list->findItems(QStringLiteral("beta"), Qt::MatchExactly, 0).value(0);
    ASSERT_NE(beta, nullptr);
    list->setCurrentItem(beta);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(table.reserved().size(), 71u) << "Enter deletes nothing";
    QTest::keyClick(list, Qt::Key_Delete);
    ASSERT_EQ(table.reserved().size(), 70u);
    // Looked up after the deletion, so that the row carries its current index.
    QTreeWidgetItem *gamma = list->findItems(QStringLiteral("gamma"), Qt::MatchExactly, 0).value(0);
    ASSERT_NE(gamma, nullptr);
    // The row stores an index into reserved(). Gamma moves from 70 to 69 when beta goes; a stale
    // 70 would lie past the end of the 70 entries left.
    EXPECT_EQ(table.reserved()[std::size_t(gamma->data(0, Qt::UserRole + 1).toInt())].name,
        QStringLiteral("gamma"));

    // Built-in rows can be neither deleted nor renamed.
    QTreeWidgetItem *builtIn = list->findItems(QStringLiteral("Move Up"), Qt::MatchExactly, 0).value(0);
    ASSERT_NE(builtIn, nullptr);
    list->setCurrentItem(builtIn);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(table.reserved().size(), 70u);
    EXPECT_FALSE(builtIn->flags() & Qt::ItemIsEditable);
}

} // namespace
