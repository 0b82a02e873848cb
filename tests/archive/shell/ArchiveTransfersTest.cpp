// Archive items leaving their archive: the clipboard records byte for byte,
// the readers of records from outside, the item context menu (greying,
// verbs, default, delete notices, Open and its question) and the cleaner
// of opened files.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/shell/ArchiveDataObject.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveItemMenu.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/ArchiveUiHooks.h"
#include "archive/shell/TempFileCleaner.h"
#include "platform/com/ClassRegistry.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

using namespace pf;
using namespace pf::shell;

namespace {

bool sh(const QString &dir, const QString &command)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
               { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) })
        == 0;
}

ComPtr<CArchiveFolder> openFolder(const QString &path, const Guid &clsid = CLSID_ZipFolder)
{
    ComPtr<IShellFolder> folder;
    if (failed(com::ClassRegistry::instance().createInstance(clsid, IID_IShellFolder, folder)))
        return {};
    ComPtr<IPersistFolder> persist;
    if (failed(folder.queryInterface(IID_IPersistFolder, persist)))
        return {};
    const IdList list = listFromPathAs(QFile::encodeName(path), false);
    if (list.isNull() || failed(persist->Initialize(list.data())))
        return {};
    ComPtr<IArchiveFolder> af;
    folder.queryInterface(IID_IArchiveFolder, af);
    auto *raw = static_cast<CArchiveFolder *>(af.get());
    raw->AddRef();
    return ComPtr<CArchiveFolder>::adopt(raw);
}

std::vector<IdList> items(IShellFolder *folder)
{
    std::vector<IdList> out;
    ComPtr<IEnumIDList> e;
    if (failed(folder->EnumObjects(nullptr, 0xE0, e.put())) || !e)
        return out;
    IdList item;
    while (e->Next(&item) == S_OK)
        out.push_back(item);
    return out;
}

IdList itemNamed(IShellFolder *folder, const char *name)
{
    for (const IdList &i : items(folder))
        if (ArchiveItem::name(i.data()) == QByteArrayView(name))
            return i;
    return {};
}

ComPtr<CArchiveFolder> subFolder(CArchiveFolder *root, const char *name)
{
    const IdList item = itemNamed(root, name);
    void *out = nullptr;
    if (item.isNull() || failed(root->BindToObject(item.data(), IID_IArchiveFolder, &out)) || !out)
        return {};
    return ComPtr<CArchiveFolder>::adopt(static_cast<CArchiveFolder *>(static_cast<IArchiveFolder *>(out)));
}

QByteArray z(const char *text)
{
    return QByteArray(text) + '\0';
}

class Transfers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        src = dir.filePath(QStringLiteral("src"));
        QDir().mkpath(src + QStringLiteral("/docs"));
        vrtest::writeFileBytes(src + QStringLiteral("/docs/a.txt"), "a");
        vrtest::writeFileBytes(src + QStringLiteral("/docs/b.txt"), QByteArray(3000, 'b'));
        zip = dir.filePath(QStringLiteral("x.zip"));
        ASSERT_TRUE(sh(src,
            QStringLiteral("touch -d '2021-03-04 05:06:08' docs/a.txt docs/b.txt && zip -qr '%1' docs")
                .arg(zip)));
        archiveUiHooks().messageBox = [this](QWidget *, const QString &text, const QString &, unsigned) {
            boxes << text;
            return boxAnswer;
        };
        archiveUiHooks().clipboardData = [this]() { return clipboard.get(); };
    }
    void TearDown() override
    {
        archiveUiHooks().messageBox = nullptr;
        archiveUiHooks().clipboardData = nullptr;
        archiveUiHooks().confirmDelete = nullptr;
    }
    // The data object of docs/a.txt and docs/b.txt.
    ComPtr<CArchiveDataObject> docsObject(CArchiveFolder *docs)
    {
        const IdList a = itemNamed(docs, "a.txt");
        const IdList b = itemNamed(docs, "b.txt");
        const u8 *lists[] = { a.data(), b.data() };
        void *out = nullptr;
        if (failed(docs->GetUIObjectOf(nullptr, 2, lists, dnd::IID_IDataObject, &out)) || !out)
            return {};
        return ComPtr<CArchiveDataObject>::adopt(
            static_cast<CArchiveDataObject *>(static_cast<dnd::IDataObject *>(out)));
    }
    ComPtr<CArchiveItemMenu> menuOf(CArchiveFolder *folder, const IdList &item)
    {
        const u8 *lists[] = { item.data() };
        void *out = nullptr;
        if (failed(folder->GetUIObjectOf(nullptr, 1, lists, IID_IContextMenu, &out)) || !out)
            return {};
        return ComPtr<CArchiveItemMenu>::adopt(
            static_cast<CArchiveItemMenu *>(static_cast<IContextMenu2 *>(static_cast<IContextMenu *>(out))));
    }
    QTemporaryDir dir;
    QString src;
    QString zip;
    QStringList boxes;
    int boxAnswer = ui::IDNO;
    std::unique_ptr<QMimeData> clipboard;
};

} // namespace

