// The Search Manager's record against a hand-made vector, what a load does
// with an empty, a later or a damaged record, and which criteria it keeps.

#include "tests/support/GTestQt.h"
#include "tests/support/LeBytes.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/search/ZRO_SearchManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <cstring>

namespace {

// Serialize serves both directions and the archive's mode picks one. Close comes before Detach so
// that anything the archive still buffers is in the bytes returned.
QByteArray recordOf(CZRO_SearchManager &manager)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    manager.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// An exception from Serialize passes through to the caller, which the short-record test relies on.
void load(CZRO_SearchManager &manager, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    manager.Serialize(ar);
}

// The 384 criteria bytes written word by word.
QByteArray criteriaBytes(const std::vector<std::pair<int, std::uint32_t>> &words, const QByteArray &text)
{
    // Starting from zeros means that a word not listed is 0 in the record.
    QByteArray out(384, '\0');
    // Offsets count bytes, not words, and values go low byte first: 464 is 0x1D0 and becomes D0 01
    // 00 00. An offset may be at most 380.
    for (const auto &[at, value] : words)
        for (int i = 0; i < 4; ++i)
            out[at + i] = char((value >> (8 * i)) & 0xFF);
    // The text starts at byte 8 and is copied after the words, so a long one overwrites those it
    // reaches. It must fit into the remaining 376 bytes.
    std::memcpy(out.data() + 8, text.constData(), size_t(text.size()));
    return out;
}

QByteArray defaultCriteria(const QByteArray &text = {})
{
    // Word 0 is the kind. The 7 at 272 and the 464 at 332 are the defaults that the criteria test
    // expects for objectKinds and headlineFields.
    return criteriaBytes({ { 0, 1 }, { 272, 7 }, { 276, 63 }, { 284, 31 }, { 288, 61 }, { 324, 1 },
                             { 328, 24 }, { 332, 464 }, { 340, 1 } },
        text);
}

// The size is fixed: 1 format byte, five words (20), 384 criteria bytes, the pane count (4) and 11
// pane words (44) make 453. Panes 2 and 7 are set in each record built here.
QByteArray record(std::int32_t move, std::int32_t count, std::int32_t hits, std::int32_t first,
    std::int32_t keep, const QByteArray &criteria, unsigned format = 1)
{
    vrtest::LeBytes b;
    b.u8(format).i32(move).i32(count).i32(hits).i32(first).i32(keep).raw(criteria).i32(11);
    for (int i = 0; i < 11; ++i)
        b.i32(i == 2 || i == 7 ? 1 : 0);
    return b.bytes();
}

} // namespace

TEST(SearchManagerRecord, Defaults_WriteTheHandMadeVector)
{
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    CZRO_SearchManager::PaneStates states {};
    // Matches the two panes that record() sets; the other values are left at the manager's own
    // defaults.
    states[2] = states[7] = 1;
    manager.SetPaneState(states);
    const QByteArray expected = record(1, 4, 500, 0, 1, defaultCriteria());
    ASSERT_EQ(expected.size(), 453);
    EXPECT_EQ(recordOf(manager).toHex(), expected.toHex());
}

