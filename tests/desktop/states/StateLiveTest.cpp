// States on a live desktop: capture, compare, the check with its three
// answers, apply in one repaint, the active/inactive orientation, and the
// desktop history going Back and Forward over entries that went invalid.

#include "tests/desktop/states/StatesTestSupport.h"
#include "tests/support/GTestQt.h"

#include "desktop/states/MemoryBlockStream.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateHistory.h"
#include "platform/storage/IStream.h"
#include "platform/ui/menu/Menu.h"

using vrtest::stateGuid;

namespace {

// Both lists share their size word and terminator and differ just in the payload bytes, so a
// folder mismatch in these tests comes from content and not from length.
const pf::shell::IdList kDocs = pf::shell::IdList::parse(QByteArray::fromHex("0400646f0000"));
const pf::shell::IdList kMail = pf::shell::IdList::parse(QByteArray::fromHex("04006d610000"));

class StateLive : public ::testing::Test
{
protected:
    vrtest::StateWorld world;
    vrtest::FakeDesktop &desk = world.desktop;

    // Panel 0 gets ids 1, 3 and 5, panel 1 gets 2, 4 and 6, so a swap of panels or of kinds shows
    // up in a comparison. Window, toolbars and focus are not touched here and keep their values
    // when a test calls this a second time.
    void SetUp() override
    {
        for (int p = 0; p < 2; ++p) {
            PanelStateRecord &r = desk.panel[size_t(p)];
            r.cabinetId = stateGuid(p == 0 ? 1 : 2);
            r.drawerId = stateGuid(p == 0 ? 3 : 4);
            r.sectionId = stateGuid(p == 0 ? 5 : 6);
            // The prefix keeps cabinets, drawers and sections apart among the objects the fake
            // knows. An id whose key is erased later counts as gone.
            desk.know("c:", r.cabinetId);
            desk.know("d:", r.drawerId);
            desk.know("s:", r.sectionId);
            r.folder = p == 0 ? kDocs : kMail;
            r.listViewType = 1;
        }
    }

    // A plain state holding every component.
    std::unique_ptr<CZRO_DesktopState> fullState()
    {
        auto state = std::make_unique<CZRO_DesktopState>(nullptr, 0);
        state->options().SetDefaults();
        // Switched on explicitly, so that the bar hidden by changeEverything() counts as a
        // difference and is brought back by Apply.
        state->options().main[stateoption::toolbarVisibility] = 1;
        state->SetName(QStringLiteral("Work"), true);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(state->Capture());
        return state;
    }

    // Each value has to differ from the captured one, or the matching check after Apply proves
    // nothing. The first panel changes its folder and the second its list view type, so a state
    // that restored one panel alone would still be unequal.
    void changeEverything()
    {
        desk.rect = QRect(0, 0, 640, 480);
        desk.show = 3;
        desk.setToolbarVisible(59445, false);
        desk.layout = QByteArray("dock-2");
        desk.captions = false;
        desk.props = { 0.3, 0.3, 0.3, 0.3 };
        desk.panel[0].folder = kMail;
        desk.panel[1].listViewType = 3;
        // The focus is not restored by a state: the 2 set here must still be there after Apply.
        desk.focus = 2;
    }
};

} // namespace

// Equal right after the capture, unequal after the changes, equal again after Apply. The single
// fields are checked as well, because EqualsLiveDesktop alone would also pass if it overlooked a
// component.
TEST_F(StateLive, CaptureCompareAndApplyBringTheDesktopBackInOneRepaint)
{
    auto state = fullState();
    EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));
    const vrtest::FakeDesktop before = desk;
    changeEverything();
    EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));

    // The first argument asks for a quiet apply. With false the ui counts one execution and one
    // pause; the next test passes true and sees no pause.
    ASSERT_TRUE(state->Apply(false, false));
    EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));
    EXPECT_EQ(desk.rect, before.rect);
    EXPECT_EQ(desk.show, before.show);
    EXPECT_EQ(desk.layout, before.layout);
    EXPECT_TRUE(desk.captions);
    EXPECT_EQ(desk.bars[1].visible, 1);
    EXPECT_EQ(desk.panel[0].folder, kDocs);
    EXPECT_EQ(desk.panel[1].listViewType, 1);
    // Painting stopped once and was on again before the window moved; the
    // pane the user was in keeps the focus; the user saw the state named.
    EXPECT_EQ(desk.updatesOff, 1);
    EXPECT_TRUE(desk.painting);
    EXPECT_EQ(desk.paintChangesWhileOff, 0);
    EXPECT_EQ(desk.focus, 2);
    EXPECT_EQ(world.ui.executions, 1);
    EXPECT_EQ(world.ui.pauses, 1);
    EXPECT_TRUE(desk.recording);
    ASSERT_FALSE(desk.recorded.empty());
    EXPECT_EQ(desk.recorded.back().first, 0x190000u);
    EXPECT_EQ(desk.recorded.back().second, QStringLiteral("Work"));
}

