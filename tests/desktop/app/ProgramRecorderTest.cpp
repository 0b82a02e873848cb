// The web login recorder in the running program: a login recorded in a
// previewer from a server the test runs, Stop Recording through the panel's
// command, the recorder wizard (from libVrView, driven by its controls'
// names) making a Section Tab in the panel's drawer, and that section's
// recording replayed into another previewer, which posts the login again.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/links/core/FolderTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"

#include "commands/CommandIds.h"
#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/ZR_MainFrame.h"
#include "desktop/browser/EngineLinks.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/manager/PreviewerManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/web/LoginStore.h"
#include "desktop/web/ZRO_LoginManager.h"
#include "desktop/web/browser/BrowserWindows.h"
#include "desktop/web/browser/WebViewInterfaces.h"
#include "desktop/web/recorder/WebRecorderBinding.h"
#include "desktop/web/ui/BrowserWindowList.h"
#include "desktop/web/ui/LoginPages.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/ILinkItemAccess.h"
#include "interfaces/LoginInterfaces.h"
#include "links/core/HostStorage.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Top.h"
#include "platform/com/RegisterServer.h"
#include "platform/registry/Profile.h"
#include "platform/serial/Archive.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/IEnumStatStg.h"
#include "platform/storage/MemoryStream.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/menu/Menu.h"
#include "platform/web/WebView.h"
#include "platform/web/dom/DomSnapshot.h"
#include "view/recorder/core/RecordedAction.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// The Protect page's password boxes.
constexpr int kPassword = 3035, kConfirm = 3037;