TEST_F(Transfers, RecordsOfTwoMembersAreByteExact)
{
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ASSERT_TRUE(root);
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    ASSERT_TRUE(docs);
    ComPtr<CArchiveDataObject> object = docsObject(docs.get());
    ASSERT_TRUE(object);
    const QByteArray path = zip.toUtf8();
    EXPECT_EQ(object->hdropRecord(), path + '\0' + z("docs/a.txt") + z("docs/b.txt") + '\0');
    object->SetCut(true);
    EXPECT_EQ(object->privateRecord(),
        QByteArray("\x01\0\0\0", 4) + path + '\0' + z("docs") + z("docs/a.txt") + z("docs/b.txt") + '\0');

    // The array: count, offsets, the archive file's list, each item's list
    // from the archive's root.
    IdListArray array;
    ASSERT_TRUE(readIdListArray(object->idListArrayRecord(), &array));
    EXPECT_TRUE(listsEqual(array.parent.data(), root->archiveFileList()));
    ASSERT_EQ(array.items.size(), 2);
    EXPECT_EQ(array.items[0].count(), 2);
    EXPECT_EQ(ArchiveItem::name(array.items[0].data()), QByteArrayView("docs"));
    EXPECT_EQ(ArchiveItem::name(array.items[1].last().data()), QByteArrayView("b.txt"));

    const QByteArray fgd = object->fileGroupDescriptor();
    ASSERT_EQ(fgd.size(), 4 + 2 * 332);
    auto u32at = [&](int at) {
        return u32(u8(fgd[at])) | u32(u8(fgd[at + 1])) << 8 | u32(u8(fgd[at + 2])) << 16
            | u32(u8(fgd[at + 3])) << 24;
    };
    EXPECT_EQ(u32at(0), 2u);
    const int second = 4 + 332;
    EXPECT_EQ(u32at(second), 0x64u);
    EXPECT_EQ(u32at(second + 64), 0u);
    EXPECT_EQ(u32at(second + 68), 3000u);
    EXPECT_EQ(QByteArray(fgd.constData() + second + 72), QByteArray("b.txt"));
    const u64 ft = u64(u32at(second + 56)) | u64(u32at(second + 60)) << 32;
    EXPECT_EQ(ft, ArchiveItem::fileTime(itemNamed(docs.get(), "b.txt").data()));
}