// Window placement is off for the whole desktop and the list view type for the second panel.
// Changes to these two keep the state equal, while the first panel's folder is still held and
// makes it unequal.
TEST_F(StateLive, ComponentsLeftOutAreNeitherComparedNorApplied)
{
    auto state = fullState();
    state->options().main[stateoption::windowPlacement] = 0;
    state->options().panel[1][paneloption::listViewType] = 0;
    desk.rect = QRect(1, 2, 3, 4);
    desk.panel[1].listViewType = 3;
    EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));
    desk.panel[0].folder = kMail;
    EXPECT_FALSE(state->EqualsLiveDesktop(nullptr));
    // An extra set narrows the comparison further.
    StateOptions onlyWindow;
    // An entry is compared when both the extra set and the state have it on. Window placement is
    // off in the state, so nothing is left to compare and the answer is true although the first
    // folder still differs.
    onlyWindow.main[stateoption::windowPlacement] = 1;
    EXPECT_TRUE(state->EqualsLiveDesktop(&onlyWindow));

    ASSERT_TRUE(state->Apply(true, false));
    EXPECT_EQ(desk.rect, QRect(1, 2, 3, 4));
    EXPECT_EQ(desk.panel[1].listViewType, 3);
    EXPECT_EQ(desk.panel[0].folder, kDocs);
    EXPECT_EQ(world.ui.pauses, 0); // quiet
}

// Orientation 1 stores the panels as active and inactive instead of first and second. Captured
// with panel 1 active, record 0 holds that panel's folder, kMail, and record 1 holds kDocs.
TEST_F(StateLive, ActiveInactiveStatesFollowTheActivePanel)
{
    auto state = std::make_unique<CZRO_DesktopState>(nullptr, 0);
    state->options().SetDefaults();
    state->setOrientation(1);
    desk.active = 1;
    // The high half of a slot word names the panel and the low half the view: the first word
    // belongs to panel 0, the second to panel 1. The orientation swap therefore concerns these
    // words as well as the panel records.
    desk.viewWords = { 0x00000000u, 0x00010001u, 0xFFFF0000u, 0x00000002u };
    ASSERT_TRUE(state->Capture());
    // Stored as seen from the active panel: the second panel comes first.
    EXPECT_EQ(state->snapshot().panels[0].folder, kMail);
    EXPECT_EQ(state->snapshot().panels[1].folder, kDocs);
    EXPECT_TRUE(state->EqualsLiveDesktop(nullptr));

    // With the first panel active the active panel takes the active one's
    // folder.
    desk.active = 0;
    // Both panels start with the same folder, so kMail in panel 0 must come from record 0, the
    // active panel's record.
    desk.panel[0].folder = kDocs;
    desk.panel[1].folder = kDocs;
    ASSERT_TRUE(state->Apply(true, true));
    EXPECT_EQ(desk.panel[0].folder, kMail);
    EXPECT_EQ(desk.panel[1].folder, kDocs);
}

