// The Desktop Manager as the program's document: a load of the cabinets
// starts from an empty Duzeved Oruzoza, a load of the icon store keeps the
// images read and gives the built-in icons their ids, the resets leave a
// default cabinet, and a whole save leaves nothing changed (a save of the
// settings alone does not). The Duzeved Oruzoza answers where sections are.
// No to the save question before another desktop opens writes the settings
// streams alone. A portable run, or one from a removable drive, is no local
// install to the engine's hosted libraries, and the feeds follow.

#include "tests/support/GTestQt.h"
#include "tests/support/TestCommandUi.h"

#include "tests/desktop/app/ProgramFixture.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/app/PortableEnvironment.h"
#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "desktop/web/ZRO_RSSManager.h"
#include "interfaces/IPathResolver.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace pf::ui;

namespace {

CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

QList<CGuid> cabinetGuids(CZRO_DesktopManager *manager)
{
    QList<CGuid> list;
    for (CZRO_BaseObject *cabinet : manager->GetCabinetManager()->children())
        list << cabinet->objectGuid();
    return list;
}

// Questions are answered Yes, dialogs No or Cancel, notices OK.
int yesToQuestions(const ModalRequest &r)
{
    if (r.kind == ModalRequest::Kind::Dialog)
        return dynamic_cast<MessageDialogBase *>(r.dialog) ? MessageDialogBase::IDC_NO
                                                           : int(QDialog::Rejected);
    const unsigned buttons = r.style & MB_TYPEMASK;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

CZRO_Cabinet *addCabinet(CZRO_DesktopManager *manager, const QString &name)
{
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(name, true);
    manager->GetCabinetManager()->AddChild(cabinet, INSERT_LAST);
    return cabinet;
}

class ManagerHooks : public ProgramFixture
{
protected:
    // The quiet environment with the program's own document.
    static DesktopAppEnvironment programEnvironment()
    {
        DesktopAppEnvironment environment = quietEnvironment();
        environment.documentFactory = CDesktopManagerDocument::programFactory();
        return environment;
    }
    static CDesktopManagerDocument *programDocument(CDesktopApp &app)
    {
        return dynamic_cast<CDesktopManagerDocument *>(app.document());
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        m_file = m_dir.file(QStringLiteral("Hooks.zrd"));
    }

    // Writes the parts of `bits` of the document into a new desktop file.
    void save(CDesktopManagerDocument &doc, std::initializer_list<pf::u32> bits)
    {
        auto *file = new CDesktopFileStorage;
        ASSERT_TRUE(pf::succeeded(file->Open(m_file, true, false)));
        ASSERT_TRUE(file->WriteVersion());
        file->SetCurrentFormat();
        for (pf::u32 bit : bits)
            EXPECT_EQ(doc.StreamData(bit, file, false, false), 1) << bit;
        EXPECT_TRUE(pf::succeeded(file->Commit(0)));
        file->Release();
    }
    int load(CDesktopManagerDocument &doc, pf::u32 bit)
    {
        auto *file = new CDesktopFileStorage;
        if (pf::failed(file->Open(m_file, false, true))) {
            delete file;
            return -100;
        }
        file->CheckVersion();
        const int result = doc.StreamData(bit, file, true, true);
        file->Release();
        return result;
    }

    QString m_file;
};

// Every stream of a desktop file with the sum of its bytes, read by
// python3-olefile.
QJsonObject oleStreamSums(const QString &path)
{
    static const char script[] = R"(
import json, sys, hashlib, olefile
ole = olefile.OleFileIO(sys.argv[1])
print(json.dumps({'/'.join(e): hashlib.sha256(ole.openstream(e).read()).hexdigest()
                  for e in ole.listdir(streams=True, storages=False)}))
)";
    QByteArray out, err;
    const int rc = vrtest::runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), path }, &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    return QJsonDocument::fromJson(out).object();
}

} // namespace

