// A filter's pages: the All filter read-only, masks checked and cleaned as
// typed, deleting and the folder switch, the groups list, Cancel putting the
// kept state back, and the pages passing from one filter to the next in the
// object-manager window's dialog. VR_SHOT_DIR=<dir> saves a picture.

#include "desktop/search/ui/FilterPages.h"

#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/ui/StringTable.h"
#include "strings/Filters.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class FilterPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.CreateDefaultFilter();
        texts = manager.AddFilter(QStringLiteral("Texts"));
        texts->ParseMaskList(QStringLiteral("*.txt;*.md"), true, true);
        texts->fileExcludes() << QStringLiteral("~*");
        RegisterFilterPages();
    }
    void TearDown() override { CZRO_Filter::setPagesFactory({}); }
    CZRO_FilterManager manager;
    CZRO_Filter *texts = nullptr;
};

} // namespace

TEST_F(FilterPages, TheAllFiltersOptionsAreReadOnly)
{
    CFilterPages pages(manager.filterAt(0), nullptr);
    for (CDP_FilterOptions *page : { pages.files(), pages.folders() }) {
        EXPECT_FALSE(page->checkBox()->isEnabled());
        EXPECT_FALSE(page->includeList()->isEnabled());
        EXPECT_FALSE(page->excludeList()->isEnabled());
    }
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
    include->refuse = [&](const QString &message) { refused << message; };

    include->SelectItem(1);
    include->OnEndEdit(QStringLiteral("c:*.md"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first(), pf::StringTable::text(IDS_FILTER_BAD_CHARACTERS));
    EXPECT_EQ(texts->fileIncludes(), QStringList({ "*.txt", "*.md" })) << "nothing stored";
    QApplication::processEvents();
    EXPECT_TRUE(include->labelEditor()) << "the row is edited again";

    include->OnEndEdit(QStringLiteral("  *.rst  "));
    EXPECT_EQ(texts->fileIncludes(), QStringList({ "*.txt", "*.rst" }));
    EXPECT_EQ(include->GetItemText(1), QStringLiteral("*.rst"));
    EXPECT_TRUE(texts->IsModified(false));

    // The last rows deleted: an empty include list lets every file through.
    include->DeleteItem(1);
    include->DeleteItem(0);
    EXPECT_TRUE(texts->fileIncludes().isEmpty());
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
    ASSERT_TRUE(folders->checkBox()->isChecked());
    EXPECT_TRUE(folders->includeList()->isEnabled());
    folders->checkBox()->click();
    EXPECT_FALSE(texts->showFolders());
    EXPECT_FALSE(folders->includeList()->isEnabled());
    EXPECT_FALSE(folders->excludeList()->isEnabled());
    folders->checkBox()->click();
    EXPECT_TRUE(texts->showFolders());
    EXPECT_TRUE(folders->includeList()->isEnabled());
    pages.files()->checkBox()->click();
    EXPECT_TRUE(texts->filterShortcutTargets());
}

TEST_F(FilterPages, TheReferencesListTheGroupsAndTheTemplateHasNone)
{
    CZRO_FilterGroup *media = manager.AddGroup(QStringLiteral("Media"));
    media->AddFilter(texts->objectGuid());
    CZRO_FilterGroup *docs = manager.AddGroup(QStringLiteral("Docs"));
    docs->AddFilter(texts->objectGuid());
    CFilterPages pages(texts, nullptr);
    ASSERT_TRUE(pages.references());
    QTreeWidget *list = pages.references()->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("    1"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Docs"));

    CZRO_Filter templ(nullptr, true);
    CFilterPages templatePages(&templ, nullptr);
    EXPECT_FALSE(templatePages.references());
}

TEST_F(FilterPages, ThePagesPassFromOneFilterToTheNextInTheDialog)
{
    CCtrlTab2DDlg dialog;
    texts->CreatePropertyPages(&dialog, nullptr);
    ASSERT_TRUE(texts->pages());
    EXPECT_EQ(dialog.rowCount(), 2);
    auto *pages = static_cast<CFilterPages *>(texts->pages());

    CZRO_Filter *pictures = manager.AddFilter(QStringLiteral("Pictures"));
    pictures->ParseMaskList(QStringLiteral("*.png"), false, true);
    pictures->CreatePropertyPages(&dialog, texts);
    EXPECT_FALSE(texts->pages());
    EXPECT_EQ(pictures->pages(), pages) << "the same pages";
    EXPECT_EQ(pages->files()->includeList()->Masks(), QStringList({ "*.png" }));

    const QString dir = qEnvironmentVariable("VR_SHOT_DIR");
    if (!dir.isEmpty()) {
        CFilterPages shown(texts, nullptr);
        shown.files()->resize(460, 300);
        shown.files()->show();
        QApplication::processEvents();
        shown.files()->grab().save(dir + QStringLiteral("/filter-files-page.png"));
        shown.files()->hide();
    }
    pictures->ReleasePropertyPages(&dialog, false);
    EXPECT_FALSE(pictures->pages());
    EXPECT_EQ(dialog.rowCount(), 0);
}