TEST_F(Transfers, DescriptorsAreRefusedRightAfterThePrivateRecord)
{
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    ComPtr<CArchiveDataObject> object = docsObject(docs.get());
    ASSERT_TRUE(object);
    QByteArray medium;
    const u32 priv = dnd::registerFormat(QStringLiteral("Velunor Archive Private"));
    const u32 fgd = dnd::registerFormat(QStringLiteral("FileGroupDescriptor"));
    ASSERT_EQ(object->GetData(dnd::formatEtcFor(priv), &medium), S_OK);
    EXPECT_EQ(object->GetData(dnd::formatEtcFor(fgd), &medium), dnd::DV_E_FORMATETC);
    EXPECT_EQ(object->QueryGetData(dnd::formatEtcFor(fgd)), S_OK);
    EXPECT_EQ(object->GetData(dnd::formatEtcFor(fgd), &medium), S_OK);
    EXPECT_EQ(
        object->GetData(dnd::formatEtcFor(dnd::registerFormat(QStringLiteral("FileContents"))), &medium),
        dnd::DV_E_FORMATETC);
}

TEST(ArchiveRecords, TruncatedBlocksAreRefused)
{
    const QByteArray hdrop = z("/t/x.zip") + z("docs/a.txt") + '\0';
    const QByteArray priv = QByteArray("\0\0\0\0", 4) + z("/t/x.zip") + z("docs") + z("docs/a.txt") + '\0';
    QString path;
    QList<QByteArray> names;
    ASSERT_TRUE(ReadArchiveHdropRecord(hdrop, &path, &names));
    EXPECT_EQ(path, QStringLiteral("/t/x.zip"));
    EXPECT_EQ(names, QList<QByteArray> { "docs/a.txt" });
    bool cut = true;
    QByteArray folder;
    ASSERT_TRUE(ReadArchivePrivateRecord(priv, &cut, &path, &folder, &names));
    EXPECT_FALSE(cut);
    EXPECT_EQ(folder, QByteArray("docs"));
    for (int cutAt = 0; cutAt < hdrop.size(); ++cutAt)
        EXPECT_FALSE(ReadArchiveHdropRecord(hdrop.left(cutAt), &path, &names)) << cutAt;
    for (int cutAt = 0; cutAt < priv.size(); ++cutAt)
        EXPECT_FALSE(ReadArchivePrivateRecord(priv.left(cutAt), &cut, &path, &folder, &names)) << cutAt;
    EXPECT_FALSE(ReadArchiveHdropRecord(z("/t/x.zip") + '\0', &path, &names)) << "no item";
}

struct GreyRow
{
    const char *name;
    const char *make; // shell command making "t.<ext>" from docs/
    const char *file;
    Guid clsid;
    bool readOnly;
    std::vector<u32> greyed;
    std::vector<u32> enabled;
};

class MenuGreying : public Transfers, public ::testing::WithParamInterface<GreyRow>
{
};

