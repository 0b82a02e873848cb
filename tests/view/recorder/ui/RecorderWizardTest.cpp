// The recorder wizard over a real session and the desktop's real content
// tree: its page order by item type, the protection page's checks, Cancel's
// question, and a Section Tab made in the chosen drawer, also after a
// finish that failed.

#include "view/recorder/ui/Rec_PropSheetWiz.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/LoginInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/login/LoginStore.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrRecorder.h"
#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/support/WaitFor.h"
#include "tests/view/recorder/TestRecorderWindows.h"
#include "view/previewer/PreviewerModule.h"
#include "view/recorder/RecorderService.h"
#include "view/recorder/RecorderSession.h"
#include "view/recorder/core/RecordedAction.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <cstring>

using namespace rec_wizard;
using pf::ComPtr;

namespace {

// The desktop host as the wizard uses it: the section service of the
// content tree; no icon store.
class SectionHost final : public IHostBrowser
{
public:
    // The manager is borrowed and has to outlive the use of this host. A null one is allowed and
    // makes QueryService answer that there is no such interface.
    explicit SectionHost(CZRO_CabinetManager *cabinets)
        : m_cabinets(cabinets)
    {
    }
    // The three known ids lead to the same pointer. For an unknown id the caller's pointer is set
    // to null before the failure is returned.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        *out = iid == IID_IHostBrowser2 || iid == IID_IHostBrowser || iid == pf::IID_IUnknown
            ? static_cast<IHostBrowser *>(this)
            : nullptr;
        return *out ? pf::S_OK : pf::E_NOINTERFACE;
    }
    // The counts are constants and Release never deletes. The fixture's unique_ptr owns the
    // object, so references taken by the wizard neither keep it alive nor end it.
    pf::u32 AddRef() override { return 2; }
    pf::u32 Release() override { return 1; }
    pf::HResult ItemChanged(pf::u8 *, pf::u32) override { return pf::E_NOTIMPL; }
    pf::HResult OnChangeNotify(pf::u32, const pf::u8 *, const pf::u8 *) override { return pf::E_NOTIMPL; }
    pf::HResult Reserved() override { return pf::E_FAIL; }
    pf::HResult GetStoreIcon(QWidget *, void **, void **, pf::Guid *, pf::i32 *, bool) override
    {
        return pf::E_FAIL;
    }
    pf::HResult GetPreviewer(QWidget *, pf::IUnknown **) override { return pf::E_FAIL; }
    pf::HResult RegisterPreviewer(pf::IUnknown *) override { return pf::E_FAIL; }
    pf::HResult GetLocationText(char *, pf::u32) override { return pf::E_FAIL; }
    pf::HResult IsLocalInstall() override { return pf::S_OK; }
    // Passes the request on to the cabinet manager, which is how the wizard reaches the content
    // tree. The result is cleared first, so it is null when there is no manager.
    pf::HResult QueryService(const pf::Guid &iid, void **out) override
    {
        *out = nullptr;
        return m_cabinets ? m_cabinets->QueryInterface(iid, out) : pf::E_NOINTERFACE;
    }
    pf::HResult ShowFolderDropDown(const pf::u8 *, const pf::u8 *, QWidget *, const QRectLike &, int, pf::u32,
        pf::shell::IdList *) override
    {
        return pf::E_FAIL;
    }
    pf::HResult ForwardToFirstPanel(pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult ForwardToActivePanel(pf::i64, pf::i64, pf::i64) override { return pf::E_FAIL; }
    pf::HResult QueueChangeDispatch(const pf::u8 *, pf::u32) override { return pf::E_FAIL; }
    pf::HResult HasSection(const QString &, const QString &) override { return pf::E_FAIL; }

private:
    CZRO_CabinetManager *m_cabinets;
};

// The tests depend on these values: the address shows up on the mode page and becomes the login's
// site, and the filled password field makes the protection page start protected.
RecordedActionList loginList()
{
    RecordedActionList list;
    CRecordedAction nav;
    nav.kind = action_kind::Navigate;
    nav.text = "http://127.0.0.1:1/login";
    CRecordedAction submit;
    submit.kind = action_kind::SubmitForm;
    submit.formIndex = "0";
    submit.fields = { { 0, 0, "user", "text", "ann", 0 }, { 0, 1, "pass", "password", "s3cret", 0 } };
    list.actions = { nav, submit };
    return list;
}

// Gives each test a cabinet with a "Work" drawer, a recorder session already loaded with
// loginList() and a host for the wizard. A test calls open() itself, after any settings the wizard
// should see.
class RecorderWizard : public contenttest::ContentTreeTest
{
protected:
    void SetUp() override
    {
        // Has to come first, because the cabinets used below belong to the base fixture's manager.
        ContentTreeTest::SetUp();
        cabinet = manager->cabinetAt(0);
        work = cabinet->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
        work->SetName(QStringLiteral("Work"), true);
        // "Bank" is inserted last. The location page is expected to offer it as the preselected
        // position, so the order of the names matters.
        for (const char *name : { "Mail", "Bank" }) {
            CZRO_Section *s = work->InsertSection(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
            s->SetName(QString::fromLatin1(name), true);
        }
        // The panel shows the Work drawer.
        content().currentPlace = [this](CZRO_Cabinet *&c, int &d, int &s) {
            c = cabinet;
            d = cabinet->IndexOfChild(work);
            s = 0;
            return true;
        };
        service = ComPtr<CRecorderService>(new CRecorderService(prompts, windows));
        IRecorderSession *raw = nullptr;
        ASSERT_EQ(service->CreateSession(&raw), pf::S_OK);
        // Takes over the reference that CreateSession handed out, so that it is released once with
        // the fixture.
        session = ComPtr<IRecorderSession>::adopt(raw);
        load(loginList());
        host = std::make_unique<SectionHost>(manager);
        // Taken after the two sections are in place. Tests use it both as the expected count and
        // as the index of a section added at the end.
        sectionsBefore = work->children().size();
        // A box no test answers is written down and cancelled.
        fallback = std::make_unique<pf::ui::ModalResponderScope>([this](const pf::ui::ModalRequest &r) {
            boxes.append(QStringLiteral("unexpected: ") + r.text);
            return pf::ui::IDCANCEL;
        });
    }
    // The wizard goes first, because it was given plain pointers to the session and the host. The
    // fallback stays until the wizard is gone, in case closing it asks something, and the content
    // tree is taken down last.
    void TearDown() override
    {
        wizard.reset();
        fallback.reset();
        session.reset();
        service.reset();
        ContentTreeTest::TearDown();
    }
    // Sends the list through the service as a stored recording: written to bytes, wrapped with a
    // password, then given to the session. Tests may call it again to replace what the session
    // holds.
    void load(const RecordedActionList &list)
    {
        // Kept under a password, so the typed one stays in the session.
        service->SetDefaultProtection(2);
        auto plain = pf::createMemoryStream(recording_archive::write(list));
        auto out = pf::createMemoryStream();
        ASSERT_EQ(service->WrapRecording(plain.get(), out.get(), "Secret1"), pf::S_OK);
        // Wrapping leaves the stream at its end, so it is set back before the session reads it.
        recorder_stream::seekTo(out.get(), 0);
        ASSERT_EQ(session->SetData(out.get(), "Secret1"), pf::S_OK);
        // Back to the unprotected default. The protection a test finds later then comes from the
        // wizard or the recording, not from this helper.
        service->SetDefaultProtection(0);
    }
    // Gives 0 when no page is active, the same value the page tables use for "no page".
    int page() const { return wizard->GetActivePage() ? wizard->GetActivePage()->pageId() : 0; }
    // Searches the active page alone, because ids repeat between pages: 1040 is the logout item on
    // the type page and silent playback on the mode page. An id that is not on the current page
    // gives null.
    template <class T> T *control(int id) const
    {
        return wizard->GetActivePage()->findChild<T *>(QString::number(id));
    }
    // With VR_SHOTS_DIR set (a run on a real display) the screen as it is.
    void shot(const QString &name) const
    {
        const QString shots = qEnvironmentVariable("VR_SHOTS_DIR");
        if (shots.isEmpty() || !wizard->screen())
            return;
        vrtest::waitUntil([this] { return wizard->windowHandle() && wizard->windowHandle()->isExposed(); });
        QApplication::processEvents();
        wizard->screen()->grabWindow(0).save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Goes through the wizard's own button handling, so the page's checks run as they do for a
    // user. A refused step leaves the page as it was, which is why tests look at page()
    // afterwards.
    void next() { wizard->PressButton(CWP_PropertySheetEx::ID_WIZNEXT); }
    void back() { wizard->PressButton(CWP_PropertySheetEx::ID_WIZBACK); }
    // Replaces a wizard that is still there. The session and the host stay, so a second wizard
    // works on the same recording.
    void open()
    {
        wizard = std::make_unique<CRec_PropSheetWiz>(session.get(), host.get());
        wizard->show();
    }
    // Works on the type page, where the radio buttons for the item types are.
    void choose(int typeRadio) { control<QRadioButton>(typeRadio)->click(); }
    // The protection page must be the active one, or the controls are not found.
    void typePasswords(const QString &entry, const QString &confirm)
    {
        control<CCtrlPasswordEdit>(kPassword)->SetPassword(entry);
        control<CCtrlPasswordEdit>(kConfirm)->SetPassword(confirm);
    }
    // Message boxes answered by `answer`, their texts written down.
    pf::ui::ModalResponderScope answering(int answer)
    {
        return pf::ui::ModalResponderScope([this, answer](const pf::ui::ModalRequest &r) {
            boxes.append(r.text);
            return answer;
        });
    }

    CZRO_Cabinet *cabinet = nullptr;
    CZRO_Drawer *work = nullptr;
    size_t sectionsBefore = 0;
    TestRecorderWindows windows;
    ComPtr<CRecorderService> service;
    ComPtr<IRecorderSession> session;
    // Owned here and passed to the wizard as a plain pointer, so it must not be replaced while a
    // wizard is open.
    std::unique_ptr<SectionHost> host;
    std::unique_ptr<pf::ui::ModalResponderScope> fallback;
    std::unique_ptr<CRec_PropSheetWiz> wizard;
    QStringList boxes;
};

TEST(RecorderWizardTables, NextAndBackFollowTheItemType)
{
    // A 0 in next or back means there is no page that way. The rows also hold pairs that the walk
    // does not reach, such as Mode with a logout item, to pin down what the tables answer for
    // them.
    struct Row
    {
        int page, type, next, back;
    };
    const Row rows[] = {
        { Start, SectionTab, Type, 0 },
        { Type, SectionTab, Mode, Start },
        { Type, LogoutItem, Logout, Start },
        { Mode, BookmarkFolder, Protect, Type },
        { Mode, LogoutItem, 0, Type },
        { Protect, SectionTab, Node, Mode },
        { Protect, BookmarkFolder, Folder, Mode },
        { Protect, LoginItem, Login, Mode },
        { Protect, LogoutItem, 0, Mode },
        { Node, SectionTab, LocationN, Protect },
        { Folder, BookmarkFolder, LocationF, Protect },
        { Login, LoginItem, Finish, Protect },
        { Logout, LogoutItem, Finish, Type },
        { LocationN, SectionTab, Finish, Node },
        { LocationF, BookmarkFolder, Finish, Folder },
        { LocationF, LoginItem, Finish, 0 },
        { Finish, SectionTab, 0, LocationN },
        { Finish, BookmarkFolder, 0, LocationF },
        { Finish, LoginItem, 0, Login },
        { Finish, LogoutItem, 0, Logout },
    };
    // Both directions are checked for the same pair. They are separate functions, so one can be
    // changed without the other noticing.
    for (const Row &r : rows) {
        EXPECT_EQ(nextPage(r.page, r.type), r.next) << r.page << " type " << r.type;
        EXPECT_EQ(previousPage(r.page, r.type), r.back) << r.page << " type " << r.type;
    }
}

TEST(RecorderWizardTables, FolderNamesFromTitles)
{
    // The characters a name may not hold become dashes one for one, while the line break is
    // dropped. So "Bank: <Login>" turns into "Bank- -Login-", the blank after the break stays, and
    // the quoted rest gives "-A-B-C-D-".
    EXPECT_EQ(folderNameFromTitle(QStringLiteral("Bank: <Login>\r\n \"A/B\\C|D\"")),
        QStringLiteral("Bank- -Login- -A-B-C-D-"));
    EXPECT_FALSE(isBadFolderName(QStringLiteral("Bank - Login")));
    // Blanks alone pass as a name; the empty text does not.
    EXPECT_FALSE(isBadFolderName(QStringLiteral("   ")));
    for (const char *bad : { "", "a<b", "a>b", "a:b", "a\"b", "a/b", "a\\b", "a|b" })
        EXPECT_TRUE(isBadFolderName(QString::fromLatin1(bad))) << bad;
}

TEST_F(RecorderWizard, PagesFollowTheTablesBothWays)
{
    open();
    EXPECT_EQ(page(), Start);
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Folder/Section Creation Wizard"));
    shot(QStringLiteral("wizard-start"));
    // There is nothing before the first page, so Back is not offered.
    EXPECT_EQ(wizard->wizButtons(), CWP_PropertySheetEx::PSWIZB_NEXT);
    next();
    ASSERT_EQ(page(), Type);
    shot(QStringLiteral("wizard-type"));
    // Without the login manager only two item types are offered.
    EXPECT_FALSE(control<QRadioButton>(1039)->isVisibleTo(wizard.get()));
    EXPECT_FALSE(control<QRadioButton>(1040)->isVisibleTo(wizard.get()));
    EXPECT_TRUE(control<QRadioButton>(1038)->isChecked());
    // Chooses the Section Tab, which leads through the node page and its own location page.
    choose(1037);
    next();
    ASSERT_EQ(page(), Mode);
    // The address comes from the recording's first action, so the session's data has reached the
    // page.
    EXPECT_EQ(control<QLineEdit>(1062)->text(), QStringLiteral("http://127.0.0.1:1/login"));
    next();
    ASSERT_EQ(page(), Protect);
    // The recording holds a password and starts out protected, so Next would stay here without two
    // equal entries of at least six characters.
    typePasswords(QStringLiteral("Secret1"), QStringLiteral("Secret1"));
    next();
    ASSERT_EQ(page(), Node);
    next();
    ASSERT_EQ(page(), LocationN);
    next();
    ASSERT_EQ(page(), Finish);
    // The way back in full, down to the start page. It mirrors the way forward, and no page asks
    // anything on the way.
    const int backs[] = { LocationN, Node, Protect, Mode, Type, Start };
    for (int expected : backs) {
        back();
        EXPECT_EQ(page(), expected);
    }
    // A bookmark folder goes through its own pages.
    next();
    choose(1038);
    // The protection page lets this pass without new input, so the passwords typed on the first
    // walk are still in its boxes.
    for (int expected : { Mode, Protect, Folder }) {
        next();
        EXPECT_EQ(page(), expected);
    }
    // A valid name is needed here, because leaving the folder page forward checks it.
    control<QLineEdit>(1009)->setText(QStringLiteral("Bank"));
    next();
    EXPECT_EQ(page(), LocationF);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RecorderWizard, ProtectPageChecksOnlyForward)
{
    // Stays in force for the whole test. The boxes are collected, and OK just closes them.
    auto scope = answering(pf::ui::IDOK);
    // The item type is left at its default, the bookmark folder, so the page after the protection
    // page is Folder.
    open();
    next();
    next();
    next();
    ASSERT_EQ(page(), Protect);
    typePasswords(QStringLiteral("Secret1"), QStringLiteral("Secret1"));
    shot(QStringLiteral("wizard-protect"));
    // The recording holds a typed password: it starts protected.
    EXPECT_TRUE(control<QRadioButton>(kRadioProtect)->isChecked());
    EXPECT_TRUE(control<CCtrlPasswordEdit>(kPassword)->isEnabled());
    const QString different = pf::loadString(IDS_REC_PASSWORD_DIFFERENT);
    // The message is compared with its number filled in: the least length is 6.
    const QString tooShort
        = pf::loadString(IDS_REC_PASSWORD_SHORT).replace(QLatin1String("%i"), QStringLiteral("6"));
    struct Row
    {
        const char *entry, *confirm;
        QString message;
    };
    // The first row differs in case alone, so the comparison respects case. The last row is equal
    // but one character short.
    const Row rows[] = {
        { "abcdef", "abcdeF", different },
        { "abc", "abd", different }, // equality is checked first
        { "abcde", "abcde", tooShort },
    };
    for (const Row &r : rows) {
        // Emptied for each row, so that the comparison below sees just this row's box.
        boxes.clear();
        typePasswords(QString::fromLatin1(r.entry), QString::fromLatin1(r.confirm));
        next();
        // A refused entry must keep the wizard on the page where it can be corrected.
        EXPECT_EQ(page(), Protect) << r.entry;
        EXPECT_EQ(boxes, QStringList { r.message }) << r.entry;
    }
    // Going back with unequal texts says nothing.
    boxes.clear();
    typePasswords(QStringLiteral("abcdef"), QStringLiteral("other1"));
    back();
    EXPECT_EQ(page(), Mode);
    EXPECT_TRUE(boxes.isEmpty());
    // Forward again to the protection page, which still holds the unequal texts. They would be
    // refused if protection stayed on.
    next();
    // Unprotected: the boxes keep their text, disabled, and nothing is checked.
    control<QRadioButton>(kRadioNoProtect)->click();
    EXPECT_FALSE(control<CCtrlPasswordEdit>(kPassword)->isEnabled());
    EXPECT_EQ(control<CCtrlPasswordEdit>(kPassword)->password(), QStringLiteral("abcdef"));
    // The texts still differ at this point. Getting through without a box shows that the checks
    // depend on the radio button.
    next();
    EXPECT_EQ(page(), Folder);
    EXPECT_TRUE(boxes.isEmpty());
    back();
    // Turning protection on again brings the checks back, so a valid pair is typed before going
    // on.
    control<QRadioButton>(kRadioProtect)->click();
    typePasswords(QStringLiteral("abcdef"), QStringLiteral("abcdef"));
    next();
    EXPECT_EQ(page(), Folder) << "six characters are enough";
}

TEST_F(RecorderWizard, ProtectPageShowsAnEmptyPasswordAsUnprotected)
{
    RecordedActionList list = loginList();
    // This is the password field of loginList(). With its value gone the recording holds no secret
    // that would call for protection.
    list.actions[1].fields[1].value.clear();
    load(list);
    // With an empty password, the default modes 0 and 1 both come out as unprotected, and the
    // wizard reports 0 even where the default was 1.
    for (const int mode : { 0, 1 }) {
        service->SetDefaultProtection(mode);
        // A new wizard is opened for each mode, after the default is set, since the page takes its
        // starting state from it.
        open();
        next(), next(), next();
        ASSERT_EQ(page(), Protect);
        EXPECT_TRUE(control<QRadioButton>(kRadioNoProtect)->isChecked()) << mode;
        EXPECT_EQ(wizard->protection(), 0) << mode;
    }
    // Mode 2 protects by itself, whether or not the recording holds a password.
    service->SetDefaultProtection(2);
    open();
    next(), next(), next();
    EXPECT_TRUE(control<QRadioButton>(kRadioProtect)->isChecked());
}

TEST_F(RecorderWizard, CancelAsksFirst)
{
    open();
    next();
    // A choice other than the default, so that its survival after "No" can be seen.
    choose(1037);
    {
        // The braces end this scope before the second one starts, so the two presses of Cancel get
        // different answers.
        auto scope = answering(pf::ui::IDNO);
        wizard->PressButton(CWP_PropertySheetEx::IDCANCEL);
    }
    EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_REC_WIZ_CANCEL) });
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(page(), Type);
    EXPECT_TRUE(control<QRadioButton>(1037)->isChecked()) << "No keeps the input";
    {
        auto scope = answering(pf::ui::IDYES);
        wizard->PressButton(CWP_PropertySheetEx::IDCANCEL);
    }
    // "Yes" closes the wizard with the cancel result, and the drawer has as many sections as
    // before.
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), CWP_PropertySheetEx::IDCANCEL);
    EXPECT_EQ(work->children().size(), sectionsBefore);
}