// Fixture shared by the tests below. SetUp starts the whole program against a small local web
// server. A test then calls recordLogin, which leaves the recorder running, and stopThroughWizard,
// which stops it and stores the result as the chosen item type. The modal responder installed in
// SetUp lets program calls that open dialogs run without a user. The previewers, the program and
// its raw pointers are shared state, which a test that restarts the program has to renew.
class ProgramRecorder : public ProgramFixture
{
protected:
    // The order of the inputs matters, because the tests address them by position: on /login 0 is
    // the user, 1 the password and 2 the button; on /bye 0 is the hidden input and 1 the button.
    // The submit buttons have no name, so they add nothing to a posted body.
    ProgramRecorder()
        : server([](const LocalHttpRequest &r) {
            if (r.path == "/login")
                return LocalHttpServer::page("Bank login",
                    "<form method='post' action='/in'><input name='user'><input name='pass' type='password'>"
                    "<input type='submit' id='go' value='Sign in'></form>");
            if (r.path == "/in")
                return LocalHttpServer::page("Welcome", "<p>in</p>");
            if (r.path == "/bye")
                return LocalHttpServer::page("Sign out",
                    "<form method='post' action='/off'><input type='hidden' name='bye' value='1'>"
                    "<input type='submit' id='out' value='Sign out'></form>");
            if (r.path == "/off")
                return LocalHttpServer::page("Signed out", "<p>out</p>");
            return LocalHttpServer::answer(404, "none");
        })
    {
    }
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The start registers the links library; this test starts quietly.
        ASSERT_EQ(pf::com::registerServer(u"VrLink.dll", pf::com::RegisterMode::Register), pf::S_OK);
        InstallBrowserWindows();
        SetOwnPopupWindowSetting(1);
        // Installed before the program starts, since the start already opens dialogs. The cases
        // are tried in order: a password question, a property sheet, the wizard. Whatever is left
        // has its text kept in boxes and is answered with 0.
        scope = std::make_unique<pf::ui::ModalResponderScope>([this](const pf::ui::ModalRequest &r) {
            // The recorder's wizard (the previewer library's dialogs come to
            // this door too) is driven by the test while it is shown; the
            // start's first-start and new-desktop dialogs are declined at once.
            if (r.kind == pf::ui::ModalRequest::Kind::Dialog && r.dialog) {
                // The recorder's password question, answered from the list.
                if (auto *entry = r.dialog->findChild<QLineEdit *>(QStringLiteral("1033"))) {
                    ++passwordAsks;
                    // With no password left the question is cancelled instead of waiting for
                    // input. A test can therefore supply one wrong password and still come back if
                    // it is asked again, and passwordAsks counts the cancelled question too.
                    if (passwords.isEmpty()) {
                        r.dialog->reject();
                        return r.dialog->result();
                    }
                    entry->setText(passwords.takeFirst());
                    r.dialog->accept();
                    return r.dialog->result();
                }
                // Without a sheetAnswer set by the test, a property sheet falls through to the
                // cases below.
                if (auto *sheet = dynamic_cast<pf::ui::PropertySheet *>(r.dialog); sheet && sheetAnswer)
                    return sheetAnswer(sheet);
            }
            if (r.kind == pf::ui::ModalRequest::Kind::Dialog && r.dialog
                && r.dialog->windowTitle() == QLatin1String("Folder/Section Creation Wizard")) {
                // The wizard may be destroyed while this waits, so it is watched through a
                // QPointer and a vanished dialog yields 0. The steps queued by the test run during
                // this wait, which ends when the wizard is hidden or after 60 seconds.
                const QPointer<QDialog> dialog(r.dialog);
                vrtest::waitUntil([&] { return !dialog || !dialog->isVisible(); }, 60000);
                return dialog ? dialog->result() : 0;
            }
            boxes << r.text;
            return 0;
        });
        // A fatal assertion leaves just the function it stands in. The wrapper makes SetUp stop as
        // well, so that doc is not used after a failed start.
        ASSERT_NO_FATAL_FAILURE(startWholeProgram(&app, &doc));
        // Not owned here. After app is reset and started again this pointer is stale and has to be
        // fetched from the new doc.
        dm = doc->manager();
        host.resize(600, 400);
        host.show();
    }
    void TearDown() override
    {
        // The previewers go first, while the desktop that made them still exists, then the browser
        // windows, then the desktop and the program. The responder scope is dropped late so that a
        // dialog raised during closing is still answered.
        first.reset();
        second.reset();
        third.reset();
        CloseAllBrowserWindows();
        // A test may have closed the program itself to read its file, which leaves app null.
        if (app)
            app->CloseDesktop(true);
        app.reset();
        pf::com::registerServer(u"VrLink.dll", pf::com::RegisterMode::Unregister);
        scope.reset();
        ProgramFixture::TearDown();
    }
    // Makes a previewer in the host window, opens the address and waits for the page. A failed
    // creation gives an empty pointer. A page that does not load in time records a failure but
    // still returns the previewer, so callers check browserOf before using it.
    pf::ComPtr<IPreviewer> webPreviewer(const QByteArray &url)
    {
        pf::ComPtr<IPreviewer> p
            = dm->panelSide().previewerManager().CreatePreviewer(&host, { 0, 0, 600, 400 }, nullptr);
        EXPECT_TRUE(p);
        if (!p)
            return {};
        previewer_ops::SetDefaultViewers(p.get());
        previewer_ops::Open(p.get(), QString::fromLatin1(url));
        if (QWidget *w = previewer_ops::Window(p.get()))
            w->show();
        // The browser is looked up again at each poll, because it may not exist yet right after
        // Open.
        EXPECT_TRUE(vrtest::waitUntil(
            [&] { return browserOf(p.get()) && browserOf(p.get())->readyState() == 4; }, 30000));
        return p;
    }
    // Gives null for a null previewer or one without a web view. The result is a plain pointer
    // that adds no reference for the caller, so the previewer has to be kept while it is used.
    static pf::web::WebView *browserOf(IPreviewer *p)
    {
        void *raw = nullptr;
        if (!p || pf::failed(p->QueryInterface(IID_IWebView, &raw)) || !raw)
            return nullptr;
        // QueryInterface hands over a reference. Adopting it lets the smart pointer release that
        // one at the end of the function without adding another.
        auto view = pf::ComPtr<IWebView>::adopt(static_cast<IWebView *>(raw));
        pf::web::WebView *browser = nullptr;
        view->GetBrowser(&browser);
        return browser;
    }
    // The snapshot arrives through a callback, so the function waits for the answer before parsing
    // it. It returns the fields of the first form, or an empty list for a page without forms. Each
    // field's index is what fill and click take.
    QList<pf::web::SnapshotField> fieldsOf(pf::web::WebView *browser)
    {
        QByteArray answer;
        browser->snapshot(pf::web::SnapForms, [&](const QByteArray &json) { answer = json; });
        EXPECT_TRUE(vrtest::waitUntil([&] { return !answer.isEmpty(); }));
        pf::web::PageSnapshot snap;
        pf::web::readSnapshot(answer, &snap);
        return snap.forms.isEmpty() ? QList<pf::web::SnapshotField>() : snap.forms.first().fields;
    }
    // Gives null while no wizard is visible, which lets callers poll it until the wizard appears.
    static QDialog *openWizard()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w);
                d && d->isVisible() && d->windowTitle() == QLatin1String("Folder/Section Creation Wizard"))
                return d;
        return nullptr;
    }
    // The control of that id on the wizard's current page.
    template <class T> static T *onPage(QDialog *wizard, int page, int id)
    {
        // Control ids are unique per page, not per wizard: 1009 is the name box on both page 29515
        // and page 28037. The search therefore starts at the page and not at the wizard.
        QWidget *p = wizard->findChild<QWidget *>(QString::number(page));
        return p ? p->findChild<T *>(QString::number(id)) : nullptr;
    }
    static void press(QDialog *wizard, int id)
    {
        auto *b = wizard->findChild<QPushButton *>(QString::number(id));
        ASSERT_NE(b, nullptr) << id;
        // Clicking a disabled button does nothing in Qt, so without this check a page that refuses
        // to go on would show up later as a confusing failure on the next page.
        ASSERT_TRUE(b->isEnabled()) << id;
        b->click();
    }
    CZRO_Section *sectionNamed(const QString &name) const
    {
        // Looks at the third level under the cabinet manager, where the sections stand, which is
        // what the cast relies on. The first section of that name wins; null means there is none.
        for (CZRO_BaseObject *c : dm->GetCabinetManager()->children())
            for (CZRO_BaseObject *d : c->children())
                for (CZRO_BaseObject *s : d->children())
                    if (s->GetName() == name)
                        return static_cast<CZRO_Section *>(s);
        return nullptr;
    }

    bool linksAttached() const { return doc && doc->engine() && doc->engine()->links().linksAttached(); }
    // The recorded block of the playback folder of that name at the top of
    // the links tree a desktop file holds, read by the library's own code.
    static std::optional<QByteArray> playbackData(const QString &file, const QString &name)
    {
        // Reads the file with a library instance of its own, so the program is closed before this
        // is called. An unreadable file, a failed attach and a missing folder all give nullopt.
        linktest::Library library;
        pf::ComPtr<pf::IStorage> storage = linktest::openDesktopFile(file);
        if (!storage)
            return std::nullopt;
        linktest::DesktopHost host(storage.get());
        CSF_Top *root = library.root();
        // The tree is loaded from the attached host, so the attach has to come first.
        if (pf::failed(root->AttachHost(&host, 0)) || !EnsureTreeLoaded())
            return std::nullopt;
        std::optional<QByteArray> found;
        // Name and type both have to match, since a folder of another type may bear the same name.
        // Of several matches the last one is returned.
        for (const NodeData *n : root->children())
            if (n->m_strName == name && links::typeOf(n->type()) == links::nodePlayback)
                found = n->m_pData;
        // Detached before host and storage leave the scope, so that the root is not left pointing
        // at a destroyed host. The found bytes are held in a value of their own and outlive this.
        root->AttachHost(nullptr, 0);
        return found;
    }
    // A login typed into a previewer while the recorder records it.
    void recordLogin()
    {
        // Leaves the recorder running and first showing the page after the login. Stopping is left
        // to the caller, who chooses what the recording becomes.
        first = webPreviewer(server.url("/login"));
        pf::web::WebView *browser = browserOf(first.get());
        ASSERT_NE(browser, nullptr);
        binding = webRecorderBinding();
        ASSERT_NE(binding, nullptr);
        // Set before the start, so that StartRecording does not stop at its opening dialog.
        binding->SetHideStartDialog(1);
        ASSERT_TRUE(binding->StartRecording(first.get()));
        const QList<pf::web::SnapshotField> fields = fieldsOf(browser);
        ASSERT_EQ(fields.size(), 3);
        bool filled = false;
        // Filling is asynchronous. The click below waits for its callback, otherwise the form
        // could be posted before the values are in.
        browser->fill(
            { { fields[0].index, QStringLiteral("ann") }, { fields[1].index, QStringLiteral("s3cret") } },
            [&](int) { filled = true; });
        ASSERT_TRUE(vrtest::waitUntil([&] { return filled; }));
        const int before = server.count("/in");
        browser->click(fields[2].index, {});
        // Waits for the post and for the new title. The post alone would let the recording be
        // stopped while the answering page is still loading.
        ASSERT_TRUE(vrtest::waitUntil(
            [&] { return server.count("/in") == before + 1 && browser->title() == QLatin1String("Welcome"); },
            30000));
    }
    // Stop Recording through the panel's command; the wizard is taken
    // through its start, the item type (radio), Mode and an unprotected
    // Protect page, then `pages` fills the rest up to the Finish page.
    void stopThroughWizard(
        int typeRadio, const std::function<void(QDialog *)> &pages, const QString &password = QString())
    {
        // A non-empty password keeps the protection that the wizard preselects and fills both
        // boxes; an empty one switches it off.
        CZR_PanelApp *panel = dm->GetActivePanel();
        ASSERT_NE(panel, nullptr);
        bool driven = false;
        // RunWebCommand below does not return until the wizard is closed, so the steps are queued
        // first and run from the event loop while the wizard is up. The captured locals stay valid
        // because the command returns after the steps.
        QTimer::singleShot(0, [&] {
            QDialog *wizard = nullptr;
            // The timer can fire before the wizard is on screen, hence the polling.
            ASSERT_TRUE(vrtest::waitUntil([&] { return (wizard = openWizard()) != nullptr; }));
            press(wizard, 12324); // Type
            auto *type = onPage<QRadioButton>(wizard, 29514, typeRadio);
            ASSERT_NE(type, nullptr);
            type->click();
            press(wizard, 12324); // Mode
            press(wizard, 12324); // Protect
            auto *unprotected = onPage<QRadioButton>(wizard, 28042, 3039);
            ASSERT_NE(unprotected, nullptr);
            EXPECT_TRUE(onPage<QRadioButton>(wizard, 28042, 3038)->isChecked())
                << "a typed password asks for protection";
            if (password.isEmpty()) {
                unprotected->click();
            } else {
                onPage<QLineEdit>(wizard, 28042, kPassword)->setText(password);
                onPage<QLineEdit>(wizard, 28042, kConfirm)->setText(password);
            }
            press(wizard, 12324);
            // Called on the page that follows Protect. It has to leave the wizard on the last page
            // before Finish, because the next press is the one that goes there.
            pages(wizard);
            press(wizard, 12324); // Finish
            // The first press carries out the creation and turns the button's text to Close; the
            // second press closes the wizard. If the text did not change, the messages gathered in
            // boxes are printed as the likely reason.
            press(wizard, 12325);
            ASSERT_EQ(
                wizard->findChild<QPushButton *>(QStringLiteral("12325"))->text(), QStringLiteral("Close"))
                << boxes.join(u'|').toStdString();
            press(wizard, 12325);
            driven = true;
        });
        ASSERT_TRUE(panel->web().RunWebCommand(int(ID_WEB_STOP_RECORDING)));
        // An assertion that fails inside the timer's lambda leaves just the lambda. The flag then
        // stays false, which stops this function too.
        ASSERT_TRUE(driven);
        EXPECT_FALSE(binding->isRecording());
    }

    // Answers to password questions, used up from the front, one for each question.
    QStringList passwords;
    int passwordAsks = 0;
    std::function<int(pf::ui::PropertySheet *)> sheetAnswer;
    // Declared before app, so it is destroyed after the program whose pages it serves.
    LocalHttpServer server;
    CWebRecorderBinding *binding = nullptr;
    std::unique_ptr<pf::ui::ModalResponderScope> scope;
    QStringList boxes;
    // Parent window of the previewers. They are declared after it and so are released before it.
    QWidget host;
    std::unique_ptr<CDesktopApp> app;
    CZRO_DesktopManager *dm = nullptr;
    CDesktopManagerDocument *doc = nullptr;
    pf::ComPtr<IPreviewer> first, second, third;
    // The drawer chosen in the wizard, noted while its combo box still exists and compared after
    // the wizard has closed.
    QString placedIn;
};

} // namespace