TEST(SearchManagerRecord, SavedRecord_ReadsBackOptionsCriteriaAndPaneStatesWithoutTextOrFolders)
{
    TestDesktopServices services;
    CZRO_SearchManager saved(services);
    // Each of the five differs from its default (1, 4, 500, 0, 1), so a load that did nothing
    // could not pass.
    EXPECT_TRUE(saved.ApplyOptions({ 0, 7, 1200, 1, 0 }));
    SearchCriteria c;
    c.kind = SearchCriteria::Headlines;
    c.reserved4 = 5;
    // The text and the start folder further down are set to show that they are dropped; the record
    // keeps its 453 bytes.
    c.setText(QStringLiteral("kept nowhere"));
    c.unreadOnly = 1;
    c.age = 20;
    c.dateMode = 1;
    c.headlineStart = pf::shell::IdList::fromItemData("folder");
    saved.SetCriteria(c);
    const QByteArray bytes = recordOf(saved);
    ASSERT_EQ(bytes.size(), 453);

    CZRO_SearchManager back(services);
    load(back, bytes);
    EXPECT_EQ(back.options(), (CZRO_SearchManager::Options { 0, 7, 1200, 1, 0 }));
    SearchCriteria got;
    back.GetCriteria(got);
    EXPECT_EQ(got.kind, SearchCriteria::Headlines);
    EXPECT_EQ(got.reserved4, 5);
    EXPECT_EQ(got.unreadOnly, 1);
    EXPECT_EQ(got.age, 20);
    EXPECT_EQ(got.dateMode, 1);
    EXPECT_TRUE(got.text.isEmpty());
    EXPECT_TRUE(got.headlineStart.isNull());
    // Storing the loaded manager again covers the whole record, including the pane states, which
    // are not compared one by one.
    EXPECT_EQ(recordOf(back).toHex(), bytes.toHex());
}

TEST(SearchManagerRecord, FormatByte_ZeroLoadsNothingAndSevenLoadsLikeOne)
{
    CZRO_SearchManager zero { vrtest::unpromptedServices() };
    // The single byte is the entire record. Reading on would run out of data and throw, so the
    // load has to stop at a format of 0.
    load(zero, QByteArray(1, '\0'));
    EXPECT_EQ(zero.options(), CZRO_SearchManager::Options());

    CZRO_SearchManager seven { vrtest::unpromptedServices() };
    load(seven, record(0, 3, 100, 1, 0, defaultCriteria(), 7));
    EXPECT_EQ(seven.options(), (CZRO_SearchManager::Options { 0, 3, 100, 1, 0 }));
    // The pane words come last, so this shows that the unknown format was read to its end with the
    // usual layout.
    EXPECT_EQ(seven.GetPaneState()[7], 1);
}

// Values a foreign or damaged file holds are brought into their ranges.
TEST(SearchManagerRecord, OutOfRangeValues_AreClampedOnLoad)
{
    struct Row
    {
        // Count and hits move to the nearest bound, 1 to 10 and 10 to 2000. Kind and age do not: 9
        // falls back to kind 1 and 27 to age 0, just as the values below their ranges do.
        const char *name;
        std::int32_t count, hits;
        std::uint32_t kind, age;
        int wantCount, wantHits, wantKind, wantAge;
    } rows[] = {
        { "low", 0, 1, 0, std::uint32_t(-1), 1, 10, 1, 0 },
        { "high", 99, 1000000, 9, 27, 10, 2000, 1, 0 },
        { "edges", 10, 2000, 3, 26, 10, 2000, 3, 26 },
    };
    for (const Row &r : rows) {
        // The 300 letters fill bytes 8 to 307 with no terminator inside the text field, so the
        // reader must stop by itself, at 259 characters or fewer. The kind at 0 and the age at 348
        // lie outside and keep the row's values.
        QByteArray criteria = criteriaBytes({ { 0, r.kind }, { 348, r.age } }, QByteArray(300, 'x'));
        CZRO_SearchManager manager { vrtest::unpromptedServices() };
        // The 5 for movePages checks that a nonzero value is loaded as 1.
        load(manager, record(5, r.count, r.hits, 2, 3, criteria));
        EXPECT_EQ(manager.options().simultaneousSearches, r.wantCount) << r.name;
        EXPECT_EQ(manager.options().maxHits, r.wantHits) << r.name;
        EXPECT_EQ(manager.options().movePages, 1) << r.name;
        EXPECT_EQ(manager.rememberedCriteria().kind, r.wantKind) << r.name;
        EXPECT_EQ(manager.rememberedCriteria().age, r.wantAge) << r.name;
        EXPECT_LE(manager.rememberedCriteria().text.size(), 259) << r.name;
    }
}