TEST_F(RecorderWizard, SectionTabIsMadeInTheChosenDrawer)
{
    auto scope = answering(pf::ui::IDOK);
    open();
    next();
    choose(1037);
    next();
    // On this page 1040 is the silent mode. It must come back as playback mode 4 from the stored
    // recording at the end.
    control<QRadioButton>(1040)->click(); // silent
    next();
    typePasswords(QStringLiteral("Secret1"), QStringLiteral("Secret1"));
    next();
    ASSERT_EQ(page(), Node);
    shot(QStringLiteral("wizard-node"));
    control<QLineEdit>(1009)->setText(QStringLiteral("My Bank"));
    // Setting the text from code does not send editingFinished, so it is sent by hand, as leaving
    // the box would do. The caption is taken over at that signal.
    emit control<QLineEdit>(1009)->editingFinished();
    EXPECT_EQ(control<QLineEdit>(1015)->text(), QStringLiteral("My Bank")) << "the caption follows the name";
    next();
    ASSERT_EQ(page(), LocationN);
    // The panel's drawer, its last section preselected: the new one goes last.
    EXPECT_EQ(control<QComboBox>(1058)->currentText(), cabinet->GetName());
    EXPECT_EQ(control<QComboBox>(1059)->currentText(), QStringLiteral("Work"));
    EXPECT_EQ(control<QComboBox>(1060)->currentText(), QStringLiteral("Bank"));
    shot(QStringLiteral("wizard-location"));
    // A drawer and a position are already chosen, so Next is available at once.
    // LocationWaitsForADrawerAndAPosition covers the page without them.
    EXPECT_EQ(wizard->wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    next();
    ASSERT_EQ(page(), Finish);

    // The drawer went away meanwhile: the finish fails and can be repeated.
    cabinet->RemoveChild(work, true);
    wizard->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    ASSERT_EQ(boxes.size(), 1);
    // The error text has a place for the result code, which is filled in as hexadecimal digits.
    EXPECT_EQ(boxes[0],
        pf::loadString(IDS_REC_CREATE_ERROR).replace(QLatin1String("%x"), QStringLiteral("80070057")));
    EXPECT_TRUE(wizard->isVisible());
    // A failed finish must not count as done, or the next press would close the wizard instead of
    // trying again.
    EXPECT_FALSE(wizard->finished());
    // Puts the drawer back, so the same choice becomes valid again without a step back in the
    // wizard.
    ASSERT_TRUE(cabinet->UndoRemoveChild(nullptr));

    wizard->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    // Still the one box from the failure: success is shown on the page, not in a message.
    EXPECT_EQ(boxes.size(), 1);
    ASSERT_TRUE(wizard->finished());
    EXPECT_EQ(control<QLabel>(kFinishText)->text(), pf::loadString(IDS_REC_WIZ_CREATED));
    EXPECT_EQ(wizard->findChild<QPushButton *>(QStringLiteral("12325"))->text(), QStringLiteral("Close"));
    // The item exists now, so there is nothing left to cancel. The finish button has become the
    // way out.
    EXPECT_FALSE(wizard->findChild<QPushButton *>(QStringLiteral("2"))->isEnabled());
    shot(QStringLiteral("wizard-created"));
    ASSERT_EQ(work->children().size(), sectionsBefore + 1);
    // Indexes start at 0, so the old count is the index of the section added at the end.
    CZRO_Section *made = work->sectionAt(int(sectionsBefore));
    EXPECT_EQ(made->GetName(), QStringLiteral("My Bank"));
    EXPECT_EQ(made->caption(), QStringLiteral("My Bank"));
    ASSERT_NE(made->link(), nullptr);
    EXPECT_EQ(made->link()->kind(), pf::u32(LinkKind::Recording));
    EXPECT_TRUE(made->link()->recordingProtected());

    // The stored recording: protected, silent, and it reads back with the password.
    const QByteArray stored = made->link()->recording();
    auto in = pf::createMemoryStream(stored);
    int protection = -1, mode = -1;
    EXPECT_EQ(service->GetProtection(in.get(), &protection), pf::S_OK);
    // Each reading moves the stream's position, so it is set back to the start before the next
    // call.
    recorder_stream::seekTo(in.get(), 0);
    EXPECT_EQ(service->GetPlaybackMode(in.get(), &mode), pf::S_OK);
    // The service default was put back to 0 in load(), so the 2 comes from the choice on the
    // protection page.
    EXPECT_EQ(protection, 2);
    EXPECT_EQ(mode, 4);
    auto plain = pf::createMemoryStream();
    recorder_stream::seekTo(in.get(), 0);
    ASSERT_EQ(service->UnwrapRecording(in.get(), plain.get(), "Secret1"), pf::S_OK);
    const auto read = recording_archive::read(pf::memoryStreamBytes(plain.get()));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->actions.size(), 2);
    EXPECT_EQ(read->actions[1].fields[1].value, QByteArray("s3cret"));

    // "Close" closes.
    wizard->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(RecorderWizard, LocationWaitsForADrawerAndAPosition)
{
    open();
    next();
    choose(1037);
    next(), next();
    // With protection off no passwords are needed to get past this page.
    control<QRadioButton>(kRadioNoProtect)->click();
    next(), next();
    ASSERT_EQ(page(), LocationN);
    auto *cabinetsBox = control<QComboBox>(1058);
    auto *drawers = control<QComboBox>(1059);
    auto *positions = control<QComboBox>(1060);
    // Changing the cabinet falls back to the placeholder.
    emit cabinetsBox->activated(0);
    EXPECT_EQ(drawers->itemText(0), QStringLiteral("Select container"));
    EXPECT_FALSE(positions->isEnabled());
    // Next stays off until both a drawer and a position are chosen, so the wizard cannot reach its
    // finish without a place for the new section.
    EXPECT_EQ(wizard->wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
    // Opening the list takes the placeholder away.
    drawers->showPopup();
    drawers->hidePopup();
    EXPECT_EQ(drawers->findText(QStringLiteral("Select container")), -1);
    // Looked up by name, because removing the placeholder shifts the indexes.
    drawers->setCurrentIndex(drawers->findText(QStringLiteral("Work")));
    emit drawers->activated(drawers->currentIndex());
    EXPECT_EQ(drawers->findText(QStringLiteral("Select container")), -1);
    EXPECT_TRUE(positions->isEnabled());
    EXPECT_EQ(positions->currentText(), QStringLiteral("Select node"));
    // The drawer alone is not enough: the position box now shows a placeholder of its own.
    EXPECT_EQ(wizard->wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK);
    emit positions->activated(0);
    EXPECT_EQ(positions->currentText(), QStringLiteral("Make First"));
    EXPECT_EQ(wizard->wizButtons(), CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
    next();
    // Made late on purpose of the check before it: up to here a box would be taken by the fallback
    // and marked as unexpected.
    auto scope = answering(pf::ui::IDOK);
    wizard->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    ASSERT_TRUE(wizard->finished());
    ASSERT_EQ(work->children().size(), sectionsBefore + 1);
    // The new section is at index 0 and the older ones have moved up, unlike the test above where
    // it went last.
    EXPECT_EQ(work->sectionAt(0)->link()->kind(), pf::u32(LinkKind::Recording)) << "made first";
    // Unprotected: the typed password is not stored.
    auto plain = pf::createMemoryStream();
    auto in = pf::createMemoryStream(work->sectionAt(0)->link()->recording());
    // An unprotected recording opens without a password.
    ASSERT_EQ(service->UnwrapRecording(in.get(), plain.get(), nullptr), pf::S_OK);
    // The session still had "s3cret" when the wizard finished, so the value was emptied on the way
    // to storage.
    EXPECT_EQ(recording_archive::read(pf::memoryStreamBytes(plain.get()))->actions[1].fields[1].value,
        QByteArray());
}

TEST_F(RecorderWizard, FolderNameIsCheckedWhenLeaving)
{
    auto scope = answering(pf::ui::IDOK);
    open();
    next(), next(), next();
    // Protection is switched off to reach the folder page without typing passwords.
    control<QRadioButton>(kRadioNoProtect)->click();
    next();
    ASSERT_EQ(page(), Folder);
    shot(QStringLiteral("wizard-folder"));
    // One name is empty and one holds a forbidden character. Both get the same message and keep
    // the page.
    for (const char *bad : { "", "a:b" }) {
        boxes.clear();
        control<QLineEdit>(1009)->setText(QString::fromLatin1(bad));
        next();
        EXPECT_EQ(page(), Folder) << bad;
        EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_REC_INVALID_NAME) }) << bad;
    }
    boxes.clear();
    control<QLineEdit>(1009)->setText(QStringLiteral("Bank"));
    // With a valid name in the box, going back raises no message.
    back();
    EXPECT_EQ(page(), Protect);
    EXPECT_TRUE(boxes.isEmpty());
}

} // namespace

