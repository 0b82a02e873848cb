// The preferences sheet offscreen, found by control ids: the General page's
// temporary-path rules, its ten-entry history and what Apply stores; the
// File Associations page's masks on Apply against a temporary registry and
// XDG tree; the View page's colours ("System" stored as -1) and the open
// archive views it recolours. With VR_ARCHIVE_SHOTS set to a folder the
// pages are also grabbed there.

#include "tests/support/GTestQt.h"
#include "tests/support/StubShellBrowser.h"
#include "tests/support/TestFiles.h"

#include "archive/shell/ArchiveRegistration.h"
#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ui/ArchiveShellView.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "archive/shell/ui/PP_About.h"
#include "archive/shell/ui/PP_ArchiveViewProperty.h"
#include "archive/shell/ui/PP_Extensions.h"
#include "archive/shell/ui/PP_Preferences.h"
#include "platform/com/ClassRegistry.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IPersistFolder.h"
#include "platform/shell/Shell.h"
#include "platform/shell/XdgAssociations.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/ColorPickerButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/PropertySheet.h"

#include "ArchiveSheetFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

using namespace pf;

namespace {

using sheettest::Boxes;
using sheettest::shoot;

// Controls carry their numeric id as Qt object name: child<QComboBox>(page, 4003) finds the
// QComboBox named "4003". T has to fit the control's real class, or the search gives null. EXPECT
// only reports that with the id; the null is still returned to the caller.
template <class T> T *child(QWidget *w, int id)
{
    T *c = w->findChild<T *>(QString::number(id));
    EXPECT_TRUE(c) << id;
    return c;
}

const QString kHistory = QStringLiteral("Software\\Corvana\\Velunor Archive\\History\\TempPath");

// Gives each test an empty registry of its own in place of the program's, so the settings a page
// reads and writes never come from or reach another test.
class Preferences : public testing::Test
{
protected:
    void SetUp() override
    {
        // replaceProgram hands back the registry that was in use, and TearDown puts it back. `tmp`
        // is a member, so its folder exists before SetUp and is removed only after TearDown, when
        // the test registry is no longer the program's.
        m_previous
            = Registry::replaceProgram(std::make_unique<Registry>(tmp.file(QStringLiteral("registry"))));
    }
    void TearDown() override { Registry::replaceProgram(std::move(m_previous)); }
    QString value(RegistryRoot root, const QString &path, const QString &name = {})
    {
        RegistryKey key;
        QString text;
        if (Registry::program().openKey(root, path, RegistryAccess::Read, &key) != 0
            || key.readString(name, &text) != 0)
            return QStringLiteral("<none>");
        return text;
    }
    void setValue(RegistryRoot root, const QString &path, const QString &name, const QString &text)
    {
        RegistryKey key;
        // ASSERT leaves only this helper, not the test that called it: the failure is recorded and
        // the test goes on without the value.
        ASSERT_EQ(Registry::program().createKey(root, path, &key), 0u);
        key.setString(name, text);
    }
    QStringList history()
    {
        QStringList out;
        // Looks two entries past the limit of ten, so a list that had grown to eleven or twelve
        // would show up in the comparison. The first gap ends the list.
        for (int i = 1; i <= 12; ++i) {
            const QString v = value(RegistryRoot::CurrentUser, kHistory, QStringLiteral("Path_%1").arg(i));
            if (v == QLatin1String("<none>"))
                break;
            out << v;
        }
        return out;
    }
    vrtest::TempDir tmp;

private:
    std::unique_ptr<Registry> m_previous;
};

struct TempPathRow
{
    const char *name;
    const char *typed; // "@" stands for the temporary folder
    bool leaves; // the page may be left
    const char *box; // the warning shown, null for none
    bool systemOn; // "Use System Temporary Path" afterwards
    const char *stored = nullptr; // the path stored on OK ("@" as above); null: as typed
};

// A warning and staying on the page are separate outcomes: the empty path warns and still lets the
// user leave, with the system folder switched on, while a missing folder warns and holds the page.
const TempPathRow kTempPathRows[] = {
    { "EmptyUsesTheSystemFolder", "", true,
        "Path for temporary files not specified. System temporary path will be used!", true },
    { "MissingFolderKeepsTheUserHere", "@/nothing/here", false,
        "Specified temporary path doesn't exist or syntax error. Enter proper path", false },
    { "AFileIsNoFolder", "@/file.txt", false,
        "Specified temporary path doesn't exist or syntax error. Enter proper path", false },
    { "ExistingFolder", "@/views", true, nullptr, false },
    // The home folder of these rows is "@".
    { "TildeIsTheHomeFolder", "~/views", true, nullptr, false, "@/views" },
    { "TildeOfAMissingFolder", "~/nothing", false,
        "Specified temporary path doesn't exist or syntax error. Enter proper path", false },
};

class TempPathRules : public Preferences, public testing::WithParamInterface<TempPathRow>
{
};

TEST_P(TempPathRules, LeavingThePage)
{
    const TempPathRow &r = GetParam();
    QDir().mkpath(tmp.file(QStringLiteral("views")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("file.txt")), "x");
    // Puts HOME back on every way out of the test, the early return included. It reads the old
    // value when it is constructed, so it must stand before the qputenv below.
    struct HomeScope
    {
        QByteArray previous = qgetenv("HOME");
        ~HomeScope() { qputenv("HOME", previous); }
    } home;
    qputenv("HOME", tmp.path().toUtf8());
    Boxes boxes(ui::IDOK);
    ui::PropertySheet sheet(QStringLiteral("Velunor Archive Preferences"), nullptr, true);
    auto *page = new CPP_Preferences;
    sheet.AddPage(page);
    // A second page is needed so that there is somewhere to go: the path is checked when the first
    // page is left.
    sheet.AddPage(new CPP_About);
    sheet.show();
    auto *path = child<QComboBox>(page, 4003);
    const QString typed = QString::fromUtf8(r.typed).replace(QLatin1Char('@'), tmp.path());
    path->setEditText(typed);
    // setEditText changes the text without textEdited, which Qt emits only for typing, so the
    // signal is sent by hand to make the page notice an edit.
    emit path->lineEdit()->textEdited(typed);
    EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled()) << "an edit enables Apply";
    // A page that refuses to be left keeps the sheet at index 0, which is what tells the two kinds
    // of row apart.
    sheet.SetActivePage(1);
    EXPECT_EQ(sheet.GetActiveIndex(), r.leaves ? 1 : 0);
    EXPECT_EQ(boxes.texts, r.box ? QStringList { QString::fromUtf8(r.box) } : QStringList());
    EXPECT_EQ(child<QCheckBox>(page, 4018)->isChecked(), r.systemOn);
    if (r.systemOn) {
        EXPECT_EQ(path->currentText(), CPP_Preferences::SystemTempPath());
        EXPECT_FALSE(path->isEnabled());
    }
    // A refused path is never stored, so these rows have nothing more to check.
    if (!r.leaves)
        return;
    // From here on the path was accepted. "~/views" must be stored with the tilde expanded, as the
    // temporary folder followed by /views, and the box must show that same expanded path.
    sheet.PressButton(ui::IDOK);
    const QString stored
        = r.stored ? QString::fromUtf8(r.stored).replace(QLatin1Char('@'), tmp.path()) : typed;
    EXPECT_EQ(
        CArchiveSettings().GetPreviewTempPath(), r.systemOn ? CPP_Preferences::SystemTempPath() : stored)
        << "the folder shown is the one stored";
    EXPECT_EQ(path->currentText(), CArchiveSettings().GetPreviewTempPath());
}

