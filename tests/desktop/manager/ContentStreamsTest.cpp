// The content in the desktop file: three cabinets saved by the manager
// streams (checked with python3-olefile), their streams decoded against the
// cabinets' own records, the links library's storage made on the host's
// first open, and a fresh Desktop Manager reading the same tree.

#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/TestCommandUi.h"
#include "tests/support/TestDesktopServices.h"

#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/search/ZRO_SearchManager.h"
#include "desktop/text/StorageName.h"
#include "platform/com/ComPtr.h"
#include "platform/serial/MemFile.h"
#include "strings/VrDesktop.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace mgrtest;

namespace {

// Run with python3 -c, so sys.argv[1] is the first argument after the script, the desktop file's
// path. Storages are listed along with streams, and the parts of each path are joined with a
// slash, which is why the test can look for a bare storage such as "VR Icons" as well as for "ZR
// Portals/ZR PortalsRep".
const char listScript[] = R"(
import json, sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
print(json.dumps(sorted('/'.join(e) for e in ole.listdir(streams=True, storages=True))))
)";

// A desktop manager that runs without a main window. The command UI base stands first because
// bases are built in the order they are declared: its hooks must exist before
// CZRO_DesktopManager's constructor receives them, and it is destroyed after the manager that uses
// them.
class ContentDesktop : private WithTestCommandUi, public CZRO_DesktopManager
{
public:
    // Tests that look at the prompts pass their own TestDesktopServices and read its recorder
    // afterwards; the others take the unprompted default.
    explicit ContentDesktop(const DesktopServices &services = vrtest::unpromptedServices())
        : CZRO_DesktopManager(nullptr, nullptr, services, commandUi.hooks())
    {
    }
    // The managers are taken down here, while the manager base and the command UI are both still
    // whole. Left to the base destructor, the work would run after the derived part of the object
    // is gone.
    ~ContentDesktop() override { DestroyManagers(); }

    // Makes the managers and reads the cabinets of the file as a load does
    // (the default cabinet emptied first); the row's answer.
    int readCabinets(const QString &path, bool verify)
    {
        EXPECT_TRUE(CreateManagers(nullptr, nullptr, 2));
        ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
        // The flag is false to read an existing file and true where the tests write one. The file
        // closes when this object leaves scope, after the row has been streamed.
        DesktopFile file(path, false);
        // The third argument picks the direction: true loads from the storage into the managers,
        // false saves them to it. The tests expect 1 as the answer of a row that went through.
        return streams().Stream(streammask::Cabinets, file.get(), true, verify, nullptr);
    }
};

// The whole content of a checksummed, compressed stream.
QByteArray decoded(pf::IStorage *storage, const QString &name)
{
    // Two layers are stacked: the checksum file reads the raw stream, and the compressed file
    // above it pulls its input from there. A stream that can't be opened gives an empty array, so
    // a comparison with a non-empty record fails instead of the helper crashing.
    CChecksumStreamFile stream;
    if (!stream.OpenStream(storage, name, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE))
        return {};
    COXCompressedFile coder;
    coder.Attach(&stream, COXCompressedFile::modeRead);
    QByteArray out;
    char buffer[4096];
    // Read answers the number of bytes it delivered, and 0 ends the loop. With full reads, 10000
    // decoded bytes arrive as 4096, 4096 and 1808; only the delivered part of the buffer is
    // appended.
    for (pf::u32 got; (got = coder.Read(buffer, sizeof buffer)) > 0;)
        out.append(buffer, got);
    // The coder goes first because it is attached to the stream and must not outlive an open one.
    coder.Close();
    stream.Close();
    return out;
}

// The object's bare serialized bytes, with no version text, compression or checksum around them.
// This is the yardstick for what decoded() gets back from a saved stream, and for whether an
// object that was read back would be written the same again.
QByteArray recordOf(CZRO_BaseObject *object)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    object->Serialize(ar);
    // The archive is closed before the bytes are taken, so that anything it still buffers reaches
    // the memory file first.
    ar.Close();
    return file.Detach();
}