TEST_F(ManagerHooks, CabinetLoad_ReplacesTheCabinetsTheDesktopHadBefore)
{
    QList<CGuid> saved;
    {
        CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
        addCabinet(doc.manager(), QStringLiteral("Second"));
        saved = cabinetGuids(doc.manager());
        ASSERT_EQ(saved.size(), 2);
        save(doc, { 0x80 });
    }
    CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
    addCabinet(doc.manager(), QStringLiteral("Stale"));
    ASSERT_EQ(load(doc, 0x80), 1);
    EXPECT_EQ(cabinetGuids(doc.manager()), saved);
}

TEST_F(ManagerHooks, IconLoad_LeavesTheBuiltInIconsWithTheirIds)
{
    {
        CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
        doc.manager()->iconStore()->SetModified(true);
        save(doc, { 0x40 });
    }
    CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
    // As a load does: every manager emptied first (the built-in ids zeroed).
    doc.ResetDesktop();
    ASSERT_EQ(doc.manager()->managers().builtInIcon(0), CGuid());
    ASSERT_EQ(load(doc, 0x40), 1);
    CZRO_DesktopManager *m = doc.manager();
    EXPECT_GE(m->iconStore()->GetImageIndex(CDesktopManagerSet::reservedIconId(-448)), 0);
    for (int i = 0; i < CDesktopManagerSet::builtInIconCount; ++i) {
        EXPECT_EQ(m->managers().builtInIcon(i), CDesktopManagerSet::reservedIconId(-1 - i)) << i;
        EXPECT_GE(m->iconStore()->GetImageIndex(m->managers().builtInIcon(i)), 0) << i;
    }
}

TEST_F(ManagerHooks, Resets_LeaveTheDefaultCabinet)
{
    const struct
    {
        const char *name;
        std::function<void(CDesktopManagerDocument &)> reset;
    } cases[] = {
        { "cabinets not read", [](CDesktopManagerDocument &d) { d.ResetData(0x80); } },
        { "empty desktop", [](CDesktopManagerDocument &d) { EXPECT_TRUE(d.ResetToEmptyDesktop()); } },
    };
    for (const auto &c : cases) {
        CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
        addCabinet(doc.manager(), QStringLiteral("Mine"));
        c.reset(doc);
        const auto &cabinets = doc.manager()->GetCabinetManager()->children();
        ASSERT_EQ(cabinets.size(), 1u) << c.name;
        EXPECT_EQ(cabinets.front()->GetName(), QStringLiteral("Private")) << c.name;
    }
}

TEST_F(ManagerHooks, EmptyDesktop_HoldsTheDefaultSkin)
{
    CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
    CZRO_SkinManager *skins = doc.manager()->managers().skinManager();
    ASSERT_NE(skins, nullptr);
    ASSERT_TRUE(doc.ResetToEmptyDesktop());
    ASSERT_EQ(skins->children().size(), 1u);
    EXPECT_EQ(skins->children().front()->GetName(), pf::loadString(52162));
    ASSERT_TRUE(doc.ResetToEmptyDesktop());
    EXPECT_EQ(skins->children().size(), 1u);
}

TEST_F(ManagerHooks, SavedDesktop_NothingCountsAsChanged)
{
    CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
    CZRO_DesktopManager *m = doc.manager();
    m->managers().filterManager()->SetModified();
    addCabinet(m, QStringLiteral("New"))->SetModified();
    ASSERT_TRUE(doc.IsDesktopModified());
    doc.OnDesktopSaved();
    EXPECT_FALSE(doc.IsDesktopModified());
}