INSTANTIATE_TEST_SUITE_P(Rows, TempPathRules, testing::ValuesIn(kTempPathRows), vrtest::RowName());

// Path_1 is the newest entry. The test fills all ten places, applies an eleventh folder, then
// applies one that is already listed.
TEST_F(Preferences, TheHistoryKeepsTenFoldersNewestFirst)
{
    for (int i = 1; i <= 10; ++i) {
        QDir().mkpath(tmp.file(QStringLiteral("old%1").arg(i)));
        setValue(RegistryRoot::CurrentUser, kHistory, QStringLiteral("Path_%1").arg(i),
            tmp.file(QStringLiteral("old%1").arg(i)));
    }
    // A value that is no string ends the list, as a missing one does.
    {
        RegistryKey key;
        Registry::program().createKey(RegistryRoot::CurrentUser, kHistory, &key);
        key.setDword(QStringLiteral("Path_11"), 5);
    }
    QDir().mkpath(tmp.file(QStringLiteral("new")));
    Boxes boxes;
    ui::PropertySheet sheet(QString(), nullptr, true);
    auto *page = new CPP_Preferences;
    sheet.AddPage(page);
    sheet.show();
    auto *path = child<QComboBox>(page, 4003);
    EXPECT_EQ(path->count(), 10);
    path->setEditText(tmp.file(QStringLiteral("new")));
    emit path->lineEdit()->textEdited(path->currentText());
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    QStringList expected { tmp.file(QStringLiteral("new")) };
    // The new folder takes Path_1 and the others move down by one: old1 goes to Path_2, old9 to
    // Path_10, and old10 drops out.
    for (int i = 1; i <= 9; ++i)
        expected << tmp.file(QStringLiteral("old%1").arg(i));
    EXPECT_EQ(history(), expected) << "old10 is no longer listed";
    EXPECT_EQ(path->count(), 10) << "the box is filled again from the history";
    EXPECT_EQ(path->itemText(0), tmp.file(QStringLiteral("new")));
    EXPECT_FALSE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());

    // The same folder typed in other case is not listed twice.
    QStringList before = history();
    // old3 stands fourth by now, behind new, old1 and old2. Applying it moves it to the front
    // instead of adding a second entry, so the list stays at ten.
    path->setEditText(tmp.file(QStringLiteral("old3")));
    emit path->lineEdit()->textEdited(path->currentText());
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    EXPECT_EQ(history().first(), tmp.file(QStringLiteral("old3")));
    EXPECT_EQ(history().count(tmp.file(QStringLiteral("old3"))), 1);
    EXPECT_EQ(history().size(), 10);
    sheet.close();
}