TEST(SearchManagerRecord, ShortRecord_ThrowsAndKeepsTheValues)
{
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    const QByteArray whole = record(0, 2, 50, 1, 0, defaultCriteria());
    // Byte 300 lies within the criteria, after all five options have been read. They must still be
    // the defaults, so a load may take values over only once the whole record is in.
    EXPECT_ANY_THROW(load(manager, whole.left(300)));
    EXPECT_EQ(manager.options(), CZRO_SearchManager::Options());
}

// SetCriteria keeps only the group of the kind searched; GetCriteria hands
// back all three and leaves the words the manager does not keep alone.
TEST(SearchManagerCriteria, SetCriteria_KeepsTheKindsGroupOnly)
{
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    SearchCriteria c;
    // All three groups get values other than their defaults before the first call, so whatever is
    // taken from the wrong group shows.
    c.objectKinds = 2;
    c.folderTypes = 1;
    c.headlineFields = 64;
    c.setText(QStringLiteral("x"));

    c.kind = SearchCriteria::BookmarkFolders;
    c.folderDateKind = 2;
    manager.SetCriteria(c);
    EXPECT_EQ(manager.rememberedCriteria().folderTypes, 1u);
    EXPECT_EQ(manager.rememberedCriteria().folderDateKind, 2);
    // 7 and 464 are still the defaults although c holds 2 and 64, because the kind searched was
    // folders.
    EXPECT_EQ(manager.rememberedCriteria().objectKinds, 7u);
    EXPECT_EQ(manager.rememberedCriteria().headlineFields, 464u);
    EXPECT_TRUE(manager.rememberedCriteria().text.isEmpty());
    EXPECT_TRUE(manager.IsModified(false));

    c.kind = SearchCriteria::DesktopObjects;
    manager.SetCriteria(c);
    EXPECT_EQ(manager.rememberedCriteria().objectKinds, 2u);
    EXPECT_EQ(manager.rememberedCriteria().headlineFields, 464u);

    c.kind = SearchCriteria::Headlines;
    // Set to show that it is not remembered, even in a call that does take over the headline
    // group.
    c.cancelWord = 1;
    manager.SetCriteria(c);
    EXPECT_EQ(manager.rememberedCriteria().headlineFields, 64u);
    EXPECT_EQ(manager.rememberedCriteria().cancelWord, 0);

    SearchCriteria out;
    // Marker values: GetCriteria fills the caller's struct field by field and does not touch these
    // three. The groups it hands back were gathered over the three calls above, each from its own
    // kind.
    out.reserved300 = 9;
    out.reserved356 = 8;
    out.reserved380 = 7;
    manager.GetCriteria(out);
    EXPECT_EQ(out.kind, SearchCriteria::Headlines);
    EXPECT_EQ(out.objectKinds, 2u);
    EXPECT_EQ(out.folderTypes, 1u);
    EXPECT_EQ(out.reserved300, 9);
    EXPECT_EQ(out.reserved356, 8);
    EXPECT_EQ(out.reserved380, 7);
}

TEST(SearchManagerOptions, ApplyOptions_HandsAChangedCountOnceAndMarksModified)
{
    CZRO_SearchManager manager { vrtest::unpromptedServices() };
    std::vector<int> counts;
    manager.setSearchCountHook([&](int n) { counts.push_back(n); });
    // Starts from an unmodified state, so the following checks see only what ApplyOptions does.
    manager.ClearModified(true);
    EXPECT_FALSE(manager.ApplyOptions(manager.options()));
    EXPECT_FALSE(manager.IsModified(false));
    // Only the hit limit differs, 500 to 700: that is a change and marks the manager, but the hook
    // stays silent because the count is still 4. The next call lowers it to 2 and the hook gets
    // that once.
    EXPECT_TRUE(manager.ApplyOptions({ 1, 4, 700, 0, 1 }));
    EXPECT_TRUE(counts.empty());
    EXPECT_TRUE(manager.IsModified(false));
    EXPECT_TRUE(manager.ApplyOptions({ 1, 2, 700, 0, 1 }));
    EXPECT_EQ(counts, std::vector<int> { 2 });
}
