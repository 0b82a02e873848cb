// The feed options' RSS and Update pages: what they show, the enabling of
// the Update page, and applying them: the block reaches the manager and the
// links library, a new feed folder is made, headline files are offered for
// copying, and a folder that cannot be made is refused.

#include "desktop/web/ui/RssPages.h"

#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "strings/VrDesktop.h"
#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestDesktopServices.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

using namespace rss;

namespace {

// Unlike a window that listens for changes, this sets no callback for modified pages, so edits
// reach the manager only when a test calls SaveEditState().
struct RssFixture
{
    vrtest::TempDir dir;
    TestDesktopServices services;
    CZRO_RSSManager manager { services };
    CCtrlTab2DDlg dialog;
    int pushes = 0;
    RssFixture()
    {
        rsspages::RegisterRssPages();
        // Makes "%HOME%" stand for the test's own directory, so that folders typed in the tests
        // are created and looked up there.
        manager.setPathExpander([this](const QString &text) {
            return QString(text).replace(QStringLiteral("%HOME%"), dir.path());
        });
        RssLinkHooks hooks;
        // Counts how often the settings block is handed on to the links side. The block itself is
        // not looked at.
        hooks.write = [this](const pf::u32 *) { ++pushes; };
        manager.setLinkHooks(hooks);
        dialog.PageActivateCallback = [this](void *, CCtrlTab2DDlgPage *page, bool shown) {
            manager.OnPageNotify(&dialog, page, shown);
        };
    }
    ~RssFixture()
    {
        // The pages are released in the destructor's body, before the members they work with are
        // destroyed.
        if (manager.pages())
            manager.ReleasePropertyPages(&dialog, false);
    }
    CRssPages *open()
    {
        manager.CreatePropertyPages(&dialog, nullptr);
        dialog.resize(600, 460);
        dialog.show();
        QApplication::processEvents();
        return static_cast<CRssPages *>(manager.pages());
    }
    // Controls are found by their number as object name; the result is null when there is no such
    // control or it is not of type W.
    template <typename W> W *find(const char *id) { return dialog.findChild<W *>(QString::fromLatin1(id)); }
};

} // namespace

TEST(RssPages, ShowTheBlockAndApplyIt)
{
    RssFixture f;
    CRssPages *pages = f.open();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(f.dialog.rowCount(), 2);
    auto *useDefault = f.find<QCheckBox>("6682");
    auto *folder = f.find<QLineEdit>("6683");
    ASSERT_TRUE(useDefault && folder);
    EXPECT_TRUE(useDefault->isChecked());
    EXPECT_EQ(folder->text(), QStringLiteral("%APPDATA%/Velunor Data/RSS"))
        << "shown with this system's slashes";
    EXPECT_FALSE(folder->isEnabled());
    // The controls of the Update page are looked up after its row has been shown, not before.
    f.dialog.container()->SelectTab(1, 0);
    QApplication::processEvents();
    auto *interval = f.find<QComboBox>("6664");
    EXPECT_EQ(interval->currentText(), QStringLiteral("Hourly"));
    interval->setCurrentIndex(10);
    f.find<QSpinBox>("6672")->setValue(60);
    EXPECT_TRUE(f.manager.SaveEditState(0));
    // The block keeps the list index plus one: index 10 is stored as 11.
    EXPECT_EQ(f.manager.settings().word(Interval), 11u);
    EXPECT_EQ(f.manager.settings().word(AutoHideSeconds), 60u);
    EXPECT_TRUE(f.manager.IsModified(false));
    EXPECT_EQ(f.pushes, 1);
    // Nothing changed: nothing pushed.
    EXPECT_TRUE(f.manager.SaveEditState(0));
    EXPECT_EQ(f.pushes, 1);
}

