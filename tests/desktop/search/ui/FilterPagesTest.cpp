// A filter's pages: the All filter read-only, masks checked and cleaned as
// typed, deleting and the folder switch, the groups list, Cancel putting the
// kept state back, and the pages passing from one filter to the next in the
// object-manager window's dialog. VR_SHOT_DIR=<dir> saves a picture.

#include "desktop/search/ui/FilterPages.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Filters.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Tests the property pages of filters and filter groups against a real manager holding the default
// filter and one filter, "Texts". Edits go through the page controls and are then looked up in the
// filter or group itself, since the pages write to it at once. CreatePropertyPages keeps the state
// that RestoreEditState returns to, and ReleasePropertyPages ends the session. The pages factory
// and the icon store accessor are shared by all objects, so whatever a test sets there is cleared
// again.
class FilterPages : public ::testing::Test
{
protected:
    // The default filter is created first, which makes it filterAt(0), the All filter. The factory
    // registered last is what lets CreatePropertyPages build pages for a filter.
    void SetUp() override
    {
        manager.CreateDefaultFilter();
        texts = manager.AddFilter(QStringLiteral("Texts"));
        texts->ParseMaskList(QStringLiteral("*.txt;*.md"), true, true);
        texts->fileExcludes() << QStringLiteral("~*");
        RegisterFilterPages();
    }
    // The factory is static and would otherwise stay set for tests that run after this fixture.
    void TearDown() override { CZRO_Filter::setPagesFactory({}); }
    CZRO_FilterManager manager { vrtest::unpromptedServices() };
    CZRO_Filter *texts = nullptr;
};

// A store of one icon in one colour; its id, the null id when the store failed.
CGuid addStoreIcon(CZR_Images &store, const QColor &colour)
{
    // The id is the same on each call, so each test makes a store of its own.
    const CGuid icon(pf::Guid::fromWords(0x1234, 0x44, 0x55, 0x66));
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    small.fill(colour);
    large.fill(colour);
    // AddIcon is tried only once Create has succeeded. Callers must check for the null id before
    // giving it to an object.
    if (!store.Create(16, 16, 32, 32, 33, 0, 10) || !store.AddIcon(icon, small, large, nullptr, false))
        return CGuid();
    return icon;
}

} // namespace

TEST_F(FilterPages, TheAllFiltersOptionsAreReadOnly)
{
    CFilterPages pages(manager.filterAt(0), nullptr);
    for (CDP_FilterOptions *page : { pages.files(), pages.folders() }) {
        EXPECT_FALSE(page->checkBox()->isEnabled());
        EXPECT_FALSE(page->includeList()->isEnabled());
        EXPECT_FALSE(page->excludeList()->isEnabled());
    }
    // The same page objects now show another filter: the lists are filled again and their enabled
    // state is worked out anew, so nothing of the read-only state stays behind.
    pages.refresh(texts);
    EXPECT_TRUE(pages.files()->includeList()->isEnabled());
    EXPECT_EQ(pages.files()->includeList()->Masks(), QStringList({ "*.txt", "*.md" }));
    EXPECT_EQ(pages.files()->excludeList()->Masks(), QStringList({ "~*" }));
}

