// The Alias Manager's windows offscreen, on fake volumes: the pages and their
// rows, the refusals of the alias dialogs and of the manager as a table, the
// question before deleting and its do-not-show answer across a restart, a
// medium followed into and out of its drive, the alias name edit, the
// conversion dialog's checks and reports, and Undo of the six options.

#include "tests/desktop/content/ContentTestSupport.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/content/aliases/AliasManagerUi.h"
#include "desktop/content/aliases/CtrlAliasEdit.h"
#include "desktop/content/aliases/DP_Alias_Autoconversion.h"
#include "desktop/content/aliases/DP_Alias_RemovableMedia.h"
#include "desktop/content/aliases/DP_Alias_RemovableOptions.h"
#include "desktop/content/aliases/DP_Alias_UserAliases.h"
#include "desktop/content/aliases/DlgAddRemovableMedia.h"
#include "desktop/content/aliases/DlgPathAliasConversion.h"
#include "desktop/content/aliases/DlgUserAlias.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "tests/support/TestDesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <deque>

using namespace contenttest;
using pf::ui::findControl;

namespace {

// Puts an alias manager on inputs the tests control: a volume list, a clock value and a file in a
// temporary folder. AliasPages builds that manager and publishes it in contentServices; openPages
// and closePages bracket the property pages that show it. Dialogs and message boxes raised on the
// way go to a Responder, which records texts and plays scripted steps, so one has to be in scope
// before the call that raises them. Tests then compare list rows, message texts and manager state.
// A changed volume list or clock takes effect when the manager next asks for it.
class FakeVolumes : public pf::fs::VolumeProvider
{
public:
    QList<pf::fs::VolumeWithSerial> volumes() override { return list; }
    // Replaces the whole list. The first entry is the plain root "/", followed by one removable
    // volume labelled STICK per pair, so set({}) means that no medium is plugged in, not that
    // there are no volumes.
    void set(std::initializer_list<std::pair<QString, pf::u32>> media)
    {
        list.clear();
        pf::fs::VolumeWithSerial root;
        root.volume.root = QStringLiteral("/");
        list << root;
        for (const auto &[path, serial] : media) {
            pf::fs::VolumeWithSerial v;
            v.volume.root = path;
            v.volume.type = pf::fs::Volume::Type::Removable;
            v.volume.label = QStringLiteral("STICK");
            v.serial = serial;
            list << v;
        }
    }
    QList<pf::fs::VolumeWithSerial> list;
};

// Answers message boxes with `answer` and hands each dialog to the next
// script step (none left: the dialog is cancelled).
struct Responder
{
    using Step = std::function<int(QDialog *)>;
    // Consumed from the front, one step per dialog; message boxes take none.
    std::deque<Step> steps;
    QStringList texts;
    QStringList titles;
    QList<unsigned> styles;
    int answer = pf::ui::IDOK;
    // Declared last, so the members its callback writes to are built before it and destroyed after
    // it. The callback captures this, which ties it to the address of this Responder.
    pf::ui::ModalResponderScope scope { [this](const pf::ui::ModalRequest &r) {
        if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
            texts << r.text;
            titles << r.caption;
            styles << r.style;
            return answer;
        }
        // A notice that is a real dialog is recorded here and then still goes on to the steps, so
        // it uses one up or is rejected when none is left. A recorded text thus does not mean that
        // the notice was answered.
        if (auto *notice = dynamic_cast<MessageDialogBase *>(r.dialog)) {
            texts << notice->m_strMessage;
            titles << r.dialog->windowTitle();
        }
        if (steps.empty()) {
            r.dialog->reject();
            return r.dialog->result();
        }
        // The step leaves the queue before it runs, so a dialog opened from within it gets the
        // next step and not the same one again.
        Step step = std::move(steps.front());
        steps.pop_front();
        return step(r.dialog);
    } };
};

// Presses the button with this control id and returns the result the dialog has afterwards, which
// a Responder step can pass straight on. A missing button is reported as a failure and the
// dialog's present result is returned.
int click(QDialog *dialog, int id)
{
    QPushButton *button = findControl<QPushButton>(dialog, id);
    EXPECT_NE(button, nullptr) << id;
    if (button)
        button->click();
    return dialog->result();
}