TEST(RssPages, TheUpdatePageEnablesByItsSwitches)
{
    RssFixture f;
    f.open();
    f.dialog.container()->SelectTab(1, 0);
    QApplication::processEvents();
    auto *notify = f.find<QCheckBox>("6669");
    auto *sound = f.find<QCheckBox>("6670");
    auto *seconds = f.find<QSpinBox>("6672");
    notify->setChecked(false);
    EXPECT_FALSE(sound->isEnabled());
    EXPECT_FALSE(seconds->isEnabled());
    EXPECT_TRUE(sound->isChecked()) << "the values stay";
    // Switching the notification off only disables the controls that depend on it; the 25 seconds
    // are still there and can be saved.
    EXPECT_EQ(seconds->value(), 25);
    auto *update = f.find<QCheckBox>("6662");
    auto *interval = f.find<QComboBox>("6664");
    update->setChecked(false);
    EXPECT_FALSE(interval->isEnabled());
    // Here the box also loses its selection while it is disabled. The interval is remembered
    // elsewhere, since switching updates on again brings "Hourly" back.
    EXPECT_EQ(interval->currentIndex(), -1);
    update->setChecked(true);
    EXPECT_EQ(interval->currentText(), QStringLiteral("Hourly"));
    EXPECT_TRUE(f.manager.SaveEditState(0));
    EXPECT_EQ(f.manager.settings().word(ShowNotify), 0u);
    // "Hourly" came through the switch off and on unchanged and is stored as 4, again one more
    // than its index.
    EXPECT_EQ(f.manager.settings().word(Interval), 4u);
}

TEST(RssPages, ANewFolderIsMadeAndHeadlineFilesAreOfferedForCopying)
{
    RssFixture f;
    // A custom folder that holds headline files.
    vrtest::writeFileBytes(f.dir.file(QStringLiteral("old/feed.xml")), "<rss/>");
    RssSettings s = f.manager.settings();
    s.setFolder(QStringLiteral("%HOME%/old"));
    // The custom folder has to be in the manager before open(), because the pages take what they
    // show from it.
    f.manager.setSettings(s, false);
    f.open();
    auto *useDefault = f.find<QCheckBox>("6682");
    auto *folder = f.find<QLineEdit>("6683");
    EXPECT_EQ(folder->text(), QStringLiteral("%HOME%/old")) << "kept with backslashes, shown with slashes";
    useDefault->setChecked(false);
    folder->setFocus();
    folder->clear();
    // Typed key by key, since QLineEdit reports such input as an edit by the user and does not do
    // so for setText().
    QTest::keyClicks(folder, QStringLiteral("%HOME%/new/feeds"));
    // The question comes up inside SaveEditState(), so its answer must be ready beforehand.
    f.services.recorder.answer(IDS_RSS_COPY_QUESTION, pf::ui::IDYES);
    EXPECT_TRUE(f.manager.SaveEditState(0));
    EXPECT_EQ(f.services.recorder.textIds(), QList<int> { IDS_RSS_COPY_QUESTION });
    // Neither "new" nor "new/feeds" existed, so both levels were made before the headline file was
    // copied from the old folder.
    EXPECT_TRUE(QFileInfo::exists(f.dir.file(QStringLiteral("new/feeds/feed.xml"))));
    EXPECT_EQ(f.manager.settings().folder(), QStringLiteral("%HOME%/new/feeds"));
    EXPECT_FALSE(f.manager.useDefaultFolder());
}

