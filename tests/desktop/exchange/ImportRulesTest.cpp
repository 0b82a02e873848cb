// The import template's choices and rules on a small loaded file: rule
// codes carried to new, present and moved nodes, the do-not-replace marks,
// group selections, the template's rules asked for over the user's own
// changes, the wizard's tree taken back, and image uses that always equal a
// count made from scratch over what will come in.

#include "tests/support/GTestQt.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/search/ZRO_Filter.h"

#include <QRandomGenerator>

#include <map>

namespace {

// Image counts are looked up by id, so every entry and node in the fixture needs one of its own.
CGuid freshUid()
{
    CGuid g;
    g.Init(1);
    return g;
}

// A loaded file: a present cabinet with a present drawer (moved) holding a
// present and a new section, and a new cabinet with a new drawer; two skins
// (one the desktop has), three filters (two the desktop has), two groups,
// and an image for every object.
class ImportRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Adds an entry to the image store and returns its id. Giving each object its own image
        // means a wrong count points to a single object.
        auto image = [this] {
            CExpImpStoreEntry e;
            e.uid = freshUid();
            t.images.push_back(e);
            return e.uid;
        };
        t.AttachToManager(nullptr);
        t.setRoot(std::make_unique<CExpImpNode>(&t, nullptr));
        // Adds a checked node with a new id and image. A status of 0 stands for an object the
        // desktop lacks.
        auto node = [&](CExpImpNode *parent, int kind, int status) {
            CExpImpNode *n = parent->AddChild();
            n->kind = kind;
            n->status = status;
            n->objectUid = freshUid();
            n->imageUid = image();
            n->checked = 1;
            return n;
        };
        const int present = CExpImpNode::statusPresent;
        CExpImpNode *oldCab = node(t.root(), CExpImpNode::Cabinet, present);
        // A cabinet uses its pane icons as well as its own image, so the counts have to follow all
        // of them.
        for (CGuid &icon : oldCab->paneIcons)
            icon = image();
        movedDrawer = node(oldCab, CExpImpNode::Drawer, present | CExpImpNode::statusMoved);
        presentSection = node(movedDrawer, CExpImpNode::Section, present | CExpImpNode::statusMoved);
        newSection = node(movedDrawer, CExpImpNode::Section, 0);
        CExpImpNode *newCab = node(t.root(), CExpImpNode::Cabinet, 0);
        CExpImpNode *newDrawer = node(newCab, CExpImpNode::Drawer, 0);
        node(newDrawer, CExpImpNode::Section, 0);
        for (int i = 0; i < 2; ++i) {
            CExpImpObjectEntry e;
            e.uid = freshUid();
            e.imageUid = image();
            e.selected = 1;
            // A set object pointer is what says the desktop has the item: here skin 0, and below
            // filters 0 and 1. One object serves for all of them.
            e.object = i == 0 ? &desktopObject : nullptr;
            t.skins.push_back(e);
        }
        oldCab->skinUid = t.skins[0].uid;
        newCab->skinUid = t.skins[1].uid;
        for (int i = 0; i < 3; ++i) {
            CExpImpObjectEntry e;
            e.uid = freshUid();
            e.imageUid = image();
            e.selected = 1;
            e.object = i < 2 ? &desktopObject : nullptr;
            t.filters.push_back(e);
        }
        for (int i = 0; i < 2; ++i) {
            CExpImpObjectEntry e;
            e.uid = freshUid();
            e.imageUid = image();
            e.selected = 1;
            t.filterGroups.push_back(e);
        }
        // Filter 1 is listed by both groups, filters 0 and 2 by one each. With both groups
        // selected the use counts start as 1, 2 and 1.
        t.groupFilters.Add(t.filterGroups[0].uid, { t.filters[0].uid, t.filters[1].uid });
        t.groupFilters.Add(t.filterGroups[1].uid, { t.filters[1].uid, t.filters[2].uid });
        for (int i = 0; i < 3; ++i)
            t.filters[size_t(i)].useCount = t.CountSelectedGroupsListingFilter(t.filters[size_t(i)].uid);
        // The images were appended straight to the list, so the index has to be built before
        // FindImageIndex can find them.
        t.RebuildImageIndex();
        t.CountSkinUses();
        // Sets the starting counts from the reference count, once skins and filters have their own
        // use counts. From here on the template must keep them right by itself.
        for (CExpImpStoreEntry &e : t.images)
            e.useCount = scratchCounts().at(e.uid.Format());
    }

    // The image uses of everything that will come in, counted anew.
    std::map<QString, int> scratchCounts() const
    {
        std::map<QString, int> counts;
        // Every image starts at 0, so one that nothing uses is compared too and a use left behind
        // is noticed.
        for (const CExpImpStoreEntry &e : t.images)
            counts[e.uid.Format()] = 0;
        // A null id means no image and is not counted.
        auto use = [&counts](const CGuid &uid) {
            if (uid != CGuid())
                ++counts[uid.Format()];
        };
        // Walks everything below the root, which has no use of its own. A node counts when it is
        // fully or partly checked, so a cabinet with a single chosen section still needs its image
        // and pane icons.
        std::function<void(const CExpImpNode &)> walk = [&](const CExpImpNode &n) {
            for (const auto &c : n.children()) {
                const int s = c->GetCheckState();
                if (s == CExpImpNode::CheckAll || s == CExpImpNode::CheckMixed) {
                    use(c->imageUid);
                    if (c->kind == CExpImpNode::Cabinet)
                        for (const CGuid &icon : c->paneIcons)
                            use(icon);
                }
                walk(*c);
            }
        };
        walk(*t.root());
        // Skins and filters are asked through the template, since they can come in by being used
        // and not only by being selected. Groups further down count by their own selection alone.
        for (int i = 0; i < int(t.skins.size()); ++i)
            if (t.IsSkinImported(i))
                use(t.skins[size_t(i)].imageUid);
        for (int i = 0; i < int(t.filters.size()); ++i)
            if (t.IsFilterImported(i))
                use(t.filters[size_t(i)].imageUid);
        for (const CExpImpObjectEntry &g : t.filterGroups)
            if (g.selected)
                use(g.imageUid);
        return counts;
    }

    // Compares each stored count with the fresh one; step names the action in the failure text. A
    // failed ASSERT leaves only this helper, not the calling test.
    void expectScratchCounts(const char *step) const
    {
        for (auto &[uid, count] : scratchCounts()) {
            const int i = t.FindImageIndex(*CGuid::ParseText(uid));
            ASSERT_GE(i, 0);
            EXPECT_EQ(t.images[size_t(i)].useCount, count) << step << " " << uid.toStdString();
        }
    }

    // Declared before the template, so it is destroyed after it and the entries' pointers stay
    // valid throughout.
    CZRO_Filter desktopObject;
    CImportTemplate t;
    CExpImpNode *movedDrawer = nullptr;
    CExpImpNode *presentSection = nullptr;
    CExpImpNode *newSection = nullptr;
};

} // namespace