// Fixture for the page and dialog tests. It owns the manager, the open pages and the links made by
// useLink, and TearDown releases them in that dependency order: pages, manager, links.
class AliasPages : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        GetPathResolver()->InitFolderTable();
        contentServices().desktopLoading = [] { return false; };
        InstallAliasManagerUi();
        // These switches and the active row and tab are static, so they outlive a manager and
        // would carry over from one test to the next, for instance after a do-not-show answer.
        CZRO_AliasManager::s_askRemoveMedia = CZRO_AliasManager::s_askRemoveUser = true;
        CZRO_AliasManager::s_askConvert = true;
        CZRO_AliasManager::s_activeRow = CZRO_AliasManager::s_activeTab = 0;
        aliases = makeManager();
        contentServices().aliases = aliases;
        // Only Reports exists on disk; the "Other" and "Nothing" folders used below are mere path
        // texts.
        QDir().mkpath(folder());
    }
    void TearDown() override
    {
        // The pages are released through the manager, so they have to go while it still exists.
        closePages();
        CZRO_BaseObject::deleteOwned(aliases);
        // The test's own links: the pool owns none, and these have no owner
        // that would take them out of it.
        for (CZR_Link *link : owned) {
            links->UnregisterLink(link);
            delete link;
        }
        owned.clear();
        CZRO_AliasManager::SetUiFactory({});
        ContentTest::TearDown();
    }
    // Builds a manager on the shared volumes, clock and file path. The restart test calls it a
    // second time: the same file path lets the new manager read what the first one saved.
    CZRO_AliasManager *makeManager()
    {
        auto *m = new CZRO_AliasManager(vrtest::unpromptedServices());
        m->SetVolumeProvider(&volumes);
        // Reads the member at each call, so adding to now moves the manager's time.
        m->SetClock([this] { return now; });
        m->SetFilePath(dir.file(QStringLiteral("Aliases.zra")));
        m->Init(nullptr);
        return m;
    }
    QString folder(const char *name = "Reports") const { return dir.file(QString::fromLatin1(name)); }
    void openPages()
    {
        dialog = std::make_unique<CCtrlTab2DDlg>();
        aliases->CreatePropertyPages(dialog.get(), nullptr);
        dialog->show();
    }
    // Does nothing when no pages are open, so a test may close them itself and TearDown may call
    // it again. The pages are released before the dialog that holds them is destroyed.
    void closePages()
    {
        if (dialog) {
            aliases->ReleasePropertyPages(dialog.get(), false);
            dialog.reset();
        }
    }
    // The cast relies on the factory that InstallAliasManagerUi put in place during SetUp.
    CAliasManagerUi *ui() const { return static_cast<CAliasManagerUi *>(aliases->ui()); }
    // Brings the page to the front before asking for it, so the returned page is the one on show.
    // The pointer is good only until closePages.
    CDP_Alias_UserAliases *userPage()
    {
        dialog->container()->SelectTab(0, 0);
        return ui()->userPage();
    }
    CDP_Alias_RemovableMedia *mediaPage()
    {
        dialog->container()->SelectTab(1, 0);
        return ui()->mediaPage();
    }
    // Returns the cell texts of one top-level row. An index past the end gives an empty list, and
    // value(n) on that is an empty string, so a missing row shows up as a failed comparison
    // instead of a crash.
    static QStringList row(QTreeWidget *list, int index)
    {
        QStringList cells;
        QTreeWidgetItem *item = list->topLevelItem(index);
        for (int c = 0; item && c < list->columnCount(); ++c)
            cells << item->text(c);
        return cells;
    }
    // Makes a registered link with one user, so that it counts as usage of an alias in its path.
    // The fixture keeps the pointer in owned and deletes the link in TearDown.
    CZR_Link *useLink(const QString &text)
    {
        auto *link = new CZR_Link;
        link->SetFromPath(text, LinkKind::AliasFolder);
        links->RegisterLink(link);
        link->AddUser(&linkUser);
        owned.push_back(link);
        return link;
    }

    // A link user that ignores changes; it is there so that links have someone using them.
    struct NoUser : ILinkUser
    {
        void OnLinkChanged(CZR_Link *, int) override { }
    } linkUser;
    std::vector<CZR_Link *> owned;
    vrtest::TempDir dir;
    FakeVolumes volumes;
    pf::u64 now = 10000;
    CZRO_AliasManager *aliases = nullptr;
    std::unique_ptr<CCtrlTab2DDlg> dialog;
};