TEST(RssPages, AFolderThatCannotBeMadeIsRefusedAndTheOldOneStays)
{
    RssFixture f;
    // A plain file with this name stands where a folder would be needed, so "file/sub" cannot be
    // made.
    vrtest::writeFileBytes(f.dir.file(QStringLiteral("file")), "not a folder");
    f.open();
    f.find<QCheckBox>("6682")->setChecked(false);
    auto *folder = f.find<QLineEdit>("6683");
    folder->setFocus();
    folder->clear();
    QTest::keyClicks(folder, QStringLiteral("%HOME%/file/sub"));
    EXPECT_FALSE(f.manager.SaveEditState(0));
    EXPECT_EQ(f.services.recorder.textIds(), QList<int> { IDS_RSS_FOLDER_NOT_CREATED });
    // The refused save changes nothing: the manager still uses the default folder, although the
    // page's box is no longer ticked.
    EXPECT_TRUE(f.manager.useDefaultFolder());
    // An empty folder text is refused with its own message.
    folder->clear();
    // The space and its removal leave the edit empty, but through key presses, so the empty text
    // counts as typed by the user.
    QTest::keyClick(folder, Qt::Key_Space);
    QTest::keyClick(folder, Qt::Key_Backspace);
    EXPECT_FALSE(f.manager.SaveEditState(0));
    // Only the last question is compared, because the message from the first refusal is still in
    // the record.
    EXPECT_EQ(f.services.recorder.textIds().last(), IDS_RSS_FOLDER_MISSING);
    // Enter in the folder edit is the edit's, not the dialog's OK.
    EXPECT_FALSE(f.manager.AllowDefaultReturn());
}

// The folder edit shows the folder's icon once a typed folder is taken (Enter
// or leaving it), none while typing or for a folder that is not there, and
// its own "..." button chooses the folder from the page's folder.
TEST(RssPages, TheFolderEditShowsTheFoldersIconAndBrowsesFromIt)
{
    RssFixture f;
    QDir(f.dir.path()).mkpath(QStringLiteral("feeds/chosen"));
    f.open();
    f.find<QCheckBox>("6682")->setChecked(false);
    auto *folder = f.dialog.findChild<CCtrlXPDropEditWithIcon *>(QStringLiteral("6683"));
    ASSERT_NE(folder, nullptr);
    folder->setFocus();
    folder->clear();
    const struct
    {
        const char *typed;
        bool icon;
    } cases[] = { { "%HOME%/feeds", true }, { "%HOME%/none", false } };
    for (const auto &c : cases) {
        // The whole text is selected so that typing replaces the previous case's folder and does
        // not add to it.
        folder->selectAll();
        QTest::keyClicks(folder, QString::fromLatin1(c.typed));
        EXPECT_TRUE(folder->icon().isNull()) << c.typed << ": no icon while typing";
        QTest::keyClick(folder, Qt::Key_Return);
        EXPECT_EQ(!folder->icon().isNull(), c.icon) << c.typed;
        // Enter takes the folder and selects the whole text, also when the folder does not exist.
        EXPECT_EQ(folder->selectedText(), folder->text()) << c.typed;
    }

    QString startedAt;
    rsspages::setFolderChooser([&](QWidget *, const QString &start) {
        startedAt = start;
        return f.dir.file(QStringLiteral("feeds/chosen"));
    });
    folder->selectAll();
    // "feeds" exists but "missing" does not, so the chooser has to be started one level higher, in
    // "feeds".
    QTest::keyClicks(folder, QStringLiteral("%HOME%/feeds/missing"));
    const QPoint button = folder->GetButtonRect().center();
    QTest::mousePress(folder, Qt::LeftButton, {}, button);
    QTest::mouseRelease(folder, Qt::LeftButton, {}, button);
    // The first chooser refers to this test's locals, so it is replaced before they go. The new
    // one returns an empty path.
    rsspages::setFolderChooser([](QWidget *, const QString &) { return QString(); });
    EXPECT_EQ(startedAt, f.dir.file(QStringLiteral("feeds"))) << "the nearest existing parent";
    // The chosen path is shown with the system's own separators, so the expected text is converted
    // the same way.
    EXPECT_EQ(folder->text(), QDir::toNativeSeparators(f.dir.file(QStringLiteral("feeds/chosen"))));
    EXPECT_FALSE(folder->icon().isNull());
    vrtest::saveScreenshot(f.dialog, QStringLiteral("rss-folder-edit.png"));
    EXPECT_TRUE(f.manager.SaveEditState(0));
    EXPECT_EQ(
        f.manager.settings().folder(), QDir::toNativeSeparators(f.dir.file(QStringLiteral("feeds/chosen"))));
}