TEST_P(MenuGreying, ByArchiveType)
{
    const GreyRow &row = GetParam();
    const QString archive = dir.filePath(QString::fromLatin1(row.file));
    ASSERT_TRUE(sh(src, QString::fromLatin1(row.make).arg(archive)));
    if (row.readOnly)
        QFile::setPermissions(archive, QFile::ReadOwner);
    ComPtr<CArchiveFolder> root = openFolder(archive, row.clsid);
    ASSERT_TRUE(root);
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    ASSERT_TRUE(docs);
    ComPtr<CArchiveItemMenu> menu = menuOf(docs.get(), itemNamed(docs.get(), "a.txt"));
    ASSERT_TRUE(menu);
    ui::Menu m;
    const HResult rc = menu->QueryContextMenu(&m, 0, 100, 0x7FFF, 0);
    EXPECT_EQ(rc, hr(100 + 262 + 1 - 100));
    for (u32 id : row.greyed)
        EXPECT_TRUE(m.itemAt(m.positionOf(100 + id))->flags & ui::mf::GRAYED) << id;
    for (u32 id : row.enabled)
        EXPECT_FALSE(m.itemAt(m.positionOf(100 + id))->flags & ui::mf::GRAYED) << id;
    QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(Types, MenuGreying,
    ::testing::Values(GreyRow { "WritableZip", "zip -qr '%1' docs", "t.zip", CLSID_ZipFolder, false, {},
                          { 17, 18, 24, 25, 257, 262 } },
        GreyRow { "ReadOnlyZip", "zip -qr '%1' docs", "t.zip", CLSID_ZipFolder, true, { 17, 18, 24 },
            { 25, 257, 262 } },
        GreyRow {
            "Tar", "tar -cf '%1' docs", "t.tar", CLSID_TarFolder, false, { 17, 18, 24 }, { 25, 257, 262 } },
        GreyRow {
            "Lzh", "lha -aq '%1' docs", "t.lzh", CLSID_LhaFolder, false, { 17, 18, 24, 257, 262 }, { 25 } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Transfers, MenuDefaultPasteAndVerbs)
{
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ASSERT_TRUE(root);
    const IdList docsItem = itemNamed(root.get(), "docs");
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    struct Row
    {
        bool folder;
        u32 preview;
        bool clipboardFiles;
        u32 expectedDefault;
        bool paste;
    } rows[] = { { true, 0, true, 260, true }, { true, 0, false, 260, false },
        { false, 1, false, 262, false }, { false, 0, false, 257, false } };
    for (const Row &r : rows) {
        {
            CArchiveSettings s;
            s.SetPreviewOnDblClk(r.preview);
            s.Save();
        }
        clipboard = std::make_unique<QMimeData>();
        if (r.clipboardFiles)
            clipboard->setUrls({ QUrl::fromLocalFile(zip) });
        ComPtr<CArchiveItemMenu> menu
            = r.folder ? menuOf(root.get(), docsItem) : menuOf(docs.get(), itemNamed(docs.get(), "a.txt"));
        ASSERT_TRUE(menu);
        ui::Menu m;
        menu->QueryContextMenu(&m, 0, 1, 0x7FFF, 0);
        EXPECT_EQ(m.defaultItem(), i64(1 + r.expectedDefault));
        EXPECT_EQ(m.positionOf(1 + 26) >= 0, r.paste);
    }
    ComPtr<CArchiveItemMenu> menu = menuOf(docs.get(), itemNamed(docs.get(), "a.txt"));
    QByteArray text;
    ASSERT_EQ(menu->GetCommandString(257, gcs::VERBA, &text), S_OK);
    EXPECT_EQ(text, QByteArray("Extract"));
    ASSERT_EQ(menu->GetCommandString(24, gcs::HELPTEXTA, &text), S_OK);
    EXPECT_EQ(text, QByteArray("Removes the selected items and copies them onto the clipboard."));
    EXPECT_EQ(menu->GetCommandString(999, gcs::VERBA, &text), S_OK);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(menu->GetCommandString(17, gcs::VALIDATEA, &text), E_NOTIMPL);
    CmInvokeCommandInfo open;
    open.verb = "open";
    EXPECT_EQ(menu->InvokeCommand(open), E_INVALIDARG);
    CmInvokeCommandInfo extract;
    extract.verb = "EXTRACT";
    EXPECT_EQ(menu->InvokeCommand(extract), S_OK);
    EXPECT_EQ(vrtest::fileBytes(dir.filePath(QStringLiteral("a.txt"))), QByteArray("a"));
}

namespace {
std::vector<std::pair<u32, QByteArray>> g_events;
void recordEvent(u32 event, const u8 *list1, const u8 *, void *)
{
    QByteArray last;
    for (const u8 *p = list1; p && !isListEnd(p); p = nextItem(p))
        last = ArchiveItem::name(p).toByteArray();
    g_events.emplace_back(event, last);
}
} // namespace

TEST_F(Transfers, DeletingTwoFoldersReportsTheFirstThenTheParent)
{
    QDir().mkpath(src + QStringLiteral("/other"));
    vrtest::writeFileBytes(src + QStringLiteral("/other/o.txt"), "o");
    vrtest::writeFileBytes(src + QStringLiteral("/keep.txt"), "k");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr '%1' other keep.txt").arg(zip)));
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ASSERT_TRUE(root);
    const IdList docs = itemNamed(root.get(), "docs");
    const IdList other = itemNamed(root.get(), "other");
    const u8 *lists[] = { docs.data(), other.data() };
    void *out = nullptr;
    ASSERT_EQ(root->GetUIObjectOf(nullptr, 2, lists, IID_IContextMenu, &out), S_OK);
    auto menu = ComPtr<IContextMenu>::adopt(static_cast<IContextMenu *>(out));
    QStringList asked;
    archiveUiHooks().confirmDelete
        = [&](QWidget *, const QString &, const QString &first, int count, bool folder) {
              asked << QStringLiteral("%1 %2 %3").arg(first).arg(count).arg(folder);
              return ui::IDOK;
          };
    g_events.clear();
    ArchiveModule::registerCallback(&recordEvent, nullptr);
    CmInvokeCommandInfo del;
    del.verb = "delete";
    EXPECT_EQ(menu->InvokeCommand(del), S_OK);
    ArchiveModule::unregisterCallback(&recordEvent);
    EXPECT_EQ(asked, QStringList { QStringLiteral("docs/ 2 0") });
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].first, 0x10u);
    EXPECT_EQ(g_events[0].second, QByteArray("docs"));
    EXPECT_EQ(g_events[1].first, 0x1000u);
    QByteArray listing;
    vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }, &listing);
    EXPECT_EQ(listing, QByteArray("keep.txt\n"));
}