// One row of the flattened cabinet tree. Cabinets and drawers leave link empty and home false;
// only sections fill them.
struct Shape
{
    CGuid guid;
    QString name;
    QString link;
    bool home;
};

// Walks the tree depth first: a cabinet, then its first drawer, that drawer's sections, then the
// next drawer. A cabinet with one drawer holding one section gives three rows. Rows are compared
// by index, so a changed order shows up as a difference just as a changed name does.
std::vector<Shape> shapeOf(CZRO_CabinetManager *manager)
{
    std::vector<Shape> out;
    for (int c = 0; c < int(manager->children().size()); ++c) {
        CZRO_Cabinet *cabinet = manager->cabinetAt(c);
        out.push_back({ cabinet->objectGuid(), cabinet->GetName(), {}, false });
        for (const CZRO_BaseObject *d : cabinet->children()) {
            out.push_back({ d->objectGuid(), d->GetName(), {}, false });
            for (const CZRO_BaseObject *s : d->children()) {
                // The cast relies on a drawer's children being sections; a section without a link
                // gives an empty string.
                auto *section = static_cast<const CZRO_Section *>(s);
                out.push_back({ s->objectGuid(), s->GetName(),
                    section->link() ? section->link()->GetAddressOrPath() : QString(), section->isHome() });
            }
        }
    }
    return out;
}

