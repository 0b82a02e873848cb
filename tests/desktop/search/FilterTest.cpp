// Filters: the wildcard test, mask lists and their check, the matching
// rules for files, folders and shell items, users and groups, the Filter
// Manager's lists and menus.

#include "tests/support/GTestQt.h"

#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/menu/Menu.h"
#include "strings/Filters.h"
#include "tests/support/TestDesktopServices.h"

#include <functional>
#include <vector>

using namespace pf::shell;
using pf::u32;

namespace {

// One name tried against one mask. The test converts both from UTF-8, so rows may hold letters
// outside ASCII.
struct SpecCase
{
    const char *name;
    const char *mask;
    bool match;
};

class MatchSpecTable : public ::testing::TestWithParam<SpecCase>
{
};

TEST_P(MatchSpecTable, MatchesAsTheShellDoes)
{
    const SpecCase &c = GetParam();
    EXPECT_EQ(CZRO_Filter::MatchSpec(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match)
        << c.name << " ~ " << c.mask;
}

// Some rows guard special rules. "*.*" also takes a name without a dot, and letter case is ignored
// outside ASCII too. The long run of a's against many stars cannot match, and a matcher that tries
// every split would take very long to find that out.
INSTANTIATE_TEST_SUITE_P(Filter, MatchSpecTable,
    ::testing::Values(SpecCase { "a.txt", "*.txt", true }, SpecCase { "A.TXT", "*.txt", true },
        SpecCase { "a.txt.bak", "*.txt", false }, SpecCase { "README", "*.*", true },
        SpecCase { "abc", "a?c", true }, SpecCase { "ac", "a?c", false }, SpecCase { "abc", "a*", true },
        SpecCase { "xabc", "a*", false }, SpecCase { "aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false },
        SpecCase { "", "*", true }, SpecCase { "Grüße.TXT", "grüße.*", true },
        SpecCase { "a b", "a b", true }),
    [](const ::testing::TestParamInfo<SpecCase> &info) { return "row" + std::to_string(info.index); });

// Every test starts with a manager that already holds the All filter, so that filter has place 0
// and the first one added gets place 1.
class FilterTest : public ::testing::Test
{
protected:
    void SetUp() override { manager.CreateDefaultFilter(); }
    CZRO_FilterManager manager { vrtest::unpromptedServices() };
};

// Notes each call in order, so a test can check who was told, how often and with which code. It
// stores plain pointers, which the tests compare but do not follow, since the object may be gone
// by then.
struct RecordingUser : IFilterUser
{
    int OnUsedObjectChanged(CZRO_BaseObject *object, int code) override
    {
        events.push_back({ object, code });
        return 0;
    }
    std::vector<std::pair<CZRO_BaseObject *, int>> events;
};

TEST_F(FilterTest, AllFilter_PassesEverythingAndStaysFirst)
{
    CZRO_Filter *all = manager.FindAllFilter();
    ASSERT_TRUE(all);
    EXPECT_EQ(manager.filterAt(0), all);
    EXPECT_EQ(all->GetName(), QStringLiteral("All"));
    EXPECT_EQ(all->GetTooltip(), QStringLiteral("All files and folders"));
    EXPECT_TRUE(all->comment().contains(QLatin1String("\r\n")));
    // The option has no effect on this filter: folders still pass after it is switched off.
    all->setShowFolders(false);
    EXPECT_TRUE(all->MatchFolderName(QStringLiteral("x")));
    EXPECT_TRUE(all->MatchFileName(QStringLiteral("anything.bin")));
    // The manager refuses to remove this filter, so other code can count on finding it.
    EXPECT_FALSE(manager.RemoveFilter(all));
    EXPECT_EQ(manager.groupCount(), 0);
    // A second call makes no second All filter.
    EXPECT_TRUE(manager.CreateDefaultFilter());
    EXPECT_EQ(manager.filterCount(), 1);
}

TEST_F(FilterTest, Matching_ExclusionWinsAndFoldersFollowTheirOwnLists)
{
    CZRO_Filter *f = manager.AddFilter(QStringLiteral("Texts"));
    ASSERT_TRUE(f);
    // Without masks every file and, with show folders, every folder.
    EXPECT_TRUE(f->MatchFileName(QStringLiteral("x.doc")));
    EXPECT_TRUE(f->MatchFolderName(QStringLiteral("dir")));
    f->fileIncludes() << QStringLiteral("*.txt");
    f->fileExcludes() << QStringLiteral("a*");
    // The name fits the include "*.txt" and also the exclude "a*", and the exclude decides. b.txt
    // fits only the include, and b.doc fits neither list.
    EXPECT_FALSE(f->MatchFileName(QStringLiteral("a.txt")));
    EXPECT_TRUE(f->MatchFileName(QStringLiteral("b.txt")));
    EXPECT_FALSE(f->MatchFileName(QStringLiteral("b.doc")));
    f->folderExcludes() << QStringLiteral("tmp*");
    EXPECT_FALSE(f->MatchFolderName(QStringLiteral("tmp1")));
    // No folder includes are set, so a folder passes unless an exclude names it. The file masks
    // play no part here.
    EXPECT_TRUE(f->MatchFolderName(QStringLiteral("src")));
    f->setShowFolders(false);
    // With show folders off even a folder that no mask excludes is hidden.
    EXPECT_FALSE(f->MatchFolderName(QStringLiteral("src")));
    // The result runs opposite to the Match functions: 0 means the item is shown and 1 that it is
    // filtered out.
    EXPECT_EQ(f->TestNamedItem(QStringLiteral("b.txt")), 0);
    EXPECT_EQ(f->TestNamedItem(QStringLiteral("b.doc")), 1);
}

TEST_F(FilterTest, ParseMaskList_StopsAtTheFirstEmptyPiece)
{
    CZRO_Filter *f = manager.AddFilter(QStringLiteral("F"));
    EXPECT_EQ(f->ParseMaskList(QString(), true, true), 0);
    // The pieces are "*.c" and " *.h", then an empty one, at which parsing ends, so "*.x" is lost.
    // The blank before the second mask is kept, as this function does not trim; CheckFilterText
    // does that.
    EXPECT_EQ(f->ParseMaskList(QStringLiteral("*.c; *.h;;*.x"), true, true), 1);
    EXPECT_EQ(f->fileIncludes(), (QStringList { QStringLiteral("*.c"), QStringLiteral(" *.h") }));
    EXPECT_EQ(f->folderIncludes(), f->fileIncludes());
    QString text;
    EXPECT_TRUE(f->GetMaskText(text, false, false));
    EXPECT_EQ(text, QStringLiteral("*.c; *.h"));
    EXPECT_FALSE(f->GetMaskText(text, true, true));
    f->ParseMaskList(QStringLiteral("*.y"), false, true);
    // With false as the second argument the folder list is left empty, although the call before
    // had filled it with the same masks as the file list.
    EXPECT_TRUE(f->folderIncludes().isEmpty());
}

// With the flag set, the text is cleaned in place: pieces are trimmed and empty ones dropped, so "
// *.c ;  ; *.h ; " becomes "*.c;*.h". A blank inside a mask stays. The result is 0 or the string
// id of the complaint, and refused text keeps its content.
TEST(FilterText, CheckCleansAndRefusesWhatCannotBeAMask)
{
    struct Case
    {
        const char *in;
        const char *out;
        unsigned result;
    };
    const Case cases[] = {
        { "  *.c ;  ; *.h ; ", "*.c;*.h", 0 },
        { "my file.txt", "my file.txt", 0 },
        { "*.c|*.h", "*.c|*.h", IDS_FILTER_BAD_CHARACTERS },
        { "a/b", "a/b", IDS_FILTER_BAD_CHARACTERS },
        { "\"x\"", "\"x\"", IDS_FILTER_BAD_CHARACTERS },
    };
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.in);
        EXPECT_EQ(CZRO_Filter::CheckFilterText(text, true), c.result) << c.in;
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
    }
    QString raw = QStringLiteral("*.c;;*.h");
    // Without cleaning, an empty piece between two semicolons is an error, and the text is left as
    // it was typed.
    EXPECT_EQ(CZRO_Filter::CheckFilterText(raw, false), unsigned(IDS_FILTER_DOUBLE_SEMICOLON));
    EXPECT_EQ(raw, QStringLiteral("*.c;;*.h"));
}

TEST_F(FilterTest, ShellItemRules_FoldersArchivesAndFiles)
{
    CZRO_Filter *f = manager.AddFilter(QStringLiteral("F"));
    f->fileIncludes() << QStringLiteral("*.txt");
    f->folderIncludes() << QStringLiteral("keep*");
    const QStringList archives { QStringLiteral(".zip") };
    // Describes an item of the file system without touching the disk. The in-folder name is the
    // part after the last slash, so "/d/a.txt" gives "a.txt", and extra adds the folder bit where
    // a row needs it.
    auto fs = [](u32 extra, const char *path) {
        FilterItemFacts facts;
        facts.attributes = sfgao::FILESYSTEM | extra;
        facts.hasParsingPath = true;
        facts.parsingPath = QString::fromUtf8(path);
        facts.hasInFolderName = true;
        facts.inFolderName = facts.parsingPath.section(QLatin1Char('/'), -1);
        return facts;
    };
    EXPECT_EQ(f->TestItemFacts(fs(0, "/d/a.txt"), archives), 0);
    EXPECT_EQ(f->TestItemFacts(fs(0, "/d/a.doc"), archives), 1);
    EXPECT_EQ(f->TestItemFacts(fs(sfgao::FOLDER, "/d/keepme"), archives), 0);
    EXPECT_EQ(f->TestItemFacts(fs(sfgao::FOLDER, "/d/other"), archives), 1);
    // An archive follows the folder rules.
    EXPECT_EQ(f->TestItemFacts(fs(0, "/d/keep.zip"), archives), 0);
    // Having an archive extension is not enough to be shown: x.zip does not fit "keep*", just as
    // any folder of that name would not.
    EXPECT_EQ(f->TestItemFacts(fs(0, "/d/x.zip"), archives), 1);
    // A "folder" that is a plain file counts as a file.
    FilterItemFacts plain = fs(sfgao::FOLDER, "/d/keep.doc");
    // The name is chosen so that the two rules disagree: "keep*" would show it as a folder, but
    // "*.txt" hides it as a file. The result 1 therefore proves that the file masks were used.
    plain.folderIsPlainFile = true;
    EXPECT_EQ(f->TestItemFacts(plain, archives), 1);
    // Neither folder nor file system: the in-folder name with the file
    // masks; no name hides.
    FilterItemFacts virt;
    // Only the name is set. The attributes keep their defaults, without the folder and file system
    // bits that the helper above puts in.
    virt.hasInFolderName = true;
    virt.inFolderName = QStringLiteral("note.txt");
    EXPECT_EQ(f->TestItemFacts(virt, archives), 0);
    virt.hasInFolderName = false;
    EXPECT_EQ(f->TestItemFacts(virt, archives), 1);
}

TEST_F(FilterTest, Users_AreHeldOnceAndGroupsPassThemOn)
{
    CZRO_Filter *a = manager.AddFilter(QStringLiteral("A"));
    CZRO_Filter *b = manager.AddFilter(QStringLiteral("B"));
    CZRO_FilterGroup *g = manager.AddGroup(QStringLiteral("G"));
    ASSERT_TRUE(a && b && g);
    // A new group holds the All filter.
    ASSERT_EQ(g->filterCount(), 1);
    EXPECT_TRUE(g->GetFilter(0)->isAllFilter());
    g->AddFilter(a->objectGuid());
    g->AddFilter(b->objectGuid());
    // This is the id of the All filter. It came first in the new group, so taking it out moves A
    // to position 0 and B behind it.
    g->RemoveFilter(CGuid(-1));
    EXPECT_EQ(g->GetFilter(0), a);
    EXPECT_EQ(g->GetNextFilter(a->objectGuid()), b);
    EXPECT_TRUE(a->IsReferencedBy(g));

    RecordingUser user;
    // A user of a group is passed on to the filters in it. That is why A already has this user and
    // refuses to add it a second time.
    EXPECT_TRUE(g->AddUser(&user));
    EXPECT_FALSE(g->AddUser(&user));
    EXPECT_TRUE(a->HasUser(&user));
    EXPECT_FALSE(a->AddUser(&user));

    // A filter held by the group goes: the group lets it go first, so its
    // users hear of the group only; a direct user hears of the filter.
    RecordingUser direct;
    // The second recorder belongs to the filter alone, so the two ways of being told can be kept
    // apart.
    a->AddUser(&direct);
    EXPECT_TRUE(manager.RemoveFilter(a));
    // Exactly one event: the group detached its users from the filter before the filter announced
    // its end, so they do not hear of the deletion as well.
    ASSERT_EQ(user.events.size(), 1u);
    EXPECT_EQ(user.events[0].first, g);
    EXPECT_EQ(user.events[0].second, IFilterUser::GroupChanged);
    ASSERT_EQ(direct.events.size(), 1u);
    EXPECT_EQ(direct.events[0].second, IFilterUser::FilterDeleted);
    EXPECT_EQ(g->filterCount(), 1);
    EXPECT_EQ(g->GetFilter(0), b);
    // Removing the last one puts the All filter in.
    g->RemoveFilter(b->objectGuid());
    // A group is never left empty. When its last filter goes, the All filter takes the place, and
    // the count stays at 1.
    ASSERT_EQ(g->filterCount(), 1);
    EXPECT_TRUE(g->GetFilter(0)->isAllFilter());
    // Leaving the group also took the group's users off the filter.
    EXPECT_FALSE(b->HasUser(&user));
    // The recorder is a local and dies before the fixture's manager, so it has to be taken off
    // here. A second release reports that there was nothing to remove.
    EXPECT_TRUE(g->ReleaseUser(&user));
    EXPECT_FALSE(g->ReleaseUser(&user));
}

// An Apply on the open pages tells the filter's users that it changed;
// opening the pages and Cancel tell nobody.
TEST_F(FilterTest, ApplyingTheEditedFilterTellsItsUsers)
{
    CZRO_Filter *f = manager.AddFilter(QStringLiteral("F"));
    ASSERT_TRUE(f);
    RecordingUser user;
    ASSERT_TRUE(f->AddUser(&user));
    // The first call only stores the state to go back to, so it must not notify. The same call
    // made later, with the pages open, acts as Apply.
    EXPECT_TRUE(f->SaveEditState(0)); // the pages open
    EXPECT_TRUE(user.events.empty());
    f->ParseMaskList(QStringLiteral("*.txt"), false, true);
    EXPECT_TRUE(f->SaveEditState(0)); // Apply
    ASSERT_EQ(user.events.size(), 1u);
    EXPECT_EQ(user.events[0].first, f);
    EXPECT_EQ(user.events[0].second, IFilterUser::FilterChanged);
    f->ParseMaskList(QStringLiteral("*.doc"), false, true);
    f->RestoreEditState(nullptr); // Cancel
    QString masks;
    f->GetMaskText(masks, false, false);
    // Cancel returns to the last applied state, "*.txt", and not to the empty list the filter had
    // when the pages opened.
    EXPECT_EQ(masks, QStringLiteral("*.txt"));
    EXPECT_EQ(user.events.size(), 1u);
    // The list of users holds a pointer to this local, so it must be released before the test
    // returns.
    f->ReleaseUser(&user);
}

// An imported filter or group that overwrites one of the desktop takes its
// name only when no other of its kind bears it.
TEST_F(FilterTest, MergingOverAFilterKeepsItsNameWhenTheNewOneIsTaken)
{
    struct Case
    {
        const char *incoming;
        const char *after;
    };
    // "Other" is taken by a second filter, and "OTHER" clashes as well because case is ignored.
    // "Free" is unused. "mine" clashes only with the object being overwritten, which does not
    // count, so the new spelling is taken over.
    for (const Case &c : { Case { "Other", "Mine" }, Case { "OTHER", "Mine" }, Case { "Free", "Free" },
             Case { "mine", "mine" } }) {
        SCOPED_TRACE(c.incoming);
        // Both managers are new for each case, since a merge changes the names that the next case
        // would depend on.
        CZRO_FilterManager target { vrtest::unpromptedServices() };
        target.CreateDefaultFilter();
        CZRO_Filter *mine = target.AddFilter(QStringLiteral("Mine"));
        ASSERT_TRUE(target.AddFilter(QStringLiteral("Other")));
        CZRO_FilterGroup *myGroup = target.AddGroup(QStringLiteral("Mine"));
        ASSERT_TRUE(target.AddGroup(QStringLiteral("Other")));
        CZRO_FilterManager source { vrtest::unpromptedServices() };
        source.CreateDefaultFilter();
        CZRO_Filter *incoming = source.AddFilter(QStringLiteral("Incoming"));
        CZRO_FilterGroup *incomingGroup = source.AddGroup(QStringLiteral("Incoming"));
        ASSERT_TRUE(mine && myGroup && incoming && incomingGroup);
        // Equal ids make the incoming filter overwrite this one instead of being added beside it.
        // The group below is tied to its counterpart in the same way.
        incoming->setObjectGuid(mine->objectGuid());
        incoming->SetName(QString::fromLatin1(c.incoming), true);
        incoming->ParseMaskList(QStringLiteral("*.new"), false, true);
        incomingGroup->setObjectGuid(myGroup->objectGuid());
        incomingGroup->SetName(QString::fromLatin1(c.incoming), true);
        // Marks the whole source as included before the merge.
        source.SetIncluded(true, true);
        // At least one and not exactly one, because the source list also holds its own All filter.
        EXPECT_GE(target.MergeFilters(target.filterList(), source.filterList(), true), 1);
        EXPECT_GE(target.MergeFilterGroups(target.groupList(), source.groupList(), true), 1);
        // The pointer taken before the merge is still used: the values go into the existing
        // object, which is not replaced by the incoming one.
        EXPECT_EQ(mine->GetName(), QString::fromLatin1(c.after));
        EXPECT_EQ(myGroup->GetName(), QString::fromLatin1(c.after));
        EXPECT_EQ(mine->fileIncludes(), QStringList { QStringLiteral("*.new") }) << "the values came in";
    }
}

TEST_F(FilterTest, Lists_HaveTheirLimits)
{
    // Starts at 1 because the All filter already takes one of the places. No group exists at
    // first, so the loop over the groups starts at 0.
    for (int i = 1; i < CZRO_FilterList::maxFilters; ++i)
        ASSERT_TRUE(manager.AddFilter(QStringLiteral("F%1").arg(i)));
    // At the limit adding gives null, so callers have to check the pointer.
    EXPECT_FALSE(manager.AddFilter(QStringLiteral("one too many")));
    for (int i = 0; i < CZRO_FilterGroupList::maxGroups; ++i)
        ASSERT_TRUE(manager.AddGroup(QStringLiteral("G%1").arg(i)));
    EXPECT_FALSE(manager.AddGroup(QStringLiteral("one too many")));
}

TEST_F(FilterTest, Record_KeepsMasksOptionsAndANullGuidIsTheAllFilter)
{
    CZRO_Filter *f = manager.AddFilter(QStringLiteral("F"));
    f->ParseMaskList(QStringLiteral("*.a;*.b"), false, true);
    f->fileExcludes() << QStringLiteral("x*");
    f->folderExcludes() << QStringLiteral("tmp");
    f->setShowFolders(false);
    f->setFilterShortcutTargets(true);
    // A null id in a record is read as the All filter, whatever name and masks come with it. The
    // checks below show that those are kept all the same.
    f->setObjectGuid(CGuid());
    pf::MemFile file;
    {
        pf::Archive out(&file, pf::Archive::store);
        f->Serialize(out);
        out.Close();
    }
    // Writing left the position at the end, so without this step the load would find nothing to
    // read.
    file.Seek(0, pf::File::begin);
    // This filter stands outside any manager, so the record alone has to carry everything that is
    // compared.
    CZRO_Filter back;
    pf::Archive in(&file, pf::Archive::load);
    back.Serialize(in);
    EXPECT_TRUE(back.isAllFilter());
    EXPECT_EQ(back.GetName(), QStringLiteral("F"));
    EXPECT_EQ(back.fileIncludes(), f->fileIncludes());
    EXPECT_EQ(back.fileExcludes(), f->fileExcludes());
    EXPECT_EQ(back.folderExcludes(), f->folderExcludes());
    EXPECT_FALSE(back.showFolders());
    EXPECT_TRUE(back.filterShortcutTargets());
}

TEST_F(FilterTest, Stream_KeepsTheFiltersOrderAndTheGroupsAndLeavesOutWhatIsNotSaved)
{
    CZRO_Filter *texts = manager.AddFilter(QStringLiteral("Texts"));
    texts->ParseMaskList(QStringLiteral("*.txt"), false, true);
    CZRO_Filter *pictures = manager.AddFilter(QStringLiteral("Pictures"));
    pictures->ParseMaskList(QStringLiteral("*.png;*.jpg"), false, true);
    CZRO_Filter *scratch = manager.AddFilter(QStringLiteral("Scratch"));
    // This excludes the filter from saving, so the stream must carry one filter less than the
    // manager holds.
    scratch->SetIncluded(false, false);
    CZRO_FilterGroup *group = manager.AddGroup(QStringLiteral("Media"));
    // Pictures goes in before Texts, the reverse of the manager's order, so the comparison at the
    // end shows that the group's own order is stored.
    group->AddFilter(pictures->objectGuid());
    group->AddFilter(texts->objectGuid());
    group->RemoveFilter(CGuid(-1));
    const std::vector<CGuid> groupFilters = group->filterGuids();

    pf::MemFile file;
    {
        pf::Archive out(&file, pf::Archive::store);
        manager.Serialize(out);
        out.Close();
    }
    const QByteArray bytes = file.data().toByteArray();

    // Copies the bytes into a file of its own, rewinds it and reads the manager from there. Each
    // load thus starts at position 0, whatever happened to the file written before.
    auto load = [](const QByteArray &data, CZRO_FilterManager &into) {
        pf::MemFile in;
        in.Write(data.constData(), pf::u32(data.size()));
        in.Seek(0, pf::File::begin);
        pf::Archive ar(&in, pf::Archive::load);
        into.Serialize(ar);
    };
    CZRO_FilterManager back { vrtest::unpromptedServices() };
    back.CreateDefaultFilter();
    load(bytes, back);
    // The target already had an All filter and the stream brings one too, yet there are three
    // filters and not four: loading does not add a second one.
    ASSERT_EQ(back.filterCount(), 3) << "All, Texts, Pictures; Scratch was not saved";
    EXPECT_TRUE(back.filterAt(0)->isAllFilter());
    EXPECT_EQ(back.filterAt(1)->objectGuid(), texts->objectGuid());
    EXPECT_EQ(back.filterAt(2)->GetName(), QStringLiteral("Pictures"));
    EXPECT_EQ(back.filterAt(2)->fileIncludes(), pictures->fileIncludes());
    ASSERT_EQ(back.groupCount(), 1);
    CZRO_FilterGroup *media = back.groupAt(0);
    EXPECT_EQ(media->filterGuids(), groupFilters);
    // The group is stored by filter ids alone, so after loading it has to find its filters by id
    // and register with them again.
    EXPECT_TRUE(back.filterAt(2)->IsReferencedBy(media)) << "the group attached itself";
    EXPECT_EQ(back.filterList()->GetName(), manager.filterList()->GetName());

    // A stream naming one filter twice is refused as a whole.
    CZRO_FilterManager twice { vrtest::unpromptedServices() };
    // Two filters now share one id, which would leave a group's reference by id ambiguous. Saving
    // still works, and the refusal comes on loading.
    pictures->setObjectGuid(texts->objectGuid());
    pf::MemFile again;
    {
        pf::Archive out(&again, pf::Archive::store);
        manager.Serialize(out);
        out.Close();
    }
    EXPECT_THROW(load(again.data().toByteArray(), twice), pf::UserException);
}

TEST_F(FilterTest, Menus_MarkTheCurrentChoiceAndNameFiltersByTheirPlace)
{
    pf::ui::Menu menu;
    // A missing menu is answered with 0 entries.
    EXPECT_EQ(manager.FillGroupMenu(nullptr, 37557, 37620, CGuid(), true), 0);
    manager.FillGroupMenu(&menu, 37557, 37620, CGuid(), true);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.itemAt(0)->text, QStringLiteral("Empty"));
    EXPECT_TRUE(menu.itemAt(0)->flags & pf::ui::mf::GRAYED);
    // Without groups the submenu form lists every filter at once.
    manager.FillGroupSubmenuMenu(&menu, 37429, 37556, CGuid(-1));
    // The menu held the "Empty" entry before, so a count of 1 shows that filling clears what was
    // there.
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.itemAt(0)->id, 37429u);
    // The current choice is passed as the id of the All filter, so its entry carries the check
    // mark.
    EXPECT_TRUE(menu.itemAt(0)->flags & pf::ui::mf::CHECKED);

    CZRO_Filter *a = manager.AddFilter(QStringLiteral("A&B"));
    CZRO_Filter *b = manager.AddFilter(QStringLiteral("B"));
    CZRO_FilterGroup *g = manager.AddGroup(QStringLiteral("G"));
    g->AddFilter(b->objectGuid());
    g->RemoveFilter(CGuid(-1));
    g->AddFilter(a->objectGuid());
    manager.FillFilterMenu(&menu, 37429, 37556, b->objectGuid(), 0);
    ASSERT_EQ(menu.count(), 2);
    // An id is the first id plus the filter's place in the manager, not its position in the menu.
    // B has place 2 and gives 37429 + 2 = 37431, although it comes first in the group; A has place
    // 1 and gives 37430.
    EXPECT_EQ(menu.itemAt(0)->id, 37431u);
    EXPECT_TRUE(menu.itemAt(0)->flags & pf::ui::mf::CHECKED);
    EXPECT_EQ(menu.itemAt(1)->id, 37430u);
    // The ampersand is doubled, because a single one would mark the next letter as the menu's
    // access key.
    EXPECT_EQ(menu.itemAt(1)->text, QStringLiteral("A&&B"));
    manager.FillFilterMenu(&menu, 37429, 37556, CGuid(), 7);
    // There is no group with index 7. The menu is emptied all the same, so no entries of the
    // earlier fill are left to be chosen.
    EXPECT_EQ(menu.count(), 0);
    // A short range stops at last - 1.
    manager.FillFilterMenu(&menu, 100, 102, CGuid(), CZRO_FilterManager::allFiltersIndex);
    // Three filters exist, but only one fits here: 100 is used and 101 is not.
    EXPECT_EQ(menu.count(), 1);
    manager.FillGroupSubmenuMenu(&menu, 37429, 37556, CGuid());
    ASSERT_EQ(menu.count(), 3);
    // The entries of the submenus get ids outside the range passed in. The first ids of the two
    // submenus lie 64 apart, so entries for the same filter in different submenus can be told
    // apart.
    EXPECT_EQ(menu.subMenu(0)->itemAt(0)->id, 39122u);
    EXPECT_EQ(menu.subMenu(2)->itemAt(0)->id, 39186u);
    EXPECT_EQ(menu.itemAt(2)->text, QStringLiteral("&All Filters"));

    // Every object entry shows its object's picture (here the kinds' own);
    // "All Filters" none.
    a->SetUseDefaultIcon(true);
    b->SetUseDefaultIcon(true);
    g->SetUseDefaultIcon(true);
    const pf::Guid filterPicture = a->GetDefaultIconGuid().toGuid();
    const pf::Guid groupPicture = g->GetDefaultIconGuid().toGuid();
    // An entry without a picture has the null id. If the default pictures were null too, the
    // comparisons below would pass without proving anything.
    ASSERT_NE(filterPicture, pf::Guid());
    // Each row pairs a way to fill the menu with the position of one object entry and the picture
    // it must show. The functions hold the menu and manager by reference and run only in the loop.
    const struct
    {
        const char *form;
        std::function<void()> fill;
        int pos;
        pf::Guid picture;
    } entries[] = {
        { "group menu", [&] { manager.FillGroupMenu(&menu, 37557, 37620, CGuid(), true); }, 0, groupPicture },
        { "all filters", [&] { manager.FillFilterMenu(&menu, 37429, 37556, CGuid(), 64); }, 1,
            filterPicture },
        { "group's filters", [&] { manager.FillFilterMenu(&menu, 37429, 37556, CGuid(), 0); }, 1,
            filterPicture },
        { "group submenus", [&] { manager.FillGroupSubmenuMenu(&menu, 37429, 37556, CGuid()); }, 0,
            groupPicture },
    };
    for (const auto &e : entries) {
        e.fill();
        // Stops the test before a position beyond the end of the menu is read.
        ASSERT_GT(menu.count(), e.pos) << e.form;
        EXPECT_EQ(menu.itemAt(e.pos)->image, e.picture) << e.form;
    }
    // Relies on the last row of the table: the loop ended with the group submenus, so the menu
    // still has "All Filters" at position 2. A row added after that one would change what is
    // checked here.
    EXPECT_EQ(menu.itemAt(2)->image, pf::Guid()) << "All Filters";
}

} // namespace