TEST_F(ImportRules, TreeRulesByKindStatusAndMove)
{
    // The first five numbers are the rules to set, the last five the values expected on the moved
    // drawer, the present section and the new section.
    struct Case
    {
        int existingDrawers, movedDrawers, existingSections, movedSections, newSections;
        int drawerRule, presentRule, presentChecked, newRule, newChecked;
    };
    const int move = CExpImpNode::ruleMove;
    // For a present object the existing rule gives 1 and the moved rule adds the move bit. In the
    // third row existing is 0 and moved is 1: the section gets the move bit alone and ends up
    // unchecked, so moving by itself does not bring in its content. The new section depends only
    // on its own rule.
    const Case cases[] = {
        { 1, 1, 1, 1, 1, 1 | move, 1 | move, 1, 1, 1 },
        { 1, 0, 1, 0, 1, 1, 1, 1, 1, 1 },
        { 0, 1, 0, 1, 0, move, move, 0, 0, 0 },
        { 0, 0, 1, 0, 0, 0, 1, 1, 0, 0 },
    };
    // Rows run on the same template without a reset; this works because each sets all five rules.
    for (const Case &c : cases) {
        t.setRule(CImportTemplate::ExistingDrawers, c.existingDrawers);
        t.setRule(CImportTemplate::MovedDrawers, c.movedDrawers);
        t.setRule(CImportTemplate::ExistingSections, c.existingSections);
        t.setRule(CImportTemplate::MovedSections, c.movedSections);
        t.setRule(CImportTemplate::NewSections, c.newSections);
        t.ApplyTreeRules(nullptr);
        EXPECT_EQ(movedDrawer->importRule, c.drawerRule);
        EXPECT_EQ(presentSection->importRule, c.presentRule);
        EXPECT_EQ(presentSection->checked, c.presentChecked);
        EXPECT_EQ(newSection->importRule, c.newRule);
        EXPECT_EQ(newSection->checked, c.newChecked);
        expectScratchCounts("tree rules");
    }
}