// Two sheets in turn: the first is cancelled untouched and must close silently; the second is
// edited, cancelled, kept open by a No, and then stored with OK.
TEST_F(Preferences, ApplyStoresTheCompressDefaultsAndCancelAsksOnlyAfterAChange)
{
    Boxes boxes(ui::IDNO);
    {
        ui::PropertySheet sheet(QString(), nullptr, true);
        auto *page = new CPP_Preferences;
        sheet.AddPage(page);
        sheet.show();
        // The stored action holds two settings: the low part, 1 here, is the row of the combo box,
        // and bit 28 is the check box 1264 tested next.
        EXPECT_EQ(child<QComboBox>(page, 1216)->currentIndex(), 1) << "the default action 0x10000001";
        EXPECT_TRUE(child<QCheckBox>(page, 1264)->isChecked());
        EXPECT_FALSE(child<QComboBox>(page, 4009)->isEnabled());
        EXPECT_EQ(child<QComboBox>(page, 4009)->currentText(), QStringLiteral("1440"));
        shoot(&sheet, "archive-preferences-general.png");
        sheet.PressButton(ui::IDCANCEL);
        EXPECT_TRUE(boxes.texts.isEmpty()) << "an unchanged page closes without a question";
        EXPECT_FALSE(sheet.isVisible());
    }
    ui::PropertySheet sheet(QString(), nullptr, true);
    auto *page = new CPP_Preferences;
    sheet.AddPage(page);
    sheet.show();
    auto *action = child<QComboBox>(page, 1216);
    action->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is sent by hand here and for the method below.
    emit action->activated(3);
    child<QCheckBox>(page, 1264)->click();
    auto *method = child<QComboBox>(page, 4005);
    method->setCurrentIndex(2);
    emit method->activated(2);
    child<QCheckBox>(page, 4012)->click();
    child<QCheckBox>(page, 4008)->click();
    auto *volume = child<QComboBox>(page, 4009);
    EXPECT_TRUE(volume->isEnabled());
    // The order matters: 720 is accepted first and replaces the initial 1440, then each bad entry
    // (no number, zero, negative) must fall back to that last good value.
    for (const auto &[typed, shown] : { std::pair { "720", "720" }, std::pair { "abc", "720" },
             std::pair { "0", "720" }, std::pair { "-3", "720" } }) {
        volume->setEditText(QLatin1String(typed));
        // Setting the text from code never finishes an edit, so the signal that Enter or a loss of
        // focus would cause is emitted here.
        emit volume->lineEdit()->editingFinished();
        EXPECT_EQ(volume->currentText(), QLatin1String(shown)) << typed;
    }
    sheet.PressButton(ui::IDCANCEL);
    EXPECT_EQ(boxes.texts,
        QStringList { QStringLiteral("Would you like to discard all changes made in archive preferences?") });
    EXPECT_TRUE(sheet.isVisible()) << "No keeps the sheet open";
    // The refused Cancel must not have dropped the pending edits: OK still stores every one of
    // them.
    sheet.PressButton(ui::IDOK);
    CArchiveSettings s;
    // Row 3 with the check box cleared gives plain 3; with the box still ticked it would be
    // 0x10000003.
    EXPECT_EQ(s.GetDefaultAction(), 3u) << "confirm off: bit 28 clear";
    EXPECT_EQ(s.GetCompressionMethod(), 2u);
    EXPECT_EQ(s.GetSaveFullPath(), 1u);
    EXPECT_EQ(s.GetMultivolume(), 1u);
    EXPECT_EQ(s.GetMultivolumeSize(), 720u);
    EXPECT_EQ(s.GetSelfExtracting(), 0u);
}