// With the login store: a login item goes to it with its name, the site the
// recording started on and the recording as protected; a logout item can be
// made only for a login the store holds, and binds to it.
TEST_F(RecorderWizard, LoginAndLogoutItemsGoToTheLoginStore)
{
    // The book of logins is reached without an instance, so it outlasts the store objects. It is
    // emptied before and after, which lets the counts below start from nothing.
    pf::login::CLoginStore::resetBook();
    // The store can be created through its class id while this variable lives, so it has to stay
    // in scope for the whole test.
    pf::com::ClassRegistration<pf::login::CLoginStore> registered(CLSID_LoginStore);
    ASSERT_TRUE(registered.isRegistered());
    // Has to be set before the wizard opens, since the type page then shows the two login choices.
    // It is a setting of the module, not of the wizard, and is switched off again at the end.
    previewer_module::setLoginItems(true);
    auto scope = answering(pf::ui::IDOK);
    pf::ComPtr<ILoginStore> store;
    ASSERT_EQ(createLoginStore(store), pf::S_OK);

    open();
    next();
    ASSERT_EQ(page(), Type);
    EXPECT_TRUE(control<QRadioButton>(1039)->isVisibleTo(wizard.get()));
    shot(QStringLiteral("wizard-type-with-logins"));
    // Tried first, while the store is still empty. A logout needs a login to bind to, so Next must
    // refuse here.
    choose(1040);
    next();
    ASSERT_EQ(page(), Logout);
    EXPECT_EQ(control<QComboBox>(3044)->count(), 0) << "the store holds no login yet";
    next();
    EXPECT_EQ(page(), Logout);
    EXPECT_EQ(boxes, QStringList { pf::loadString(IDS_REC_INVALID_LOGIN) });
    // Back to the type page, where the same wizard changes over to a login item.
    back();
    choose(1039);
    next();
    next();
    ASSERT_EQ(page(), Protect);
    typePasswords(QStringLiteral("Secret1"), QStringLiteral("Secret1"));
    next();
    ASSERT_EQ(page(), Login);
    auto *scripts = control<QComboBox>(1076);
    ASSERT_EQ(scripts->count(), 1);
    EXPECT_EQ(scripts->itemText(0), QStringLiteral("<none>"));
    // The name box is still empty, so this step is refused.
    next();
    EXPECT_EQ(page(), Login) << "a login needs a name";
    control<QLineEdit>(1075)->setText(QStringLiteral("  "));
    next();
    ASSERT_EQ(page(), Finish) << "blanks are a name";
    // Returns from the finish page to give the login a real name before anything is made.
    back();
    control<QLineEdit>(1075)->setText(QStringLiteral("Bank"));
    next();
    wizard->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    // The collected boxes are printed on failure, because a finish that went wrong explains itself
    // there.
    ASSERT_EQ(store->GetLoginCount(), 1) << boxes.join(u'|').toStdString();
    LoginStoreRecord login;
    // One record is offered and the count says so.
    int count = 1;
    ASSERT_EQ(store->GetLogins(&login, &count), pf::S_OK);
    EXPECT_STREQ(login.name, "Bank");
    EXPECT_STREQ(login.script, "");
    EXPECT_EQ(login.kind, login_kind::Login);
    pf::u8 found[16] = {};
    // The path /other was never recorded. The login is found because scheme, host and port are
    // those of the first recorded address.
    EXPECT_EQ(store->FindLoginForUrl("http://127.0.0.1:1/other", found, nullptr), pf::S_OK);
    EXPECT_EQ(std::memcmp(found, login.id, 16), 0) << "the site is the recording's start";
    pf::IStream *raw = nullptr;
    ASSERT_EQ(store->GetLoginData(login.id, &raw, 0), pf::S_OK);
    // Takes over the returned reference, so the stream is released when the test ends.
    auto data = ComPtr<pf::IStream>::adopt(raw);
    int protection = 0;
    ASSERT_EQ(service->GetProtection(data.get(), &protection), pf::S_OK);
    // The store received the recording in its protected form, as chosen on the protection page.
    EXPECT_EQ(protection, 2);
    // The finished wizard is dropped first. The session stays, and its recording now serves as the
    // logout.
    wizard.reset();

    open();
    next();
    choose(1040);
    next();
    ASSERT_EQ(page(), Logout);
    ASSERT_EQ(control<QComboBox>(3044)->count(), 1);
    EXPECT_EQ(control<QComboBox>(3044)->itemText(0), QStringLiteral("Bank"));
    // Binds the logout to the login made above. This step is what Next refused while the list was
    // empty.
    control<QComboBox>(3044)->setCurrentIndex(0);
    shot(QStringLiteral("wizard-logout"));
    next();
    ASSERT_EQ(page(), Finish);
    wizard->PressButton(CWP_PropertySheetEx::ID_WIZFINISH);
    // The record still carries the id from the earlier query, which names the login to read again.
    ASSERT_EQ(store->GetLogin(&login), pf::S_OK);
    // The logout did not become an entry of its own kind: the login it belongs to has changed from
    // Login to WithLogout.
    EXPECT_EQ(login.kind, login_kind::WithLogout);
    void *player = nullptr;
    ASSERT_EQ(store->GetLoginObject(IID_ILogoutPlayer, login.id, &player), pf::S_OK);
    // The player itself is not used. Adopting it into a temporary releases the returned reference
    // at the end of the statement.
    pf::ComPtr<ILogoutPlayer>::adopt(static_cast<ILogoutPlayer *>(player));
    previewer_module::setLoginItems(false);
    pf::login::CLoginStore::resetBook();
}
