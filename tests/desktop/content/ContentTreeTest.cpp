// The content tree at work: the default content, the limits and their
// warnings, the change notices the panels hear, the Home section's rescue,
// templates, sharing of link targets, merging an import and the section
// service.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ZR_LinkToolList.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/objects/MessageDialogs.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "tests/support/TestDesktopServices.h"

#include <QDir>

using namespace contenttest;

namespace {

// Drives a live content tree through its own calls and checks the tree that results, the prompts
// asked and the change codes the panel recorded. The base fixture puts templates and a cabinet
// manager under one top object and registers both in the shared content services, with the
// recording panel as the one panel attached. Tests then insert, move, copy, delete, merge or
// serialize, and compare exact lists, so the order of codes counts as well as their number. The
// services, the delete-warning handler and the delete switches live outside the tree, so a test
// that changes them must allow for the next one. Raw pointers to sections, drawers and links are
// borrowed from the tree or the link pool and last only as long as their owners keep them.
class ContentTree : public ContentTreeTest
{
protected:
    void SetUp() override
    {
        ContentTreeTest::SetUp();
        // Drops whatever was recorded while the tree was being built, so a test that counts
        // notices starts from an empty list.
        panel.notices.clear();
    }
    CZRO_Cabinet *cabinet(int i) const { return manager->cabinetAt(i); }
    // Appends a section without an insertion notice and then names it. The rename can still raise
    // a code 13, so tests that compare raw notices clear the panel after calling this;
    // structuralCodes() filters that code out by itself.
    CZRO_Section *addSection(CZRO_Drawer *drawer, const QString &name)
    {
        CZRO_Section *s = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
        s->SetName(name, true);
        return s;
    }
};

TEST_F(ContentTree, NewDesktop_HoldsPrivateSystemHome)
{
    // SetUp adds no cabinet of its own, so the single one found here comes from creating the
    // manager and attaching it to the top object.
    ASSERT_EQ(manager->children().size(), 1u);
    CZRO_Cabinet *c = cabinet(0);
    EXPECT_EQ(c->GetName(), QStringLiteral("Private"));
    EXPECT_EQ(c->GetTooltip(), QStringLiteral("My private Cabinet"));
    ASSERT_EQ(c->children().size(), 1u);
    EXPECT_EQ(c->drawerAt(0)->GetName(), QStringLiteral("System"));
    ASSERT_EQ(c->drawerAt(0)->children().size(), 1u);
    CZRO_Section *home = c->drawerAt(0)->sectionAt(0);
    EXPECT_TRUE(home->isHome());
    EXPECT_EQ(home->GetName(), QStringLiteral("Home"));
    ASSERT_NE(home->sharedLink(), nullptr) << "in the tree the link is shared";
    EXPECT_EQ(home->GetDefaultIconGuid(), reservedGuid(-508));

    // The eight templates, with their kinds.
    EXPECT_EQ(templates->children().size(), 8u);
    EXPECT_EQ(templates->skinTemplate()->GetTypeCode(), 26);
    EXPECT_EQ(templates->cabinetTemplate()->GetTypeCode(), 20);
    EXPECT_EQ(templates->drawerTemplate()->GetTypeCode(), 18);
    EXPECT_EQ(templates->GetSectionTemplate(false)->GetTypeCode(), 17);
    EXPECT_EQ(templates->GetSectionTemplate(true)->GetName(), QStringLiteral("\"Home\" Section Template"));
    EXPECT_EQ(templates->stateTemplate()->GetTypeCode(), 30);
    EXPECT_EQ(templates->GetFilterTemplate()->objectGuid(), reservedGuid(-2));
    EXPECT_EQ(templates->GetFilterGroupTemplate()->GetTypeCode(), 23);
}

// Fills each level to its limit and checks the next insertion. Refusal is the null or false result
// and comes with or without a window; the window argument decides only whether a warning box
// appears too.
TEST_F(ContentTree, Limits_RefuseWithTheirWarningsOnlyWhenAWindowIsNamed)
{
    QWidget *window = reinterpret_cast<QWidget *>(this); // only passed on, never used
    // Counting starts at 1 because the default cabinet already takes one place: 127 insertions
    // bring the total to 128, and the next one must fail.
    for (int i = 1; i < CZRO_CabinetManager::cabinetLimit; ++i)
        ASSERT_NE(manager->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0), nullptr) << i;
    EXPECT_EQ(manager->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(warnings().isEmpty()) << "no window, no box";
    EXPECT_EQ(manager->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0, window), nullptr);
    // value(0) gives an empty string when no warning was recorded, so a missing box shows up as a
    // failed comparison and not as an access past the end of the list.
    EXPECT_EQ(warnings().value(0), QStringLiteral("The maximum of 128 Cabinets is defined already!"));