// The association page against a temporary registry and XDG tree.
class Associations : public Preferences
{
protected:
    // The base class goes first so that the temporary registry is in place. XDG_DATA_DIRS is then
    // pinned and the desktop name unset, so that no desktop's own mimeapps list takes part in the
    // look-up of default applications.
    void SetUp() override
    {
        Preferences::SetUp();
        qputenv("XDG_DATA_DIRS", "/usr/share");
        qunsetenv("XDG_CURRENT_DESKTOP");
        // The data home is not derived from `tmp`, so entries written by an earlier test would
        // still be there; the folders and the user's list are therefore cleared by hand.
        const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QDir(dataHome + QStringLiteral("/applications")).removeRecursively();
        QDir(dataHome + QStringLiteral("/mime")).removeRecursively();
        QFile::remove(shell::xdg::userMimeAppsList());
    }
    void TearDown() override
    {
        QFile::remove(shell::xdg::userMimeAppsList());
        Preferences::TearDown();
    }
    // The default value of the ProgID's shell key names the verb a double click runs. On this page
    // "open" goes with the Extract dialog and "explore" with the viewer.
    QString verb(const char *progId)
    {
        return value(RegistryRoot::ClassesRoot, QLatin1String(progId) + QStringLiteral("\\shell"));
    }
};