// The desktop a first start copies, and its template, show one panel: its
// tree leads the list under it (a first panel's tree over the second
// panel's list moved a list nobody saw).
TEST_F(ManagerHooks, StandardDesktop_ShowsOnePanelsTreeAndList)
{
    const DesktopAppEnvironment environment = programEnvironment();
    ModalResponderScope answers(yesToQuestions);
    CDesktopApp app({}, {}, environment);
    ASSERT_TRUE(app.InitInstance());
    auto *doc = programDocument(app);
    ASSERT_NE(doc, nullptr);
    for (const char *name : { "/Velunor Data/Standard.zrd", "/Velunor Data/Templates/Standard.zrd" }) {
        SCOPED_TRACE(name);
        const QString copy = m_dir.file(QStringLiteral("Standard%1.zrd").arg(qstrlen(name)));
        ASSERT_TRUE(QFile::copy(vrtest::binDir() + QString::fromLatin1(name), copy));
        QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(app.OpenDesktopFile(copy, false, false, true, false));
        const CDesktopPaneTable &table = doc->manager()->paneLayout().paneTable();
        EXPECT_GE(table.FindCell(0, 0), 0);
        EXPECT_GE(table.FindCell(0, 1), 0);
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_TRUE(!table[cell].occupied() || table[cell].panel == 0) << cell;
        // The archives the archive library opens show as folders.
        ASSERT_NE(doc->engine(), nullptr);
        EXPECT_EQ(doc->engine()->archives().archiveExtensions(),
            (QStringList { QStringLiteral(".zip"), QStringLiteral(".arj"), QStringLiteral(".rar"),
                QStringLiteral(".tar"), QStringLiteral(".jar"), QStringLiteral(".ear"),
                QStringLiteral(".war") }));
        EXPECT_TRUE(doc->engine()->archives().archivesShownAsFolders());
    }
    app.CloseDesktop(true);
}

// The reload the Desktop Manager asks for after bar changes: the desktop is
// saved, then read again from its file, once the caller has returned.
TEST_F(ManagerHooks, ProgramReload_SavesThenReadsTheDesktopAgain)
{
    const DesktopAppEnvironment environment = programEnvironment();
    ModalResponderScope answers(yesToQuestions);
    CDesktopApp app({}, {}, environment);
    ASSERT_TRUE(app.InitInstance());
    auto *doc = programDocument(app);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app.SaveDesktopFile(m_file, true, false));
    // A mark the file does not keep: only a read from the file clears it.
    addCabinet(doc->manager(), QStringLiteral("Kept"))->SetIncluded(false, false);
    doc->manager()->GetCabinetManager()->SetModified();
    IDesktopFileCommands &application = doc->manager()->wiring().application();
    const auto reload = [&application] { application.reloadDesktop(); };
    auto kept = [doc]() -> CZRO_BaseObject * {
        for (CZRO_BaseObject *cabinet : doc->manager()->GetCabinetManager()->children())
            if (cabinet->GetName() == QLatin1String("Kept"))
                return cabinet;
        return nullptr;
    };
    reload();
    // Nothing happens inside the call.
    ASSERT_NE(kept(), nullptr);
    EXPECT_FALSE(kept()->IsIncluded());
    QCoreApplication::processEvents();
    EXPECT_EQ(app.session().currentFile(), m_file);
    ASSERT_NE(kept(), nullptr) << "saved before the read";
    EXPECT_TRUE(kept()->IsIncluded()) << "read again from the file";
    // The pane the manager activates is its panel's active pane again,
    // whether or not the focus moved, so the bars that follow it are not
    // left grey.
    QCoreApplication::processEvents();
    ASSERT_NE(doc->manager()->paneLayout().splitter(), nullptr);
    const int pane = doc->manager()->paneLayout().splitter()->ActivePane();
    ASSERT_GE(pane, 0);
    const PaneEntry entry = doc->manager()->paneLayout().paneTable()[pane];
    EXPECT_EQ(doc->manager()->GetActivePanel(), doc->manager()->paneLayout().panelAt(entry.panel));
    // A list pane counts as used again: the filter bar can be switched.
    if (entry.view == 1) {
        bool enabled = false, checked = false;
        ASSERT_TRUE(
            doc->manager()->GetActivePanel()->filters().UpdateFilterCommandState(34588, &enabled, &checked));
        EXPECT_TRUE(enabled);
    }

    // Asked from a menu's or a dialog's loop, it waits for every such loop
    // to return: the bar that opened the menu goes with the reload.
    kept()->SetIncluded(false, false);
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        reload();
        QEventLoop menu;
        QTimer::singleShot(150, &menu, &QEventLoop::quit);
        menu.exec();
        EXPECT_FALSE(kept()->IsIncluded()) << "not while a loop is nested";
        outer.quit();
    });
    outer.exec();
    QElapsedTimer waited;
    waited.start();
    while (kept() && !kept()->IsIncluded() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_NE(kept(), nullptr);
    EXPECT_TRUE(kept()->IsIncluded()) << "read again once the loops returned";
    app.CloseDesktop(true);
}