    CZRO_Cabinet *c = cabinet(0);
    // The loop tests the real child count instead of counting insertions, since the cabinet
    // already has its System drawer and needs only 29 more to reach 30.
    while (c->children().size() < size_t(CZRO_CabinetManager::drawerLimit))
        ASSERT_NE(c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0, window), nullptr);
    EXPECT_EQ(c->AddNewDrawer(INSERT_LAST, QStringLiteral("X"), {}, {}, {}, CGuid(), window), nullptr);
    EXPECT_FALSE(c->CopyDrawer(c->drawerAt(1), c, INSERT_LAST, 0, nullptr, window));
    // The limit is checked before the move is seen to stay in the same cabinet, so a full cabinet
    // refuses even a reordering that would leave its count at 30.
    EXPECT_FALSE(c->MoveDrawer(c->drawerAt(1), c, INSERT_LAST, window)) << "even within the cabinet";
    EXPECT_EQ(
        warnings().value(1), QStringLiteral("The maximum of 30 Drawers in this Cabinet is defined already!"));
    EXPECT_EQ(c->children().size(), 30u);

    CZRO_Drawer *d = c->drawerAt(1);
    while (d->children().size() < size_t(CZRO_CabinetManager::sectionLimit))
        ASSERT_NE(d->InsertSection(INSERT_LAST, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(d->InsertSection(INSERT_LAST, nullptr, nullptr, 0, window), nullptr);
    EXPECT_EQ(
        warnings().last(), QStringLiteral("The maximum of 30 Sections in this Drawer is defined already!"));
    EXPECT_EQ(d->children().size(), 30u);
}

// A new object whose properties dialog is open is held: its edits raise no
// notices until the hold is cleared; others go on being heard.
TEST_F(ContentTree, Notices_HeldForANewObjectWhileItsDialogIsOpen)
{
    CZRO_Cabinet *c = cabinet(0);
    CZRO_Drawer *d = c->drawerAt(0);
    CZRO_Section *made = addSection(d, QStringLiteral("Made"));
    CZRO_Section *other = addSection(d, QStringLiteral("Other"));
    // Picks out the \"data changed\" notices about one object. A section is named in argument1 of
    // a code 13, while a drawer is the object of a code 8, so the two kinds have to be matched
    // through different fields.
    const auto codesFor = [this](CZRO_BaseObject *object) {
        std::vector<int> out;
        for (const Notice &n : panel.notices)
            if ((n.code == 13 && n.argument1 == qintptr(object)) || (n.code == 8 && n.object == object))
                out.push_back(n.code);
        return out;
    };
    struct Case
    {
        CZRO_BaseObject *object;
        int code;
    };
    // The section case runs first and expects 13, the drawer case expects 8. The code is worked
    // into the other section's name, giving \"Other 13\" and then \"Other 8\", so that section
    // gets a different name in each pass.
    for (const Case &k : { Case { made, 13 }, Case { d, 8 } }) {
        CZRO_CabinetManager::SetNotificationHold(k.object, true);
        panel.notices.clear();
        k.object->SetName(k.object->GetName() + QStringLiteral(" renamed"), true);
        other->SetName(QStringLiteral("Other ") + QString::number(k.code), true);
        EXPECT_TRUE(codesFor(k.object).empty()) << k.code;
        // In the second pass the held object is the drawer that contains this section, and the
        // section is still heard: a hold covers the one object named and not its children.
        EXPECT_EQ(codesFor(other), (std::vector<int> { 13 })) << "a section not held is heard";
        // The hold is set through a static call and does not end by itself. It has to be cleared
        // for the object before its next rename can be reported.
        CZRO_CabinetManager::SetNotificationHold(k.object, false);
        panel.notices.clear();
        k.object->SetName(k.object->GetName() + QStringLiteral(" again"), true);
        EXPECT_EQ(codesFor(k.object), (std::vector<int> { k.code }));
    }
}

TEST_F(ContentTree, Notices_OfSectionAndDrawerMoves)
{
    CZRO_Cabinet *c = cabinet(0);
    CZRO_Drawer *first = c->drawerAt(0);
    CZRO_Section *a = addSection(first, QStringLiteral("A"));
    CZRO_Drawer *second = c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    panel.notices.clear();

    ASSERT_TRUE(first->MoveSection(a, second, INSERT_LAST));
    // A move to another drawer is reported as an insertion, code 12, between 16 and 17. The same
    // 12 stands alone when the section service adds a new section, so a listener can tell a move
    // by the codes around it.
    EXPECT_EQ(panel.structuralCodes(), (std::vector<int> { 16, 12, 17 }));
    panel.notices.clear();
    // Gives the moved section a sibling behind it, so that moving it to the end of its own drawer
    // really changes the order. That case raises the single code 18 in place of the three-code
    // sequence.
    addSection(second, QStringLiteral("B"));
    panel.notices.clear();
    ASSERT_TRUE(second->MoveSection(a, second, INSERT_LAST));
    EXPECT_EQ(panel.structuralCodes(), (std::vector<int> { 18 }));

    // Drawers across cabinets, within a cabinet.
    CZRO_Cabinet *other = manager->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    panel.notices.clear();
    ASSERT_TRUE(c->MoveDrawer(second, other, INSERT_LAST));
    // Drawers follow the same pattern with codes of their own: three when the cabinet changes, and
    // the single code 11 below for a move inside one cabinet.
    EXPECT_EQ(panel.structuralCodes(), (std::vector<int> { 9, 7, 10 }));
    panel.notices.clear();
    other->MoveChild(second, -1);
    EXPECT_EQ(panel.structuralCodes(), (std::vector<int> { 11 }));

    // A moved section keeps its GUID; a copied one gets a fresh one.
    const CGuid moved = a->objectGuid();
    EXPECT_EQ(other->FindChildByGuid(second->objectGuid()), second);
    ASSERT_TRUE(second->CopySection(a, second, INSERT_LAST, 0));
    EXPECT_EQ(a->objectGuid(), moved);
    // The copy was inserted last, so it is the last child of the drawer; the section copied from
    // still has its old GUID.
    EXPECT_NE(second->sectionAt(int(second->children().size()) - 1)->objectGuid(), moved);
}

// Deleting asks about the object deleted, with its kind's question and
// its kind's don't-ask switch: a section from its drawer, a drawer from
// its cabinet.
TEST_F(ContentTree, DeleteChild_AsksAboutTheChild)
{
    CZRO_Cabinet *c = cabinet(0);
    CZRO_Drawer *system = c->drawerAt(0);
    CZRO_Section *other = addSection(system, QStringLiteral("Other"));
    CZRO_Drawer *second = c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(other && second);
    second->SetName(QStringLiteral("Second"), true);
    struct Case
    {
        const char *name;
        CZRO_BaseObject *owner, *child;
        QStringList asked;
    };
    const Case cases[] = {
        { "section", system, other, { "Delete Section?", "\"Other\"" } },
        { "drawer", c, second, { "Delete Drawer?", "\"Second\"" } },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The two switches are set against each other on purpose: with the child's on and the
        // owner's off, a question can come only from the child's switch. Further down they are
        // swapped, and the silence then proves the same from the other side.
        k.child->SetConfirmDelete(true);
        k.owner->SetConfirmDelete(false);
        QStringList asked;
        CZRO_BaseObject::SetDeleteWarningHandler([&](const QString &label, const QString &item) {
            asked << label << item;
            return CZRO_BaseObject::DeleteWarningAnswer { false, false };
        });
        EXPECT_FALSE(k.owner->DeleteChild(k.child)) << "the answer was no";
        EXPECT_EQ(asked, k.asked);
        // An answer of no must leave the child in its owner, which the second half of the pass
        // relies on when it deletes the same child.
        EXPECT_GE(k.owner->IndexOfChild(k.child), 0);
        // The child's kind no longer asks: deleted without a question.
        k.child->SetConfirmDelete(false);
        k.owner->SetConfirmDelete(true);
        asked.clear();
        EXPECT_TRUE(k.owner->DeleteChild(k.child));
        EXPECT_TRUE(asked.isEmpty());
        // The handler captures the local list by reference, so it must be removed before the pass
        // ends and that list goes out of scope.
        CZRO_BaseObject::SetDeleteWarningHandler({});
    }
    // The class-wide switches as a new program has them.
    system->SetConfirmDelete(true);
    system->sectionAt(0)->SetConfirmDelete(true);
    c->SetConfirmDelete(true);
}

TEST_F(ContentTree, HomeSection_NeverLeavesItsCabinet)
{
    CZRO_Cabinet *c = cabinet(0);
    // The switches belong to the kind and not to the object, so turning them off once on a
    // cabinet, a drawer and a section lets the deletions below run without a question.
    c->SetConfirmDelete(false);
    c->drawerAt(0)->SetConfirmDelete(false);
    c->drawerAt(0)->sectionAt(0)->SetConfirmDelete(false);
    CZRO_Drawer *system = c->drawerAt(0);
    CZRO_Drawer *second = c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    // A full second drawer still takes the Home section.
    while (second->children().size() < size_t(CZRO_CabinetManager::sectionLimit))
        second->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    addSection(system, QStringLiteral("Other"));
    // The second drawer already has its 30 sections, so the rescued Home section goes in as the
    // 31st. The section limit does not apply to this move, and the section lands in front, at
    // index 0.
    ASSERT_TRUE(c->DeleteChild(system));
    int d = -1, s = -1;
    // FindHomeSection returns the section and writes its drawer and section indexes through the
    // two pointers. Starting both at -1 makes an index that was never written show up as wrong.
    ASSERT_NE(c->FindHomeSection(&d, &s), nullptr);
    EXPECT_EQ(c->drawerAt(d), second);
    EXPECT_EQ(s, 0);

    // Restoring the drawer takes the Home section back to its old place.
    ASSERT_TRUE(c->UndoRemoveChild(nullptr));
    ASSERT_NE(c->FindHomeSection(&d, &s), nullptr);
    // The comparison is by pointer: undo puts back the same drawer object that was removed, so the
    // local variable can go on being used.
    EXPECT_EQ(c->drawerAt(d), system);
    EXPECT_EQ(s, 0);

    // Copying the Home drawer carries no second Home section; a drawer
    // with the Home section alone copies as one new section.
    system->DeleteChild(system->sectionAt(1));
    ASSERT_TRUE(c->CopyDrawer(system, c, INSERT_LAST, 0));
    CZRO_Drawer *copy = c->drawerAt(int(c->children().size()) - 1);
    ASSERT_EQ(copy->children().size(), 1u);
    EXPECT_FALSE(copy->sectionAt(0)->isHome());
    int homes = 0;
    for (const CZRO_BaseObject *dr : c->children())
        for (const CZRO_BaseObject *sec : dr->children())
            homes += static_cast<const CZRO_Section *>(sec)->isHome() ? 1 : 0;
    EXPECT_EQ(homes, 1);

    // Moving the Home drawer to another cabinet leaves the Home section here.
    CZRO_Cabinet *other = manager->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(c->MoveDrawer(system, other, INSERT_LAST));
    EXPECT_NE(c->FindHomeSection(), nullptr);
    // The drawer that came in was placed last, so the other cabinet still finds its own Home
    // section in its first drawer. Had the Home section travelled along, that cabinet would have
    // two.
    EXPECT_EQ(other->FindHomeSection(), other->GetSectionAt(0, 0));
}

// The Home hints ("Moving the "Home" Section") are notices with a
// don't-show box: confirmed with OK while it is ticked, none follows.
TEST_F(ContentTree, HomeHints_ShowUntilTheirBoxIsConfirmedTicked)
{
    CZRO_Cabinet *c = cabinet(0);
    c->SetConfirmDelete(false);
    // The owner the notice is shown over; never shown here.
    QWidget *window = reinterpret_cast<QWidget *>(this);
    CZRO_Cabinet *other = manager->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    const struct
    {
        const char *what;
        int button;
        bool ticked;
        bool hintsAfter;
    } rows[] = {
        { "OK, box clear", pf::ui::IDOK, false, true },
        { "Escape, box ticked", pf::ui::IDCANCEL, true, true },
        { "OK, box ticked", pf::ui::IDOK, true, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        prompts.clearAnswers().answer(QString(), row.button, row.ticked);
        prompts.asked.clear();
        // The Home drawer moved to another cabinet leaves its Home section here.
        c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
        ASSERT_TRUE(c->MoveDrawer(c->drawerAt(0), other, INSERT_LAST, window));
        ASSERT_EQ(prompts.asked.size(), 1);
        EXPECT_EQ(prompts.asked[0].kind, RecordingPrompts::Kind::DontShow);
        EXPECT_EQ(prompts.asked[0].prompt.dialogId, messagedialog::WarningNotice);
        EXPECT_TRUE(prompts.asked[0].prompt.text.contains(QStringLiteral("\"Home\" Section")));
        EXPECT_EQ(c->homeHints(), row.hintsAfter);
    }
    prompts.asked.clear();
    c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(c->MoveDrawer(c->drawerAt(0), other, INSERT_LAST, window));
    EXPECT_TRUE(prompts.asked.isEmpty()) << "the hints are off";
    contentServices().homeHints = true;
}

// Deleting the drawer that holds the Home section tells the user with the
// program's own text, by its string id.
TEST_F(ContentTree, DeletingTheHomeDrawer_NoticeIsTheStringTablesText)
{
    CZRO_Cabinet *c = cabinet(0);
    CZRO_Drawer *system = c->drawerAt(0);
    ASSERT_GE(system->FindHomeSection(), 0);
    // With the question switched off, the notice is the only prompt the deletion can raise, which
    // is what the count of one below depends on.
    system->SetConfirmDelete(false);
    c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    // The owner the notice is shown over; never shown here.
    QWidget *const before = contentServices().mainWindow;
    contentServices().mainWindow = reinterpret_cast<QWidget *>(this);
    prompts.clearAnswers().answer(QString(), pf::ui::IDOK, false);
    prompts.asked.clear();
    // The result is kept and asserted later because a failing ASSERT returns from the test at
    // once. The main window and the switch would then keep the values set here, and the window
    // pointer is no real widget.
    const bool deleted = c->DeleteChild(system);
    contentServices().mainWindow = before;
    system->SetConfirmDelete(true);
    ASSERT_TRUE(deleted);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked[0].prompt.textId, 54439);
    // The text is compared character by character, including the line break after the first
    // sentence and the two spaces after the second \"Home\".
    EXPECT_EQ(prompts.asked[0].prompt.text,
        QStringLiteral(
            "The Drawer carrying the current Cabinet's \"Home\" Section was removed.\nThe \"Home\"  "
            "Section cannot be deleted and is therefore placed in the first Drawer."));
    EXPECT_NE(c->FindHomeSection(), nullptr);
}

TEST_F(ContentTree, Lookups_SectionExistsAndFindSectionWithStaleHints)
{
    CZRO_Cabinet *c = cabinet(0);
    CZRO_Section *home = c->GetSectionAt(0, 0);
    const QString text = home->objectGuid().Format();
    EXPECT_TRUE(manager->SectionExists(QStringLiteral("VD_Sections"), text));
    EXPECT_FALSE(manager->SectionExists(QStringLiteral("vd_sections"), text));
    // The GUID text must match in full: cut to 31 characters it is refused, and so it is below
    // with one extra character. A drawer's well-formed GUID fails too, because the lookup accepts
    // sections only.
    EXPECT_FALSE(manager->SectionExists(QStringLiteral("VD_Sections"), text.left(31)));
    EXPECT_FALSE(manager->SectionExists(QStringLiteral("VD_Sections"), text + QLatin1Char('0')));
    EXPECT_FALSE(
        manager->SectionExists(QStringLiteral("VD_Sections"), c->drawerAt(0)->objectGuid().Format()));
    // The two indexes go in as hints and come out as the place found. 40 and 17 lie beyond the one
    // cabinet and its one drawer, so the search must cope with hints out of range and correct both
    // to 0.
    int ci = 40, di = 17;
    EXPECT_EQ(manager->FindSection(home->objectGuid(), ci, di), 0);
    EXPECT_EQ(ci, 0);
    EXPECT_EQ(di, 0);
}

TEST_F(ContentTree, LinkSharing_OneRecordPerTargetGoneWithItsLastUser)
{
    CZRO_Drawer *d = cabinet(0)->drawerAt(0);
    CZRO_Section *a = addSection(d, QStringLiteral("A"));
    CZRO_Section *b = addSection(d, QStringLiteral("B"));
    a->SetWebLink(QStringLiteral("http://Host.example/Path"), QString(), QString(), CGuid(), true);
    b->SetWebLink(QStringLiteral("HTTP://host.EXAMPLE/Path"), QString(), QString(), CGuid(), true);
    EXPECT_EQ(a->sharedLink(), b->sharedLink()) << "scheme and host compare without case";
    CZRO_Section *c = addSection(d, QStringLiteral("C"));
    c->SetWebLink(QStringLiteral("http://host.example/path"), QString(), QString(), CGuid(), true);
    EXPECT_NE(c->sharedLink(), a->sharedLink()) << "the rest compares exactly";

    // This borrowed pointer stays valid while at least one section uses the link. It may be read
    // after the first section is deleted but not after the second, so the end of the record is
    // checked through the pool size instead.
    CZR_Link *shared = a->sharedLink();
    EXPECT_EQ(shared->userCount(), 2);
    CZRO_BaseObject::deleteOwned(a);
    EXPECT_EQ(shared->userCount(), 1);
    const int before = links->poolSize();
    CZRO_BaseObject::deleteOwned(b);
    EXPECT_EQ(links->poolSize(), before - 1);

    // RSS containers share one link with no text.
    struct User : ILinkUser
    {
        void OnLinkChanged(CZR_Link *, int) override { }
    } u1, u2;
    CZR_Link *one = links->ShareLinkFromText(QString(), nullptr, &u1, LinkKind::RssContainer, {}, {}, {});
    CZR_Link *two = links->ShareLinkFromText(QString(), nullptr, &u2, LinkKind::RssContainer, {}, {}, {});
    EXPECT_EQ(one, two);
    EXPECT_EQ(one->kind(), pf::u32(LinkKind::RssContainer));
    // The second release runs only if the first succeeded. The link is still alive at that point
    // because the other user holds it, so the refusal concerns a user no longer registered and not
    // a link already gone.
    EXPECT_FALSE(links->ReleaseLink(one, &u1) && links->ReleaseLink(one, &u1))
        << "a second release is refused";
    links->ReleaseLink(two, &u2);

    // A feed address that names no file keeps the feed kind.
    CZR_Link *feed = links->ShareLinkFromText(
        QStringLiteral("http://x/feed.xml"), nullptr, &u1, LinkKind::RssFeed, {}, {}, {});
    EXPECT_EQ(feed->kind(), pf::u32(LinkKind::RssFeed));
    links->ReleaseLink(feed, &u1);
}

TEST_F(ContentTree, LinkTools_IdsFromTheRange)
{
    // Both ends of the range count: 32995 - 32868 + 1 = 128 identifiers, so 128 tools fit and the
    // next request returns null.
    CZR_LinkToolList tools(32868, 32995);
    for (int i = 0; i < 128; ++i)
        ASSERT_NE(tools.AddTool(), nullptr);
    EXPECT_EQ(tools.AddTool(), nullptr);
    CZR_LinkTool *id32900 = nullptr;
    for (const auto &t : tools.tools())
        if (t->command == 32900)
            id32900 = t.get();
    // Frees one identifier in the middle of a full range. It is then the only free one, so the
    // next tool must get 32900 and not a number past the end.
    ASSERT_TRUE(tools.RemoveTool(id32900));
    EXPECT_EQ(tools.AddTool()->command, 32900);
}

TEST_F(ContentTree, Merge_ImportedCabinetsAreTakenOnceAndCounted)
{
    CZRO_CabinetManager source { vrtest::unpromptedServices() };
    auto *x = new CZRO_Cabinet;
    x->setObjectGuid(guidOf(0x10));
    x->SetName(QStringLiteral("Imported"), true);
    source.AddChild(x, INSERT_LAST);
    // The constructor hangs the drawer under the cabinet it is given, and the sections below join
    // their drawer in the same way, so no AddChild call is needed for them.
    auto *d = new CZRO_Drawer(x);
    d->setObjectGuid(guidOf(0x20));
    d->SetName(QStringLiteral("D"), true);
    for (int i = 0; i < 2; ++i) {
        auto *s = new CZRO_Section(d);
        // The step of 16 keeps the GUID bytes apart: the first section gets 0x30 to 0x3F, the
        // second 0x40 to 0x4F. Equal GUIDs would make the merge see one object twice.
        s->setObjectGuid(guidOf(0x30 + 16 * i));
        s->SetName(QStringLiteral("S%1").arg(i), true);
        s->SetWebLink(QStringLiteral("http://x/%1").arg(i), QString(), QString(), CGuid(), true);
    }
    // The result counts the objects taken from the source: one cabinet, one drawer and two
    // sections make 4. The Home section added to the new cabinet is not part of it.
    EXPECT_EQ(manager->MergeFrom(&source), 4);
    CZRO_Cabinet *t = manager->cabinetAt(manager->FindCabinet(guidOf(0x10)));
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->FindHomeSection(), nullptr) << "a new cabinet gets its Home section";
    EXPECT_EQ(source.children().size(), 1u) << "the source stays as it was";

    // Merging again into the existing cabinet, bit 0 only, changes nothing
    // in it and adds no Home section; a cabinet that changed meanwhile gets
    // one code 6.
    panel.notices.clear();
    auto *extra = new CZRO_Section(d);
    extra->setObjectGuid(guidOf(0x70));
    extra->SetName(QStringLiteral("New one"), true);
    extra->SetWebLink(QStringLiteral("http://x/new"), QString(), QString(), CGuid(), true);
    // Objects already present are counted again: one cabinet, one drawer and three sections make
    // 5, although only the last section is new to the target.
    EXPECT_EQ(manager->MergeFrom(&source), 5);
    int sixes = 0;
    for (const Notice &n : panel.notices)
        if (n.code == 6) {
            ++sixes;
            EXPECT_EQ(n.cabinet, t) << "the changed cabinet raises it, so only its panels reload";
        }
    EXPECT_EQ(sixes, 1);
    // The list was cleared before the extra section was built, so this total also shows that
    // editing the source tree told the panel nothing.
    EXPECT_EQ(panel.notices.size(), 1u);
    int homes = 0;
    for (const CZRO_BaseObject *dr : t->children())
        for (const CZRO_BaseObject *sec : dr->children())
            homes += static_cast<const CZRO_Section *>(sec)->isHome() ? 1 : 0;
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(manager->MergeFrom(nullptr), -1);
}