TEST_F(FilterPages, TypedMasksAreCheckedCleanedAndStoredInPlace)
{
    CFilterPages pages(texts, nullptr);
    CFilterMaskList *include = pages.files()->includeList();
    QStringList refused;
    // Collects the refusals, so the test can count them and compare the wording with the string
    // table.
    include->refuse = [&](const QString &message) { refused << message; };

    // OnEndEdit works on the selected row, here row 1 with "*.md".
    include->SelectItem(1);
    include->OnEndEdit(QStringLiteral("c:*.md"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first(), pf::StringTable::text(IDS_FILTER_BAD_CHARACTERS));
    EXPECT_EQ(texts->fileIncludes(), QStringList({ "*.txt", "*.md" })) << "nothing stored";
    // The editor may be opened again from a queued call, so the event loop gets a turn before it
    // is looked for.
    QApplication::processEvents();
    EXPECT_TRUE(include->labelEditor()) << "the row is edited again";

    // The blanks around the mask are trimmed, and it replaces row 1 in place, leaving "*.txt"
    // where it was.
    include->OnEndEdit(QStringLiteral("  *.rst  "));
    EXPECT_EQ(texts->fileIncludes(), QStringList({ "*.txt", "*.rst" }));
    EXPECT_EQ(include->GetItemText(1), QStringLiteral("*.rst"));
    EXPECT_TRUE(texts->IsModified(false));

    // The last rows deleted: an empty include list lets every file through.
    include->DeleteItem(1);
    // Row 1 went first so that the index of the remaining row did not shift.
    include->DeleteItem(0);
    EXPECT_TRUE(texts->fileIncludes().isEmpty());
    // An answer of 0 means the name passes. "a.doc" fits neither of the deleted masks, and the
    // exclude mask "~*" does not catch it.
    EXPECT_EQ(texts->TestNamedItem(QStringLiteral("a.doc")), 0);

    // Cancel puts the masks back as they were when the pages opened.
    texts->CreatePropertyPages(nullptr, nullptr);
    texts->fileIncludes() << QStringLiteral("*.tmp");
    texts->RestoreEditState(nullptr);
    EXPECT_TRUE(texts->fileIncludes().isEmpty());
    texts->ReleasePropertyPages(nullptr, false);
}

TEST_F(FilterPages, TheFolderListsFollowShowFolders)
{
    CFilterPages pages(texts, nullptr);
    CDP_FilterOptions *folders = pages.folders();
    // The clicks below toggle the box, so the test stops here if folders are not shown at the
    // start.
    ASSERT_TRUE(folders->checkBox()->isChecked());
    EXPECT_TRUE(folders->includeList()->isEnabled());
    folders->checkBox()->click();
    EXPECT_FALSE(texts->showFolders());
    EXPECT_FALSE(folders->includeList()->isEnabled());
    EXPECT_FALSE(folders->excludeList()->isEnabled());
    folders->checkBox()->click();
    EXPECT_TRUE(texts->showFolders());
    EXPECT_TRUE(folders->includeList()->isEnabled());
    // Both pages have one check box through the same accessor, but on the files page it switches
    // the following of shortcut targets.
    pages.files()->checkBox()->click();
    EXPECT_TRUE(texts->filterShortcutTargets());
}

// The lists' captions carry their mnemonics: Alt+I and Alt+E reach the
// include and the exclude list of the page shown.
TEST_F(FilterPages, TheListCaptionsMnemonicsFocusTheirLists)
{
    CFilterPages pages(texts, nullptr);
    struct Case
    {
        CDP_FilterOptions *page;
        Qt::Key key;
        CFilterMaskList *list;
    };
    // Cases of one page stand together, so each page is shown and activated once and its second
    // case finds it visible.
    for (const Case &c : { Case { pages.files(), Qt::Key_E, pages.files()->excludeList() },
             Case { pages.files(), Qt::Key_I, pages.files()->includeList() },
             Case { pages.folders(), Qt::Key_E, pages.folders()->excludeList() },
             Case { pages.folders(), Qt::Key_I, pages.folders()->includeList() } }) {
        SCOPED_TRACE(c.key);
        if (!c.page->isVisible()) {
            c.page->resize(400, 300);
            c.page->show();
            c.page->activateWindow();
            // Window shortcuts work only in the active window, and activation can arrive late, so
            // it is waited for before any key is sent.
            ASSERT_TRUE(vrtest::waitUntil([&] { return QApplication::activeWindow() == c.page; }));
        }
        // Focus starts on the check box, so the list can only get it through the shortcut.
        c.page->checkBox()->setFocus();
        QTest::keyClick(c.page->checkBox(), c.key, Qt::AltModifier);
        // The focus lands on the list's inner window, not on the CFilterMaskList itself.
        EXPECT_TRUE(vrtest::waitUntil([&] { return c.list->GetListWindow()->hasFocus(); }));
    }
}

// A picture of the File Options page: VR_FILTER_PAGES_SHOT=<png>.
TEST_F(FilterPages, Picture_FileOptions)
{
    const QString shot = qEnvironmentVariable("VR_FILTER_PAGES_SHOT");
    if (shot.isEmpty())
        GTEST_SKIP() << "VR_FILTER_PAGES_SHOT not set";
    CFilterPages pages(texts, nullptr);
    pages.files()->resize(460, 260);
    pages.files()->show();
    QApplication::processEvents();
    pages.files()->grab().save(shot);
}

TEST_F(FilterPages, TheReferencesListTheGroupsAndTheTemplateHasNone)
{
    CZRO_FilterGroup *media = manager.AddGroup(QStringLiteral("Media"));
    media->AddFilter(texts->objectGuid());
    CZRO_FilterGroup *docs = manager.AddGroup(QStringLiteral("Docs"));
    docs->AddFilter(texts->objectGuid());
    // The rows carry the groups' icons from the icon store.
    CZR_Images store;
    const CGuid icon = addStoreIcon(store, Qt::red);
    ASSERT_FALSE(icon == CGuid());
    // The accessor holds a reference to the local store, so it must be cleared before the store
    // goes out of scope. It is cleared right after the pages are built, which means the rows have
    // to take their icons during construction.
    CZRO_BaseObject::SetIconStoreAccessor([&store] { return &store; });
    docs->SetIconGuid(icon);
    CFilterPages pages(texts, nullptr);
    CZRO_BaseObject::SetIconStoreAccessor({});
    ASSERT_TRUE(pages.references());
    QTreeWidget *list = pages.references()->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The row number is padded with blanks to five characters, so that comparing as text gives
    // number order: "    2" comes before "   10".
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("    1"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Docs"));
    EXPECT_TRUE(list->topLevelItem(0)->icon(1).isNull()) << "Media has no icon of the store's";
    ASSERT_FALSE(list->topLevelItem(1)->icon(1).isNull());
    // The stored images are filled with one colour, so the middle pixel is enough to tell whose
    // icon the row shows.
    EXPECT_EQ(list->topLevelItem(1)->icon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    CZRO_Filter templ(nullptr, true);
    CFilterPages templatePages(&templ, nullptr);
    EXPECT_FALSE(templatePages.references());
}

// Both lists of a group's Filters page show the filters' icons of the
// icon store, and their tooltips.
TEST_F(FilterPages, TheGroupPagesRowsCarryTheFiltersIconsAndTooltips)
{
    CZR_Images store;
    const CGuid icon = addStoreIcon(store, Qt::blue);
    ASSERT_FALSE(icon == CGuid());
    CZRO_BaseObject::SetIconStoreAccessor([&store] { return &store; });
    texts->SetIconGuid(icon);
    texts->SetTooltip(QStringLiteral("Text files"));
    // Left out of the group and given no icon, so it appears in the available list and serves as
    // the case without one.
    CZRO_Filter *plain = manager.AddFilter(QStringLiteral("Plain"));
    CZRO_FilterGroup *group = manager.AddGroup(QStringLiteral("G"));
    group->AddFilter(texts->objectGuid());
    CFilterGroupPages pages(group, nullptr);
    // The rows already have their icons by now; the accessor must not keep pointing at the local
    // store.
    CZRO_BaseObject::SetIconStoreAccessor({});
    if (const QString dir = qEnvironmentVariable("VR_SHOT_DIR"); !dir.isEmpty()) {
        pages.filters()->resize(460, 280);
        pages.filters()->show();
        QApplication::processEvents();
        pages.filters()->grab().save(dir + QStringLiteral("/filter-group-icons.png"));
        pages.filters()->hide();
    }
    // Finds a row by its text, which keeps the cases independent of the order in the lists. It
    // answers null when there is none.
    const auto rowOf = [](QListWidget *list, const QString &name) -> QListWidgetItem * {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == name)
                return list->item(i);
        return nullptr;
    };
    struct Case
    {
        QListWidget *list;
        QString name;
        bool icon;
    };
    for (const Case &c : { Case { pages.filters()->assigned(), QStringLiteral("Texts"), true },
             Case { pages.filters()->available(), plain->GetName(), false } }) {
        SCOPED_TRACE(c.name.toStdString());
        QListWidgetItem *row = rowOf(c.list, c.name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(!row->icon().isNull(), c.icon);
        if (c.icon) {
            EXPECT_EQ(row->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
        }
    }
    // The row is used without a null check because the first case above has already found it; a
    // failed ASSERT_NE there would have ended the test.
    EXPECT_EQ(
        rowOf(pages.filters()->assigned(), QStringLiteral("Texts"))->toolTip(), QStringLiteral("Text files"));
}

TEST_F(FilterPages, ThePagesPassFromOneFilterToTheNextInTheDialog)
{
    CCtrlTab2DDlg dialog;
    texts->CreatePropertyPages(&dialog, nullptr);
    ASSERT_TRUE(texts->pages());
    EXPECT_EQ(dialog.rowCount(), 2);
    // The filter knows its pages only by a base type; the cast relies on the factory from SetUp
    // having made a CFilterPages.
    auto *pages = static_cast<CFilterPages *>(texts->pages());

    CZRO_Filter *pictures = manager.AddFilter(QStringLiteral("Pictures"));
    pictures->ParseMaskList(QStringLiteral("*.png"), false, true);
    // Naming the previous filter hands its pages over instead of building new ones: texts is left
    // with none, and the same object now shows the masks of pictures.
    pictures->CreatePropertyPages(&dialog, texts);
    EXPECT_FALSE(texts->pages());
    EXPECT_EQ(pictures->pages(), pages) << "the same pages";
    EXPECT_EQ(pages->files()->includeList()->Masks(), QStringList({ "*.png" }));

    const QString dir = qEnvironmentVariable("VR_SHOT_DIR");
    if (!dir.isEmpty()) {
        // By now texts has no pages of its own, so the picture is taken from a separate set that
        // lives only in this block.
        CFilterPages shown(texts, nullptr);
        shown.files()->resize(460, 300);
        shown.files()->show();
        QApplication::processEvents();
        shown.files()->grab().save(dir + QStringLiteral("/filter-files-page.png"));
        shown.files()->hide();
    }
    // Only the filter that holds the pages at the end releases them, and this also takes their
    // rows out of the dialog.
    pictures->ReleasePropertyPages(&dialog, false);
    EXPECT_FALSE(pictures->pages());
    EXPECT_EQ(dialog.rowCount(), 0);
}

namespace {

// Keeps the codes a group reports to its users, in the order they arrive.
struct GroupUser : IFilterUser
{
    int OnUsedObjectChanged(CZRO_BaseObject *, int code) override
    {
        codes.push_back(code);
        return 0;
    }
    std::vector<int> codes;
};

// Gives the rows in order with "*" after each selected one, so a single comparison checks order
// and selection: "A*" is a selected A.
QStringList rowsOf(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text() + (list->item(i)->isSelected() ? QStringLiteral("*") : QString());
    return names;
}

} // namespace

TEST_F(FilterPages, AGroupsFiltersMoveAcrossAndInOrderAndCancelPutsThemBack)
{
    for (const char *name : { "A", "B", "C" })
        manager.AddFilter(QLatin1String(name));
    CZRO_FilterGroup *group = manager.AddGroup(QStringLiteral("Mixed"));
    GroupUser user;
    // The group is given a pointer to a local object, so ReleaseUser has to come before the end of
    // the test.
    group->AddUser(&user);
    // Keeps the membership for the later RestoreEditState, so it has to come before the first
    // change. The page tested is the separately built one below.
    group->CreatePropertyPages(nullptr, nullptr);
    CFilterGroupPages pages(group, nullptr);
    CDP_FilterGroup_Filters *page = pages.filters();
    EXPECT_EQ(rowsOf(page->assigned()), QStringList({ "All" }));
    EXPECT_EQ(rowsOf(page->available()), QStringList({ "Texts", "A", "B", "C" }));
    EXPECT_FALSE(page->removeButton()->isEnabled()) << "one filter: nothing to take out";

    // Three at once go in from the last to the first and stay chosen.
    for (int i = 1; i < 4; ++i)
        page->available()->item(i)->setSelected(true);
    page->OnAdd();
    EXPECT_EQ(rowsOf(page->assigned()), QStringList({ "All", "C*", "B*", "A*" }));
    EXPECT_EQ(rowsOf(page->available()), QStringList({ "Texts" })) << "never in both lists";
    if (const QString dir = qEnvironmentVariable("VR_SHOT_DIR"); !dir.isEmpty()) {
        page->resize(460, 280);
        page->show();
        QApplication::processEvents();
        page->grab().save(dir + QStringLiteral("/filter-group-page.png"));
        page->hide();
    }

    // The first one cannot move up (the information beep); the last moves up one place.
    std::vector<unsigned> beeps;
    // The hook is global and refers to a local vector, so it is cleared right after the one call
    // that should beep.
    pf::ui::setBeepHook([&](unsigned type) { beeps.push_back(type); });
    page->assigned()->clearSelection();
    page->assigned()->item(0)->setSelected(true);
    EXPECT_FALSE(page->OnMove(-1));
    pf::ui::setBeepHook({});
    EXPECT_EQ(beeps, std::vector<unsigned> { pf::ui::MB_ICONASTERISK });
    page->assigned()->clearSelection();
    // Row 3 is A in All, C, B, A. Moving it by -1 swaps it with B, giving All, C, A, B, and the
    // selection goes along with A.
    page->assigned()->item(3)->setSelected(true);
    EXPECT_TRUE(page->OnMove(-1));
    EXPECT_EQ(rowsOf(page->assigned()), QStringList({ "All", "C", "A*", "B" }));
    // The move reaches the group at once, before anything is applied: index 2 is now A there as
    // well.
    EXPECT_EQ(group->GetFilter(2)->GetName(), QStringLiteral("A"));

    // Taking every filter out leaves the All filter.
    page->assigned()->selectAll();
    // All rows are selected, yet the group does not end up empty, because the All filter fills it
    // again.
    page->OnRemove();
    EXPECT_EQ(group->filterCount(), 1);
    EXPECT_TRUE(group->GetFilter(0)->isAllFilter());

    // Cancel: the membership and order the pages started with.
    group->RestoreEditState(nullptr);
    EXPECT_EQ(rowsOf(page->assigned()), QStringList({ "All" }));
    EXPECT_EQ(group->filterCount(), 1);

    // Apply tells the panels that use the group.
    page->available()->item(0)->setSelected(true);
    page->OnAdd();
    // Forgets what the edits above reported, so that only the notification from SaveEditState is
    // compared.
    user.codes.clear();
    group->SaveEditState(0);
    EXPECT_EQ(user.codes, std::vector<int> { IFilterUser::GroupChanged });
    group->ReleasePropertyPages(nullptr, false);
    group->ReleaseUser(&user);

    // A template belongs to no manager, so there are no filters to offer and no Filters page is
    // made.
    CZRO_FilterGroup templ(nullptr, true);
    templ.CreatePropertyPages(nullptr, nullptr);
    EXPECT_FALSE(templ.pages()) << "the template has only the General row";
}