TEST_F(ManagerHooks, ProgramSave_OnlyAWholeSaveClearsTheChanges)
{
    const DesktopAppEnvironment environment = programEnvironment();
    ModalResponderScope answers(yesToQuestions);
    {
        CDesktopApp app({}, {}, environment);
        ASSERT_TRUE(app.InitInstance());
        auto *doc = programDocument(app);
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(app.SaveDesktopFile(m_file, true, false));
        ASSERT_EQ(app.session().currentFile(), m_file);
        EXPECT_FALSE(doc->IsDesktopModified());

        doc->manager()->managers().filterManager()->SetModified();
        ASSERT_TRUE(app.SaveDesktopFile({}, false, false));
        // The filters are not among the settings streams: still changed.
        EXPECT_TRUE(doc->IsDesktopModified());
        ASSERT_TRUE(app.SaveDesktopFile({}, true, false));
        EXPECT_FALSE(doc->IsDesktopModified());
        app.CloseDesktop(true);
    }
}

TEST_F(ManagerHooks, CabinetManager_AnswersWhereSectionsAre)
{
    CZRO_CabinetManager manager { vrtest::unpromptedServices() };
    for (int c = 0; c < 2; ++c) {
        auto *cabinet = new CZRO_Cabinet;
        manager.AddChild(cabinet, INSERT_LAST);
        for (int d = 0; d < 2; ++d) {
            auto *drawer = new CZRO_BaseObject(nullptr, true);
            cabinet->AddChild(drawer, INSERT_LAST);
            for (int s = 0; s < 3; ++s) {
                auto *section = new CZRO_BaseObject(nullptr, true);
                section->setObjectGuid(newGuid());
                drawer->AddChild(section, INSERT_LAST);
            }
        }
    }
    const ISectionDirectory &directory = manager;
    EXPECT_EQ(directory.SectionCabinets(), &manager);
    const CGuid wanted = manager.GetChildAt(1)->GetChildAt(0)->GetChildAt(2)->objectGuid();
    int cabinet = 0, drawer = 1; // a wrong hint
    EXPECT_EQ(directory.FindSectionPlace(wanted, cabinet, drawer), 2);
    EXPECT_EQ(cabinet, 1);
    EXPECT_EQ(drawer, 0);
    EXPECT_EQ(directory.FindSectionPlace(newGuid(), cabinet, drawer), -1);
    EXPECT_EQ(cabinet, -1);
    EXPECT_EQ(drawer, -1);
}