TEST_F(ImportRules, NoReplaceMarksOnlyForWhatTheDesktopHas)
{
    EXPECT_FALSE(t.SetFilterNoReplace(2, true)) << "the desktop lacks filter 2";
    EXPECT_EQ(t.filters[2].importFlag, 0);
    // There are three filters, so index 7 is out of range and must be refused without touching
    // anything.
    EXPECT_FALSE(t.SetFilterNoReplace(7, true));
    // Marking a chosen filter drops it; choosing it again clears the mark.
    ASSERT_TRUE(t.SetFilterNoReplace(0, true));
    EXPECT_EQ(t.filters[0].selected, 0);
    // Group 0 still lists filter 0, yet the mark outweighs the use.
    EXPECT_FALSE(t.IsFilterImported(0)) << "used by a group, but kept as the desktop has it";
    expectScratchCounts("marked");
    t.SetFilterSelected(0, true);
    EXPECT_EQ(t.filters[0].importFlag, 0);
    // Selecting it has already cleared the mark, so there is nothing to change and the call
    // returns false.
    EXPECT_FALSE(t.SetFilterNoReplace(0, false)) << "unchanged";
    expectScratchCounts("chosen again");
}

TEST_F(ImportRules, GroupSelectionMovesItsFiltersUses)
{
    // With its own selection gone, filter 1 comes in only through the groups that list it.
    t.SetFilterSelected(1, false);
    // The counts are 1 for filter 0 and 2 for filter 1. Dropping group 0 must take one from each,
    // leaving 0 and 1, as group 1 still lists filter 1.
    const int before0 = t.filters[0].useCount;
    const int before1 = t.filters[1].useCount;
    t.SetFilterGroupSelected(0, false);
    EXPECT_EQ(t.filters[0].useCount, before0 - 1);
    EXPECT_EQ(t.filters[1].useCount, before1 - 1);
    expectScratchCounts("group dropped");
    t.SetFilterGroupSelected(0, true);
    EXPECT_EQ(t.filters[0].useCount, before0);
    expectScratchCounts("group chosen");
    t.SetFilterSource(true);
    EXPECT_EQ(t.rule(CImportTemplate::NoReplaceFilters), 1);
    // It is not selected itself, and under the no-replace rule a use by a group no longer brings
    // in a filter the desktop has.
    EXPECT_FALSE(t.IsFilterImported(1)) << "only used, and the desktop has it";
    expectScratchCounts("no-replace rule");
}

TEST_F(ImportRules, SkinRulesWithExistingSkinsOffDropAndMarkTheDesktopsSkins)
{
    t.setRule(CImportTemplate::ExistingSkins, 0);
    // Skin 0 is on the desktop, so it is dropped and marked. Skin 1 is new and is not touched by
    // the rule for existing skins.
    t.ApplySkinRules(false);
    EXPECT_EQ(t.skins[0].selected, 0);
    EXPECT_EQ(t.skins[0].importFlag, 1);
    EXPECT_EQ(t.skins[1].selected, 1);
    EXPECT_EQ(t.skins[1].importFlag, 0) << "the desktop lacks it: no mark";
    expectScratchCounts("skin rules");
}

TEST_F(ImportRules, TemplateRulesAskBeforeOverwritingTheUsersMethods)
{
    TestDesktopServices services;
    CZRO_ExportImportManager manager(services);
    t.AttachToManager(&manager);
    // With this rule off, applying the template's rules deselects skin 1, which is how the loop
    // below tells whether they were applied.
    t.setRule(CImportTemplate::NewSkins, 0);
    // The kinds are bits, and a query is true if any bit asked for is set: 31 includes 4, while 3
    // is 1 and 2 only.
    t.SetKindRule(4, true);
    EXPECT_TRUE(t.GetKindRule(31));
    EXPECT_FALSE(t.GetKindRule(3));
    struct Case
    {
        bool withUi;
        int answer;
        bool dontShow;
        bool applied;
        int asked;
    };
    // With no prompts to ask through, the user's changes stay and nothing is applied. A no also
    // keeps them. A yes applies the rules, and its don't-show choice turns off later questions.
    // The yes row has to come last, since it clears the kind marks the others need.
    const Case cases[] = {
        { false, 0, false, false, 0 },
        { true, pf::ui::IDNO, false, false, 1 },
        { true, pf::ui::IDYES, true, true, 1 },
    };
    for (const Case &c : cases) {
        services.recorder.asked.clear();
        services.recorder.clearAnswers().answer(QStringLiteral("import methods"), c.answer, c.dontShow);
        t.ApplyTemplateRules(c.withUi ? &services.recorder : nullptr);
        EXPECT_EQ(services.recorder.asked.size(), c.asked);
        EXPECT_EQ(t.skins[1].selected == 0, c.applied);
        // Applying the rules wipes the marks of the user's own changes; refusing leaves them.
        EXPECT_EQ(t.GetKindRule(31), !c.applied);
    }
    EXPECT_FALSE(manager.settings().confirmUpdateImportSettings());
    // Without the question: the rules go over at once.
    t.SetKindRule(1, true);
    services.recorder.asked.clear();
    t.ApplyTemplateRules(&services.recorder);
    EXPECT_TRUE(services.recorder.asked.isEmpty());
    EXPECT_FALSE(t.GetKindRule(31));
    manager.settings().SetConfirmUpdateImportSettings(true);
    expectScratchCounts("template rules");
}