TEST(ContentStreams, ThreeCabinets_SavedReadAndListedByOlefile)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("content.zrd"));
    ContentDesktop saved;
    ASSERT_TRUE(saved.CreateManagers(nullptr, nullptr, 2));
    CZRO_CabinetManager *cabinets = saved.GetCabinetManager();
    // A new set of managers starts with one default cabinet, so the two inserted below at the end
    // become indexes 1 and 2, and three are saved.
    ASSERT_EQ(cabinets->children().size(), 1u);
    cabinets->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0)->SetName(QStringLiteral("Work"), true);
    cabinets->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0)->SetName(QStringLiteral("Play"), true);
    // A newly inserted cabinet already has a drawer, so the web section can go straight into
    // "Work".
    CZRO_Drawer *drawer = cabinets->cabinetAt(1)->drawerAt(0);
    CZRO_Section *web = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    web->SetWebLink(QStringLiteral("http://example.com/news"), QString(), QString(), CGuid(), true);
    web->SetName(QStringLiteral("News"), true);
    const std::vector<Shape> before = shapeOf(cabinets);

    // The records are taken before anything is saved, so the streams are held against the state
    // that went into the save.
    QByteArray cabinetRecords[3];
    for (int i = 0; i < 3; ++i)
        cabinetRecords[i] = recordOf(cabinets->cabinetAt(i));
    {
        // This block ends before olefile runs, so the file is closed, and its contents written
        // out, by the time another process opens it.
        DesktopFile file(path, true);
        EXPECT_EQ(saved.streams().Stream(streammask::Cabinets, file.get(), false, false, nullptr), 1);
        EXPECT_EQ(saved.streams().Stream(streammask::Templates, file.get(), false, false, nullptr), 1);
        CZR_LinkLibraryHost::Application app;
        // The host gets a counted reference of its own, as COM expects of a pointer handed out, so
        // releasing it does not use up the one DesktopFile holds.
        app.desktopStorage = [&file]() -> pf::IStorage * {
            file->AddRef();
            return file.get();
        };
        bool changed = false;
        app.markChanged = [&changed] { changed = true; };
        // The host keeps working through app, whose callbacks capture file and changed by
        // reference. The release at the end of its use therefore comes while all three are still
        // in scope.
        auto *host = new CZR_LinkLibraryHost(&app);
        ILinkLibraryHost *library = nullptr;
        ASSERT_EQ(host->QueryInterface(IID_ILinkLibraryHost, reinterpret_cast<void **>(&library)), pf::S_OK);
        pf::IStream *none = nullptr;
        EXPECT_EQ(library->OpenDataStream(2, &none), pf::STG_E_ACCESSDENIED);
        // A refused open must leave the caller's pointer null, so there is nothing to release.
        EXPECT_EQ(none, nullptr);
        pf::IStorage *icons = nullptr;
        ASSERT_EQ(library->OpenIconStorage(&icons), pf::S_OK);
        icons->Release();
        ASSERT_EQ(library->OpenIconStorage(&icons), pf::S_OK) << "a second open finds it";
        icons->Release();
        EXPECT_EQ(library->ReleaseStorage(), pf::S_OK);
        // The calls above must have reported the desktop as changed, since opening the icon
        // storage added to the file.
        EXPECT_TRUE(changed);
        library->Release();

        pf::IStorage *portals = nullptr;
        ASSERT_EQ(file->OpenStorageA(
                      QStringLiteral("ZR Portals"), pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE, &portals),
            pf::S_OK);
        // Each cabinet has its own stream, named from its GUID. The comparison is for equality, so
        // the stream must hold the record and nothing else, unlike the streams that put a version
        // text in front. Hex keeps a failure message readable.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(decoded(portals, GuidToStorageName(cabinets->cabinetAt(i)->objectGuid())).toHex(),
                cabinetRecords[i].toHex())
                << i;
        // The child storage is released before the block closes the file it belongs to.
        portals->Release();
    }

    QByteArray out, err;
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromLatin1(listScript), path }, &out, &err),
        0)
        << err.toStdString();
    const QJsonArray names = QJsonDocument::fromJson(out).array();
    QStringList listed;
    for (const auto &n : names)
        listed << n.toString();
    EXPECT_TRUE(listed.contains(QStringLiteral("ZR Portals/ZR PortalsRep")))
        << listed.join(QLatin1Char(' ')).toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(listed.contains(
            QStringLiteral("ZR Portals/") + GuidToStorageName(cabinets->cabinetAt(i)->objectGuid())));
    EXPECT_TRUE(listed.contains(QStringLiteral("ZR Templates")));
    EXPECT_TRUE(listed.contains(QStringLiteral("VR Icons")));

    ContentDesktop read;
    ASSERT_TRUE(read.CreateManagers(nullptr, nullptr, 2));
    // The default cabinet is removed first, so that the tree compared below holds just what came
    // from the file.
    read.ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    {
        DesktopFile file(path, false);
        EXPECT_EQ(read.streams().Stream(streammask::Cabinets, file.get(), true, true, nullptr), 1);
        EXPECT_EQ(read.streams().Stream(streammask::Templates, file.get(), true, true, nullptr), 1);
    }
    const std::vector<Shape> after = shapeOf(read.GetCabinetManager());
    // Stops the test on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].guid, before[i].guid) << i;
        EXPECT_EQ(after[i].name, before[i].name) << i;
        EXPECT_EQ(after[i].link, before[i].link) << i;
        EXPECT_EQ(after[i].home, before[i].home) << i;
    }
}

