// "Copy/Move To" over the real links tree and the desktop's real cabinet
// manager: the links tab's containers, the desktop tab's sections of RSS
// container kind with their feed groups, the source refused in either tab,
// the target kept for the next run (a section's group reopens its tab), and
// the line shown when no section can hold a container.
// VR_SHOT_DIR=<dir> saves pictures of both tabs.

#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/CopyMoveHeadlinesDlg.h"

#include "desktop/content/IDesktopSectionService.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/objects/ChildPosition.h"
#include "interfaces/ILinkRoot.h"
#include "links/core/NodeTypes.h"
#include "links/views/ShellTreeCtrl.h"

#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

using namespace linktest;

namespace {

// The fixture builds a links tree with two containers, "Source" and "Other", and attaches a
// desktop whose host gets the section service of the base class's manager. Each test constructs
// the dialog on "Source", finds its controls by object name and reads the outcome from the OK
// button, the selected rows or the dialog's target. The static lastTarget() outlives every dialog,
// so it is cleared both before and after each test.
class CopyMoveHeadlines : public contenttest::ContentTreeTest
{
protected:
    void SetUp() override
    {
        ContentTreeTest::SetUp();
        drawer = manager->cabinetAt(0)->drawerAt(0);

        ASSERT_TRUE(dir.isValid());
        desktop.attach(dir.path());
        // The host gets the service and its interface id as a pair: the pointer is already
        // converted to the interface that the id on the next line names.
        desktop.host->sectionService = static_cast<IDesktopSectionService *>(manager->sectionService());
        desktop.host->sectionServiceId = IID_IDesktopSectionService;
        source = makeChild(library.root(), links::nodeContainer, QStringLiteral("Source"));
        makeChild(library.root(), links::nodeContainer, QStringLiteral("Other"));
        library.root()->ClearItemList();
        CCopyMoveHeadlinesDlg::lastTarget() = {};
    }
    void TearDown() override
    {
        CCopyMoveHeadlinesDlg::lastTarget() = {};
        // The host was handed the base class's section service in SetUp, so it is detached before
        // the base tears down.
        desktop.detach();
        ContentTreeTest::TearDown();
    }
    // A section of RSS container kind with its feed group in the links tree.
    CZRO_Section *feedSection(const QString &name, bool withGroup = true)
    {
        CZRO_Section *s = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
        s->SetName(name, true);
        // The checks here are EXPECT because ASSERT needs a function returning void; after a
        // failure the section is still returned.
        EXPECT_TRUE(s->ShareText(QString(), 0x10000, {}, {}, CGuid()));
        if (withGroup) {
            // The section's own GUID, as text, is what ties the new feed group to it. The bytes
            // are kept in a variable so that constData() stays valid for the call.
            const QByteArray guid = s->objectGuid().Format().toLatin1();
            EXPECT_EQ(library.root()->CreateSectionFeed("VD_Sections", ILinkRoot::FeedContainer,
                          guid.constData(), "", name.toUtf8().constData()),
                pf::S_OK);
        }
        return s;
    }
    // Null means no match or more than one: two rows called "Other" would give null, not the first
    // of them.
    static QTreeWidgetItem *find(QTreeWidget *tree, const QString &name)
    {
        const auto rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return rows.size() == 1 ? rows.front() : nullptr;
    }
    // These four lookups go by object name, the control's number as text. The tests use the
    // results at once, so the names must match those the dialog sets.
    static CShellTreeCtrl *links(QDialog &d) { return d.findChild<CShellTreeCtrl *>(QStringLiteral("3241")); }
    static QTreeWidget *sections(QDialog &d) { return d.findChild<QTreeWidget *>(QStringLiteral("3242")); }
    static QTabWidget *tabs(QDialog &d) { return d.findChild<QTabWidget *>(QStringLiteral("3240")); }
    static QPushButton *ok(QDialog &d) { return d.findChild<QPushButton *>(QStringLiteral("1")); }
    void openAll(QTreeWidget *tree)
    {
        // Passes repeat until one finds no collapsed row with children, so rows that only appear
        // once their parent opens are reached too.
        for (bool more = true; more;) {
            more = false;
            QTreeWidgetItemIterator it(tree);
            for (; *it; ++it)
                if ((*it)->childCount() && !(*it)->isExpanded()) {
                    (*it)->setExpanded(true);
                    more = true;
                }
        }
    }

    CZRO_Drawer *drawer = nullptr;
    // Members are destroyed in reverse order, so this directory, declared before the desktop
    // attached to it, is removed after it.
    QTemporaryDir dir;
    LinksNamespace names;
    Library library;
    AttachedDesktop desktop;
    CSF_Node *source = nullptr;
};

} // namespace