TEST_F(ImportRules, TheWizardsTreeComesBack)
{
    // The copy is a separate tree on the same template, so edits to it reach the template only
    // through TakeTreeStates.
    CExpImpNode copy(&t, nullptr);
    ASSERT_TRUE(copy.CopyFrom(*t.root()));
    // An unchanged tree returns false and must not mark the tree as changed by the user.
    EXPECT_FALSE(t.TakeTreeStates(copy));
    EXPECT_FALSE(t.GetKindRule(1));
    copy.childAt(0)->childAt(0)->childAt(0)->checked = 0;
    copy.childAt(0)->childAt(0)->childAt(1)->checked = 0;
    // A changed import rule has to be carried back just like a check mark.
    copy.childAt(1)->importRule = 0;
    ASSERT_TRUE(t.TakeTreeStates(copy));
    EXPECT_EQ(presentSection->checked, 0);
    EXPECT_EQ(t.root()->childAt(1)->importRule, 0);
    EXPECT_TRUE(t.GetKindRule(1));
    // The drawer's state follows from its sections: both are now unchecked, so it counts as
    // unchecked and its image use goes away.
    EXPECT_EQ(movedDrawer->GetCheckState(), CExpImpNode::CheckNone);
    expectScratchCounts("tree taken");
}

// Mixes all the ways of changing choices and compares the counts after every step, to catch a use
// added or removed once too often.
TEST_F(ImportRules, RandomSequencesNeverDrift)
{
    // The template is not reset between seeds, so each seed goes on from the state the last one
    // left. To repeat a failure, run the earlier seeds as well.
    for (quint32 seed = 1; seed <= 8; ++seed) {
        QRandomGenerator random(seed);
        for (int step = 0; step < 300; ++step) {
            const int pick = int(random.bounded(9));
            // Gives -1 to 2. Index -1 is invalid for every list and 2 is past the end of the two
            // skins and two groups, so the setters must also cope with bad indexes.
            const int i = int(random.bounded(4)) - 1;
            const bool on = random.bounded(2) == 1;
            switch (pick) {
            case 0:
                t.SetFilterSelected(i, on);
                break;
            case 1:
                t.SetSkinSelected(i, on);
                break;
            case 2:
                t.SetFilterGroupSelected(i, on);
                break;
            case 3:
                t.SetFilterNoReplace(i, on);
                break;
            case 4:
                t.SetSkinNoReplace(i, on);
                break;
            case 5:
                t.SetFilterSource(on);
                break;
            case 6:
                for (int r = 1; r <= CImportTemplate::ruleCount; ++r)
                    t.setRule(r, int(random.bounded(2)));
                t.ApplyTemplateRules(nullptr);
                break;
            case 7: {
                CExpImpNode copy(&t, nullptr);
                ASSERT_TRUE(copy.CopyFrom(*t.root()));
                // Only sections are flipped, as the states of drawers and cabinets follow from
                // them. It is a std::function because it calls itself.
                std::function<void(CExpImpNode &)> flip = [&](CExpImpNode &n) {
                    for (const auto &c : n.children()) {
                        if (c->kind == CExpImpNode::Section)
                            c->checked = int(random.bounded(2));
                        flip(*c);
                    }
                };
                flip(copy);
                // The result is ignored, since the flips may happen to leave the tree as it was.
                t.TakeTreeStates(copy);
                break;
            }
            default:
                t.CountSkinUses();
                break;
            }
            expectScratchCounts("random");
            // Stops at the first failure, because a count that has gone wrong would be reported
            // again at later steps and bury the step that caused it.
            if (HasFailure()) {
                ADD_FAILURE() << "seed " << seed << " step " << step << " pick " << pick;
                return;
            }
        }
    }
}
