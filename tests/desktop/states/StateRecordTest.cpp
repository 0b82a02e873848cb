// The stored forms of a desktop state, its snapshot, its options and the
// State Manager's part of "ZR States", against vectors written by hand.

#include "tests/desktop/objects/ObjectTestSupport.h"
#include "tests/desktop/states/StatesTestSupport.h"
#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"

#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ZRO_StateManager.h"
#include "platform/core/Exception.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/TestDesktopServices.h"

using vrtest::LeBytes;
using vrtest::loadRecord;
using vrtest::stateGuid;
using vrtest::storeRecord;

namespace {

// Has to match the stored form of stateGuid(first): sixteen bytes counting up from first. The
// expected records rely on this pairing.
QByteArray guidBytes(int first)
{
    QByteArray b;
    for (int i = 0; i < 16; ++i)
        b.append(char(first + i));
    return b;
}

// One item "ab": its size word, the bytes, the terminator.
const QByteArray kItemList = QByteArray::fromHex("04006162"
                                                 "0000");

// Styles, sizes and ids are derived from seed. The seeds 10 and 40 lie far enough apart that the
// two panels share none of them, so a field read from the wrong panel is noticed.
PanelStateRecord samplePanel(int seed)
{
    PanelStateRecord r;
    for (int i = 0; i < 6; ++i) {
        r.tabStyle[size_t(i)] = seed + i;
        r.tabSize[size_t(i)] = seed + 10 + i;
        r.tabVisible[size_t(i)] = i == 4 ? 0 : (i & 1);
    }
    r.useCabinetSkin = 0;
    r.skinId = stateGuid(seed + 1);
    r.cabinetId = stateGuid(seed + 2);
    r.drawerId = stateGuid(seed + 3);
    r.sectionId = stateGuid(seed + 4);
    r.folder = pf::shell::IdList::parse(kItemList);
    r.itemAction = 2;
    r.listViewType = 4;
    r.listViewExtended = 1;
    r.pageTabsEnabled = 1;
    r.filterBarVisible = 1;
    r.filtersActive = 1;
    r.filterMode = 1;
    r.filterBarPosition = 1;
    r.filterId = stateGuid(seed + 5);
    r.filterGroupId = stateGuid(seed + 6);
    r.groupFilterId = stateGuid(seed + 7);
    r.filterExpression = QStringLiteral("*.txt");
    r.expressionFlags = { 1, 1, 0 };
    return r;
}

// The panel record, version 4, as the format lists it.
QByteArray panelBytes(int seed)
{
    // Describes as bytes the panel that samplePanel(seed) describes as fields, so a change to one
    // needs the same change in the other.
    LeBytes b;
    b.u8(4);
    for (int i = 0; i < 5; ++i)
        b.i32(seed + i);
    for (int i = 0; i < 4; ++i)
        b.i32(i & 1);
    b.i32(0);
    for (int g = 1; g <= 4; ++g)
        b.raw(guidBytes(seed + g));
    // The length 6 counts the whole list: the four-byte item and the two-byte terminator.
    b.u32(6).raw(kItemList).u32(0);
    b.i32(2).i32(4).i32(1).i32(1).i32(1).i32(1);
    b.raw(guidBytes(seed + 5)).raw(guidBytes(seed + 6)).raw(guidBytes(seed + 7));
    b.str("*.txt").i32(1).i32(1).i32(0).i32(1);
    for (int i = 0; i < 5; ++i)
        b.i32(seed + 10 + i);
    // Strip 5, the page tabs, stands apart from the other five: style, visibility, size, and the
    // enabled flag last. An older version is a prefix of these bytes: version 3 ends 4 bytes
    // earlier, version 2 ends 16 earlier, and version 1 ends 36 earlier, as it also lacks the five
    // sizes.
    b.i32(seed + 5).i32(1).i32(seed + 15).i32(1);
    return b.bytes();
}

StateSnapshot sampleSnapshot()
{
    StateSnapshot s;
    s.panels = { samplePanel(10), samplePanel(40) };
    // QRect names the last pixel inside, so right 299 and bottom 399 stand for the stored edges
    // 300 and 400. The width is 290 and the height 380.
    s.windowRect = QRect(QPoint(10, 20), QPoint(299, 399)); // (10, 20, 300, 400) as a RECT
    s.showState = 3;
    s.toolbars = { { 59393, 0x10000000 }, { 59445, 1 } };
    s.toolbarLayout = QByteArray("LAYOUT");
    s.toolbarLayoutVersion = 7;
    s.captionsVisible = 0;
    s.viewSlots = { 0x00000000u, 0x00010001u, 0xFFFF0000u, 0x00000002u };
    s.maximizedPane = 1;
    s.paneFlags = 0x10B;
    // These fractions are sums of powers of two, so each has an exact bit pattern and
    // snapshotBytes() can spell it out without rounding.
    s.proportions = { 0.5, 0.25, 1.0, 0.75 };
    return s;
}

QByteArray snapshotBytes()
{
    LeBytes b;
    b.u8(2).raw(panelBytes(10)).raw(panelBytes(40));
    b.i32(10).i32(300).i32(20).i32(400); // left, right, top, bottom
    // After the show state and the count 2 come the pairs, with the value before the id, the other
    // way round than in the toolbars member.
    b.i32(3).i32(2).i32(0x10000000).i32(59393).i32(1).i32(59445);
    b.i32(6).raw("LAYOUT").i32(0);
    b.u32(0x00000000u).u32(0x00010001u).u32(0xFFFF0000u).u32(0x00000002u);
    b.i32(1).i32(0x10B);
    // Each double is written as two 32-bit halves, the low one first, which gives the eight
    // little-endian bytes of the value.
    for (quint64 bits :
        { 0x3FE0000000000000ull, 0x3FD0000000000000ull, 0x3FF0000000000000ull, 0x3FE8000000000000ull })
        b.u32(quint32(bits)).u32(quint32(bits >> 32));
    // The layout version stands last, so a version 1 record is made by cutting four bytes.
    b.i32(7);
    return b.bytes();
}

// The options record: marker, 8 main ints, two panel blocks of version 3.
QByteArray optionsBytes(const StateOptions &o)
{
    LeBytes b;
    // The marker tells this form from the older one, which begins with a plain option value. The
    // whole record has 4 + 8 * 4 + 2 * (1 + 45 * 4) = 398 bytes.
    b.u32(0x80000001u);
    for (pf::i32 v : o.main)
        b.i32(v);
    for (const PanelStateOptions &p : o.panel) {
        b.u8(3);
        for (pf::i32 v : p.v)
            b.i32(v);
    }
    return b.bytes();
}

// The states in these tests get no pointer to world, yet they capture its desktop, bind keys in
// its table and ask its ui. The fixture keeps it alive for the whole test.
class StateRecord : public ::testing::Test
{
protected:
    vrtest::StateWorld world;
};

TEST_F(StateRecord, Snapshot_VersionTwoRoundTripsByteExact)
{
    StateSnapshot s = sampleSnapshot();
    // Both directions are held against the hand-written bytes. A round trip alone would miss an
    // error made alike in storing and loading. Comparing hex text keeps a mismatch readable.
    const QByteArray bytes = storeRecord([&](pf::Archive &ar) { s.Serialize(ar); });
    EXPECT_EQ(bytes.toHex(), snapshotBytes().toHex());
    StateSnapshot back;
    loadRecord(snapshotBytes(), [&](pf::Archive &ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == s);
    EXPECT_EQ(back.windowRect, QRect(QPoint(10, 20), QPoint(299, 399)));
}

TEST_F(StateRecord, State_VersionTwoRoundTripsWithBaseOptionsCommandAndOrientation)
{
    CZRO_DesktopState state(nullptr, 0);
    state.SetName(QStringLiteral("Work"), true);
    state.setObjectGuid(stateGuid(90));
    state.snapshot() = sampleSnapshot();
    // Bit 0 is the option's value and 0x10000 its disabled bit, so this option is on and greyed at
    // once. Both bits must survive the record.
    state.options().main[1] = 0x10001;
    state.options().panel[1][7] = 0;
    state.setCommandId(33000);
    state.setOrientation(1);

    // The base part is produced by a plain base object with the same name and guid. The test thus
    // fixes where that part stands, not how it looks inside.
    CZRO_BaseObject base;
    base.SetName(QStringLiteral("Work"), true);
    base.setObjectGuid(stateGuid(90));
    LeBytes expected;
    expected.u8(2)
        .raw(storeRecord([&](pf::Archive &ar) { base.Serialize(ar); }))
        .raw(snapshotBytes())
        .raw(optionsBytes(state.options()))
        .u16(33000)
        .i32(1);
    EXPECT_EQ(storeRecord([&](pf::Archive &ar) { state.Serialize(ar); }).toHex(), expected.bytes().toHex());

    CZRO_DesktopState back(nullptr, 0);
    loadRecord(expected.bytes(), [&](pf::Archive &ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetName(), QStringLiteral("Work"));
    EXPECT_TRUE(back.snapshot() == state.snapshot());
    EXPECT_TRUE(back.options() == state.options());
    EXPECT_EQ(back.GetCommandId(), 33000);
    EXPECT_EQ(back.orientation(), 1);
}

TEST_F(StateRecord, OlderVersions_KeepWhatTheyDoNotCarry)
{
    // State version 1: no orientation.
    {
        CZRO_DesktopState state(nullptr, 0);
        state.setOrientation(1);
        QByteArray bytes = storeRecord([&](pf::Archive &ar) { state.Serialize(ar); });
        // The version byte stands first and the orientation last, so patching the one and cutting
        // the other turns the record into version 1. The stored state had orientation 1, but the
        // loaded one keeps its starting 0.
        bytes[0] = 1;
        bytes.chop(4);
        CZRO_DesktopState back(nullptr, 0);
        loadRecord(bytes, [&](pf::Archive &ar) { back.Serialize(ar); });
        EXPECT_EQ(back.orientation(), 0);
    }
    // Snapshot version 1: no layout version.
    {
        QByteArray bytes = snapshotBytes();
        bytes[0] = 1;
        bytes.chop(4);
        StateSnapshot back;
        loadRecord(bytes, [&](pf::Archive &ar) { back.Serialize(ar); });
        EXPECT_EQ(back.toolbarLayoutVersion, 0);
        EXPECT_EQ(back.toolbarLayout, QByteArray("LAYOUT"));
    }
    // Panel versions 1 to 3: sizes, page tabs and their enabled flag stay.
    struct Row
    {
        int version;
        int chop;
        bool sizes, pageTabs, enabled;
    };
    // Each cut removes the trailing fields that the version does not carry, and these keep their
    // starting 0. With seed 10 a carried first size is 20 and a carried style of strip 5 is 15.
    // The filter expression lies before the cuts and loads in all three.
    for (const Row row : { Row { 1, 36, false, false, false }, Row { 2, 16, true, false, false },
             Row { 3, 4, true, true, false } }) {
        SCOPED_TRACE(row.version);
        QByteArray bytes = panelBytes(10);
        bytes[0] = char(row.version);
        bytes.chop(row.chop);
        PanelStateRecord back;
        loadRecord(bytes, [&](pf::Archive &ar) { back.Serialize(ar); });
        EXPECT_EQ(back.tabSize[0], row.sizes ? 20 : 0);
        EXPECT_EQ(back.tabStyle[5], row.pageTabs ? 15 : 0);
        EXPECT_EQ(back.pageTabsEnabled, row.enabled ? 1 : 0);
        EXPECT_EQ(back.filterExpression, QStringLiteral("*.txt"));
    }
}

TEST_F(StateRecord, PanelOptions_VersionsZeroToThree)
{
    PanelStateOptions full;
    for (int i = 0; i < 45; ++i)
        full[i] = i + 100;
    const QByteArray v3 = storeRecord([&](pf::Archive &ar) { full.Serialize(ar); });
    // One version byte and 45 ints; the prefixes cut below depend on this layout.
    ASSERT_EQ(v3.size(), 1 + 45 * 4);
    struct Row
    {
        int version;
        int ints;
    };
    for (const Row row : { Row { 0, 0 }, Row { 1, 40 }, Row { 2, 44 }, Row { 3, 45 } }) {
        SCOPED_TRACE(row.version);
        QByteArray bytes = v3.left(1 + row.ints * 4);
        bytes[0] = char(row.version);
        PanelStateOptions back;
        // The 7 shows which entries a load has touched. Version 0 leaves it in entries 0 to 39,
        // whereas entries 40 to 44 become 0 when the version lacks them: version 2 gives 140 to
        // 143 and then 0.
        back.v.fill(7);
        loadRecord(bytes, [&](pf::Archive &ar) { back.Serialize(ar); });
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(back[i], row.ints ? i + 100 : 7) << i;
        for (int i = 40; i < 45; ++i)
            ASSERT_EQ(back[i], i < row.ints ? i + 100 : 0) << i;
    }
}

TEST_F(StateRecord, Options_OlderFormSkipMarkerAndExclusiveToolbarValues)
{
    // 78 ints: value 0, then the old values 1..77 numbered 1001..1077.
    LeBytes old;
    // The high bit is clear, so this word is no marker but the first option value itself.
    old.i32(5);
    // Eight values belong to main and 35 to each panel, and 8 + 2 * 35 = 78.
    for (int i = 1; i <= 77; ++i)
        old.i32(1000 + i);
    StateOptions o;
    o.SetDefaults();
    // Set before the load to show that the rows from 40 on, which the older form does not carry,
    // are left alone.
    o.panel[0][40] = 0x10001;
    loadRecord(old.bytes(), [&](pf::Archive &ar) { o.Serialize(ar); });
    EXPECT_EQ(o.main[0], 5);
    EXPECT_EQ(o.main[7], 1007);
    EXPECT_EQ(o.panel[0][0], 1008);
    EXPECT_EQ(o.panel[0][21], 1029);
    // These five rows have no value in the older form and become 0. They also shift the numbering:
    // row 21 takes 1008 + 21 = 1029, row 22 is passed over and row 23 takes 1030.
    for (int r : { 22, 26, 31, 35, 39 }) {
        EXPECT_EQ(o.panel[0][r], 0) << r;
        EXPECT_EQ(o.panel[1][r], 0) << r;
    }
    EXPECT_EQ(o.panel[0][23], 1030);
    EXPECT_EQ(o.panel[0][27], 1033);
    EXPECT_EQ(o.panel[0][38], 1042);
    EXPECT_EQ(o.panel[1][0], 1043);
    EXPECT_EQ(o.panel[1][38], 1077);
    EXPECT_EQ(o.panel[0][40], 0x10001) << "the page tabs keep their values";
    EXPECT_EQ(o.panel[1][44], 1);

    StateOptions skipped;
    skipped.SetDefaults();
    const StateOptions before = skipped;
    // This marker stands alone: no options follow it, and the load leaves the existing ones as
    // they are.
    loadRecord(LeBytes().u32(0x80000000u).bytes(), [&](pf::Archive &ar) { skipped.Serialize(ar); });
    EXPECT_TRUE(skipped == before);

    StateOptions both;
    both.SetDefaults();
    // Entries 2 and 3 exclude each other. When a record has both on, the load clears 2 and keeps 3
    // together with its disabled bit.
    both.main[2] = 1;
    both.main[3] = 0x10001;
    StateOptions back;
    loadRecord(optionsBytes(both), [&](pf::Archive &ar) { back.Serialize(ar); });
    EXPECT_EQ(back.main[2], 0);
    EXPECT_EQ(back.main[3], 0x10001);
}

// Damaged records fail with the archive's exception, allocate nothing huge
// and never crash.
TEST_F(StateRecord, DamagedRecords_FailCleanly)
{
    const QByteArray good = snapshotBytes();
    // Offset of the toolbar count: the version byte, two panels, the four ints of the rectangle
    // and the show state.
    const int pairsAt = 1 + 2 * int(panelBytes(10).size()) + 16 + 4;
    struct Row
    {
        const char *name;
        QByteArray bytes;
    };
    // Overwrites four bytes, lowest first, and leaves the rest alone, so that a patched row is
    // damaged in one place and its exception comes from there.
    auto patched = [&](int at, quint32 value) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(value >> (8 * i));
        return b;
    };
    // The layout length follows the count and two pairs of 8 bytes. The item list's length is at 1
    // + 1 + 20 + 16 + 4 + 64 = 106, behind both version bytes, five styles, four visibilities, one
    // int and four guids. A length of 3 cuts into the item, whose own size word says 4.
    const Row rows[] = {
        { "a huge toolbar count", patched(pairsAt, 0x7FFFFFFF) },
        { "a negative toolbar count", patched(pairsAt, 0xFFFFFFFF) },
        { "a huge layout length", patched(pairsAt + 4 + 16, 0x7FFFFFF0) },
        { "an item list longer than the record", patched(1 + 1 + 20 + 16 + 4 + 64, 0x10000) },
        { "an item list whose item runs past its size", patched(1 + 1 + 20 + 16 + 4 + 64, 3) },
        { "cut short", good.left(good.size() / 2) },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        StateSnapshot back;
        EXPECT_THROW(
            loadRecord(row.bytes, [&](pf::Archive &ar) { back.Serialize(ar); }), pf::ArchiveException);
    }
}

TEST_F(StateRecord, Manager_EmptyWritesItsHeaderAndPreStatesFilesLoadAsVersionZero)
{
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    const QByteArray stored = storeRecord([&](pf::Archive &ar) { manager.Serialize(ar); });
    ASSERT_GT(stored.size(), 9);
    EXPECT_EQ(stored.front(), '\x01');
    EXPECT_EQ(stored.right(8), QByteArray(8, '\0')); // no states, no option sets
    // The record is a version byte, the base part and two zero counts. Without these 1 + 8 = 9
    // bytes it must be exactly what a plain base object reads and writes back.
    CZRO_BaseObject base;
    loadRecord(stored.mid(1, stored.size() - 9), [&](pf::Archive &ar) { base.Serialize(ar); });
    EXPECT_EQ(base.GetName(), manager.GetName());
    EXPECT_EQ(base.objectGuid(), manager.objectGuid());
    EXPECT_EQ(storeRecord([&](pf::Archive &ar) { base.Serialize(ar); }), stored.mid(1, stored.size() - 9));

    // Nothing at all (a file made before the states were stored) and a
    // first byte 0 leave the manager as it was.
    for (const QByteArray &bytes : { QByteArray(), QByteArray(1, '\0') }) {
        CZRO_StateManager other { vrtest::unpromptedServices() };
        // One option set serves as a witness: had the load reset the manager, the size would no
        // longer be 1.
        other.optionSets().resize(1);
        loadRecord(bytes, [&](pf::Archive &ar) { other.Serialize(ar); });
        EXPECT_EQ(other.optionSets().size(), 1u);
        EXPECT_EQ(other.stateCount(), 0);
    }
    // The template's record ends early in such files: version 0.
    CZRO_DesktopState templ(nullptr, CZRO_DesktopState::templateKind);
    EXPECT_NO_THROW(loadRecord(QByteArray(), [&](pf::Archive &ar) { templ.Serialize(ar); }));
}

TEST_F(StateRecord, Manager_TwoStatesAndAnOptionSetRoundTrip)
{
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    // A new state needs the current desktop as its source. Without one the call returns null and
    // uses up no command id, as the first real state still gets 32996.
    CZRO_DesktopState *a = manager.NewState(INSERT_LAST, nullptr);
    EXPECT_EQ(a, nullptr) << "no current desktop to copy";
    CZRO_DesktopState current(nullptr, CZRO_DesktopState::currentDesktopKind);
    manager.setCurrentDesktop(&current);
    a = manager.NewState(INSERT_LAST, nullptr);
    CZRO_DesktopState *b = manager.NewState(INSERT_LAST, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetCommandId(), 32996);
    EXPECT_EQ(b->GetCommandId(), 32997);
    EXPECT_NE(a->GetName(), b->GetName());
    EXPECT_EQ(a->snapshot().windowRect, world.desktop.rect) << "a new state captures the live desktop";
    manager.optionSets().resize(1);
    manager.optionSets()[0].name = QStringLiteral("Panels only");
    manager.optionSets()[0].options.main.fill(0);

    const QByteArray bytes = storeRecord([&](pf::Archive &ar) { manager.Serialize(ar); });
    CZRO_StateManager back { vrtest::unpromptedServices() };
    loadRecord(bytes, [&](pf::Archive &ar) { back.Serialize(ar); });
    ASSERT_EQ(back.stateCount(), 2);
    EXPECT_EQ(back.stateAt(1)->GetName(), b->GetName());
    EXPECT_EQ(back.stateAt(1)->GetCommandId(), 32997) << "the stored id is kept";
    EXPECT_TRUE(back.isCommandTaken(32997));
    EXPECT_EQ(back.optionSets()[0].name, QStringLiteral("Panels only"));
    // Loading must not count as a change, or a manager just read would look unsaved.
    EXPECT_FALSE(back.IsModified(true));
    // Storing the loaded manager again gives the same bytes, which also covers the fields not
    // named in the checks above.
    EXPECT_EQ(storeRecord([&](pf::Archive &ar) { back.Serialize(ar); }).toHex(), bytes.toHex());

    // A state count the bytes cannot hold, or above 128, fails the part.
    QByteArray damaged = bytes;
    // The state count is the four bytes before the first state's record, which is located by
    // storing that state once more. A failed search would give -1 - 4 = -5, and the next check
    // then ends the test before a byte is patched.
    const int countAt = int(bytes.indexOf(storeRecord([&](pf::Archive &ar) { a->Serialize(ar); }))) - 4;
    ASSERT_GT(countAt, 0);
    // 129 is one above the limit, and 0x7FFFFFFF also promises more states than the bytes can
    // hold. The load must throw in both cases and leave no states in the manager.
    for (quint32 count : { 129u, 0x7FFFFFFFu }) {
        for (int i = 0; i < 4; ++i)
            damaged[countAt + i] = char(count >> (8 * i));
        CZRO_StateManager bad { vrtest::unpromptedServices() };
        EXPECT_THROW(loadRecord(damaged, [&](pf::Archive &ar) { bad.Serialize(ar); }), pf::ArchiveException);
        EXPECT_EQ(bad.stateCount(), 0);
    }
}

TEST_F(StateRecord, Manager_The129thStateIsRefusedAndDeletingFreesItsId)
{
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    CZRO_DesktopState current(nullptr, CZRO_DesktopState::currentDesktopKind);
    manager.setCurrentDesktop(&current);
    // The states take the ids 32996 to 33123, so a 129th has neither a place nor an id. NewState
    // then returns null after one message, and AssignStateCommand answers -1.
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(manager.NewState(INSERT_LAST, nullptr)) << i;
    world.ui.asked.clear();
    EXPECT_EQ(manager.NewState(INSERT_LAST, nullptr), nullptr);
    EXPECT_EQ(manager.stateCount(), 128);
    EXPECT_EQ(world.ui.asked,
        QStringList {
            QStringLiteral("Velunor Desktop Warning!|The maximum of 128 States is defined already!") });
    CZRO_DesktopState extra(nullptr, 0);
    EXPECT_EQ(manager.AssignStateCommand(&extra), -1);

    // Index 4 has the id 32996 + 4 = 33000.
    CZRO_DesktopState *fifth = manager.stateAt(4);
    ASSERT_EQ(fifth->GetCommandId(), 33000);
    world.context.confirmStateDelete = false;
    ASSERT_TRUE(manager.DeleteChild(fifth));
    // The id is looked up after the removed state is purged. As the other 127 ids are in use,
    // 33000 is the one the next new state has to get.
    manager.PurgeRemovedChild(false);
    EXPECT_FALSE(manager.isCommandTaken(33000));
    CZRO_DesktopState *made = manager.NewState(INSERT_LAST, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetCommandId(), 33000);
}

TEST_F(StateRecord, Shortcuts_WaitForAnIdAndAreNeverBoundToNone)
{
    // Made first, so it outlives the state that releases its command to it.
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    CZRO_DesktopState state(nullptr, 0);
    state.setPendingShortcuts({ { 0x09, 'W', 0 } });
    // Without a command id there is nothing to bind the key to. The call reports failure and the
    // key stays pending.
    EXPECT_TRUE(!state.RegisterShortcuts(false));
    EXPECT_TRUE(world.keys.table.empty()) << "no key for command 0xFFFF";
    EXPECT_EQ(state.pendingShortcuts().size(), 1u);

    ASSERT_TRUE(manager.AttachChild(&state, false, false));
    // Once attached, the state has an id and the waiting key can be bound: it moves from the
    // pending list into the table.
    state.OnAttach();
    ASSERT_EQ(world.keys.table.size(), 1u);
    EXPECT_EQ(world.keys.table[0].cmd, 32996);
    EXPECT_TRUE(state.pendingShortcuts().empty());
    EXPECT_EQ(state.GetShortcutText(), QStringLiteral("Ctrl+W"));
    // A key bound elsewhere moves over.
    world.keys.table.push_back({ 0x09, 'Q', 32770 });
    EXPECT_TRUE(state.AssignShortcut(0x09, 'Q'));
    EXPECT_EQ(world.keys.findCommand(0x09, 'Q'), 32996);
    // The reverse of binding: W and Q leave the table and return to the pending list, where a
    // later attach can find them.
    state.ReleaseShortcuts();
    EXPECT_TRUE(world.keys.table.empty());
    EXPECT_EQ(state.pendingShortcuts().size(), 2u);
    // The state is a local object and not the manager's own, so it is taken out before either of
    // them is destroyed.
    manager.RemoveChild(&state, false);
}

TEST_F(StateRecord, Shortcuts_KeysTakenFromOtherCommandsComeBackOnCancel)
{
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    CZRO_DesktopState state(nullptr, 0);
    ASSERT_TRUE(manager.AttachChild(&state, false, false));
    state.OnAttach();
    const pf::u16 own = state.GetCommandId();
    // Q and R belong to other commands and S to the state already. Assigning a foreign key moves
    // it over and notes its former owner, which giving back relies on.
    world.keys.table = { { 0x09, 'Q', 32770 }, { 0x09, 'R', 32771 }, { 0x09, 'S', own } };
    EXPECT_TRUE(state.AssignShortcut(0x09, 'S')); // its own: nothing to give back
    EXPECT_TRUE(state.AssignShortcut(0x09, 'Q'));
    EXPECT_TRUE(state.AssignShortcut(0x09, 'R'));
    EXPECT_TRUE(state.AssignShortcut(0x09, 'T')); // free: nobody to give it to
    ASSERT_EQ(world.keys.findCommand(0x09, 'Q'), own);
    // The user removed R from the state meanwhile: the removal is cancelled
    // too, R is its first command's again. U, taken by another command
    // since, stays there.
    ASSERT_TRUE(state.RemoveShortcut(0x09, 'R'));
    // U goes from 32772 to the state, is removed there and is then bound to 32773. Giving back has
    // to pass it over, since it would otherwise take the key from its present owner.
    world.keys.table.push_back({ 0x09, 'U', 32772 });
    EXPECT_TRUE(state.AssignShortcut(0x09, 'U'));
    ASSERT_TRUE(state.RemoveShortcut(0x09, 'U'));
    world.keys.table.push_back({ 0x09, 'U', 32773 });
    state.GiveBackTakenShortcuts();
    EXPECT_EQ(world.keys.findCommand(0x09, 'Q'), 32770);
    EXPECT_EQ(world.keys.findCommand(0x09, 'R'), 32771);
    EXPECT_EQ(world.keys.findCommand(0x09, 'U'), 32773);
    EXPECT_EQ(world.keys.findCommand(0x09, 'S'), own);
    EXPECT_EQ(world.keys.findCommand(0x09, 'T'), own);
    // After an apply nothing comes back.
    EXPECT_TRUE(state.AssignShortcut(0x09, 'Q'));
    // Keeping forgets the former owners, so the give-back right after it finds nothing to do and Q
    // stays with the state.
    state.KeepTakenShortcuts();
    state.GiveBackTakenShortcuts();
    EXPECT_EQ(world.keys.findCommand(0x09, 'Q'), own);
    state.ReleaseShortcuts();
    manager.RemoveChild(&state, false);
}

TEST_F(StateRecord, StatesMenu_TextsIdsShortcutsAndLimits)
{
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    pf::ui::Menu empty;
    // With no states the menu gets a single greyed item. Its id normalises to 0, so it stands for
    // no command of the range.
    manager.FillStatesMenu(&empty, 32996, 33123, true, 0);
    ASSERT_EQ(empty.count(), 1);
    EXPECT_EQ(empty.itemAt(0)->text, QStringLiteral("No States defined"));
    EXPECT_EQ(pf::ui::normalizeCommandId(empty.itemAt(0)->id), 0u);
    EXPECT_TRUE(empty.itemAt(0)->flags & pf::ui::mf::GRAYED);

    CZRO_DesktopState current(nullptr, CZRO_DesktopState::currentDesktopKind);
    manager.setCurrentDesktop(&current);
    CZRO_DesktopState *mail = manager.NewState(INSERT_LAST, nullptr);
    mail->SetName(QStringLiteral("Mail & News"), true);
    CZRO_DesktopState *work = manager.NewState(INSERT_LAST, nullptr);
    work->SetCaption(QStringLiteral("Work"));
    objtest::FakeIconStore icons;
    const CGuid workIcon(1);
    icons.know(workIcon);
    work->SetIconGuid(workIcon);
    manager.NewState(INSERT_LAST, nullptr);
    world.keys.table.push_back({ 0x09, 'M', mail->GetCommandId() });

    pf::ui::Menu menu;
    // An item that is there beforehand shows that the states are inserted from position 1 on and
    // do not replace it.
    menu.append(0, 1, QStringLiteral("before"));
    // The item ids are counted from 40000 and are not the states' own commands. The shortcut text
    // is still looked up by the own command, to which Ctrl+M was bound. Up to 40001 there is room
    // for two items, so the third state is left out.
    manager.FillStatesMenu(&menu, 40000, 40001, true, 1);
    ASSERT_EQ(menu.count(), 3) << "the range holds two";
    // The ampersand is doubled because a menu takes a single one as the mark of an access key. The
    // tab separates the shortcut from the name.
    EXPECT_EQ(menu.itemAt(1)->text, QStringLiteral("Mail && News\tCtrl+M"));
    EXPECT_EQ(menu.itemAt(1)->id, 40000u);
    EXPECT_EQ(menu.itemAt(2)->text, QStringLiteral("Work"));
    EXPECT_EQ(menu.itemAt(2)->id, 40001u);
    // Each item shows its state's icon (none for a state without one).
    EXPECT_TRUE(menu.itemAt(1)->image.isNull());
    EXPECT_EQ(menu.itemAt(1)->object, mail->objectGuid().toGuid());
    EXPECT_EQ(menu.itemAt(2)->image, workIcon.toGuid());
    EXPECT_EQ(menu.itemAt(2)->object, work->objectGuid().toGuid());
}

TEST_F(StateRecord, OptionSets_FindByNameMatchCreateAndConfirm)
{
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    // A reference to the manager's own list, so edits made through it reach the manager, and the
    // set appended by CreateOptionSet is visible in it.
    auto &sets = manager.optionSets();
    sets.resize(3);
    sets[0].name = QStringLiteral("Panels");
    sets[1].name = QStringLiteral("Window");
    sets[2].name = QStringLiteral("PANELS");
    const QString panels = QStringLiteral("panels");
    EXPECT_EQ(manager.FindOptionSetByName(nullptr), -1);
    EXPECT_EQ(manager.FindOptionSetByName(&panels), 2) << "case ignored, the later one";
    const QString none = QStringLiteral("None");
    EXPECT_EQ(manager.FindOptionSetByName(&none), -1);

    sets[1].options.main[1] = 0;
    // The copy is then changed just in group rows and a hidden row. These take no part in the
    // match, so set 1 is still found.
    StateOptions probe = sets[1].options;
    probe.main[0] = 0; // a group
    probe.panel[0][1] = 5; // the hidden r1
    probe.panel[1][18] = 0; // a group
    EXPECT_EQ(manager.FindMatchingOptionSet(probe), 1);
    // The disabled bit of a compared entry counts, in a main value and in
    // a panel entry alike.
    probe.main[1] = 0x10000; // greyed but off
    EXPECT_EQ(manager.FindMatchingOptionSet(probe), -1);
    probe.main[1] = 0;
    // Flips the disabled bit and leaves the value, whereas the ^= 1 further down flips the value
    // and leaves the disabled bit. Either change breaks the match.
    probe.panel[1][7] = sets[1].options.panel[1][7] ^ 0x10000;
    EXPECT_EQ(manager.FindMatchingOptionSet(probe), -1);
    probe.panel[1][7] = sets[1].options.panel[1][7];
    EXPECT_EQ(manager.FindMatchingOptionSet(probe), 1);
    probe.panel[1][7] ^= 1;
    EXPECT_EQ(manager.FindMatchingOptionSet(probe), -1);
    probe.panel[1][7] ^= 1;

    // The ui answers with these names in turn. "window" collides with "Window" because case is
    // ignored, so a warning follows and the name is asked for again. "Filters" is free and becomes
    // index 3.
    world.ui.names = { QStringLiteral("window"), QStringLiteral("Filters") };
    EXPECT_EQ(manager.CreateOptionSet(probe), 3);
    EXPECT_EQ(sets[3].name, QStringLiteral("Filters"));
    EXPECT_TRUE(sets[3].options == probe);
    EXPECT_TRUE(world.ui.asked.contains(QStringLiteral(
        "Velunor Desktop Warning!|Option Set \"window\" already exists.\nEnter a different name!")));
    world.ui.names.clear();
    EXPECT_EQ(manager.CreateOptionSet(probe), -1) << "cancelled";

    world.ui.tick = true;
    world.ui.yes = true;
    // This call asks and answers but removes nothing: all four sets are still there for the
    // snapshot below.
    EXPECT_TRUE(manager.ConfirmDeleteOptionSet(0));
    EXPECT_EQ(world.ui.asked.last(), QStringLiteral("Delete Option Set: \"Panels\""));
    EXPECT_FALSE(world.context.confirmOptionSetDelete);
    const int asked = int(world.ui.asked.size());
    EXPECT_TRUE(manager.ConfirmDeleteOptionSet(0));
    EXPECT_EQ(world.ui.asked.size(), asked) << "not asked again";

    // The snapshot is what undo returns to, even after the whole list was emptied.
    manager.TakeOptionSetSnapshot();
    sets.clear();
    manager.UndoOptionSets();
    EXPECT_EQ(manager.optionSets().size(), 4u);
}

TEST(StateOptionRules, DependenciesAndBlockOperations)
{
    namespace po = paneloption;
    StateOptions o;
    o.SetDefaults();
    int changed[3] = {};
    // All options share one numbering: main has 0 to 7, then each panel has 45 rows, so p1 is 8
    // and p2 is 53.
    const int p1 = StateOptions::mainCount;
    const int p2 = p1 + PanelStateOptions::count;

    // Switching selection off clears its three dependents and greys them, which leaves 0x10000.
    // Their number is returned and their indices go into changed, which has room for three.
    o.at(p1 + po::selection) = 0;
    EXPECT_EQ(o.UpdateDependencies(p1 + po::selection, changed), 3);
    for (int r : { po::folder, po::listItem, po::itemAction })
        EXPECT_EQ(o.panel[0][r], 0x10000) << r;
    EXPECT_EQ(o.panel[1][po::folder], 1) << "the other panel stays";
    // The dependencies form a chain. Selection ungreys the folder without switching it on again,
    // and as the folder is still off, the list item below it stays greyed.
    o.at(p1 + po::selection) = 1;
    o.UpdateDependencies(p1 + po::selection, changed);
    EXPECT_EQ(o.panel[0][po::folder], 0) << "ungreyed, still off";
    EXPECT_EQ(o.panel[0][po::listItem], 0x10000);

    o.at(p2 + po::folder) = 0;
    o.UpdateDependencies(p2 + po::folder, changed);
    EXPECT_EQ(o.panel[1][po::listItem], 0x10000);
    EXPECT_EQ(o.panel[1][po::itemAction], 0x10000);

    // Entries 2 and 3 exclude each other, and the one named in the call wins: first 2 clears 3,
    // then 3 clears 2 and reports index 2 as changed.
    o.main[2] = 1;
    o.UpdateDependencies(2, changed);
    EXPECT_EQ(o.main[3], 0);
    o.main[3] = 1;
    EXPECT_EQ(o.UpdateDependencies(3, changed), 1);
    EXPECT_EQ(changed[0], 2);
    EXPECT_EQ(o.main[2], 0);

    // Rows 0, 4 and 7 of main and rows 0 and 18 of a panel are groups. They do not count as
    // options, so a set with nothing else on is still empty.
    StateOptions groupsOnly;
    for (int g : { 0, 4, 7 })
        groupsOnly.main[size_t(g)] = 1;
    groupsOnly.panel[0][0] = groupsOnly.panel[1][18] = 1;
    EXPECT_FALSE(groupsOnly.ContainsOptions());
    EXPECT_TRUE(groupsOnly.panel[0].IsEmpty());
    groupsOnly.panel[1][po::filterTab] = 1;
    EXPECT_TRUE(groupsOnly.ContainsOptions());

    PanelStateOptions a, b;
    a.v.fill(1);
    b.v.fill(0);
    // Rows that are not applicable keep their own value, so with an all-zero partner the real
    // options become 0 and the others stay 1.
    a.Intersect(b);
    for (int r = 0; r < PanelStateOptions::count; ++r)
        EXPECT_EQ(a[r], PanelStateOptions::isApplicable(r) ? 0 : 1) << r;
    PanelStateOptions greyed;
    // SetAll adds the value bit and leaves the disabled bit alone, so 0x10000 becomes 0x10001.
    greyed[9] = 0x10000;
    greyed.SetAll();
    EXPECT_EQ(greyed[9], 0x10001);

    StateOptions fresh;
    fresh.SetDefaults();
    EXPECT_EQ(fresh.main[2], 0);
    EXPECT_EQ(fresh.main[3], 1);
    EXPECT_EQ(fresh.panel[1][44], 1);
}

TEST_F(StateRecord, NamesAndDescriptions)
{
    CZRO_DesktopState state(nullptr, 0);
    state.SetName(QStringLiteral("Work"), true);
    state.setComment(QStringLiteral("Mail"));
    EXPECT_EQ(state.GetDescription(), QStringLiteral("Select State \"Work\" - Mail"));
    state.setComment(QString());
    // A tooltip that equals the name would just repeat it, so the description gets no addition.
    state.SetTooltip(QStringLiteral("Work"));
    EXPECT_EQ(state.GetDescription(), QStringLiteral("Select State \"Work\""));
    EXPECT_EQ(state.GetTitle(), QStringLiteral("State: Work"));
    EXPECT_EQ(state.GetItemTooltip(), QStringLiteral("Select user-defined State \"Work\""));
    // As an item of a list: numbered by its command.
    const IDesktopObjectItem &item = state;
    EXPECT_EQ(item.GetItemIndex(), 65535) << "no command yet";
    state.setCommandId(33000);
    EXPECT_EQ(item.GetItemIndex(), 33000);
    // "Work" needs four characters and a terminator. A buffer of 4 is refused with -1 instead of
    // getting a cut name; with 5 the result is 4, the length without the terminator.
    char small[4];
    EXPECT_EQ(state.CopyName(small, 4, 0), -1);
    char enough[5];
    EXPECT_EQ(state.CopyName(enough, 5, 0), 4);
    EXPECT_TRUE(state.CanRename());
    CZRO_DesktopState templ(nullptr, CZRO_DesktopState::templateKind);
    EXPECT_EQ(templ.GetName(), QStringLiteral("State Template"));
    EXPECT_EQ(templ.GetKindName(), QStringLiteral("State Template"));
    EXPECT_FALSE(templ.CanRename());
    CZRO_DesktopState current(nullptr, CZRO_DesktopState::currentDesktopKind);
    EXPECT_EQ(current.GetTitle(), QStringLiteral("* Current Desktop"));
    EXPECT_EQ(current.GetImageIndex(false), 10);
    EXPECT_EQ(state.GetImageIndex(false), 21);
}

} // namespace

TEST(StateRect, ExtremeStoredCoordinatesAreCutSoNothingOverflows)
{
    // The stored order is left, right, top, bottom. Each value is cut to plus or minus 2^24, so a
    // width is at most 2^25 and fits an int, where INT_MAX - INT_MIN would overflow. A top below
    // its bottom edge is not turned round: the height comes out negative.
    const QByteArray bytes = LeBytes().i32(INT_MIN).i32(INT_MAX).i32(INT_MAX).i32(INT_MIN).bytes();
    QRect rect;
    loadRecord(bytes, [&](pf::Archive &ar) { rect = ReadStateRect(ar); });
    EXPECT_EQ(rect.left(), -(1 << 24));
    EXPECT_EQ(rect.width(), 1 << 25);
    EXPECT_EQ(rect.top(), 1 << 24);
    EXPECT_EQ(rect.height(), -(1 << 25));
    const QByteArray again = storeRecord([&](pf::Archive &ar) { WriteStateRect(ar, rect); });
    EXPECT_EQ(again, LeBytes().i32(-(1 << 24)).i32(1 << 24).i32(1 << 24).i32(-(1 << 24)).bytes());
}

// The keys on a state's item of the object tree; a template and the
// current desktop only beep.
TEST_F(StateRecord, TreeKeys_MoveCopyInsertDeleteAndBeepWhereNothingHappens)
{
    int beeps = 0;
    // The counter makes audible refusals testable: a key that is handled but has no effect shows
    // itself by one beep.
    world.context.beep = [&beeps] { ++beeps; };
    CZRO_StateManager manager { vrtest::unpromptedServices() };
    manager.setContext(&world.context);
    CZRO_DesktopState current(nullptr, CZRO_DesktopState::currentDesktopKind);
    manager.setCurrentDesktop(&current);
    CZRO_DesktopState *first = manager.NewState(INSERT_LAST, nullptr);
    CZRO_DesktopState *second = manager.NewState(INSERT_LAST, nullptr);
    first->SetName(QStringLiteral("One"), true);
    second->SetName(QStringLiteral("Two"), true);
    const auto names = [&manager] {
        QStringList out;
        for (int i = 0; i < manager.stateCount(); ++i)
            out << manager.stateAt(i)->GetName();
        return out;
    };
    using pf::ui::WM_KEYDOWN;
    using pf::ui::WM_SYSKEYDOWN;
    namespace vk = pf::ui::vk;
    // A system key message means that Alt is held. Alt+Down moves the state one place down. In the
    // last place the key still counts as handled, so the second press returns true and beeps.
    EXPECT_TRUE(first->OnTreeKey(WM_SYSKEYDOWN, vk::DOWN, 0));
    EXPECT_EQ(names(), QStringList({ "Two", "One" }));
    EXPECT_TRUE(first->OnTreeKey(WM_SYSKEYDOWN, vk::DOWN, 0));
    EXPECT_EQ(beeps, 1) << "the last state cannot move down";
    EXPECT_TRUE(first->OnTreeKey(WM_SYSKEYDOWN, 'C', 0));
    ASSERT_EQ(manager.stateCount(), 3);
    EXPECT_EQ(manager.stateAt(2)->snapshot(), first->snapshot()) << "a copy at the end";
    // The new state goes in before second, which moves from index 0 to index 1.
    EXPECT_TRUE(second->OnTreeKey(WM_KEYDOWN, vk::INSERT, 0));
    ASSERT_EQ(manager.stateCount(), 4);
    EXPECT_EQ(manager.stateAt(1), second) << "the new state stands before it";
    // Answers the delete question in place of the user. The handler is static and so shared by all
    // objects and tests, which is why it is taken out again right after the key.
    CZRO_BaseObject::SetDeleteWarningHandler([](const QString &, const QString &) {
        return CZRO_BaseObject::DeleteWarningAnswer { true, false };
    });
    EXPECT_TRUE(second->OnTreeKey(WM_KEYDOWN, vk::DEL, 0));
    CZRO_BaseObject::SetDeleteWarningHandler({});
    EXPECT_EQ(manager.stateCount(), 3);
    EXPECT_FALSE(first->OnTreeKey(WM_KEYDOWN, 'X', 0)) << "other keys are not the state's";
    // With Shift held, Delete is not the state's key. The result false tells the caller that it
    // was not handled.
    EXPECT_FALSE(first->OnTreeKey(WM_KEYDOWN, vk::DEL, CZRO_DesktopState::treeKeyShift));
    beeps = 0;
    EXPECT_TRUE(current.OnTreeKey(WM_KEYDOWN, vk::DEL, 0));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(manager.stateCount(), 3);
    manager.Clear(nullptr);
}