TEST_F(Associations, MasksOnApply)
{
    // ".zip" belongs to another program, ".tar" to us; the ZIP ProgID has no verb.
    setValue(RegistryRoot::ClassesRoot, QStringLiteral(".zip"), {}, QStringLiteral("Other.Zip"));
    // Lower case here, while the ProgID is written VelunorArchive.TAR, so the box below is ticked
    // only if the two are compared without regard to case.
    setValue(RegistryRoot::ClassesRoot, QStringLiteral(".tar"), {}, QStringLiteral("velunorarchive.tar"));
    Boxes boxes;
    ui::PropertySheet sheet(QString(), nullptr, true);
    auto *page = new CPP_Extensions;
    sheet.AddPage(page);
    sheet.show();
    shoot(&sheet, "archive-preferences-associations.png");
    EXPECT_FALSE(child<QCheckBox>(page, 1270)->isChecked()) << "another program's ZIP";
    EXPECT_TRUE(child<QCheckBox>(page, 1273)->isChecked()) << "our TAR, ignoring case";
    EXPECT_TRUE(child<QRadioButton>(page, 1276)->isChecked()) << "no verb: the Extract dialog";

    // Applying without a click writes nothing.
    page->OnApply(false);
    EXPECT_EQ(verb("VelunorArchive.ZIP"), QStringLiteral("<none>"));

    // A box clicked twice: the verbs of all seven, no registration.
    child<QCheckBox>(page, 1272)->click();
    // The box is back where it began, so no extension differs, but the page now counts as changed.
    // That is enough to write the verbs on Apply, and .rar must still stay unregistered.
    child<QCheckBox>(page, 1272)->click();
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    for (const auto &r : CPP_Extensions::typeRows())
        EXPECT_EQ(verb(r.progId), QStringLiteral("open")) << r.progId;
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".rar")), QStringLiteral("<none>"));
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".zip")), QStringLiteral("Other.Zip"));

    // ZIP checked and TAR released, the viewer chosen: only those two change.
    child<QCheckBox>(page, 1270)->click();
    child<QCheckBox>(page, 1273)->click();
    child<QRadioButton>(page, 1275)->click();
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    // Taking .zip over involves two writes: the extension now names our ProgID, and the earlier
    // owner, Other.Zip, goes under the Uninstall key so that it can be restored.
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".zip")), QStringLiteral("VelunorArchive.ZIP"));
    EXPECT_EQ(value(RegistryRoot::CurrentUser,
                  QStringLiteral("Software\\Corvana\\Velunor Archive\\Uninstall"), QStringLiteral(".zip")),
        QStringLiteral("Other.Zip"))
        << "the previous owner is kept for the give-back";
    EXPECT_NE(value(RegistryRoot::ClassesRoot, QStringLiteral(".tar")), QStringLiteral("VelunorArchive.TAR"));
    EXPECT_EQ(value(RegistryRoot::ClassesRoot, QStringLiteral(".rar")), QStringLiteral("<none>"));
    // The WAR box was never clicked, yet its verb changes: the radio button applies to all the
    // types, ticked or not.
    EXPECT_EQ(verb("VelunorArchive.WAR"), QStringLiteral("explore"));
    EXPECT_EQ(shell::xdg::defaultApplication(QStringLiteral("application/zip")),
        ArchiveRegistration::desktopId(QStringLiteral(".zip")));
    // The entry's own Exec (its first) is what a double click runs: it follows the verb.
    auto mainExec = [] {
        const QByteArray entry = vrtest::fileBytes(
            shell::xdg::desktopEntryPath(ArchiveRegistration::desktopId(QStringLiteral(".zip"))));
        for (const QByteArray &line : entry.split('\n'))
            if (line.startsWith("Exec="))
                return line;
        return QByteArray();
    };
    EXPECT_TRUE(mainExec().contains("VrAViewer")) << mainExec().toStdString();
    EXPECT_FALSE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
    // Only the radio button changes this time. .zip stays ours, but its desktop entry has to be
    // written again, since the command is part of the entry.
    child<QRadioButton>(page, 1276)->click();
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    EXPECT_TRUE(mainExec().contains("vrarchive") && mainExec().endsWith(" extract %f"))
        << mainExec().toStdString();
    EXPECT_EQ(verb("VelunorArchive.ZIP"), QStringLiteral("open"));
    // Needs desktop-file-validate on the machine. Exit code 0 means the entry is well formed; what
    // the tool printed is shown only on failure.
    QByteArray out;
    EXPECT_EQ(
        vrtest::runTool(QStringLiteral("desktop-file-validate"),
            { shell::xdg::desktopEntryPath(ArchiveRegistration::desktopId(QStringLiteral(".zip"))) }, &out),
        0)
        << out.toStdString();
    sheet.close();
}

// The view page, with an open ZIP view to recolour.
class ViewPage : public Preferences
{
};