// Radio 1037 makes a section. Its two pages are the name (29515) and the place (29516).
TEST_F(ProgramRecorder, ALoginRecordedBecomesASectionTabThatReplays)
{
    ASSERT_NO_FATAL_FAILURE(recordLogin());
    ASSERT_NO_FATAL_FAILURE(stopThroughWizard(1037, [this](QDialog *wizard) {
        auto *name = onPage<QLineEdit>(wizard, 29515, 1009);
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(name->text().isEmpty()) << "the last recorded page's title";
        name->setText(QStringLiteral("Bank login"));
        press(wizard, 12324); // LocationN
        auto *drawers = onPage<QComboBox>(wizard, 29516, 1059);
        auto *positions = onPage<QComboBox>(wizard, 29516, 1060);
        ASSERT_NE(drawers, nullptr);
        ASSERT_NE(positions, nullptr);
        // A disabled Next button means that no place is chosen yet. QComboBox emits activated for
        // a user's choice and not for an index set in code, so the signals are emitted by hand,
        // drawer before position.
        if (!wizard->findChild<QPushButton *>(QStringLiteral("12324"))->isEnabled()) {
            // No drawer shown in a panel: the first drawer, made first.
            emit drawers->activated(0);
            emit positions->activated(0);
        }
        placedIn = drawers->currentText();
    }));

    CZRO_Section *made = sectionNamed(QStringLiteral("Bank login"));
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->parentObject(), nullptr);
    EXPECT_EQ(made->parentObject()->GetName(), placedIn);
    ASSERT_NE(made->link(), nullptr);
    EXPECT_EQ(made->link()->kind(), pf::u32(LinkKind::Recording));
    EXPECT_EQ(made->link()->address(), QString::fromLatin1(server.url("/login")));

    // Played back in another previewer: the server sees the login again.
    second = webPreviewer(server.url("/login"));
    // Replays the bytes kept in the section's link, not anything the recorder still holds in
    // memory. The stream stays alive until the test ends, past the wait below.
    auto stored = pf::createMemoryStream(made->link()->recording());
    ASSERT_TRUE(binding->ReplayRecording(second.get(), stored.get()));
    // The replay call does not wait for the post. The first of the two posts was made during
    // recording, the second comes from the replay.
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/in") == 2; }, 30000));
    QList<QByteArray> posts;
    for (const LocalHttpRequest &r : server.requests())
        if (r.path == "/in")
            posts.append(r.body);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0], QByteArray("user=ann&pass=s3cret"));
    EXPECT_EQ(posts[1], QByteArray("user=ann&pass=")) << "unprotected: the password was not kept";
}