TEST_F(ManagerHooks, NoToSavingBeforeAnotherDesktopOpens_WritesOnlyTheSettingsStreams)
{
    const DesktopAppEnvironment environment = programEnvironment();
    QStringList questions;
    ModalResponderScope answers([&](const ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Dialog)
            return dynamic_cast<MessageDialogBase *>(r.dialog) ? MessageDialogBase::IDC_NO
                                                               : int(QDialog::Rejected);
        questions << r.text;
        const unsigned buttons = r.style & MB_TYPEMASK;
        return buttons == MB_YESNOCANCEL ? IDNO : buttons == MB_YESNO ? IDYES : IDOK;
    });
    const QString other = m_dir.file(QStringLiteral("Other.zrd"));
    CDesktopApp app({}, {}, environment);
    ASSERT_TRUE(app.InitInstance());
    auto *doc = programDocument(app);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app.SaveDesktopFile(other, true, true));
    ASSERT_TRUE(app.SaveDesktopFile(m_file, true, false));
    ASSERT_EQ(app.session().currentFile(), m_file);
    app.SetAutosave(0, 10);
    const QJsonObject before = oleStreamSums(m_file);
    ASSERT_TRUE(before.contains(QStringLiteral("ZR Application")));
    ASSERT_TRUE(before.contains(QStringLiteral("ZR Portals/ZR PortalsRep")));

    // A new cabinet and a moved window: content and settings both changed.
    addCabinet(doc->manager(), QStringLiteral("Unsaved"));
    doc->manager()->GetCabinetManager()->SetModified();
    app.placement().setWindowRect({ 10, 20, 610, 520 });
    ASSERT_TRUE(doc->IsDesktopModified());
    questions.clear();
    ASSERT_TRUE(app.OpenDesktopFile(other, true, true, true, false));
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_EQ(questions.first(), pf::loadString(52311));
    EXPECT_EQ(app.session().currentFile(), other);

    const QJsonObject after = oleStreamSums(m_file);
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_NE(after.value(QStringLiteral("ZR Application")), before.value(QStringLiteral("ZR Application")))
        << "the window's place is a setting and is written";
    for (const char *content : { "ZR Portals/ZR PortalsRep", "ZR Filters", "ZR Templates", "ZR Icons",
             "ZR Bitmaps", "ZR Panel Skins" }) {
        const QString name = QString::fromLatin1(content);
        if (before.contains(name)) {
            EXPECT_EQ(after.value(name), before.value(name)) << content << " is content and stays as saved";
        }
    }
    app.CloseDesktop(true);
}

// The start-up's two flags (the -m switch, the program's drive removable or
// a CD-ROM) reach the engine through the program's services: either makes
// the engine answer "no local install", and the feeds' default folder is the
// program's own.
TEST_F(ManagerHooks, PortableOrRemovableRun_IsNoLocalInstall)
{
    const struct
    {
        const char *name;
        bool portableSwitch;
        bool removableDrive;
        pf::HResult localInstall;
        const char *feedFolder;
    } rows[] = {
        { "fixed drive, no switch", false, false, pf::HResult(1), "%APPDATA%\\Velunor Data\\RSS" },
        { "-m on a fixed drive", true, false, pf::HResult(0), "%EXEDIR%\\RSS" },
        { "removable or CD-ROM drive", false, true, pf::HResult(0), "%EXEDIR%\\RSS" },
        { "-m on a removable drive", true, true, pf::HResult(0), "%EXEDIR%\\RSS" },
    };
    for (const auto &row : rows) {
        TestDesktopServices services;
        CPortableEnvironment start(services, m_dir.file(QStringLiteral("program")));
        start.m_isRemovableRoot = [&row](const QString &) { return row.removableDrive; };
        start.SetPortableFlags(row.portableSwitch);
        services.portable = start.isPortableMode();
        TestCommandUi commandUi;
        CDesktopManagerDocument doc(
            std::make_unique<CZRO_DesktopManager>(nullptr, nullptr, services, commandUi.hooks()), nullptr);
        ASSERT_NE(doc.engine(), nullptr) << row.name;
        EXPECT_EQ(doc.engine()->hostBrowser().IsLocalInstall(), row.localInstall) << row.name;
        CZRO_RSSManager *feeds = doc.manager()->managers().rssManager();
        ASSERT_NE(feeds, nullptr) << row.name;
        EXPECT_EQ(feeds->defaultFolderText(), QLatin1String(row.feedFolder)) << row.name;
    }
    // An engine that no desktop hosts runs from where it was installed.
    const pf::ComPtr<CShellBrowserEngine> bare(new CShellBrowserEngine);
    EXPECT_EQ(bare->hostBrowser().IsLocalInstall(), pf::HResult(1));
}