class Browser final : public vrtest::StubShellBrowser
{
public:
    Browser()
        : StubShellBrowser(QSize(600, 400))
    {
    }
    // Accepts any request to navigate without going anywhere, as the test needs only the view
    // itself.
    HResult BrowseObject(const u8 *, u32) override { return S_OK; }
};

// Opens a real view on a small ZIP next to the preferences page, then follows colours both ways:
// into the settings, and into the palette of the list already on screen.
TEST_F(ViewPage, SystemIsStoredAsMinusOneAndOpenViewsAreRecoloured)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "a\n");
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/bin/sh"),
                  { QStringLiteral("-c"), QStringLiteral("cd '%1' && zip -q x.zip a.txt").arg(tmp.path()) }),
        0);
    {
        CArchiveSettings s;
        // Colours are addressed by one bit per type; this test uses 1 for ZIP, 2 for ARJ, 4 for
        // RAR, 8 for TAR and 128 for EAR. The value is saved before the page exists, so the page
        // finds it when it loads.
        s.SetBkColor(2, -1); // ARJ without a colour of its own
        s.Save();
    }
    ComPtr<shell::IShellFolder> folder;
    ASSERT_EQ(com::ClassRegistry::instance().createInstance(
                  shell::CLSID_ZipFolder, shell::IID_IShellFolder, folder),
        S_OK);
    ComPtr<shell::IPersistFolder> persist;
    folder.queryInterface(shell::IID_IPersistFolder, persist);
    // The folder has to be told which archive it stands for before it is asked for a view.
    ASSERT_EQ(
        persist->Initialize(shell::listFromPath(QFile::encodeName(tmp.file(QStringLiteral("x.zip")))).data()),
        S_OK);
    void *p = nullptr;
    ASSERT_EQ(folder->CreateViewObject(nullptr, shell::IID_IShellView, &p), S_OK);
    // By COM convention the pointer comes back with a reference already counted for the caller;
    // adopt takes that one over instead of adding another.
    auto view = ComPtr<shell::IShellView>::adopt(static_cast<shell::IShellView *>(p));
    auto *browser = new Browser;
    shell::FolderSettings fs;
    fs.viewMode = 4;
    QWidget *window = nullptr;
    ASSERT_EQ(view->CreateViewWindow(nullptr, fs, browser, QRect(0, 0, 580, 380), &window), S_OK);
    auto *list = window->findChild<QTreeView *>(QStringLiteral("1000"));
    ASSERT_TRUE(list);
    // No colour has been stored for ZIP, so this is the default, and the starting point for the
    // recolouring below.
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE0));

    Boxes boxes;
    ui::PropertySheet sheet(QString(), nullptr, true);
    auto *page = new CPP_ArchiveViewProperty(false);
    sheet.AddPage(page);
    sheet.show();
    shoot(&sheet, "archive-preferences-view.png");
    // The pickers must keep equal widths when the sheet grows as well. The pending events are
    // processed first so that the layout has run before the widths are compared.
    sheet.resize(sheet.width() + 200, sheet.height());
    QApplication::processEvents();
    for (int id : { 5050, 5051, 5052, 5056, 5057, 5058 })
        EXPECT_EQ(child<QWidget>(page, id)->width(), child<QWidget>(page, 5049)->width())
            << id << ": the pickers are alike";
    // The window colour here is the palette's Base role, the background of item views, not the
    // role Qt calls Window.
    const QColor window_ = QApplication::palette().color(QPalette::Base);
    auto *arj = child<ui::ColorPickerButton>(page, 5050);
    EXPECT_EQ(arj->color(), window_) << "a stored -1 shows the window colour";
    EXPECT_TRUE(child<QRadioButton>(page, 5055)->isChecked());

    // "System" on the ZIP picker.
    auto *zip = child<ui::ColorPickerButton>(page, 5049);
    zip->chooseDefault();
    EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    // The setting keeps -1 and not the colour shown, so "System" goes on meaning whatever the
    // palette's colour is.
    EXPECT_EQ(CArchiveSettings().GetBkColor(1), -1);
    EXPECT_EQ(list->palette().color(QPalette::Base), window_) << "the open ZIP view is recoloured";

    // A colour equal to the window colour is -1 too; another colour is stored as it is.
    auto *rar = child<ui::ColorPickerButton>(page, 5051);
    rar->setColor(window_);
    auto *tar = child<ui::ColorPickerButton>(page, 5052);
    tar->setColor(QColor(0x12, 0x34, 0x56));
    zip->setColor(QColor(0xAA, 0xBB, 0xCC));
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    EXPECT_EQ(CArchiveSettings().GetBkColor(4), -1);
    // Stored with red in the lowest byte: red 0x12, green 0x34 and blue 0x56 become 0x563412.
    EXPECT_EQ(CArchiveSettings().GetBkColor(8), 0x563412);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0xAA, 0xBB, 0xCC));

    // Only the radio changed: all seven colours are saved with it.
    {
        CArchiveSettings s;
        // Changed behind the open page, which still holds the EAR colour it loaded. If Apply saves
        // all the colours, this value is overwritten by the page's own, 0xE0FFE6.
        s.SetBkColor(128, 0x010203);
        s.Save();
    }
    child<QRadioButton>(page, 5054)->click();
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    EXPECT_EQ(CArchiveSettings().GetPreviewOnDblClk(), 1u);
    EXPECT_EQ(CArchiveSettings().GetBkColor(128), 0xE0FFE6)
        << "the page's EAR colour went back with the others";

    // Applying again without a change writes nothing.
    {
        CArchiveSettings s;
        s.SetBkColor(128, 0x010203);
        s.Save();
    }
    // Called directly, past the Apply button, so it is the page's own check for a change that is
    // tested. Had it written, 0xE0FFE6 would be back in place of 0x010203.
    page->OnApply(false);
    EXPECT_EQ(CArchiveSettings().GetBkColor(128), 0x010203);
    sheet.close();
    // Torn down in order: first the view's window, which `list` belongs to, then the view, and
    // last the browser the view was given.
    view->DestroyViewWindow();
    view.reset();
    browser->Release();
}