// Both tabs offer only containers other than the source; a section counts
// by its feed group, and one without a group keeps OK off.
TEST_F(CopyMoveHeadlines, EitherTabOffersOnlyAContainerThatIsNotTheSource)
{
    feedSection(QStringLiteral("Daily"));
    feedSection(QStringLiteral("Ungrouped"), false);
    CCopyMoveHeadlinesDlg dialog(source, false);
    dialog.show();
    // The handle is null until the native window exists, hence the first test. The result is not
    // checked, so running out of time does not fail the test here.
    vrtest::waitUntil([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy Headlines"));
    // 259 of the 260 zeroed bytes are offered, which leaves one to end the string for fromUtf8.
    char name[260] = {};
    ASSERT_EQ(static_cast<IDesktopObject *>(manager)->GetName(name, 259), pf::S_OK);
    EXPECT_EQ(tabs(dialog)->tabText(0), QStringLiteral("Velunor Bookmark"));
    EXPECT_EQ(tabs(dialog)->tabText(1), QString::fromUtf8(name));
    EXPECT_FALSE(ok(dialog)->isEnabled()) << "the root is selected first";
    const struct
    {
        const char *name;
        bool ok;
    } linkRows[] = { { "Source", false }, { "Other", true }, { "Velunor Bookmark", false } };
    // The rows go refused, accepted, refused, so OK has to switch on for "Other" and off again for
    // the root; a state left over from the row before would be noticed.
    for (const auto &r : linkRows) {
        QTreeWidgetItem *item = find(links(dialog), QString::fromLatin1(r.name));
        ASSERT_TRUE(item) << r.name;
        links(dialog)->setCurrentItem(item);
        EXPECT_EQ(ok(dialog)->isEnabled(), r.ok) << r.name;
    }
    tabs(dialog)->setCurrentIndex(1);
    EXPECT_FALSE(ok(dialog)->isEnabled()) << "nothing chosen in the desktop's tab";
    // Opened before the search, so that a missing "Home" cannot just be a row under a branch still
    // closed.
    openAll(sections(dialog));
    EXPECT_FALSE(find(sections(dialog), QStringLiteral("Home"))) << "Home cannot hold a container";
    const struct
    {
        const char *name;
        bool ok;
    } sectionRows[] = { { "Ungrouped", false }, { "Daily", true }, { "Private", false } };
    for (const auto &r : sectionRows) {
        QTreeWidgetItem *item = find(sections(dialog), QString::fromLatin1(r.name));
        ASSERT_TRUE(item) << r.name;
        sections(dialog)->setCurrentItem(item);
        EXPECT_EQ(ok(dialog)->isEnabled(), r.ok) << r.name;
    }
    vrtest::saveScreenshot(dialog, QStringLiteral("copy-move-29518-sections.png"));
    tabs(dialog)->setCurrentIndex(0);
    // The loop ended on the root, so "Other" is chosen again to show an accepted target in the
    // picture.
    links(dialog)->setCurrentItem(find(links(dialog), QStringLiteral("Other")));
    vrtest::saveScreenshot(dialog, QStringLiteral("copy-move-29518-links.png"));
}

// OK keeps the target: a container reopens the links tab at it, a
// section's feed group reopens the desktop's tab at the section.
TEST_F(CopyMoveHeadlines, TheNextRunOpensAtTheLastTarget)
{
    feedSection(QStringLiteral("Daily"));
    {
        // Each run has its own scope: the dialog is gone before the next is built, and only
        // lastTarget() carries the choice over.
        CCopyMoveHeadlinesDlg dialog(source, true);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move Headlines"));
        links(dialog)->setCurrentItem(find(links(dialog), QStringLiteral("Other")));
        // click() runs the handler before it returns, so result() can be read without exec(). On a
        // disabled button it does nothing, and the check for Accepted fails.
        ok(dialog)->click();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(GetItemName(pf::shell::lastItem(dialog.target().data())), QStringLiteral("Other"));
    }
    {
        CCopyMoveHeadlinesDlg dialog(source, true);
        dialog.show();
        EXPECT_EQ(tabs(dialog)->currentIndex(), 0);
        ASSERT_TRUE(links(dialog)->currentItem());
        EXPECT_EQ(links(dialog)->currentItem()->text(0), QStringLiteral("Other"));
        EXPECT_TRUE(ok(dialog)->isEnabled());
        tabs(dialog)->setCurrentIndex(1);
        openAll(sections(dialog));
        sections(dialog)->setCurrentItem(find(sections(dialog), QStringLiteral("Daily")));
        ok(dialog)->click();
        EXPECT_EQ(GetItemType(pf::shell::lastItem(dialog.target().data())), 66);
    }
    // The target was stored by a move and is reopened by a copy: both modes share one last target.
    CCopyMoveHeadlinesDlg dialog(source, false);
    dialog.show();
    EXPECT_EQ(tabs(dialog)->currentIndex(), 1);
    // openAll() is not called this time; the dialog itself has to reach and select the section's
    // row.
    ASSERT_TRUE(sections(dialog)->currentItem());
    EXPECT_EQ(sections(dialog)->currentItem()->text(0), QStringLiteral("Daily"));
    EXPECT_TRUE(ok(dialog)->isEnabled());
}

// No feedSection() call here, so the desktop has just what the base fixture gives it. The dialog
// is never shown: its rows must be there once it is constructed.
TEST_F(CopyMoveHeadlines, ADesktopWithoutContainerSectionsSaysSo)
{
    CCopyMoveHeadlinesDlg dialog(source, false);
    QTreeWidget *tree = sections(dialog);
    // ASSERT, because topLevelItem(1) would be null with fewer rows and is dereferenced next.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(
        tree->topLevelItem(1)->text(0), QStringLiteral("There is no one section of RSS Container type!"));
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0) << "nothing to open";
}