// The Export/Import Manager's record in a saved desktop: python3-olefile
// finds "ZR ExportImport" and its trailing byte sum holds; the stream decodes
// to the version text and the manager's record, and a fresh desktop reads
// the templates back in their order.
TEST(ContentStreams, ExportImportRecord_SavedCheckedByOlefileAndReadBack)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("exchange.zrd"));
    ContentDesktop saved;
    ASSERT_TRUE(saved.CreateManagers(nullptr, nullptr, 2));
    CZRO_ExportImportManager *manager = saved.managers().exportImportManager();
    ASSERT_TRUE(manager);
    // "Office" comes before "Home" on purpose for the check below: a list sorted by name would
    // come back the other way round, so the test also pins the order of insertion.
    for (const char *name : { "Office", "Home" }) {
        CExportTemplate t;
        t.AttachToManager(nullptr);
        t.SetName(QString::fromLatin1(name));
        t.SetComment(QStringLiteral("weekly"));
        manager->AppendExportTemplate(t);
    }
    CImportTemplate rules;
    rules.SetName(QStringLiteral("My rules"));
    rules.setRule(CImportTemplate::NoReplaceImages, 0);
    manager->AppendImportTemplate(rules);
    const QByteArray record = recordOf(manager);
    {
        DesktopFile file(path, true);
        EXPECT_EQ(saved.streams().Stream(streammask::ExportImport, file.get(), false, false, nullptr), 1);
        const QByteArray content = decoded(file.get(), QStringLiteral("ZR ExportImport"));
        // The record is compared with the end of the content because the version text stands
        // before it.
        EXPECT_TRUE(content.endsWith(record)) << content.toHex().toStdString();
        EXPECT_TRUE(content.contains("Export Import Ver.1.01"));
    }

    EXPECT_GT(olefileStreamLength(path, QStringLiteral("ZR ExportImport")), 4);

    ContentDesktop read;
    ASSERT_TRUE(read.CreateManagers(nullptr, nullptr, 2));
    {
        DesktopFile file(path, false);
        EXPECT_EQ(read.streams().Stream(streammask::ExportImport, file.get(), true, true, nullptr), 1);
    }
    CZRO_ExportImportManager *back = read.managers().exportImportManager();
    ASSERT_EQ(back->exportTemplateCount(), 2);
    EXPECT_EQ(back->exportTemplateAt(0)->GetName(), QStringLiteral("Office"));
    EXPECT_EQ(back->exportTemplateAt(1)->GetName(), QStringLiteral("Home"));
    EXPECT_EQ(back->exportTemplateAt(1)->GetComment(), QStringLiteral("weekly"));
    ASSERT_EQ(back->importTemplateCount(), 1);
    EXPECT_EQ(back->importTemplateAt(0)->GetName(), QStringLiteral("My rules"));
    EXPECT_EQ(back->importTemplateAt(0)->rule(CImportTemplate::NoReplaceImages), 0);
    // Writing the loaded manager again must give the same bytes, which also covers the fields not
    // checked one by one above.
    EXPECT_EQ(recordOf(back).toHex(), record.toHex());
}

// The Search Manager's record in a saved desktop: python3-olefile finds "ZR
// Search Manager" with its byte sum; the stream decodes to the version text
// and the 453-byte record, and a fresh desktop reads the options back.
TEST(ContentStreams, SearchManagerRecord_SavedCheckedByOlefileAndReadBack)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("search.zrd"));
    ContentDesktop saved;
    ASSERT_TRUE(saved.CreateManagers(nullptr, nullptr, 2));
    CZRO_SearchManager *manager = saved.managers().searchManager();
    ASSERT_TRUE(manager);
    manager->ApplyOptions({ 0, 6, 900, 1, 1 });
    SearchCriteria c;
    c.kind = SearchCriteria::Headlines;
    c.unreadOnly = 1;
    manager->SetCriteria(c);
    const QByteArray record = recordOf(manager);
    // Pins the length of the stored record: a field added, dropped or widened changes the layout
    // of the file and fails here, before the streams are compared.
    ASSERT_EQ(record.size(), 453);
    {
        DesktopFile file(path, true);
        EXPECT_EQ(saved.streams().Stream(streammask::SearchManager, file.get(), false, false, nullptr), 1);
        const QByteArray content = decoded(file.get(), QStringLiteral("ZR Search Manager"));
        EXPECT_TRUE(content.endsWith(record)) << content.toHex().toStdString();
        EXPECT_TRUE(content.contains("Search Manager Ver.1.03"));
    }
    EXPECT_GT(olefileStreamLength(path, QStringLiteral("ZR Search Manager")), 4);

    ContentDesktop read;
    ASSERT_TRUE(read.CreateManagers(nullptr, nullptr, 2));
    {
        DesktopFile file(path, false);
        EXPECT_EQ(read.streams().Stream(streammask::SearchManager, file.get(), true, true, nullptr), 1);
    }
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // without them the commas in the list would split it into several macro arguments.
    EXPECT_EQ(read.managers().searchManager()->options(), (CZRO_SearchManager::Options { 0, 6, 900, 1, 1 }));
    EXPECT_EQ(read.managers().searchManager()->rememberedCriteria().kind, SearchCriteria::Headlines);
    EXPECT_EQ(read.managers().searchManager()->rememberedCriteria().unreadOnly, 1);
    EXPECT_EQ(recordOf(read.managers().searchManager()).toHex(), record.toHex());
}