// Laying out the views gives the first panel the focus; the panels are
// still filled as seen from the second, which the user had focused.
TEST_F(StateLive, TheActivePanelIsTheOneFocusedWhenTheApplyBegan)
{
    auto state = std::make_unique<CZRO_DesktopState>(nullptr, 0);
    state->options().SetDefaults();
    state->setOrientation(1);
    // Captured while panel 0 is active, so record 0 holds kDocs. With panel 1 active when Apply
    // begins, that record belongs into panel 1.
    ASSERT_TRUE(state->Capture());
    desk.active = 1;
    // Moves the activity to panel 0 in the middle of Apply. If Apply asked for the active panel
    // again after the layout, kDocs would land in panel 0 and kMail in panel 1, the reverse of
    // what is expected below.
    desk.onViewLayout = [this] { desk.active = 0; };
    ASSERT_TRUE(state->Apply(true, true));
    EXPECT_EQ(desk.panel[1].folder, kDocs) << "record 1 into the panel focused before";
    EXPECT_EQ(desk.panel[0].folder, kMail);
    EXPECT_EQ(desk.viewWords[3], 0x00010001u) << "the slot words traded panels";
}

// The cancelled row leaves the changed rectangle on the desktop. A row after it would capture that
// rectangle, and the rectangle check could no longer tell an applied state from a cancelled one.
TEST_F(StateLive, TheCheckListsWhatIsGoneAndTheUserChooses)
{
    struct Row
    {
        const char *name;
        IStateUi::InvalidChoice answer;
        bool applied;
        bool folderStillHeld;
    };
    const Row rows[] = {
        { "ignore", IStateUi::IgnoreAndContinue, true, true },
        { "remove", IStateUi::RemoveAndContinue, true, false },
        { "cancel", IStateUi::Cancel, false, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Called again by hand, because the previous row may have left other folders and list view
        // types in the panels.
        SetUp();
        desk.foldersValid = true;
        auto state = fullState();
        changeEverything();
        desk.foldersValid = false;
        world.ui.asked.clear();
        world.ui.invalidAnswer = row.answer;
        EXPECT_EQ(state->Apply(false, false), row.applied);
        ASSERT_FALSE(world.ui.asked.isEmpty());
        EXPECT_EQ(world.ui.asked.front(), QStringLiteral("First Panel Folder, Second Panel Folder"));
        EXPECT_EQ(state->options().panel[0].isOn(paneloption::folder), row.folderStillHeld);
        // Removing a lost folder takes the list item along, since an item depends on the folder it
        // lies in.
        EXPECT_EQ(state->options().panel[1].isOn(paneloption::listItem), row.folderStillHeld);
        // A cancelled state changes nothing; an applied one the rest.
        EXPECT_EQ(desk.rect == state->snapshot().windowRect, row.applied);
        // The folders are still gone, yet the state now passes the check: options that are off are
        // not checked.
        if (!row.folderStillHeld) {
            EXPECT_TRUE(state->CheckComponents().allValid());
        }
    }
}

// A fresh Validity has everything valid, so just the entries cleared here appear. The two panels
// of one component share a line, while different components are separated by a comma and a line
// break.
TEST_F(StateLive, TheInvalidListPairsPanelsAndFollowsTheSelectionChain)
{
    CZRO_DesktopState::Validity v;
    v.toolbar = false;
    v.cabinet[1] = false;
    v.section[0] = false;
    v.filter[0] = false;
    v.filter[1] = false;
    EXPECT_EQ(CZRO_DesktopState::InvalidList(v),
        QStringLiteral("Toolbar Positions,\nSecond Panel Cabinet,\nFirst Panel Section,\nFirst Panel Filter, "
                       "Second Panel Filter"));
}

// ---- the history

namespace {

// Entries run from newest to oldest. The front entry is the present, and the text of an older
// entry names the action that led from it to the next newer one. A new action therefore adds an
// entry at the front, and its text is found on the second.
class History : public StateLive
{
protected:
    CZRO_StateHistory history;
    CZRO_BaseObject manager;

    // The panels must be filled first, because Clear captures the desktop as the starting entry.
    // That one entry is why a single recorded action makes a count of 2.
    void SetUp() override
    {
        StateLive::SetUp();
        history.Attach(&manager, &world.context);
        history.ResetEventFlags();
        // Closes the loop: what the desktop reports, for example while a state is applied, reaches
        // the history as an action.
        desk.onRecord = [this](pf::u32 code, int panel, const QString &text, const StateOptions *o) {
            return history.RecordAction(code, panel, text, o);
        };
        ASSERT_TRUE(history.Clear(false));
    }

    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const CZRO_StateHistory::Entry &e : history.entries())
            out.push_back(e.text);
        return out;
    }

    // One string per item checks id, text and greying together. Text and mark go in through one
    // arg call, so a percent sign in the item text is not taken for a placeholder.
    QStringList menu(bool back) const
    {
        pf::ui::Menu m;
        history.FillHistoryMenu(&m, back);
        QStringList out;
        for (int i = 0; i < m.count(); ++i)
            out << QStringLiteral("%1 %2%3")
                       .arg(m.itemAt(i)->id)
                       .arg(m.itemAt(i)->text,
                           m.itemAt(i)->flags & pf::ui::mf::GRAYED ? QStringLiteral(" (off)") : QString());
        return out;
    }
};

} // namespace