TEST_F(Preferences, TheSheetHoldsItsFourPagesInOrder)
{
    Boxes boxes;
    ui::PropertySheet *seen = nullptr;
    QStringList tabs;
    // ShowArchivePreferences is modal and returns only once the sheet is closed, so everything
    // that needs the live sheet happens in this responder. Any other dialog is answered with
    // Rejected.
    ui::ModalResponderScope scope([&](const ui::ModalRequest &r) {
        if (auto *sheet = dynamic_cast<ui::PropertySheet *>(r.dialog)) {
            seen = sheet;
            for (int i = 0; i < sheet->tabs()->count(); ++i)
                tabs << sheet->tabs()->tabText(i);
            tabs << sheet->windowTitle();
            // Starts at 1 because the first page is already active. The loop ends on the last
            // page, About, which is the one grabbed next.
            for (int i = 1; i < sheet->GetPageCount(); ++i)
                sheet->SetActivePage(i);
            shoot(sheet, "archive-preferences-about.png");
            sheet->PressButton(ui::IDOK);
            // The sheet's own result is handed back as the modal answer, so the IDOK expected
            // below has come through the OK button.
            return sheet->result();
        }
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(ShowArchivePreferences(nullptr), ui::IDOK);
    // Only tested for null: the sheet may no longer exist once the call has returned.
    EXPECT_TRUE(seen);
    EXPECT_EQ(tabs,
        QStringList({ QStringLiteral("General"), QStringLiteral("File Associations"), QStringLiteral("View"),
            QStringLiteral("About"), QStringLiteral("Velunor Archive Preferences") }));
}

TEST_F(Preferences, AboutShowsTwoTitleLinesAndTheAddressesOfTheSettings)
{
    Boxes boxes;
    EXPECT_EQ(CPP_About::WebAddress(), QStringLiteral("https://www.velunor.example/")) << "the placeholder";
    EXPECT_EQ(CPP_About::SupportAddress(), QStringLiteral("support@velunor.example"));
    // Written straight into the settings key before the page is created. The look-ups are static,
    // so the change shows in the very next call, without a sheet.
    setValue(RegistryRoot::CurrentUser, CArchiveSettings::keyPath(), QStringLiteral("Web Address"),
        QStringLiteral("https://archive.example.org/"));
    setValue(RegistryRoot::CurrentUser, CArchiveSettings::keyPath(), QStringLiteral("Support Email"),
        QStringLiteral("help@example.org"));
    EXPECT_EQ(CPP_About::SupportAddress(), QStringLiteral("help@example.org"));
    ui::PropertySheet sheet(QString(), nullptr, true);
    auto *page = new CPP_About;
    sheet.AddPage(page);
    sheet.show();
    const QString title = child<QLabel>(page, 1265)->text();
    EXPECT_TRUE(title.contains(QStringLiteral("color:#000080"))
        && title.contains(QStringLiteral("Velunor Archive 2003")))
        << title.toStdString();
    // The spacing is part of the check, down to the two leading blanks. Of the build number only
    // the first digit is fixed, so a new build doesn't break the test.
    EXPECT_TRUE(title.contains(QRegularExpression(QStringLiteral("  Version:  1\\.1,    Build:  \\d"))))
        << title.toStdString();
    EXPECT_FALSE(title.contains(QStringLiteral("from"))) << "nothing of the third line";
    for (int id : { 1181, 1182, 1183 }) {
        auto *legal = child<QLabel>(page, id);
        // ASSERT and not EXPECT, because the next line dereferences the label.
        ASSERT_TRUE(legal) << id << ": the notice and the warning";
        EXPECT_FALSE(legal->text().isEmpty()) << id;
    }
    EXPECT_EQ(child<QLabel>(page, 1181)->text().count(QLatin1Char('\n')), 1) << "the notice has two lines";
    EXPECT_TRUE(child<QLabel>(page, 1267)->text().contains(QStringLiteral("https://archive.example.org/")));
}

// The chosen folder is taken with the system folder switched on too (the
// button did nothing then).
TEST_F(Preferences, BrowseStartsAtTheFolderOfAFileAndTakesTheChosenFolder)
{
    QDir().mkpath(tmp.file(QStringLiteral("views/deeper")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("views/file.txt")), "x");
    InstallArchiveUi();
    for (const bool useSystem : { false, true }) {
        SCOPED_TRACE(useSystem);
        sheettest::FolderChooser chooser(tmp.file(QStringLiteral("views/deeper")));
        {
            CArchiveSettings s;
            // The stored path names a file, not a folder, so the browser has to step up to its
            // parent, views, to find a starting point.
            s.SetPreviewTempPath(tmp.file(QStringLiteral("views/file.txt")));
            s.Save();
        }
        ui::PropertySheet sheet(QString(), nullptr, true);
        auto *page = new CPP_Preferences;
        sheet.AddPage(page);
        sheet.show();
        auto *path = child<QComboBox>(page, 4003);
        if (useSystem)
            child<QCheckBox>(page, 4018)->click();
        else
            path->setEditText(tmp.file(QStringLiteral("views/file.txt")));
        child<QToolButton>(page, 40070)->click();
        EXPECT_EQ(chooser.title, QStringLiteral("Select folder for decompressed files:"));
        // With the system folder on, the box no longer shows the file's path, so the starting
        // folder is checked only in the first round.
        if (!useSystem) {
            EXPECT_EQ(chooser.status, tmp.file(QStringLiteral("views")))
                << "a file's folder is where the browser starts";
        }
        EXPECT_EQ(path->currentText(), tmp.file(QStringLiteral("views/deeper")));
        EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
        sheet.PressButton(ui::IDOK);
        // In both rounds the chosen folder is stored; in the second it must win over the system
        // folder that was on when the button was clicked.
        EXPECT_EQ(CArchiveSettings().GetPreviewTempPath(), tmp.file(QStringLiteral("views/deeper")));
    }
}

} // namespace