// The cabinets' row of the stream table runs the Duzeved Oruzoza's own
// routine: its streams decode to the records, a fresh desktop reads them,
// and a damaged cabinet is dropped and told through the manager's prompts.
TEST(ContentStreams, CabinetsRow_WritesTheRecordsAndTellsTheManagersHostOfADroppedCabinet)
{
    vrtest::TempDir dir;
    const QString path = dir.file(QStringLiteral("cabinets.zrd"));
    // One recorder serves the saving desktop and both reading ones, so the prompts it holds add up
    // over the whole test.
    TestDesktopServices services;
    ContentDesktop saved(services);
    ASSERT_TRUE(saved.CreateManagers(nullptr, nullptr, 2));
    CZRO_CabinetManager *cabinets = saved.GetCabinetManager();
    cabinets->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0)->SetName(QStringLiteral("Work"), true);
    cabinets->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0)->SetName(QStringLiteral("Play"), true);
    const std::vector<Shape> before = shapeOf(cabinets);
    // The middle cabinet, "Work", is the one to be damaged, so a correct load must keep a
    // neighbour on each side of it.
    const QString damaged = GuidToStorageName(cabinets->cabinetAt(1)->objectGuid());
    {
        DesktopFile file(path, true);
        EXPECT_EQ(saved.streams().Stream(streammask::Cabinets, file.get(), false, false, nullptr), 1);
        pf::ComPtr<pf::IStorage> portals;
        ASSERT_EQ(file->OpenStorageA(
                      QStringLiteral("ZR Portals"), pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE, portals.put()),
            pf::S_OK);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(decoded(portals.get(), GuidToStorageName(cabinets->cabinetAt(i)->objectGuid())).toHex(),
                recordOf(cabinets->cabinetAt(i)).toHex())
                << i;
        const QByteArray index = decoded(portals.get(), QStringLiteral("ZR PortalsRep"));
        const QByteArray version = QByteArrayLiteral("Portals Ver.1.0");
        EXPECT_TRUE(index.contains(version));
        // The index stream ends with the cabinet manager's own record; the cabinets themselves are
        // in the streams compared above.
        EXPECT_TRUE(index.endsWith(recordOf(cabinets))) << index.toHex().toStdString();
    }

    {
        ContentDesktop read(services);
        EXPECT_EQ(read.readCabinets(path, true), 1);
        const std::vector<Shape> after = shapeOf(read.GetCabinetManager());
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].guid, before[i].guid) << i;
            EXPECT_EQ(after[i].name, before[i].name) << i;
        }
        // The intact file is read with verification and must drop nothing.
        EXPECT_TRUE(read.GetCabinetManager()->droppedCabinets().isEmpty());
    }
    // Nothing may have been asked so far; the count of 1 checked after the damaged load then
    // belongs to that load alone.
    EXPECT_TRUE(services.recorder.asked.isEmpty());

    damageStream(path, QStringLiteral("ZR Portals"), damaged);
    ContentDesktop read(services);
    // The row still answers 1 with a cabinet lost, so its answer alone does not show that the load
    // was complete. The dropped list and the prompt do.
    EXPECT_EQ(read.readCabinets(path, false), 1);
    CZRO_CabinetManager *left = read.GetCabinetManager();
    // The first and third cabinets remain and close up, so "Play" moves from index 2 to index 1.
    ASSERT_EQ(left->children().size(), 2u);
    EXPECT_EQ(left->cabinetAt(0)->objectGuid(), before.front().guid);
    EXPECT_EQ(left->cabinetAt(1)->GetName(), QStringLiteral("Play"));
    // Counted from the last cabinet, as the load reads them.
    const QString named
        = QStringLiteral("Cabinet 2 of 3 {%1}").arg(cabinets->cabinetAt(1)->objectGuid().Format());
    // Counting from the last, "Play" is 1, "Work" is 2 and the default cabinet is 3. The middle
    // one of three has the same number from either end.
    EXPECT_EQ(left->droppedCabinets(), QStringList { named });
    // Stops here unless there is exactly one prompt, since last() below needs one to return.
    ASSERT_EQ(services.recorder.asked.size(), 1);
    const pf::UserPrompt &told = services.recorder.last();
    EXPECT_TRUE(told.text.contains(named)) << told.text.toStdString();
    EXPECT_EQ(told.textId, IDS_FOLLOWING_DATA_DESKTOP_FILE_CORRUPTED);
    // A single OK button: the user is informed of the loss and is given no choice about it.
    EXPECT_EQ(told.style, pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
}