TEST_F(History, ActionsBecomeEntriesWithTheirTexts)
{
    struct Row
    {
        pf::u32 code;
        int panel;
        QString text;
        bool recorded;
        QString description;
    };
    // Panels count from 0 in the call and from 1 in the text, so panel 0 gives "Panel 1". With
    // panel -1 the description has no panel part.
    const Row rows[] = {
        { 0xD0000, 0, QStringLiteral("Docs & Mail"), true,
            QStringLiteral("Panel 1 - Folder \"Docs & Mail\" selected") },
        { 0xE0000, 1, QString(QLatin1String("")), true,
            QStringLiteral("Panel 2 - ListView item deselected") },
        { 0x50000, -1, QStringLiteral("Split"), true, QStringLiteral("Split") },
        { 0x1A0000, 1, QString(), true, QStringLiteral("Panel 2 - Tab size changed") },
        // A section change without a name says nothing; unknown codes neither.
        { 0xC0000, 0, QString(), false, QString() },
        { 0x12345, 0, QStringLiteral("x"), false, QString() },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        const int before = history.entryCount();
        desk.panel[0].listViewType += 1; // something to capture
        EXPECT_EQ(history.RecordAction(row.code, row.panel, row.text, nullptr), row.recorded);
        EXPECT_EQ(history.entryCount(), before + (row.recorded ? 1 : 0));
        if (row.recorded) {
            EXPECT_EQ(std::next(history.entries().begin())->text, row.description);
            // The front entry has code 0, as no action has led away from the present yet.
            EXPECT_EQ(history.entries().front().code, 0u);
        }
    }
    EXPECT_TRUE(history.canGoBack());
    EXPECT_FALSE(history.canGoForward());
}

TEST_F(History, SwitchedOffEventsAndRepeatedMovesMakeNoNewEntries)
{
    // EventOf turns an action code into the index of its flag. With the flag at 0 the action is
    // refused.
    history.eventFlags[size_t(CZRO_StateHistory::EventOf(0x80000))] = 0;
    EXPECT_FALSE(history.RecordAction(0x80000, 0, QString(), nullptr));
    desk.rect = QRect(1, 1, 100, 100);
    // This move joins the starting entry and makes two. The next two have the same code and
    // overwrite the newest entry's state, so the count stays 2 and the rectangle ends at (3, 3,
    // 300, 300).
    ASSERT_TRUE(history.RecordAction(0x10002, -1, QString(), nullptr));
    desk.rect = QRect(2, 2, 200, 200);
    ASSERT_TRUE(history.RecordAction(0x10002, -1, QString(), nullptr));
    desk.rect = QRect(3, 3, 300, 300);
    ASSERT_TRUE(history.RecordAction(0x10002, -1, QString(), nullptr));
    // The moves after the first one only move the newest entry along.
    EXPECT_EQ(history.entryCount(), 2);
    EXPECT_EQ(history.entries().front().state->snapshot().windowRect, QRect(3, 3, 300, 300));
    // A state that changed nothing is no entry.
    auto state = fullState();
    EXPECT_TRUE(state->Apply(true, true));
    EXPECT_EQ(history.entryCount(), 2);
}