// The document makes the shell-namespace engine before the Desktop Manager
// and hands it over; "ZR NameSpace" is the engine's options record, and a
// load that does not read it gives the engine its defaults.
TEST_F(ManagerHooks, NameSpaceStream_IsTheEnginesOptionsRecord)
{
    CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
    ASSERT_NE(doc.engine(), nullptr);
    EXPECT_EQ(doc.manager()->namespaceEngine(), doc.engine());

    // Present, 250 ms, no archive class, file option 2, ".zip" and ".tar".
    const QByteArray record = QByteArray::fromHex("01"
                                                  "fa000000"
                                                  "00000000"
                                                  "02000000")
        + QByteArray(".zip\0.tar\0\0", 11) + QByteArray(249, '\0');
    {
        pf::MemFile f;
        f.Attach(record);
        pf::Archive ar(&f, pf::Archive::load);
        doc.SerializeNameSpace(ar);
    }
    EXPECT_EQ(doc.engine()->options().pollPeriod(), 250);
    EXPECT_EQ(doc.engine()->archives().fileOption(), 2);

    pf::MemFile out;
    {
        pf::Archive ar(&out, pf::Archive::store);
        doc.SerializeNameSpace(ar);
        ar.Close();
    }
    // The archive-class word says whether the archive library is there to
    // be asked, which depends on the build, not on the record read.
    QByteArray written = out.Detach();
    ASSERT_EQ(written.size(), record.size());
    EXPECT_TRUE(written.mid(5, 4) == QByteArray::fromHex("00000000")
        || written.mid(5, 4) == QByteArray::fromHex("01000000"));
    written.replace(5, 4, record.mid(5, 4));
    EXPECT_EQ(written.toHex(), record.toHex());

    doc.ResetNameSpace();
    EXPECT_EQ(doc.engine()->options().pollPeriod(), 100);
}

// The engine asks the desktop about its sections and for its path resolver.
TEST_F(ManagerHooks, Engine_AsksTheDesktopForSectionsAndItsPathResolver)
{
    CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
    CShellBrowserEngine *engine = doc.engine();
    ASSERT_NE(engine, nullptr);
    CZRO_BaseObject *cabinet = doc.manager()->GetCabinetManager()->GetChildAt(0);
    ASSERT_NE(cabinet, nullptr);
    const QString section = cabinet->GetChildAt(0)->GetChildAt(0)->objectGuid().Format();
    const QString category = QStringLiteral("VD_Sections");
    EXPECT_EQ(engine->hostBrowser().HasSection(category, section), pf::S_OK);
    EXPECT_EQ(engine->hostBrowser().HasSection(category, QString(32, QLatin1Char('0'))), pf::S_FALSE);
    EXPECT_EQ(engine->hostBrowser().HasSection(QStringLiteral("Other"), section), pf::S_FALSE);

    void *resolver = nullptr;
    ASSERT_EQ(engine->hostBrowser().QueryService(IID_IPathResolver, &resolver), pf::S_OK);
    ASSERT_NE(resolver, nullptr);
    static_cast<IPathResolver *>(resolver)->Release();
    void *other = reinterpret_cast<void *>(1);
    EXPECT_EQ(engine->hostBrowser().QueryService(IID_ILinkLibraryHost, &other), pf::E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(ManagerHooks, Skins_KnowTheCabinetsThatTakeTheirLook)
{
    CDesktopManagerDocument doc(nullptr, nullptr, vrtest::unpromptedServices());
    CZRO_DesktopManager *m = doc.manager();
    CZRO_Skin *skin = m->FindSkin(CGuid(), true);
    ASSERT_NE(skin, nullptr);
    auto *second = new CZRO_Skin;
    second->setObjectGuid(newGuid());
    m->managers().skinManager()->AddChild(second, INSERT_LAST);
    CZRO_Cabinet *cabinet = addCabinet(m, QStringLiteral("Skinned"));
    ASSERT_TRUE(cabinet->SetSkin(second->objectGuid()));
    auto users = [](const CZRO_Skin *s, const CZRO_BaseObject *c) {
        return std::count(s->cabinetUsers().begin(), s->cabinetUsers().end(), c);
    };
    EXPECT_EQ(users(second, cabinet), 1);
    ASSERT_TRUE(cabinet->SetSkin(skin->objectGuid()));
    EXPECT_EQ(users(second, cabinet), 0) << "the old skin lets go";
    EXPECT_EQ(users(skin, cabinet), 1);
    delete cabinet;
    EXPECT_EQ(users(skin, cabinet), 0) << "a cabinet that goes leaves the list";
}

// A desktop just opened has nothing to save: neither a file this program
// saved nor the shipped template asks the save question on closing.
TEST_F(ManagerHooks, JustOpened_CountsAsUnchanged)
{
    const DesktopAppEnvironment environment = programEnvironment();
    ModalResponderScope answers(yesToQuestions);
    CDesktopApp app({}, {}, environment);
    ASSERT_TRUE(app.InitInstance());
    auto *doc = programDocument(app);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app.SaveDesktopFile(m_file, true, false));
    const QString shipped = m_dir.file(QStringLiteral("Shipped.zrd"));
    ASSERT_TRUE(
        QFile::copy(vrtest::binDir() + QStringLiteral("/Velunor Data/Templates/Standard.zrd"), shipped));
    QFile(shipped).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const QString &file : { m_file, shipped }) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(app.OpenDesktopFile(file, false, false, true, false));
        EXPECT_FALSE(doc->IsDesktopModified());
        EXPECT_TRUE(doc->manager()->managers().filterManager()->hasDefaultFilter());
    }
    app.CloseDesktop(true);
}