TEST_F(ContentTree, SectionService_AddsRecordingSections)
{
    IDesktopSectionService *service = nullptr;
    ASSERT_EQ(
        manager->QueryInterface(IID_IDesktopSectionService, reinterpret_cast<void **>(&service)), pf::S_OK);
    CZRO_Cabinet *c = cabinet(0);
    CZRO_Drawer *d = c->drawerAt(0);
    NewSectionRecord record;
    record.name = QStringLiteral("Home");
    record.recordingName = QStringLiteral("http://login.example/");
    record.recording = QByteArray("steps");
    // A position is either INSERT_LAST or the address of an object, and 0 is neither. The call is
    // refused and raises no structural notice, as the single code 12 checked below confirms.
    EXPECT_EQ(service->AddSection(c, d, 0, &record), pf::E_INVALIDARG);
    ASSERT_EQ(service->AddSection(c, d, INSERT_LAST, &record), pf::S_OK);
    CZRO_Section *added = d->sectionAt(int(d->children().size()) - 1);
    // The drawer already has a section named \"Home\", so the new one gets a number added to keep
    // the names apart.
    EXPECT_EQ(added->GetName(), QStringLiteral("Home(1)"));
    EXPECT_EQ(added->link()->kind(), pf::u32(LinkKind::Recording));
    EXPECT_EQ(panel.structuralCodes(), (std::vector<int> { 12 }));

    // A position in another drawer puts it last; no memory block fails.
    CZRO_Drawer *other = c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_EQ(
        service->AddSection(c, other, qintptr(static_cast<IDesktopObject *>(added)), &record), pf::S_OK);
    // A new drawer starts with one section of its own, and the added one makes two.
    EXPECT_EQ(other->children().size(), 2u);
    const size_t count = d->children().size();
    record.recording.clear();
    // An empty recording fails without leaving a half-made section behind, which the unchanged
    // count shows.
    EXPECT_EQ(service->AddSection(c, d, INSERT_LAST, &record), pf::E_FAIL);
    EXPECT_EQ(d->children().size(), count);

    IDesktopObject *cab = nullptr, *dr = nullptr, *sec = nullptr;
    EXPECT_EQ(service->GetCurrentSection(&cab, &dr, &sec), pf::E_FAIL) << "no active panel";
    EXPECT_EQ(sec, nullptr);
    // Gives back the reference that QueryInterface handed out.
    service->Release();
}