// Two actions give three entries: start, moved window, changed folder. A step back undoes one
// action, so after the first step the folder is kDocs again while the window keeps (5, 5, 500,
// 500).
TEST_F(History, BackAndForwardRestoreOnlyWhatEachActionChanged)
{
    const QRect start = desk.rect;
    desk.rect = QRect(5, 5, 500, 500);
    history.RecordAction(0x10002, -1, QString(), nullptr);
    desk.panel[0].folder = kMail;
    history.RecordAction(0xD0000, 0, QStringLiteral("Mail"), nullptr);
    // Emptied so that the loop further down sees just what the desktop reported while going back.
    // Replaying those reports must be refused, or walking through the history would make it grow.
    desk.recorded.clear();

    history.GoBack();
    EXPECT_EQ(desk.panel[0].folder, kDocs);
    EXPECT_EQ(desk.rect, QRect(5, 5, 500, 500));
    history.GoBack();
    EXPECT_EQ(desk.rect, start);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_TRUE(history.canGoForward());
    history.GoBack(); // nothing older: nothing happens
    EXPECT_EQ(desk.rect, start);
    // Going through the history records nothing new.
    EXPECT_EQ(history.entryCount(), 3);
    for (const auto &r : desk.recorded)
        EXPECT_FALSE(history.RecordAction(r.first, -1, r.second, nullptr));

    history.GoForward();
    EXPECT_EQ(desk.rect, QRect(5, 5, 500, 500));
    EXPECT_EQ(desk.panel[0].folder, kDocs);
    history.GoForward();
    EXPECT_EQ(desk.panel[0].folder, kMail);
    EXPECT_FALSE(history.canGoForward());

    // A new action after going back drops the entries ahead.
    history.GoBack();
    // One step back has left one newer entry. The new action drops it and adds its own, so three
    // minus one plus one is three again.
    desk.captions = false;
    ASSERT_TRUE(history.RecordAction(0x40000, -1, QString(), nullptr));
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.entryCount(), 3);
}

TEST_F(History, EntriesThatWentInvalidAreSkippedAndTheUserIsToldOnce)
{
    const CGuid gone = stateGuid(90);
    const CGuid home = desk.panel[0].cabinetId;
    // The cabinet is known while it is recorded and its key is erased afterwards, so the middle
    // entry is valid when made and invalid when GoBack reaches it.
    desk.know("c:", gone);
    desk.panel[0].cabinetId = gone;
    history.RecordAction(0xA0000, 0, QStringLiteral("Old"), nullptr);
    desk.panel[0].cabinetId = home;
    history.RecordAction(0xA0000, 0, QStringLiteral("Home"), nullptr);
    ASSERT_EQ(history.entryCount(), 3);
    desk.known.erase(vrtest::FakeDesktop::key("c:", gone));

    world.ui.tick = true;
    // Removes the middle entry and lands on the oldest, which is then index 1 of two. The ticked
    // box must also switch the message off for later.
    history.GoBack();
    EXPECT_EQ(history.entryCount(), 2);
    EXPECT_EQ(history.currentIndex(), 1);
    EXPECT_EQ(world.ui.asked.filter(QStringLiteral("Changes to the Desktop made some entries")).size(), 1);
    // The surviving older entry names the change that led past the gone one.
    EXPECT_EQ(texts()[1], QStringLiteral("Panel 1 - Cabinet \"Home\" selected"));
    EXPECT_FALSE(world.context.showInvalidHistoryEntries);
}