TEST_F(AliasPages, Rows_UserRemovableOptions_NewFolderAliasShowsYes)
{
    openPages();
    // Three rows of tabs, the last with two pages; SelectTab(2, 0) and SelectTab(2, 1) in the undo
    // test address those two.
    ASSERT_EQ(dialog->rowCount(), 3);
    EXPECT_EQ(dialog->container()->GetRowText(0), QStringLiteral("User"));
    EXPECT_EQ(dialog->container()->GetRowText(1), QStringLiteral("Removable"));
    EXPECT_EQ(dialog->container()->GetRowText(2), QStringLiteral("Options"));
    EXPECT_EQ(dialog->pageCount(2), 2);

    CDP_Alias_UserAliases *page = userPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->action(CDP_Alias_ListPage::cmdRefreshDrives), nullptr) << "no Refresh Drives State";
    Responder answers;
    // Plays the user in the New dialog. The name field already holds the first free name, %UA_1%,
    // as no alias exists yet; only path and comment are filled in before the button with id 1
    // accepts.
    answers.steps.push_back([&](QDialog *d) {
        EXPECT_EQ(findControl<QLineEdit>(d, CDlgUserAlias::IDC_ALIAS)->text(), QStringLiteral("%UA_1%"));
        findControl<QLineEdit>(d, CDlgUserAlias::IDC_PATH)->setText(folder());
        findControl<QLineEdit>(d, CDlgUserAlias::IDC_COMMENT)->setText(QStringLiteral("the reports"));
        return click(d, 1);
    });
    // The dialog runs inside this call, so the step above has finished and the list is up to date
    // when it returns.
    EXPECT_TRUE(page->RunCommand(CDP_Alias_ListPage::cmdNew));
    EXPECT_TRUE(answers.texts.isEmpty()) << qPrintable(answers.texts.join(QLatin1Char('|')));
    ASSERT_EQ(page->list()->topLevelItemCount(), 1);
    // Name, path, Yes for the folder that SetUp made on disk, and a usage of 0 because no link
    // goes through the alias.
    EXPECT_EQ(row(page->list(), 0),
        (QStringList { QStringLiteral("%UA_1%"), folder(), QStringLiteral("Yes"), QStringLiteral("0") }));
    EXPECT_EQ(
        findControl<QLabel>(page, CDP_Alias_UserAliases::IDC_COMMENT)->text(), QStringLiteral("the reports"));
    EXPECT_TRUE(page->action(CDP_Alias_ListPage::cmdDelete)->isEnabled());

    // Saves a picture of the user page only when VR_SHOTS names a folder.
    if (const QByteArray shots = qgetenv("VR_SHOTS"); !shots.isEmpty()) {
        dialog->resize(640, 440);
        dialog->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/alias-user-page.png"));
    }
    closePages();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Aliases.zra")))) << "closing the pages saves";
}

// One refusal: how to provoke it and the message expected. When make returns a dialog, the test
// accepts it; when make returns null, it has already provoked the refusal itself. The fields may
// contain "<dir>", which is replaced at run time because the temporary path is not known when the
// table is built.
struct Refusal
{
    const char *name;
    int textId;
    // Fills the dialog; the alias manager has %UA_1% on <dir>/Reports and
    // %UA_2% on <dir>/Other, and a file <dir>/file.txt exists.
    std::function<QDialog *(CZRO_AliasManager *, const QString &dir, FakeVolumes &, QWidget *owner)> make;
    QStringList fields;
};

class AliasRefusals : public AliasPages, public ::testing::WithParamInterface<Refusal>
{
};

// Builds the user alias dialog with both texts filled in, for a new alias or, with edit set, for
// the first existing one, which is %UA_1% in this suite. The caller owns the result.
QDialog *userDialog(CZRO_AliasManager *m, bool edit, const QString &name, const QString &path)
{
    auto *d = new CDlgUserAlias(m, edit ? m->users()[0].get() : nullptr);
    findControl<QLineEdit>(d, CDlgUserAlias::IDC_ALIAS)->setText(name);
    findControl<QLineEdit>(d, CDlgUserAlias::IDC_PATH)->setText(path);
    return d;
}