// A desktop made blank and saved stores its cleared section templates
// without a link; read back, they take the desktop folder again, so a new
// section shows what it will show once the desktop is reloaded.
TEST_F(ContentTree, Templates_StoredWithoutLinks_ReadBackWithTheDesktopFolder)
{
    CZR_Link *desktop = templates->GetSectionTemplate(false)->link();
    ASSERT_NE(desktop, nullptr);
    // The path is taken as a string now because Clear drops the template's link, after which the
    // pointer above must not be used.
    const QString desktopPath = desktop->GetDisplayPath(true, false);
    templates->Clear(nullptr);
    ASSERT_EQ(templates->GetSectionTemplate(false)->link(), nullptr);
    const QByteArray bytes = store([&](pf::Archive &ar) { templates->Serialize(ar); });
    // The same Serialize call writes or reads depending on the archive's mode. It reads into the
    // templates just cleared, so a link found afterwards can only have come from loading.
    load(bytes, [&](pf::Archive &ar) { templates->Serialize(ar); });
    for (bool home : { false, true }) {
        CZR_Link *link = templates->GetSectionTemplate(home)->link();
        ASSERT_NE(link, nullptr) << "home " << home;
        EXPECT_EQ(link->GetDisplayPath(true, false), desktopPath);
    }
    // The section is inserted without a link or a template being passed, so the path it shows
    // comes from the section template registered in the services.
    CZRO_Section *made = addSection(cabinet(0)->drawerAt(0), QStringLiteral("Made"));
    ASSERT_NE(made->sharedLink(), nullptr);
    EXPECT_EQ(made->sharedLink()->GetDisplayPath(true, false), desktopPath);
}