TEST_F(Transfers, OpenHandsDataToTheDefaultProgramAndAsksBeforeAProgram)
{
    vrtest::writeFileBytes(src + QStringLiteral("/docs/run.sh"), "#!/bin/sh\necho hi\n");
    vrtest::writeFileBytes(src + QStringLiteral("/docs/app.desktop"), "[Desktop Entry]\nExec=true\n");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' docs/run.sh docs/app.desktop").arg(zip)));
    QStringList executed;
    VerbHooks hooks = verbHooks();
    VerbHooks recording = hooks;
    recording.execute = [&](const QString &target, const QString &, const QString &, const QString &) {
        executed << QFileInfo(target).fileName();
        return 33;
    };
    setVerbHooks(recording);
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    ASSERT_TRUE(docs);
    struct Row
    {
        const char *member;
        int answer;
        bool asked;
        bool run;
    } rows[] = { { "a.txt", ui::IDNO, false, true }, { "run.sh", ui::IDNO, true, false },
        { "app.desktop", ui::IDNO, true, false }, { "run.sh", ui::IDYES, true, true } };
    for (const Row &r : rows) {
        executed.clear();
        boxes.clear();
        boxAnswer = r.answer;
        ComPtr<CArchiveItemMenu> menu = menuOf(docs.get(), itemNamed(docs.get(), r.member));
        ASSERT_TRUE(menu);
        CmInvokeCommandInfo info;
        info.verb = "Preview";
        EXPECT_EQ(menu->InvokeCommand(info), S_OK);
        EXPECT_EQ(!boxes.isEmpty(), r.asked) << r.member;
        if (r.asked) {
            EXPECT_TRUE(boxes.first().contains(QString::fromLatin1(r.member))) << boxes.first().toStdString();
        }
        EXPECT_EQ(executed, r.run ? QStringList { QString::fromLatin1(r.member) } : QStringList())
            << r.member;
    }
    setVerbHooks(hooks);
}

TEST(TempFileCleaner, RemovesAFileAndItsFolderOnceNobodyHoldsIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("{guid}"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/open.txt");
    vrtest::writeFileBytes(file, "x");
    CTempFileCleaner cleaner;
    cleaner.setTiming(-1, 2); // the test makes the passes
    QFile held(file);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    EXPECT_TRUE(CTempFileCleaner::isHeldOpen(file));
    cleaner.Add(file);
    EXPECT_TRUE(cleaner.Pass()) << "the first pass only counts";
    EXPECT_TRUE(cleaner.Pass()) << "held open, it stays";
    EXPECT_TRUE(QFileInfo::exists(file));
    held.close();
    EXPECT_FALSE(cleaner.Pass());
    EXPECT_EQ(cleaner.pending(), 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
    cleaner.Stop();
}