// A read-only file is used without saving over it: Save offers another
// file, and Save As and New Desktop stay at hand.
TEST_F(ManagerHooks, ReadOnlyFile_LeavesSaveSaveAsAndNewDesktopOn)
{
    const DesktopAppEnvironment environment = programEnvironment();
    // Yes to "is read-only, proceed?" too.
    ModalResponderScope answers([](const ModalRequest &r) {
        auto *question = dynamic_cast<MessageDialogBase *>(r.dialog);
        if (question && question->m_strMessage.startsWith(QStringLiteral("Desktop \"")))
            return int(IDOK);
        return yesToQuestions(r);
    });
    CDesktopApp app({}, {}, environment);
    ASSERT_TRUE(app.InitInstance());
    auto *doc = programDocument(app);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app.SaveDesktopFile(m_file, true, false));
    const QString readOnly = m_dir.file(QStringLiteral("ReadOnly.zrd"));
    ASSERT_TRUE(QFile::copy(m_file, readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(app.OpenDesktopFile(readOnly, false, false, true, false));
    ASSERT_TRUE(app.session().isReadOnlyUse());
    for (const unsigned id : { 32803u, 32805u, 32806u }) {
        bool enabled = false, checked = true;
        doc->manager()->OnUpdateCommandUI(id, 0, &enabled, &checked);
        EXPECT_TRUE(enabled) << id;
        EXPECT_FALSE(checked) << id;
    }
    app.CloseDesktop(true);
}

// The desktop the program starts with is as its file holds it: closing at
// once writes nothing, and the file keeps its backup-free state.
TEST_F(ManagerHooks, StartDesktop_CountsAsUnchanged)
{
    const DesktopAppEnvironment environment = programEnvironment();
    ModalResponderScope answers(yesToQuestions);
    const QString shipped = m_dir.file(QStringLiteral("Shipped.zrd"));
    ASSERT_TRUE(
        QFile::copy(vrtest::binDir() + QStringLiteral("/Velunor Data/Templates/Standard.zrd"), shipped));
    QFile(shipped).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString ini = m_dir.file(QStringLiteral("start.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Velunor_Desktop]\nDesktop_File=" + shipped.toUtf8() + "\n");
    }
    CDesktopApp app({ QStringLiteral("-i"), ini }, {}, environment);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.session().currentFile(), shipped);
    auto *doc = programDocument(app);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsDesktopModified());
    EXPECT_TRUE(app.PrepareToClose(false));
    EXPECT_TRUE(app.CloseDesktop(false));
    EXPECT_FALSE(QFileInfo::exists(m_dir.file(QStringLiteral("Shipped.bak")))) << "nothing was saved";
}