TEST_F(ContentTree, Templates_RecordRoundTripsAndVersionThreeKeepsTheState)
{
    templates->GetSectionTemplate(false)->SetTooltip(QStringLiteral("changed"));
    const QByteArray bytes = store([&](pf::Archive &ar) { templates->Serialize(ar); });
    // The first byte of the record is its version, which the end of this test changes to make an
    // older record.
    EXPECT_EQ(pf::u8(bytes[0]), 4);
    CZRO_BaseObject other;
    CZRO_TemplateManager copy { vrtest::unpromptedServices() };
    // The copy is registered before Init, in the same order the fixture uses for its own
    // templates.
    contentServices().templates = &copy;
    ASSERT_TRUE(copy.Init(&other, &other));
    load(bytes, [&](pf::Archive &ar) { copy.Serialize(ar); });
    // Storing the loaded copy must give the same bytes again, so a field lost or altered in
    // reading shows up even without a check of its own. Comparing as hex keeps a failure readable.
    EXPECT_EQ(store([&](pf::Archive &ar) { copy.Serialize(ar); }).toHex(), bytes.toHex());
    EXPECT_EQ(copy.GetSectionTemplate(false)->GetTooltip(), QStringLiteral("changed"));
    EXPECT_EQ(copy.cabinetTemplate()->children().size(), 1u);

    // Version 3 ends before the state template, which stays as Init made it.
    QByteArray v3 = bytes;
    // Only the version byte changes; the state template's bytes stay at the end of the record and
    // the reader must leave them alone. Were they read, the comment \"Kept\" set below would be
    // overwritten.
    v3[0] = char(3);
    copy.stateTemplate()->setComment(QStringLiteral("Kept"));
    // Spoils the filter template's GUID first, so finding the reserved one after the load proves
    // that loading restores it.
    copy.GetFilterTemplate()->setObjectGuid(guidOf(1));
    load(v3, [&](pf::Archive &ar) { copy.Serialize(ar); });
    EXPECT_EQ(copy.stateTemplate()->comment(), QStringLiteral("Kept"));
    EXPECT_EQ(copy.GetFilterTemplate()->objectGuid(), reservedGuid(-2));
    // The copy is a local and is destroyed when the test returns, before TearDown runs, so the
    // services must point back to the fixture's templates by then.
    contentServices().templates = templates;
}

} // namespace
