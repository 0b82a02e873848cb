// The small controls the links library's pages and wizards share: the
// completion of link boxes (placeholder tables, a placeholder folder's
// items, the history, closing the suggestion list), the shell tree over the
// real links namespace (filled only as levels open, once), the browse and
// directory dialogs, the node-name rule and the toggle button.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/GTestQt.h"
#include "tests/support/WaitFor.h"

#include "links/core/DataFile.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkUtilities.h"
#include "links/core/ui/BitmapToggleButton.h"
#include "links/views/AutoCompleteEdit.h"
#include "links/views/BrowseFileDialog.h"
#include "links/views/NodeNameCheck.h"
#include "links/views/ShellTreeCtrl.h"
#include "platform/ui/ModalResponder.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace linktest;

namespace {

// Two placeholder tables; "%PERSONAL%" stands for a folder of the test.
class TwoTableResolver final : public IPathResolver
{
public:
    pf::HResult QueryInterface(const pf::Guid &, void **out) override
    {
        *out = nullptr;
        return pf::E_NOINTERFACE;
    }
    // The counts are fixed because the fixture owns the resolver as a plain member. Releasing a
    // reference must not delete it.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    QStringList table(bool second) const
    {
        return second ? QStringList { QStringLiteral("%APPDATA%"), QStringLiteral("%DESKTOP%") }
                      : QStringList { QStringLiteral("%PERSONAL%") };
    }
    // An index outside the chosen table fails and leaves the name untouched. Valid indexes are 0
    // for the first table and 0 and 1 for the second.
    pf::HResult GetPlaceholderName(int index, QString *name, bool second) override
    {
        const QStringList t = table(second);
        if (index < 0 || index >= t.size())
            return pf::E_FAIL;
        *name = t.at(index);
        return pf::S_OK;
    }
    pf::HResult ParsePath(const QString &, pf::shell::IdList *) override { return pf::E_INVALIDARG; }
    int GetPlaceholderCount(bool second) override { return int(table(second).size()); }
    int IsPlainPath(const QString &text) override { return text.startsWith(u'%') ? 0 : 1; }
    // The prefix is 10 characters long and is matched without regard to case, so
    // "%personal%/Notes.txt" becomes the folder followed by "/Notes.txt". Other text answers
    // S_FALSE, which is a success code, and leaves the output alone; callers have to compare with
    // S_OK.
    pf::HResult ExpandPath(const QString &text, QString *out, int) override
    {
        if (!text.startsWith(QStringLiteral("%PERSONAL%"), Qt::CaseInsensitive))
            return pf::S_FALSE;
        *out = folder + text.mid(10);
        return pf::S_OK;
    }
    QString folder;
};

class LinksControls : public testing::Test
{
protected:
    // The host is built on the storage file and attached before the root is initialized. A failed
    // ASSERT here leaves SetUp and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = createDesktopFile(dir.filePath(QStringLiteral("Desktop.vrd")));
        host = std::make_unique<DesktopHost>(file.get());
        ASSERT_EQ(library.root()->AttachHost(host.get(), 0), pf::S_OK);
        library.root()->Initialize(LinksRootIdList().data());
        resolver.folder = dir.filePath(QStringLiteral("Personal"));
        QDir().mkpath(resolver.folder);
        // The file stays empty; the completion and the dialogs need just its name in the folder.
        QFile note(resolver.folder + QStringLiteral("/Notes.txt"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        // The module keeps a bare pointer to a member of this fixture, so TearDown has to clear it
        // before the resolver goes away.
        LinkModule::current()->g_pPathResolver = &resolver;
    }
    void TearDown() override
    {
        // The borrowed pointers are taken back before their objects die: first the module's
        // resolver, then the root's host, and only then is the host destroyed.
        LinkModule::current()->g_pPathResolver = nullptr;
        library.root()->AttachHost(nullptr, 0);
        host.reset();
    }

    // Members are destroyed in reverse order, so the host goes before the storage it was built on,
    // the library before the registry and class factory of the namespace, and the temporary
    // directory last.
    QTemporaryDir dir;
    LinksNamespace names;
    Library library;
    pf::ComPtr<pf::IStorage> file;
    std::unique_ptr<DesktopHost> host;
    TwoTableResolver resolver;
};

} // namespace

// The table the page asks for is what "%" offers.
TEST_F(LinksControls, Completion_OffersThePlaceholdersOfTheChosenTable)
{
    struct Case
    {
        int selector;
        QStringList offered, notOffered;
    };
    const Case cases[] = {
        { 0, { QStringLiteral("%PERSONAL%") }, { QStringLiteral("%APPDATA%") } },
        { 1, { QStringLiteral("%APPDATA%"), QStringLiteral("%DESKTOP%") }, { QStringLiteral("%PERSONAL%") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        QLineEdit edit;
        CAutoCompleteEdit completion;
        ASSERT_TRUE(completion.Bind(&edit, false, c.selector));
        // The selector passed to Bind picks the table: 0 leads to the one with "%PERSONAL%", 1 to
        // the one with the other two names. A single percent sign is a prefix of every name, so
        // both directions can be checked with one query.
        const QStringList got = completion.completer()->candidates(QStringLiteral("%"));
        for (const QString &s : c.offered)
            EXPECT_TRUE(got.contains(s)) << s.toStdString();
        for (const QString &s : c.notOffered)
            EXPECT_FALSE(got.contains(s)) << s.toStdString();
    }
}

TEST_F(LinksControls, Completion_APlaceholderFolderOffersItsItemsAfterTheTypedText)
{
    QLineEdit edit;
    CAutoCompleteEdit completion;
    ASSERT_TRUE(completion.Bind(&edit, false, 0));
    // The candidate keeps the placeholder as typed instead of the expanded directory, so accepting
    // it leaves a placeholder path in the box.
    EXPECT_TRUE(completion.completer()
                    ->candidates(QStringLiteral("%PERSONAL%/"))
                    .contains(QStringLiteral("%PERSONAL%/Notes.txt")));
}

TEST_F(LinksControls, Completion_TheNoHistoryFlagLeavesTheTypedAddressesOut)
{
    pf::RegistryKey key;
    // The namespace member has replaced the program's registry with one in the temporary
    // directory, so this key does not reach the registry of the user running the test.
    pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser,
        QStringLiteral("Software\\Corvana\\Velunor Desktop\\URL History"), &key);
    key.setString(QStringLiteral("URL1"), QStringLiteral("http://typed.example/"));
    for (bool noHistory : { false, true }) {
        SCOPED_TRACE(noHistory);
        QLineEdit edit;
        CAutoCompleteEdit completion;
        ASSERT_TRUE(completion.Bind(&edit, noHistory, 1));
        // The address is stored for both rounds; the flag alone decides whether "h" offers it.
        // With noHistory false it must be there, with true it must be missing.
        EXPECT_EQ(completion.completer()
                      ->candidates(QStringLiteral("h"))
                      .contains(QStringLiteral("http://typed.example/")),
            !noHistory);
    }
    CAutoCompleteEdit none;
    // Without a line edit there is nothing to complete, and Bind reports that with false.
    EXPECT_FALSE(none.Bind(nullptr, false, 1));
}

// Enter or OK with the list open only closes the list.
TEST_F(LinksControls, Completion_AnOpenSuggestionListIsClosedAndTheKeySwallowed)
{
    QWidget page;
    auto *edit = new QLineEdit(&page);
    CAutoCompleteEdit completion;
    ASSERT_TRUE(completion.Bind(edit, false, 0));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("%PERSONAL%/N"));
    // The list may come up after the key events have returned, so its visibility is polled.
    ASSERT_TRUE(vrtest::waitUntil([&] { return completion.IsDropDownVisible(); }));
    // The result says whether the key was used up. The first call closes an open list and answers
    // true; the second finds none and answers false, so the caller may go on with the key. The
    // typed text stays in both cases.
    EXPECT_TRUE(CloseSuggestionList(edit, completion));
    EXPECT_FALSE(completion.IsDropDownVisible());
    EXPECT_FALSE(CloseSuggestionList(edit, completion));
    EXPECT_EQ(edit->text(), QStringLiteral("%PERSONAL%/N"));
}

// Only "Velunor Bookmark" is taken from the desktop; a level is read when
// its item first opens, and only then.
TEST_F(LinksControls, ShellTree_FillsALevelWhenItFirstOpensAndOnlyThen)
{
    CSF_Node *work = makeChild(library.root(), 0, QStringLiteral("Work"));
    makeChild(work, 0, QStringLiteral("Reports"));
    makeChild(library.root(), 0, QStringLiteral("Empty"));
    // The children are made first and the item lists cleared afterwards, before the tree asks for
    // any level.
    library.root()->ClearItemList();
    work->ClearItemList();

    CShellTreeCtrl tree;
    EXPECT_TRUE(tree.InitShellTree());
    // The empty item list stands for the desktop, and the name picks the one item wanted from it.
    // It is given in lower case while the item shows capitals, so the match ignores case.
    tree.FillShellTree(nullptr, pf::shell::IdList::empty().data(), QStringLiteral("velunor bookmark"));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree.topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("Velunor Bookmark"));
    EXPECT_EQ(top->childCount(), 0);
    top->setExpanded(true);
    ASSERT_EQ(top->childCount(), 2);
    QTreeWidgetItem *empty = top->child(0);
    QTreeWidgetItem *workItem = top->child(1);
    // The level is sorted by name: "Empty" comes before "Work" although it was made later.
    EXPECT_EQ(empty->text(0), QStringLiteral("Empty"));
    EXPECT_EQ(workItem->text(0), QStringLiteral("Work"));
    // No expand button without sub-folders.
    EXPECT_EQ(empty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    EXPECT_EQ(workItem->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(workItem->childCount(), 0);
    workItem->setExpanded(true);
    ASSERT_EQ(workItem->childCount(), 1);
    // A child made after the level was filled does not show up when the item is closed and opened
    // again. A refresh needs more than expanding.
    makeChild(work, 0, QStringLiteral("Later"));
    work->ClearItemList();
    workItem->setExpanded(false);
    workItem->setExpanded(true);
    EXPECT_EQ(workItem->childCount(), 1);
    const pf::shell::IdList reports = CShellTreeCtrl::recordOf(workItem->child(0))->absolute;
    // The search covers the direct children of the item it is given. "Reports" is found below
    // "Work" but not from the top item, where it is a grandchild.
    EXPECT_EQ(tree.FindShellTreeItem(workItem, reports.data()), workItem->child(0));
    EXPECT_EQ(tree.FindShellTreeItem(top, reports.data()), nullptr);
}

TEST_F(LinksControls, ShellTree_TheOwnersFilterLeavesItemsOut)
{
    makeChild(library.root(), 0, QStringLiteral("Keep"));
    makeChild(library.root(), 0, QStringLiteral("Drop"));
    library.root()->ClearItemList();
    int asked = 0;
    CShellTreeCtrl tree;
    // The filter captures nothing and gets its state through the untyped pointer given as second
    // argument, here the counter. Answering false leaves the item out of the tree.
    tree.SetFilter(
        [](void *value, const pf::u8 *absolute) {
            ++*static_cast<int *>(value);
            return ItemNameOf(pf::shell::lastItem(absolute)) != QStringLiteral("Drop");
        },
        &asked);
    // Without a name the children of the given folder become the top level themselves; the folder
    // gets no item of its own.
    tree.FillShellTree(nullptr, LinksRootIdList().data());
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Keep"));
    // One question for each of the two children, so an item is not asked about twice.
    EXPECT_EQ(asked, 2);
}

// OK in a folder answers the folder; a typed existing file answers the file.
TEST_F(LinksControls, DirectoryDialog_AnswersTheOpenFolderOrATypedFile)
{
    struct Case
    {
        const char *name;
        QString typed; // empty: the offered text stays
        QString expected;
        bool accept;
    };
    const QString folder = resolver.folder;
    const Case cases[] = {
        { "folder", {}, folder, true },
        { "file", QStringLiteral("Notes.txt"), folder + QStringLiteral("/Notes.txt"), true },
        { "cancel", {}, {}, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDirectoryDialog dialog(LoadResString(33055), {}, {}, false, nullptr);
        dialog.setDirectory(folder);
        // DoModal hands the dialog to this responder instead of waiting for a user. The scope has
        // to be alive when DoModal runs, and the value returned here is the dialog's result.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            auto *box = r.dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // The file name box opens with a fixed text that stands for the folder itself. Leaving
            // it there is what makes accepting answer the folder.
            EXPECT_TRUE(box && box->text() == CDirectoryDialog::selectionText());
            if (!c.typed.isEmpty() && box)
                box->setText(c.typed);
            if (c.accept)
                r.dialog->accept();
            else
                r.dialog->reject();
            return r.dialog->result();
        });
        // Accepting gives 1 and rejecting gives 2. After a rejection the chosen path stays empty.
        EXPECT_EQ(dialog.DoModal(), c.accept ? 1 : 2);
        EXPECT_EQ(dialog.chosenPath(), c.expected);
    }
}

TEST_F(LinksControls, BrowseDialog_IsTitledBrowseAndKeepsTheChosenPath)
{
    CBrowseFileDialog dialog(LoadResString(33055), {}, {}, nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Browse"));
    dialog.setDirectory(resolver.folder);
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        r.dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("Notes.txt"));
        r.dialog->accept();
        return r.dialog->result();
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    // The bare name is joined to the directory set before, and the answer is a full path.
    EXPECT_EQ(dialog.chosenPath(), resolver.folder + QStringLiteral("/Notes.txt"));
}

TEST_F(LinksControls, NodeName_SixtyFourCharactersPassAndTheRestShowMessage116)
{
    struct Case
    {
        QString name;
        bool valid;
    };
    const Case cases[] = {
        { QString(64, u'n'), true },
        { QString(65, u'n'), false },
        { QString(), false },
        { QStringLiteral("a|b"), false },
        { QStringLiteral("a:b"), false },
        { QStringLiteral("Reports 2026"), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The recorded prompts are emptied for each name, so the list compared below holds just
        // what this name caused: one message 116 or none.
        host->prompts.clear();
        EXPECT_EQ(CheckNodeName(nullptr, c.name), c.valid);
        EXPECT_EQ(host->prompts.textIds(), c.valid ? QList<int> {} : QList<int> { 116 });
    }
}

TEST(BitmapToggleButton, AReleaseInsideFlipsTheStateAndEveryReleaseTellsTheOwner)
{
    QWidget owner;
    owner.resize(100, 100);
    auto *button = new CBitmapToggleButton(&owner);
    button->SetSizeToBitmap(true);
    button->LoadBitmaps();
    button->move(10, 10);
    // The button takes the size of its pictures because SetSizeToBitmap was switched on before
    // they were loaded.
    EXPECT_EQ(button->size(), QSize(16, 16));
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(clicks.count(), 1);
    // Pressed inside, released outside: the owner hears it, nothing flips.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(8, 8));
    // Positions are relative to the button, which is 16 pixels wide and high: (8, 8) is its middle
    // and (60, 60) lies well outside.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(clicks.count(), 2);
    button->SetState(0);
    EXPECT_EQ(button->GetState(), 0);
}