// An entry's command id is 33477 plus its index, counted from the newest. A back item shows the
// text of its own entry, a forward item that of the next older one, since this is the action to
// redo: after the jump to index 3, id 33479 stands for index 2 and shows the folder text kept at
// index 3.
TEST_F(History, TheMenusListEntriesAndJumpToThem)
{
    EXPECT_EQ(menu(true), QStringList { QStringLiteral("33477 Empty (off)") });
    desk.panel[0].folder = kMail;
    history.RecordAction(0xD0000, 0, QStringLiteral("A&B"), nullptr);
    desk.captions = false;
    history.RecordAction(0x40000, -1, QString(), nullptr);
    desk.rect = QRect(7, 7, 70, 70);
    history.RecordAction(0x10002, -1, QString(), nullptr);
    EXPECT_EQ(menu(true),
        (QStringList { QStringLiteral("33478 Main Window moved/resized"),
            QStringLiteral("33479 Captions hidden"),
            QStringLiteral("33480 Panel 1 - Folder \"A&&B\" selected") }));
    EXPECT_EQ(menu(false), QStringList { QStringLiteral("33477 Empty (off)") });

    // Straight to the oldest: everything the three actions changed returns.
    ASSERT_TRUE(history.GoToEntry(33480));
    EXPECT_EQ(desk.panel[0].folder, kDocs);
    EXPECT_TRUE(desk.captions);
    EXPECT_EQ(desk.rect, QRect(10, 20, 290, 380));
    EXPECT_EQ(menu(false),
        (QStringList { QStringLiteral("33479 Panel 1 - Folder \"A&&B\" selected"),
            QStringLiteral("33478 Captions hidden"), QStringLiteral("33477 Main Window moved/resized") }));
    // Index 1 is the desktop after the folder and caption changes and before the move, so the
    // captions are hidden and the window still stands at its first place.
    ASSERT_TRUE(history.GoToEntry(33478));
    EXPECT_FALSE(desk.captions);
    EXPECT_EQ(desk.rect, QRect(10, 20, 290, 380));
}

TEST_F(History, ClearAsksAndTheLengthStaysBounded)
{
    desk.captions = false;
    history.RecordAction(0x40000, -1, QString(), nullptr);
    world.ui.yes = false;
    world.ui.tick = true; // No with "don't ask again" keeps asking
    EXPECT_FALSE(history.Clear(true));
    EXPECT_EQ(history.entryCount(), 2);
    EXPECT_TRUE(world.context.confirmClearHistory);
    EXPECT_EQ(
        world.ui.asked.back(), QStringLiteral("Clear Desktop History?\nThis operation is irreversible!"));
    world.ui.yes = true;
    world.ui.tick = true;
    EXPECT_TRUE(history.Clear(true));
    EXPECT_EQ(history.entryCount(), 1);
    EXPECT_FALSE(history.canGoBack());
    EXPECT_FALSE(world.context.confirmClearHistory);

    history.SetMaxEntries(5); // below the least: kept
    EXPECT_EQ(history.maxEntries(), 50);
    // Ten entries to go back to plus the present give the 11 checked in the loop.
    history.SetMaxEntries(10);
    for (int i = 0; i < 2000; ++i) {
        desk.panel[i & 1].listViewType = i;
        ASSERT_TRUE(history.RecordAction(0x80000, i & 1, QString(), nullptr));
        ASSERT_LE(history.entryCount(), 11);
    }
    // The last pass, 1999, changed panel 1. Undoing it leaves panel 0 at 1998, the value from the
    // pass before.
    history.GoBack();
    EXPECT_EQ(desk.panel[0].listViewType, 1998);
}

TEST(MemoryBlockStream, BlocksAndStreamsCarryTheSameBytes)
{
    CMemoryBlockStream empty;
    QByteArray out("x");
    EXPECT_EQ(empty.GetBlock(&out, false), 0u);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(empty.CreateStreamFromBlock(), nullptr);
    EXPECT_FALSE(empty.SetBlock("", 0));

    CMemoryBlockStream source;
    // The explicit length 16 keeps the zero byte and what follows it. Without it the array would
    // end after the nine characters of "persisted".
    const QByteArray data = QByteArray("persisted\0object", 16);
    ASSERT_TRUE(source.SetBlock(data.constData(), pf::u32(data.size())));
    EXPECT_FALSE(source.SetBlock("again", 5));
    // The stream passes to the caller and source forgets it, so the caller has to release it.
    pf::IStream *stream = source.DetachStream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(source.stream(), nullptr);

    CMemoryBlockStream back;
    // The test releases its own reference right after this call, yet back reads the stream twice
    // more, so back has to keep it alive by itself.
    back.LoadFromStream(stream);
    stream->Release();
    EXPECT_EQ(back.GetBlock(&out, true), pf::u32(data.size()));
    EXPECT_EQ(out, data);
    EXPECT_FALSE(back.hasBlock());
    // The attached stream is read again after a detach.
    EXPECT_EQ(back.GetBlock(&out, false), pf::u32(data.size()));
}