// Stored as a playback folder of the links library (libVrLink.so in the
// program): a node of type 7 holding the recording, read back from the saved
// desktop file.
TEST_F(ProgramRecorder, ALoginRecordedBecomesAPlaybackFolder)
{
    // Without an attached library there would be no links root to add a folder to, so the test
    // ends here with a clear reason.
    ASSERT_TRUE(linksAttached());
    {
        // A folder with nothing in it, for the location tree's buttons.
        pf::ComPtr<ILinkItemAccess> access;
        const pf::ComPtr<ILinkFolder> root = doc->engine()->links().LinksRootFolder();
        ASSERT_TRUE(root);
        ASSERT_EQ(root.queryInterface(IID_ILinkItemAccess, access), pf::S_OK);
        LinkItemSource empty;
        empty.name = "Empty folder";
        ASSERT_EQ(access->AddItemFromSource(&empty), pf::S_OK);
    }
    ASSERT_NO_FATAL_FAILURE(recordLogin());
    // Radio 1038 makes a playback folder, with its own name page (28037) and a location tree
    // (28024).
    ASSERT_NO_FATAL_FAILURE(stopThroughWizard(1038, [this](QDialog *wizard) {
        auto *name = onPage<QLineEdit>(wizard, 28037, 1009);
        ASSERT_NE(name, nullptr);
        // The address box is already filled with the page on which the recording began.
        EXPECT_EQ(onPage<QLineEdit>(wizard, 28037, 1062)->text(), QString::fromLatin1(server.url("/login")));
        name->setText(QStringLiteral("Bank folder"));
        press(wizard, 12324); // LocationF: the library's root is chosen
        auto *tree = onPage<QTreeWidget>(wizard, 28024, 3000);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->currentItem(), nullptr);
        EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Velunor Bookmark"));
        // A folder has an expand button exactly when it holds folders (every
        // folder had one, empty or not), and its own icon.
        QTreeWidgetItem *root = tree->currentItem();
        ASSERT_GE(root->childCount(), 1);
        for (int i = 0; i < root->childCount(); ++i) {
            QTreeWidgetItem *child = root->child(i);
            SCOPED_TRACE(child->text(0).toStdString());
            EXPECT_FALSE(child->icon(0).isNull());
            // The indicator is read before expanding and the children are counted after it, so
            // children that are added on expansion are counted too. A button with nothing behind
            // it, or children without a button, fails.
            const bool button = child->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
            child->setExpanded(true);
            EXPECT_EQ(button, child->childCount() > 0);
            child->setExpanded(false);
        }
        // The root is made current again, because the folder is created under the chosen item and
        // playbackData looks at the top level.
        tree->setCurrentItem(root);
        vrtest::saveScreenshot(*wizard, QStringLiteral("recorder-wizard-folder-location.png"));
    }));
    const QString file = m_dir.file(QStringLiteral("Recorded.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, false));
    // The previewer and the program are let go before the file is read, as playbackData opens it
    // with a separate library.
    first.reset();
    app->CloseDesktop(true);
    app.reset();

    const std::optional<QByteArray> data = playbackData(file, QStringLiteral("Bank folder"));
    ASSERT_TRUE(data.has_value());
    // The block is a 20-byte header followed by the recording. The header's first number is its
    // own size, 20, which is why the actions are read from offset 20 on; the numbers at 12 and 16
    // are the last two of the header.
    ASSERT_GT(data->size(), 20);
    EXPECT_EQ(qFromLittleEndian<pf::u32>(data->constData()), 20u);
    EXPECT_EQ(qFromLittleEndian<pf::u32>(data->constData() + 12), 0u) << "unprotected";
    EXPECT_EQ(qFromLittleEndian<pf::u32>(data->constData() + 16), 2u) << "visible";
    const std::optional<RecordedActionList> list = recording_archive::read(data->mid(20));
    ASSERT_TRUE(list.has_value());
    ASSERT_GE(list->actions.size(), 2);
    EXPECT_EQ(list->actions.first().text, server.url("/login"));
}

namespace {

// Every stream of a compound file: its bytes as stored and, for the
// desktop's own streams, as decoded (checksum and compression taken off).
void collectStreams(pf::IStorage *storage, QList<QByteArray> *out)
{
    // Adds to the list as it walks, going down into nested storages. The assertions return from
    // one level of the recursion; the failure they record still fails the test.
    pf::IEnumStatStg *raw = nullptr;
    ASSERT_EQ(storage->EnumElements(&raw), pf::S_OK);
    std::vector<pf::StatStg> items;
    pf::StatStg item;
    pf::u32 got = 0;
    while (raw->Next(1, &item, &got) == pf::S_OK && got == 1)
        items.push_back(item);
    raw->Release();
    // The entries are gathered first, so the enumerator is already released when streams and child
    // storages are opened.
    for (const pf::StatStg &e : items) {
        if (e.type == pf::STGTY_STORAGE) {
            pf::IStorage *child = nullptr;
            ASSERT_EQ(storage->OpenStorage(e.name, 0x10, &child), pf::S_OK);
            collectStreams(child, out);
            child->Release();
            continue;
        }
        pf::IStream *s = nullptr;
        ASSERT_EQ(storage->OpenStream(e.name, 0x10, &s), pf::S_OK);
        QByteArray bytes(qsizetype(e.size), '\0');
        pf::u32 read = 0;
        s->Read(bytes.data(), pf::u32(bytes.size()), &read);
        // Released before the decoder below opens the same stream by name, so that it is not held
        // open twice.
        s->Release();
        out->append(bytes);
        // The decoder is driven in the order of the stored layout: open, check, version, body,
        // close. The stored bytes alone would not do, since text inside compressed data cannot be
        // found by searching.
        CDesktopStream decoded(storage, e.name, CDesktopStream::Load);
        decoded.open();
        decoded.verify(true, false);
        decoded.version(QString());
        QByteArray body;
        decoded.body([&](pf::Archive &ar) {
            char chunk[4096];
            // Reads until nothing is returned. With full chunks a body of 10000 bytes arrives as
            // 4096, 4096 and 1808.
            while (const pf::u32 n = ar.Read(chunk, sizeof chunk))
                body.append(chunk, n);
        });
        decoded.close();
        if (!body.isEmpty())
            out->append(body);
    }
}

// Where the text stands in a file under the folder or in a stream of the
// desktop file; empty when nowhere.
QStringList placesHolding(const QByteArray &text, const QStringList &folders, const QString &desktopFile)
{
    QStringList found;
    const QString asText = QString::fromLatin1(text);
    // The same text as UTF-16, the way Qt strings lie in memory: "Bank" becomes 8 bytes, without
    // the terminating zero. Both forms are searched, since a file may hold either.
    const QByteArray wide(reinterpret_cast<const char *>(asText.utf16()), asText.size() * 2);
    for (const QString &folder : folders) {
        QDirIterator it(
            folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // Files above 64 MiB and files that cannot be opened are passed over and do not appear
            // in the result.
            if (f.size() > 64 * 1024 * 1024 || !f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            if (bytes.contains(text) || bytes.contains(wide))
                found << f.fileName();
        }
    }
    pf::IStorage *root = nullptr;
    // A desktop file that does not open is reported as a find. Callers that expect an empty list
    // then fail, where an empty answer would look like a successful search.
    if (pf::openCompoundFile(desktopFile, 0x10, &root) != pf::S_OK) {
        found << QStringLiteral("(the desktop file does not open)");
        return found;
    }
    QList<QByteArray> streams;
    collectStreams(root, &streams);
    root->Release();
    for (const QByteArray &s : std::as_const(streams))
        if (s.contains(text) || s.contains(wide))
            found << QStringLiteral("a stream of the desktop file");
    return found;
}

} // namespace

// Stored in the Login Manager: a protected login item, listed, saved and
// read again by a new start, played from the Login menu's command and from
// a link that carries its id (each asking for the password and refusing a
// wrong one), and removed; neither password is in any file written.
TEST_F(ProgramRecorder, ALoginRecordedInTheLoginManagerIsKeptAndReplays)
{
    ASSERT_NE(dm->managers().loginManager(), nullptr) << "the login store is beside the program";
    ASSERT_NO_FATAL_FAILURE(recordLogin());
    ASSERT_NO_FATAL_FAILURE(stopThroughWizard(
        1039,
        [this](QDialog *wizard) {
            auto *name = onPage<QLineEdit>(wizard, 29521, 1075);
            ASSERT_NE(name, nullptr);
            auto *scripts = onPage<QComboBox>(wizard, 29521, 1076);
            ASSERT_NE(scripts, nullptr);
            EXPECT_EQ(scripts->currentText(), QStringLiteral("<none>"));
            name->setText(QStringLiteral("Bank"));
            vrtest::saveScreenshot(*wizard, QStringLiteral("recorder-wizard-login.png"));
        },
        QStringLiteral("Vault99")));
    QList<LoginRecord> logins = dm->managers().loginManager()->store()->GetLogins();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].name, QStringLiteral("Bank"));
    const QUuid id = logins[0].id;
    QUuid found;
    // The address asked for has the same host and port but another path, so a match shows that the
    // path does not count.
    dm->managers().loginManager()->FindLoginForUrl(QString::fromLatin1(server.url("/elsewhere")), &found);
    EXPECT_EQ(found, id) << "found for its site";

    const QString file = m_dir.file(QStringLiteral("Logins.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, false));
    first.reset();
    app->CloseDesktop(true);
    app.reset();
    // Shows that the search can see into the login stream. Without this, the empty results for the
    // secrets below could just mean that nothing was decoded.
    EXPECT_TRUE(placesHolding("Bank", {}, file).contains(QStringLiteral("a stream of the desktop file")))
        << "the login's name is found in the decoded login stream";
    for (const char *secret : { "s3cret", "Vault99" })
        EXPECT_EQ(placesHolding(secret, { QDir::homePath(), m_dir.path() }, file), QStringList()) << secret;
    // A new start: the store as a new process has it (the closed desktop
    // took its logins along), then the file's.
    {
        pf::ComPtr<ILoginStore> store;
        ASSERT_EQ(createLoginStore(store), pf::S_OK);
        // Has to be zero before the restart, otherwise the login found afterwards could be left
        // over in this process and not read from the file.
        ASSERT_EQ(store->GetLoginCount(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(startWholeProgram(&app, &doc, { file }));
    dm = doc->manager();
    CZRO_LoginManager *manager = dm->managers().loginManager();
    ASSERT_NE(manager, nullptr);
    logins = manager->store()->GetLogins();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].id, id);

    // The Login Manager's list page and the login's properties (after its
    // password), as the user sees them.
    {
        CLoginListPage page(manager->store());
        page.resize(560, 360);
        page.show();
        page.Refresh();
        ASSERT_EQ(page.list()->topLevelItemCount(), 1);
        EXPECT_EQ(page.list()->topLevelItem(0)->text(0), QStringLiteral("Bank"));
        vrtest::saveScreenshot(page, QStringLiteral("login-manager-list.png"));
        int shown = 0;
        // Runs when the properties sheet is shown, after the password question has been answered
        // from the list. It refers to the local counter, so it is cleared before this block ends.
        sheetAnswer = [&](pf::ui::PropertySheet *sheet) {
            for (int i = 0; i < 2; ++i) {
                sheet->SetActivePage(i);
                vrtest::saveScreenshot(*sheet, QStringLiteral("login-manager-properties-%1.png").arg(i));
            }
            ++shown;
            sheet->PressButton(2);
            return sheet->result();
        };
        passwords = { QStringLiteral("Vault99") };
        LoginRecord record = logins[0];
        EXPECT_TRUE(ShowLoginProperties(&page, *manager->store(), &record));
        EXPECT_EQ(shown, 1);
        sheetAnswer = nullptr;
    }

    auto posts = [this] {
        QList<QByteArray> bodies;
        for (const LocalHttpRequest &r : server.requests())
            if (r.path == "/in")
                bodies.append(r.body);
        return bodies;
    };
    second = webPreviewer(server.url("/login"));
    CZR_PanelApp *panel = dm->GetActivePanel();
    ASSERT_NE(panel, nullptr);
    const struct
    {
        const char *how;
        std::function<bool()> play;
    } ways[] = {
        { "the Login menu's first login", [&] { return manager->PlayLogin(0, second.get()); } },
        { "a link carrying the login's id", [&] { return panel->web().PlayLinkLogin(id, second.get()); } },
    };
    // Both ways run in the same previewer, and the post count carries over between them, so each
    // compares with its own starting count.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        const qsizetype before = posts().size();
        passwordAsks = 0;
        // One wrong password and no second entry: if the program asked again, that question would
        // be cancelled but counted, so a count of 1 shows that it gives up after one try.
        passwords = { QStringLiteral("Wrong11") };
        EXPECT_FALSE(way.play()) << "a wrong password plays nothing";
        EXPECT_EQ(passwordAsks, 1);
        passwords = { QStringLiteral("Vault99") };
        ASSERT_TRUE(way.play());
        // The counter was not reset between the tries: one question for the wrong password, one
        // for the right one.
        EXPECT_EQ(passwordAsks, 2);
        ASSERT_TRUE(vrtest::waitUntil([&] { return posts().size() == before + 1; }, 30000));
        // Here the password box is filled on replay, unlike in the section test, because the
        // recording was stored under protection.
        EXPECT_EQ(posts().last(), QByteArray("user=ann&pass=s3cret"));
    }
    EXPECT_EQ(manager->store()->GetLogins()[0].on, 1) << "played: logged in";
    manager->Logout(0, second.get());
    EXPECT_EQ(manager->store()->GetLogins()[0].on, 0) << "no recorded logout: only the flag is cleared";

    // A logout recorded for the login, then run from the Logout menu's entry.
    third = webPreviewer(server.url("/bye"));
    pf::web::WebView *page = browserOf(third.get());
    ASSERT_NE(page, nullptr);
    binding = webRecorderBinding();
    ASSERT_TRUE(binding->StartRecording(third.get()));
    const QList<pf::web::SnapshotField> fields = fieldsOf(page);
    ASSERT_EQ(fields.size(), 2);
    page->click(fields[1].index, {});
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/off") == 1; }, 30000));
    bool driven = false;
    // Not done through stopThroughWizard, because type 1040 goes from the Type page straight to
    // the Logout page, with no Mode or Protect page between.
    QTimer::singleShot(0, [&] {
        QDialog *wizard = nullptr;
        ASSERT_TRUE(vrtest::waitUntil([&] { return (wizard = openWizard()) != nullptr; }));
        press(wizard, 12324); // Type
        onPage<QRadioButton>(wizard, 29514, 1040)->click();
        press(wizard, 12324); // Logout
        auto *logins = onPage<QComboBox>(wizard, 29522, 3044);
        ASSERT_NE(logins, nullptr);
        ASSERT_EQ(logins->count(), 1);
        logins->setCurrentIndex(0);
        vrtest::saveScreenshot(*wizard, QStringLiteral("recorder-wizard-logout.png"));
        press(wizard, 12324); // Finish
        press(wizard, 12325);
        press(wizard, 12325);
        driven = true;
    });
    ASSERT_TRUE(panel->web().RunWebCommand(int(ID_WEB_STOP_RECORDING)));
    ASSERT_TRUE(driven);
    ASSERT_EQ(manager->store()->GetLogins()[0].kind, LoginRecord::kindWithLogout);
    pf::ui::Menu menu;
    manager->FillLogoutMenu(&menu, 38251, 38282);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.itemAt(0)->flags & pf::ui::mf::GRAYED, 0u) << "a recorded logout can run";
    // Run in the second previewer, while the logout was recorded in the third. The server's count
    // goes from 1, the recorded click, to 2.
    manager->Logout(0, second.get());
    ASSERT_TRUE(vrtest::waitUntil([&] { return server.count("/off") == 2; }, 30000)) << "the logout ran";
    EXPECT_EQ(manager->store()->GetLogins()[0].on, 0);
    EXPECT_TRUE(manager->store()->RemoveLogin(id));
    EXPECT_EQ(manager->loginCount(), 0);
}

// Each section whose link carries a login is one use of it: counted when the
// desktop is read as when the section is made, given back when the section
// or the whole desktop goes. Another desktop without logins of its own does
// not show the previous desktop's.
TEST_F(ProgramRecorder, ASectionsLoginUseIsCountedAtLoadAndGivenBack)
{
    CZRO_LoginManager *manager = dm->managers().loginManager();
    ASSERT_NE(manager, nullptr);
    // The login is put into the store directly, with no recording or wizard, as just its use count
    // matters here. AddLogin writes the new id into the record, from which it is read below.
    LoginStoreRecord added;
    std::strcpy(added.name, "Bank");
    std::strcpy(added.site, server.url("/login").constData());
    // A 20-byte header that begins with its own size, followed by four bytes of content, 24 in
    // all.
    QByteArray data(20, '\0');
    qToLittleEndian<pf::u32>(20, data.data());
    ASSERT_EQ(manager->loginStore()->AddLogin(&added, pf::createMemoryStream(data + "body").get()), pf::S_OK);
    const QUuid id = pf::Guid::fromBytes(added.id).toQUuid();
    // Asks through a new store object each time, so the answer comes from the logins shared in the
    // process and not from the manager's own state. Negative results keep errors apart from a real
    // count: -1 for no store, -2 for a login that is not listed.
    const auto uses = [&id]() -> int {
        pf::ComPtr<ILoginStore> store;
        if (pf::failed(createLoginStore(store)))
            return -1;
        for (const LoginStoreRecord &r : fetchLogins(store.get()))
            if (pf::Guid::fromBytes(r.id).toQUuid() == id)
                return int(r.refCount);
        return -2; // not listed
    };
    CZR_PanelApp *panel = dm->GetActivePanel();
    ASSERT_NE(panel, nullptr);
    const QString address = QString::fromLatin1(server.url("/login"));
    ASSERT_NE(panel->AddLink(0, -1, address, QStringLiteral("Bank one"), {}, {}, false), nullptr);
    CZRO_Section *second = panel->AddLink(0, -1, address, QStringLiteral("Bank two"), {}, {}, false);
    ASSERT_NE(second, nullptr);
    // The links were given an address and no login; the id is found from the login's site. A
    // section without a link compares as an empty id and fails here.
    ASSERT_EQ(second->link() ? second->link()->loginId() : CGuid(), CGuid(pf::Guid::fromQUuid(id)));
    EXPECT_EQ(uses(), 2) << "two sections";

    const QString file = m_dir.file(QStringLiteral("Uses.zrd"));
    ASSERT_TRUE(app->SaveDesktopFile(file, true, false));
    app->CloseDesktop(true);
    app.reset();
    EXPECT_EQ(uses(), -2) << "a closed desktop takes its logins along";

    ASSERT_NO_FATAL_FAILURE(startWholeProgram(&app, &doc, { file }));
    dm = doc->manager();
    manager = dm->managers().loginManager();
    ASSERT_NE(manager, nullptr);
    // Reading the sections must add exactly two uses. A count of 4 would mean that the saved count
    // was kept and the sections were added on top.
    EXPECT_EQ(uses(), 2) << "counted as the desktop is read, once";
    {
        CLoginListPage page(manager->store());
        page.resize(560, 360);
        page.show();
        page.Refresh();
        ASSERT_EQ(page.list()->topLevelItemCount(), 1);
        EXPECT_EQ(page.list()->topLevelItem(0)->text(3), QStringLiteral("2"));
        vrtest::saveScreenshot(page, QStringLiteral("login-list-ref-count-after-restart.png"));
    }
    CZRO_Section *last = nullptr;
    // A std::function, because the walk calls itself. It goes through all levels, so the section
    // is found wherever the loaded desktop keeps it.
    const std::function<void(CZRO_BaseObject *)> find = [&](CZRO_BaseObject *o) {
        for (CZRO_BaseObject *child : o->children()) {
            if (auto *s = dynamic_cast<CZRO_Section *>(child); s && s->GetName() == QLatin1String("Bank two"))
                last = s;
            find(child);
        }
    };
    find(dm->GetCabinetManager());
    ASSERT_NE(last, nullptr);
    last->SetConfirmDelete(false); // as if Yes was answered
    // Deleted through its parent, so last must not be used after this.
    ASSERT_TRUE(last->parentObject()->DeleteChild(last));
    EXPECT_EQ(uses(), 1) << "the deleted section gave its use back";

    // The same desktop without its login stream, opened over this one.
    const QString bare = m_dir.file(QStringLiteral("NoLogins.zrd"));
    // Copied from the file saved before the deletion, so both sections still carry the login's id
    // although the stream with the login is taken out below.
    ASSERT_TRUE(QFile::copy(file, bare));
    {
        pf::IStorage *root = nullptr;
        ASSERT_EQ(pf::openCompoundFile(bare, 0x12, &root), pf::S_OK);
        ASSERT_EQ(root->DestroyElement(QStringLiteral("ZR Login Manager")), pf::S_OK);
        // Committed and released inside this block, so the change is in the file and the file is
        // closed before the program opens it.
        ASSERT_EQ(root->Commit(0), pf::S_OK);
        root->Release();
    }
    // Opened in the running program without closing the old desktop first, so the previous logins
    // are still in the process when the new file is read.
    ASSERT_TRUE(app->OpenDesktopFile(bare, false, false, true, false));
    dm = doc->manager();
    ASSERT_NE(dm->managers().loginManager(), nullptr);
    EXPECT_EQ(dm->managers().loginManager()->loginCount(), 0) << "the previous desktop's logins stay behind";
    // Dropping the previous desktop's logins must not count as a change, or the newly opened
    // desktop would look edited.
    EXPECT_FALSE(dm->managers().loginManager()->IsModified(false));
}