TEST(ContentStreams, LinkLibraryHost_WithoutADesktopFile)
{
    auto *host = new CZR_LinkLibraryHost(nullptr);
    ILinkLibraryHost *library = nullptr;
    ASSERT_EQ(host->QueryInterface(IID_ILinkLibraryHost, reinterpret_cast<void **>(&library)), pf::S_OK);
    pf::IStream *stream = reinterpret_cast<pf::IStream *>(1);
    // S_FALSE counts as success under the usual COM test, so the exact value is compared. The icon
    // storage below, by contrast, fails outright when there is no desktop.
    EXPECT_EQ(library->OpenDataStream(0, &stream), pf::S_FALSE);
    pf::IStorage *icons = nullptr;
    EXPECT_EQ(library->OpenIconStorage(&icons), pf::E_FAIL);
    library->Release();
}

// The build's standard desktop and its template, which a first start copies
// for the user, hold the default content.
TEST(ContentStreams, StandardDesktop_HoldsPrivateSystemHome)
{
    for (const char *name : { "/Velunor Data/Standard.zrd", "/Velunor Data/Templates/Standard.zrd" }) {
        // Adds the file's name to any failure below, as both files go through the same checks.
        SCOPED_TRACE(name);
        const QString path = vrtest::binDir() + QString::fromLatin1(name);
        ASSERT_TRUE(QFileInfo(path).isFile()) << qPrintable(path);
        // A new desktop for each file, so nothing read from the first can satisfy the checks on
        // the second.
        ContentDesktop read;
        EXPECT_EQ(read.readCabinets(path, true), 1);
        CZRO_CabinetManager *cabinets = read.GetCabinetManager();
        // The counts are asserted at each level before the child at index 0 is used, so an empty
        // level ends the test instead of being indexed.
        ASSERT_EQ(cabinets->children().size(), 1u);
        CZRO_Cabinet *cabinet = cabinets->cabinetAt(0);
        EXPECT_EQ(cabinet->GetName(), QStringLiteral("Private"));
        ASSERT_EQ(cabinet->children().size(), 1u);
        EXPECT_EQ(cabinet->drawerAt(0)->GetName(), QStringLiteral("System"));
        ASSERT_EQ(cabinet->drawerAt(0)->children().size(), 1u);
        // The home mark is checked apart from the name, as a section merely called "Home" would
        // not carry it.
        EXPECT_TRUE(cabinet->drawerAt(0)->sectionAt(0)->isHome());
        EXPECT_EQ(cabinet->drawerAt(0)->sectionAt(0)->GetName(), QStringLiteral("Home"));
    }
}

} // namespace