TEST_P(AliasRefusals, RefusedWithItsMessage_DialogStaysOpen)
{
    const Refusal &r = GetParam();
    volumes.set({ { QStringLiteral("/media/u/STICK"), 0x80000000u } });
    // The drives are listed while the stick is in place, ahead of registering it below.
    aliases->ListRemovableDrives(nullptr);
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%UA_1%"), folder(), {}));
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%UA_2%"), folder("Other"), {}));
    // The alias name is left empty, so the manager assigns %RM_1%, which the MediumRegistered row
    // expects in its message.
    ASSERT_TRUE(aliases->AddRemovableMedia(nullptr, {}, QStringLiteral("/media/u/STICK"), {}));
    QFile file(dir.file(QStringLiteral("file.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Counted after the setup aliases are in, so a refusal that still adds or drops an alias shows
    // as a difference.
    const int before = aliases->aliasCount();

    // Has to exist before make is called, since the row without a dialog raises its message in
    // there.
    Responder answers;
    QWidget owner;
    std::unique_ptr<QDialog> d(r.make(aliases, dir.path(), volumes, &owner));
    if (d) {
        d->show();
        // Called directly on a dialog that is shown but not run modally, so it staying visible
        // afterwards is the sign that accept was turned down.
        d->accept();
        EXPECT_TRUE(d->isVisible()) << "a refusal keeps the dialog open";
        EXPECT_NE(d->result(), QDialog::Accepted);
    }
    QStringList fields = r.fields;
    for (QString &f : fields)
        f.replace(QStringLiteral("<dir>"), dir.path());
    // Exactly one message: a second check firing after the first would fail here.
    ASSERT_EQ(answers.texts.size(), 1) << qPrintable(answers.texts.join(QLatin1Char('|')));
    EXPECT_EQ(answers.texts[0], pf::loadString(r.textId, fields));
    EXPECT_EQ(aliases->aliasCount(), before);
}

// Each row differs from a valid entry in one respect, so only the check in question can refuse it.
// The third member is the message's fill-in texts, empty where the message has none.
INSTANTIATE_TEST_SUITE_P(Dialogs, AliasRefusals,
    ::testing::Values(Refusal { "NameEmpty", IDS_ALIAS_NAME_EMPTY,
                          [](CZRO_AliasManager *m, const QString &, FakeVolumes &, QWidget *) {
                              // "%%" is the token form with nothing between the signs, so it
                              // counts as an empty name.
                              return userDialog(m, false, QStringLiteral("%%"), QStringLiteral("/x"));
                          },
                          {} },
        Refusal { "NamePredefined", IDS_ALIAS_NAME_PREDEFINED,
            [](CZRO_AliasManager *m, const QString &, FakeVolumes &, QWidget *) {
                // Lower case on purpose: a predefined name is recognised whatever its case.
                return userDialog(m, false, QStringLiteral("%personal%"), QStringLiteral("/x"));
            },
            {} },
        Refusal { "NameInUse", IDS_ALIAS_NAME_IN_USE,
            [](CZRO_AliasManager *m, const QString &, FakeVolumes &, QWidget *) {
                return userDialog(m, false, QStringLiteral("%UA_2%"), QStringLiteral("/x"));
            },
            {} },
        Refusal { "PathEmpty", IDS_ALIAS_PATH_EMPTY,
            [](CZRO_AliasManager *m, const QString &, FakeVolumes &, QWidget *) {
                return userDialog(m, false, QStringLiteral("%NEW%"), QString());
            },
            {} },
        Refusal { "PathIsFile", IDS_ALIAS_PATH_IS_FILE,
            [](CZRO_AliasManager *m, const QString &dir, FakeVolumes &, QWidget *) {
                return userDialog(m, false, QStringLiteral("%NEW%"), dir + QStringLiteral("/file.txt"));
            },
            {} },
        Refusal { "PathBadCharacter", IDS_ALIAS_PATH_BAD_CHARACTERS,
            [](CZRO_AliasManager *m, const QString &, FakeVolumes &, QWidget *) {
                return userDialog(m, false, QStringLiteral("%NEW%"), QStringLiteral("/no/such?dir"));
            },
            {} },
        Refusal { "PathRelative", IDS_ALIAS_PATH_NOT_FULL,
            [](CZRO_AliasManager *m, const QString &, FakeVolumes &, QWidget *) {
                return userDialog(m, false, QStringLiteral("%NEW%"), QStringLiteral("reports/2004"));
            },
            {} },
        Refusal { "EditPathOfAnother", IDS_ALIAS_PATH_USED_BY,
            [](CZRO_AliasManager *m, const QString &dir, FakeVolumes &, QWidget *) {
                // Editing %UA_1% onto the folder of %UA_2% gives a different message from a new
                // alias on that folder, and names only the other alias.
                return userDialog(m, true, QStringLiteral("%UA_1%"), dir + QStringLiteral("/Other"));
            },
            { QStringLiteral("%UA_2%") } },
        Refusal { "NewPathInUse", IDS_ALIAS_PATH_USED,
            [](CZRO_AliasManager *m, const QString &dir, FakeVolumes &, QWidget *) {
                return userDialog(m, false, QStringLiteral("%NEW%"), dir + QStringLiteral("/Other"));
            },
            { QStringLiteral("<dir>/Other"), QStringLiteral("%UA_2%") } },
        Refusal { "MediumRegistered", IDS_ALIAS_MEDIA_REGISTERED,
            [](CZRO_AliasManager *m, const QString &, FakeVolumes &, QWidget *) -> QDialog * {
                // The serial 0x80000000 appears in this message as a signed number: 2147483648 -
                // 4294967296 = -2147483648. The list on the media page shows the same serial
                // unsigned.
                auto *d = new CDlgAddRemovableMedia(m, QStringLiteral("/media/u/STICK"));
                findControl<QLineEdit>(d, CDlgAddRemovableMedia::IDC_ALIAS)->setText(QStringLiteral("%NEW%"));
                return d;
            },
            { QStringLiteral("/media/u/STICK"), QStringLiteral("-2147483648"), QStringLiteral("%RM_1%") } },
        Refusal { "NoRemovableDrives", IDS_ALIAS_NO_REMOVABLE_DRIVES,
            [](CZRO_AliasManager *m, const QString &, FakeVolumes &volumes, QWidget *owner) -> QDialog * {
                // With only "/" left there is no drive to offer, so the call reports this and
                // returns false without a dialog; returning null skips the dialog checks.
                volumes.set({});
                EXPECT_FALSE(m->ShowAddRemovableMediaDialog(owner, {}));
                return nullptr;
            },
            {} }),
    [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

TEST_F(AliasPages, Delete_AsksWithCountAndItsDontShowAnswerSurvivesARestart)
{
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%UA_1%"), folder(), {}));
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%UA_2%"), folder("Other"), {}));
    // Two links through %UA_2% and none through %UA_1%, so the two deletions below meet both
    // wordings of the question.
    useLink(QStringLiteral("%UA_2%/a.doc"));
    useLink(QStringLiteral("%UA_2%/b.doc"));
    openPages();
    CDP_Alias_UserAliases *page = userPage();
    ASSERT_EQ(page->list()->topLevelItemCount(), 2);
    EXPECT_EQ(row(page->list(), 1).value(3), QStringLiteral("2")) << "usage counted when the pages open";

    {
        // Each Responder lives in its own block, so its texts start empty and it is gone before
        // the next one takes over.
        Responder answers;
        answers.steps.push_back([](QDialog *d) { return click(d, CDlgWarningQuestion::IDC_NO); });
        // Row 1 is %UA_2%, the alias in use, so the question carries the count 2.
        page->list()->setCurrentItem(page->list()->topLevelItem(1));
        page->RunCommand(CDP_Alias_ListPage::cmdDelete);
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_EQ(answers.texts[0], pf::loadString(IDS_ALIAS_REMOVE_USER_USED, { QStringLiteral("2") }));
        EXPECT_EQ(page->list()->topLevelItemCount(), 2) << "No keeps the alias";
    }
    {
        Responder answers;
        answers.steps.push_back([](QDialog *d) {
            // The box is ticked before OK closes the dialog; this is the answer that has to reach
            // the file.
            findControl<QCheckBox>(d, MessageDialogBase::IDC_DONT_SHOW)->setChecked(true);
            return click(d, CDlgWarningQuestion::IDOK);
        });
        page->list()->setCurrentItem(page->list()->topLevelItem(0));
        page->RunCommand(CDP_Alias_ListPage::cmdDelete);
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_EQ(answers.texts[0], pf::loadString(IDS_ALIAS_REMOVE_USER));
        ASSERT_EQ(page->list()->topLevelItemCount(), 1);
        EXPECT_EQ(row(page->list(), 0).value(0), QStringLiteral("%UA_2%")) << "the next row is selected";
        // The selection has moved on to the remaining alias, which is now first in the manager
        // too.
        EXPECT_EQ(page->selectedAlias(), aliases->users()[0].get());
    }
    // Closing writes the file, so it has to come before the manager is replaced.
    closePages();

    // The switch is static and is already off from the answer above. Setting it back on means that
    // the false found after loading can only have come from the file.
    CZRO_AliasManager::s_askRemoveUser = true;
    CZRO_BaseObject::deleteOwned(aliases);
    aliases = makeManager();
    contentServices().aliases = aliases;
    ASSERT_EQ(aliases->LoadSaveFile(true), CZRO_AliasManager::FileOk);
    EXPECT_FALSE(CZRO_AliasManager::s_askRemoveUser);
    Responder answers;
    // Two links still go through this alias, so with the switch on this call would have had a
    // question to ask.
    EXPECT_TRUE(aliases->RemoveUserAlias(aliases->users()[0].get(), nullptr));
    EXPECT_TRUE(answers.texts.isEmpty()) << "no question after the restart";
}

TEST_F(AliasPages, Media_PluggedBecomesRm1_RemovedIsNotMountedAndConvertGreys)
{
    // Paired with Shutdown at the end, which runs before TearDown deletes the manager.
    aliases->Start();
    openPages();
    CDP_Alias_RemovableMedia *page = mediaPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->list()->topLevelItemCount(), 0);

    // The top bit of the serial is set, so the row below shows that the page prints it unsigned,
    // as 2147483648.
    volumes.set({ { QStringLiteral("/media/u/STICK"), 0x80000000u } });
    aliases->ScanDrives(true);
    ASSERT_EQ(page->list()->topLevelItemCount(), 1);
    EXPECT_EQ(row(page->list(), 0),
        (QStringList { QStringLiteral("%RM_1%"), QStringLiteral("STICK"), QStringLiteral("2147483648"),
            QStringLiteral("/media/u/STICK"), QStringLiteral("0") }));
    EXPECT_TRUE(page->action(CDP_Alias_ListPage::cmdPathToAlias)->isEnabled());

    volumes.set({});
    // Moves the clock from 10000 to 15000, so the second scan does not fall at the same time as
    // the first.
    now += 5000;
    aliases->ScanDrives(true);
    // An unplugged medium keeps its row and alias; only the path cell changes.
    EXPECT_EQ(row(page->list(), 0).value(3), QStringLiteral("Not mounted"));
    EXPECT_FALSE(page->action(CDP_Alias_ListPage::cmdPathToAlias)->isEnabled());
    EXPECT_FALSE(page->action(CDP_Alias_ListPage::cmdAliasToPath)->isEnabled());
    // The general conversion stays available, unlike the two that need the medium's current path.
    EXPECT_TRUE(page->action(CDP_Alias_ListPage::cmdConvert)->isEnabled());
    Responder answers;
    // The shortcut reaches the page through the list and not through the greyed action, so it
    // needs its own check.
    QTest::keyClick(page->list(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(answers.texts.isEmpty()) << "Alt+A does nothing for a medium that is not mounted";
    aliases->Shutdown();
}

TEST_F(AliasPages, AliasEdit_KeepsTheTokenForm)
{
    CCtrlAliasEdit edit;
    edit.show();
    edit.setFocus();
    QApplication::setActiveWindow(&edit);
    edit.setText(QString());
    // The focus event is sent by hand so that the edit's reaction to gaining focus does not depend
    // on the window system. An empty text then becomes "%%".
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&edit, &in);
    EXPECT_EQ(edit.text(), QStringLiteral("%%"));
    QSignalSpy beeps(&edit, &CCtrlAliasEdit::beeped);
    // The letters are taken in upper case between the signs and the hyphen is refused with one
    // beep. The text is then %ABC% with the cursor at 4, just before the closing sign.
    QTest::keyClicks(&edit, QStringLiteral("ab-c"));
    EXPECT_EQ(edit.text(), QStringLiteral("%ABC%"));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(edit.cursorPosition(), 4);

    QTest::keyClick(&edit, Qt::Key_Home);
    EXPECT_EQ(edit.cursorPosition(), 1);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 1) << "never before the opening %";
    // At position 1 Backspace would take the opening sign; likewise Delete at position 4 below
    // would take the closing one. Both leave the text alone.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("%ABC%"));
    QTest::keyClick(&edit, Qt::Key_End);
    EXPECT_EQ(edit.cursorPosition(), 4);
    QTest::keyClick(&edit, Qt::Key_Right);
    EXPECT_EQ(edit.cursorPosition(), 4) << "never after the closing %";
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("%ABC%"));
    // A click near the left edge would normally put the cursor at 0; it has to land within 1 to 4.
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(1, edit.height() / 2));
    EXPECT_GE(edit.cursorPosition(), 1);
    EXPECT_LE(edit.cursorPosition(), 4);

    // The selection includes both percent signs, so the paste replaces everything and the edit has
    // to put them back.
    edit.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("abcdefghij0123456789ABCDEFGHIJklmnopqrst"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("%ABCDEFGHIJ0123456789ABCDEFGHIJ%")) << "30 of the 40 characters";
    // The paste may have beeped for what it cut off, so the next check counts from here rather
    // than from zero.
    const int typed = beeps.count();
    QTest::keyClick(&edit, Qt::Key_Z);
    EXPECT_EQ(beeps.count(), typed + 1) << "full: a 31st character beeps";
    // The static form applies the same rules to a whole text: the blank is dropped, and a lone
    // sign is completed to the empty token.
    EXPECT_EQ(CCtrlAliasEdit::normalForm(QStringLiteral("x y")), QStringLiteral("%XY%"));
    EXPECT_EQ(CCtrlAliasEdit::normalForm(QStringLiteral("%")), QStringLiteral("%%"));
}

TEST_F(AliasPages, Conversion_ChecksTheTextsAndReportsTheCount)
{
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, QStringLiteral("%UA_1%"), folder(), {}));
    struct Case
    {
        QString source, target;
        int refusal; // 0: accepted
    };
    // The target is checked more strictly than the source. An unknown alias is refused as target
    // (%UA_9%) but accepted as source (%NONE%), and a target path has to be full and free of "..",
    // though it need not exist.
    const Case cases[] = {
        { {}, QStringLiteral("/x"), IDS_ALIAS_SOURCE_EMPTY },
        { QStringLiteral("/x"), {}, IDS_ALIAS_TARGET_EMPTY },
        { QStringLiteral("/x"), QStringLiteral("%UA_9%"), IDS_ALIAS_TARGET_ALIAS_INVALID },
        { QStringLiteral("/x"), QStringLiteral("reports"), IDS_ALIAS_TARGET_PATH_INVALID },
        { QStringLiteral("/x"), QStringLiteral("/a/../b"), IDS_ALIAS_TARGET_PATH_INVALID },
        { QStringLiteral("%NONE%"), QStringLiteral("%UA_1%"), 0 },
        { QStringLiteral("/x"), QStringLiteral("%PERSONAL%"), 0 },
        { QStringLiteral("/x"), QStringLiteral("/no/such/archive"), 0 },
    };
    for (const Case &c : cases) {
        Responder answers;
        CDlgPathAliasConversion d(aliases, c.source, c.target, false, false);
        d.show();
        d.accept();
        if (c.refusal) {
            ASSERT_EQ(answers.texts.size(), 1) << qPrintable(c.target);
            EXPECT_EQ(answers.texts[0], pf::loadString(c.refusal)) << qPrintable(c.target);
            EXPECT_NE(d.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(answers.texts.isEmpty()) << qPrintable(c.target);
            EXPECT_EQ(d.result(), QDialog::Accepted) << qPrintable(c.target);
        }
    }

    // The last two arguments lock the source and the target text; the cases above pass false to
    // keep them editable. This dialog also serves as the owner window of the conversions below.
    CDlgPathAliasConversion fixed(aliases, folder(), QStringLiteral("%UA_1%"), true, true);
    EXPECT_TRUE(findControl<QLineEdit>(&fixed, CDlgPathAliasConversion::IDC_SOURCE)->isReadOnly());
    EXPECT_TRUE(findControl<QLineEdit>(&fixed, CDlgPathAliasConversion::IDC_TARGET)->isReadOnly());

    CZR_Link *link = useLink(folder() + QStringLiteral("/2004.doc"));
    {
        Responder answers;
        // The one step accepts the conversion dialog. The report that follows needs none, because
        // its text is recorded either way.
        answers.steps.push_back([](QDialog *d) { return click(d, 1); });
        aliases->ConvertPathToAlias(&fixed, folder(), QStringLiteral("%UA_1%"));
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_EQ(answers.texts[0],
            pf::loadString(
                IDS_ALIAS_REPLACEMENTS_DONE, { QStringLiteral("1"), folder(), QStringLiteral("%UA_1%") }));
        EXPECT_EQ(answers.titles[0], QStringLiteral("Success!"));
        // The folder part is exchanged and the rest kept: <dir>/Reports/2004.doc becomes
        // %UA_1%/2004.doc. The alias's usage rises to 1 with it.
        EXPECT_EQ(link->targetText(), QStringLiteral("%UA_1%/2004.doc"));
        EXPECT_EQ(aliases->users()[0]->m_usage, 1);
    }
    {
        Responder answers;
        answers.steps.push_back([](QDialog *d) { return click(d, 1); });
        aliases->ConvertPathToAlias(&fixed, folder("Nothing"), QStringLiteral("%UA_1%"));
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_EQ(answers.texts[0], pf::loadString(IDS_ALIAS_NO_LINKS_FOUND, { folder("Nothing") }));
    }
    {
        // With no step queued the conversion dialog is cancelled. As a conversion that finds no
        // links still reports, an empty list shows that the run stopped before converting.
        Responder answers; // Cancel: nothing reported
        aliases->ConvertPathToAlias(&fixed, folder(), QStringLiteral("%UA_1%"));
        EXPECT_TRUE(answers.texts.isEmpty());
    }
}

// The two fixed-text conversions show their dialog only while its switch
// is on (an unanswered dialog cancels); while off they convert at once and
// report the count.
TEST_F(AliasPages, Conversion_OfFixedTextsAsksOnlyWhileItsSwitchIsOn)
{
    const QString alias = QStringLiteral("%UA_1%");
    ASSERT_TRUE(aliases->AddUserAlias(nullptr, alias, folder(), {}));
    CZR_Link *link = useLink(folder() + QStringLiteral("/2004.doc"));
    struct Case
    {
        bool ask;
        bool toAlias;
        QString linkAfter;
        QStringList reported;
    };
    // The same message in both directions with source and target swapped: one link replaced each
    // time.
    const QString done
        = pf::loadString(IDS_ALIAS_REPLACEMENTS_DONE, { QStringLiteral("1"), folder(), alias });
    const QString back
        = pf::loadString(IDS_ALIAS_REPLACEMENTS_DONE, { QStringLiteral("1"), alias, folder() });
    // The order matters, because all rows work on the same link. Row one leaves the path, row two
    // turns it into the alias, row three leaves the alias, and row four turns it back into the
    // path.
    const Case cases[] = {
        { true, true, folder() + QStringLiteral("/2004.doc"), {} },
        { false, true, alias + QStringLiteral("/2004.doc"), { done } },
        { true, false, alias + QStringLiteral("/2004.doc"), {} },
        { false, false, folder() + QStringLiteral("/2004.doc"), { back } },
    };
    QWidget owner;
    for (const Case &c : cases) {
        CZRO_AliasManager::s_askConvert = c.ask;
        // Left without steps: a dialog shown while the switch is on is cancelled, and with the
        // switch off only the report arrives.
        Responder answers;
        if (c.toAlias)
            aliases->ConvertPathToAlias(&owner, folder(), alias);
        else
            aliases->ConvertAliasToPath(&owner, alias, folder());
        EXPECT_EQ(link->targetText(), c.linkAfter) << c.ask << c.toAlias;
        EXPECT_EQ(answers.texts, c.reported) << c.ask << c.toAlias;
    }
}

TEST_F(AliasPages, Undo_RestoresTheSixOptionsEachIntoItsControl)
{
    // Set before the pages open, as this is the state that the undo has to bring back. The values
    // are mixed so that an option restored into the wrong control has a chance to show.
    aliases->actionAdded = 0;
    aliases->actionInserted = 1;
    aliases->searchAtStart = false;
    CZR_PathResolver::SetUsePredefined(true);
    aliases->useMediaAliases = false;
    aliases->useUserAliases = true;
    openPages();
    // Both pages of the Options row are visited, so that both are there to be read and changed.
    dialog->container()->SelectTab(2, 0);
    dialog->container()->SelectTab(2, 1);
    CDP_Alias_Autoconversion *autoPage = ui()->autoconversionPage();
    CDP_Alias_RemovableOptions *options = ui()->removableOptionsPage();
    auto box = [&](int id) { return findControl<QCheckBox>(autoPage, id); };
    auto combo = [&](int id) { return findControl<QComboBox>(options, id); };
    ASSERT_NE(box(6313), nullptr);
    ASSERT_NE(combo(6302), nullptr);
    // 6313 shows useMediaAliases, 6312 the predefined aliases and 6314 useUserAliases; the combos
    // 6302 and 6304 hold actionAdded and actionInserted as their index.
    EXPECT_FALSE(box(6313)->isChecked());
    EXPECT_TRUE(box(6312)->isChecked());
    EXPECT_TRUE(box(6314)->isChecked());
    EXPECT_EQ(combo(6302)->currentIndex(), 0);
    EXPECT_EQ(combo(6304)->currentIndex(), 1);

    box(6313)->click();
    box(6312)->click();
    findControl<QCheckBox>(options, 6301)->click();
    combo(6302)->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so
    // the signal is raised by hand.
    emit combo(6302)->activated(2);
    // Changes stay in the controls until they are applied. ApplyPage returns whether it took
    // anything new, so a second call on the same page gives false.
    EXPECT_TRUE(aliases->ApplyPage(autoPage));
    EXPECT_TRUE(aliases->ApplyPage(options));
    EXPECT_FALSE(aliases->ApplyPage(options)) << "nothing new to take";
    EXPECT_TRUE(aliases->useMediaAliases);
    EXPECT_FALSE(CZR_PathResolver::usePredefined());
    EXPECT_EQ(aliases->actionAdded, 2);

    // Undo comes after the changes were applied, so it has to reset the manager's values, the
    // static predefined switch and the controls still on show, each of which is checked below.
    aliases->RestoreEditState(nullptr);
    EXPECT_EQ(aliases->actionAdded, 0);
    EXPECT_EQ(aliases->actionInserted, 1);
    EXPECT_FALSE(aliases->searchAtStart);
    EXPECT_TRUE(CZR_PathResolver::usePredefined());
    EXPECT_FALSE(aliases->useMediaAliases);
    EXPECT_TRUE(aliases->useUserAliases);
    EXPECT_FALSE(box(6313)->isChecked());
    EXPECT_TRUE(box(6312)->isChecked());
    EXPECT_TRUE(box(6314)->isChecked());
    EXPECT_EQ(combo(6302)->currentIndex(), 0);
    EXPECT_EQ(combo(6304)->currentIndex(), 1);
    EXPECT_FALSE(findControl<QCheckBox>(options, 6301)->isChecked());
}

} // namespace
