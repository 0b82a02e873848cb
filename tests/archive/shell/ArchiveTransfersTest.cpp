// Archive items leaving their archive: the clipboard records byte for byte,
// the readers of records from outside, the item context menu (greying,
// verbs, default, delete notices, Open and its question) and the cleaner
// of opened files, and drops onto an archive view's folder.

#include "tests/archive/shell/ArchiveFolderFixtures.h"
#include "tests/archive/shell/FakeArchiveUi.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveDataObject.h"
#include "archive/shell/ArchiveDropTarget.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveItemId.h"
#include "archive/shell/ArchiveItemMenu.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/ArchiveSettings.h"
#include "archive/shell/TempFileCleaner.h"
#include "platform/com/ClassRegistry.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/DataObject.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/Shell.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/menu/Menu.h"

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

// Runs the command in the given folder and reports whether all of it worked. The && stops before
// the command when cd fails, so a missing folder gives false too. The folder goes between single
// quotes, so spaces in it are fine but it must not contain a single quote itself. Both values go
// in with one arg call, so a percent sign in the path is not read as a placeholder.
bool sh(const QString &dir, const QString &command)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
               { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) })
        == 0;
}

using archivetest::itemNamed;
using archivetest::openFolder;
using archivetest::subFolder;

// Gives the text with its terminating NUL counted as part of the bytes, as the records store their
// strings: z("docs") has 5 bytes. A plain QByteArray of the text would leave the NUL out and the
// byte comparisons would fail.
QByteArray z(const char *text)
{
    return QByteArray(text) + '\0';
}

// Fixture with a fresh x.zip holding docs/a.txt (1 byte) and docs/b.txt (3000 bytes), and a fake
// user interface in place of boxes and clipboard. Members are destroyed in reverse order, so the
// class registrations go first, then the interface they refer to, then the prompts and clipboard
// that the interface refers to. Keep that order when adding members.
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
        // The time is set before zipping because zip copies it into the entries. The seconds are
        // even, which fits the two-second steps of a zip entry's DOS time. Running zip inside src
        // makes the stored names start with docs/.
        ASSERT_TRUE(sh(src,
            QStringLiteral("touch -d '2021-03-04 05:06:08' docs/a.txt docs/b.txt && zip -qr '%1' docs")
                .arg(zip)));
        // Records the text of each question that reaches the fallback and answers with boxAnswer
        // as it stands at that moment, so a test can change the answer between two calls. The
        // preset answer is No.
        prompts.fallback = [this](const pf::UserPrompt &prompt, bool *) {
            boxes << prompt.text;
            return boxAnswer;
        };
        archiveUi.promptsInUse = &prompts;
        // The pointer is fetched anew at each call, so a test may replace the clipboard object at
        // any time. Until a test sets one, the result is null.
        archiveUi.clipboard = [this]() { return clipboard.get(); };
    }
    // The data object of docs/a.txt and docs/b.txt.
    ComPtr<CArchiveDataObject> docsObject(CArchiveFolder *docs)
    {
        // The two lists stay in local variables because the array below holds bare pointers into
        // their data, which must live until GetUIObjectOf returns.
        const IdList a = itemNamed(docs, "a.txt");
        const IdList b = itemNamed(docs, "b.txt");
        const u8 *lists[] = { a.data(), b.data() };
        void *out = nullptr;
        if (failed(docs->GetUIObjectOf(nullptr, 2, lists, dnd::IID_IDataObject, &out)) || !out)
            return {};
        // The void pointer holds an IDataObject, so it is cast back to that interface first and
        // then down to the class. Going straight from void to the class would skip any pointer
        // adjustment between base and derived. adopt takes over the reference that the call handed
        // out, without adding another.
        return ComPtr<CArchiveDataObject>::adopt(
            static_cast<CArchiveDataObject *>(static_cast<dnd::IDataObject *>(out)));
    }
    // Asks the folder for the context menu of one item. A failure gives an empty pointer, which
    // the tests check before using the menu.
    ComPtr<CArchiveItemMenu> menuOf(CArchiveFolder *folder, const IdList &item)
    {
        const u8 *lists[] = { item.data() };
        void *out = nullptr;
        if (failed(folder->GetUIObjectOf(nullptr, 1, lists, IID_IContextMenu, &out)) || !out)
            return {};
        // The steps down follow the inheritance from IContextMenu over IContextMenu2 to the class,
        // for the same reason as in docsObject: the first cast must name the interface that was
        // asked for.
        return ComPtr<CArchiveItemMenu>::adopt(
            static_cast<CArchiveItemMenu *>(static_cast<IContextMenu2 *>(static_cast<IContextMenu *>(out))));
    }
    QTemporaryDir dir;
    QString src;
    QString zip;
    QStringList boxes;
    RecordingPrompts prompts;
    int boxAnswer = ui::IDNO;
    std::unique_ptr<QMimeData> clipboard;
    // The folders' user interface, and the classes made with it.
    FakeArchiveUi archiveUi;
    ArchiveModule::ClassRegistrations classes { archiveUi };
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
    // The layout is the archive's path, then each member's name from the archive's root, each
    // closed by a NUL, and one more NUL as the end of the list. For two members that is the path
    // length plus 1 + 11 + 11 + 1 bytes.
    EXPECT_EQ(object->hdropRecord(), path + '\0' + z("docs/a.txt") + z("docs/b.txt") + '\0');
    // The flag is set before the private record is built, and shows up as the 1 in its first four
    // bytes. The length 4 is passed explicitly because a plain C string would end at the first
    // NUL. After the path comes one string more than in the other record: the folder the items
    // were taken from.
    object->SetCut(true);
    EXPECT_EQ(object->privateRecord(),
        QByteArray("\x01\0\0\0", 4) + path + '\0' + z("docs") + z("docs/a.txt") + z("docs/b.txt") + '\0');

    // The array: count, offsets, the archive file's list, each item's list
    // from the archive's root.
    IdListArray array;
    ASSERT_TRUE(readIdListArray(object->idListArrayRecord(), &array));
    EXPECT_TRUE(listsEqual(array.parent.data(), root->archiveFileList()));
    ASSERT_EQ(array.items.size(), 2);
    // Counted from the archive's root, a.txt takes two items, docs and then a.txt. Hence the first
    // item of a list is the folder and the last is the member itself.
    EXPECT_EQ(array.items[0].count(), 2);
    EXPECT_EQ(ArchiveItem::name(array.items[0].data()), QByteArrayView("docs"));
    EXPECT_EQ(ArchiveItem::name(array.items[1].last().data()), QByteArrayView("b.txt"));

    const QByteArray fgd = object->fileGroupDescriptor();
    // Four bytes of count and then 332 bytes for each member, 668 in all. The second descriptor
    // therefore starts at byte 336.
    ASSERT_EQ(fgd.size(), 4 + 2 * 332);
    // Reads four bytes with the lowest first: B8 0B 00 00 gives 0xBB8, which is 3000. The cast to
    // u8 comes before the widening, since a char of 0x80 or more could otherwise be extended with
    // sign bits and spoil the higher bytes.
    auto u32at = [&](int at) {
        return u32(u8(fgd[at])) | u32(u8(fgd[at + 1])) << 8 | u32(u8(fgd[at + 2])) << 16
            | u32(u8(fgd[at + 3])) << 24;
    };
    EXPECT_EQ(u32at(0), 2u);
    const int second = 4 + 332;
    EXPECT_EQ(u32at(second), 0x64u);
    // The size is split into a high half at offset 64 and a low half at 68, so 3000 reads as 0 and
    // 3000.
    EXPECT_EQ(u32at(second + 64), 0u);
    EXPECT_EQ(u32at(second + 68), 3000u);
    // Constructing from a bare pointer stops at the first NUL, so the name is compared without the
    // rest of its field. It is the member's own name, without docs/ in front.
    EXPECT_EQ(QByteArray(fgd.constData() + second + 72), QByteArray("b.txt"));
    // The time is stored low half first, at offsets 56 and 60. It must equal the time kept in the
    // item itself, so nothing may be rounded on the way into the descriptor.
    const u64 ft = u64(u32at(second + 56)) | u64(u32at(second + 60)) << 32;
    EXPECT_EQ(ft, ArchiveItem::fileTime(itemNamed(docs.get(), "b.txt").data()));
}

// The object remembers that its private record was just fetched and turns down the next request
// for descriptors. The order of the calls is the test: the refusal holds for that one GetData,
// while the query still says the format is offered and the following GetData delivers it.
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
    // The contents are refused even though the descriptors have just been handed out.
    EXPECT_EQ(
        object->GetData(dnd::formatEtcFor(dnd::registerFormat(QStringLiteral("FileContents"))), &medium),
        dnd::DV_E_FORMATETC);
}

// Both readers must accept the whole block and refuse each shorter prefix of it, down to zero
// bytes. The longest prefix lacks just the final NUL, so a reader may not take the end of the data
// for the end of the list.
TEST(ArchiveRecords, TruncatedBlocksAreRefused)
{
    const QByteArray hdrop = z("/t/x.zip") + z("docs/a.txt") + '\0';
    const QByteArray priv = QByteArray("\0\0\0\0", 4) + z("/t/x.zip") + z("docs") + z("docs/a.txt") + '\0';
    QString path;
    QList<QByteArray> names;
    ASSERT_TRUE(ReadArchiveHdropRecord(hdrop, &path, &names));
    EXPECT_EQ(path, QStringLiteral("/t/x.zip"));
    EXPECT_EQ(names, QList<QByteArray> { "docs/a.txt" });
    // Starts as true so that the false expected below proves the reader wrote the flag.
    bool cut = true;
    QByteArray folder;
    ASSERT_TRUE(ReadArchivePrivateRecord(priv, &cut, &path, &folder, &names));
    EXPECT_FALSE(cut);
    EXPECT_EQ(folder, QByteArray("docs"));
    // The block has 9 + 11 + 1 = 21 bytes, so the cuts run from 0 to 20. At 9 there is a complete
    // path and nothing more; at 20 both strings are complete and the closing NUL is gone.
    for (int cutAt = 0; cutAt < hdrop.size(); ++cutAt)
        EXPECT_FALSE(ReadArchiveHdropRecord(hdrop.left(cutAt), &path, &names)) << cutAt;
    for (int cutAt = 0; cutAt < priv.size(); ++cutAt)
        EXPECT_FALSE(ReadArchivePrivateRecord(priv.left(cutAt), &cut, &path, &folder, &names)) << cutAt;
    // This block is properly closed but names no member, and a list without members counts as a
    // failure as well.
    EXPECT_FALSE(ReadArchiveHdropRecord(z("/t/x.zip") + '\0', &path, &names)) << "no item";
}

// One kind of archive and the commands expected to be greyed or enabled for a member in it. The
// name becomes part of the test's name, so it must consist of letters, digits or underscores.
struct GreyRow
{
    const char *name;
    const char *make; // shell command making "t.<ext>" from docs/
    const char *file;
    Guid clsid;
    bool readOnly;
    // Command numbers count from the first id given to the menu, not from zero in the menu itself.
    std::vector<u32> greyed;
    std::vector<u32> enabled;
};

// Taking the fixture as a base gives each row a fresh src/docs to pack. The row's archive gets a
// name other than x.zip, so it starts out empty.
class MenuGreying : public Transfers, public ::testing::WithParamInterface<GreyRow>
{
};

TEST_P(MenuGreying, ByArchiveType)
{
    const GreyRow &row = GetParam();
    const QString archive = dir.filePath(QString::fromLatin1(row.file));
    ASSERT_TRUE(sh(src, QString::fromLatin1(row.make).arg(archive)));
    // The permission is taken away before the folder is opened, so the folder and its menu meet an
    // archive that is already read-only.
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
    // The result carries the highest command offset plus one. With ids starting at 100 the highest
    // id is 362, and 362 + 1 - 100 gives 263. A caller uses this to place the next block of ids,
    // so a new highest command changes the number.
    EXPECT_EQ(rc, hr(100 + 262 + 1 - 100));
    // The listed numbers are shifted by the first id: 17 is looked up in the menu as 117.
    for (u32 id : row.greyed)
        EXPECT_TRUE(m.itemAt(m.positionOf(100 + id))->flags & ui::mf::GRAYED) << id;
    for (u32 id : row.enabled)
        EXPECT_FALSE(m.itemAt(m.positionOf(100 + id))->flags & ui::mf::GRAYED) << id;
    QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner);
}

// The two zip rows differ in permission alone, which isolates 17, 18 and 24 as the commands that
// need a writable archive. The tar row greys the same three although its file is writable. The lzh
// row greys 257 and 262 on top of them, and 25 stays enabled in all four.
INSTANTIATE_TEST_SUITE_P(Types, MenuGreying,
    ::testing::Values(GreyRow { "WritableZip", "zip -qr '%1' docs", "t.zip", CLSID_ZipFolder, false, {},
                          { 17, 18, 24, 25, 257, 262 } },
        GreyRow { "ReadOnlyZip", "zip -qr '%1' docs", "t.zip", CLSID_ZipFolder, true, { 17, 18, 24 },
            { 25, 257, 262 } },
        GreyRow {
            "Tar", "tar -cf '%1' docs", "t.tar", CLSID_TarFolder, false, { 17, 18, 24 }, { 25, 257, 262 } },
        GreyRow {
            "Lzh", "jlha -aq '%1' docs", "t.lzh", CLSID_LhaFolder, false, { 17, 18, 24, 257, 262 }, { 25 } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Transfers, MenuDefaultPasteAndVerbs)
{
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ASSERT_TRUE(root);
    const IdList docsItem = itemNamed(root.get(), "docs");
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    // A folder has 260 as its default with or without files on the clipboard. For a file the
    // preview setting decides: 262 when it is on, 257 when it is off. The folder's two rows differ
    // in the clipboard alone and show that it governs the paste command.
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
            // The settings are saved before the menu is made. The menu is not handed this object,
            // so the stored value is what it has to go by.
            CArchiveSettings s;
            s.SetPreviewOnDblClk(r.preview);
            s.Save();
        }
        // A new object for each row, so the files of the previous row are gone. A row without
        // files gets an empty clipboard, not a null one.
        clipboard = std::make_unique<QMimeData>();
        if (r.clipboardFiles)
            clipboard->setUrls({ QUrl::fromLocalFile(zip) });
        ComPtr<CArchiveItemMenu> menu
            = r.folder ? menuOf(root.get(), docsItem) : menuOf(docs.get(), itemNamed(docs.get(), "a.txt"));
        ASSERT_TRUE(menu);
        ui::Menu m;
        menu->QueryContextMenu(&m, 0, 1, 0x7FFF, 0);
        // Ids start at 1 here, so the folder's default 260 appears as 261.
        EXPECT_EQ(m.defaultItem(), i64(1 + r.expectedDefault));
        // A negative position means the item is missing, so an unusable paste command is left out
        // of the menu and not greyed.
        EXPECT_EQ(m.positionOf(1 + 26) >= 0, r.paste);
    }
    ComPtr<CArchiveItemMenu> menu = menuOf(docs.get(), itemNamed(docs.get(), "a.txt"));
    QByteArray text;
    ASSERT_EQ(menu->GetCommandString(257, gcs::VERBA, &text), S_OK);
    EXPECT_EQ(text, QByteArray("Extract"));
    ASSERT_EQ(menu->GetCommandString(24, gcs::HELPTEXTA, &text), S_OK);
    EXPECT_EQ(text, QByteArray("Removes the selected items and copies them onto the clipboard."));
    // An unknown command still succeeds but gives no text. The variable held the help text from
    // the call before, so being empty shows that it was cleared.
    EXPECT_EQ(menu->GetCommandString(999, gcs::VERBA, &text), S_OK);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(menu->GetCommandString(17, gcs::VALIDATEA, &text), E_NOTIMPL);
    // The verb "open" is not known to this menu. The command that opens a member answers to
    // "Preview", as the test of Open further down uses it.
    CmInvokeCommandInfo open;
    open.verb = "open";
    EXPECT_EQ(menu->InvokeCommand(open), E_INVALIDARG);
    // The Extract sheet answers OK with an empty target: the archive's folder.
    QStringList offered;
    // Answers in place of the extraction sheet and notes each entry it is offered, with + for a
    // marked one and - for an unmarked one. It returns OK for type 1 alone, so the success
    // expected below also proves which type was passed.
    archiveUi.extract = [&offered](QWidget *, const QString &, ALEntryList &list, bool, int type,
                            QString *target, QString *password) {
        for (ALEntry *e = list.GetFirstEntry(); e; e = e->GetNextEntry())
            offered << QString::fromUtf8(e->m_storage->m_name.GetSafeName()) + (e->GetMark() ? "+" : "-");
        target->clear();
        password->clear();
        return type == 1 ? pf::ui::IDOK : pf::ui::IDCANCEL;
    };
    CmInvokeCommandInfo extract;
    // The menu gives this verb out as "Extract", so the upper case here checks that verbs are
    // matched without regard to case.
    extract.verb = "EXTRACT";
    EXPECT_EQ(menu->InvokeCommand(extract), S_OK);
    // The function refers to the local list by reference and the interface outlives this test
    // body, so it is removed once it has served.
    archiveUi.extract = nullptr;
    // Of the two members of docs, just the selected one is offered, and it is already marked.
    EXPECT_EQ(offered, QStringList({ "docs/a.txt+" }));
    // The file lands beside x.zip under its bare name, with no docs folder made for it.
    EXPECT_EQ(vrtest::fileBytes(dir.filePath(QStringLiteral("a.txt"))), QByteArray("a"));
}

namespace {
// The notices received, in order. The callback is a plain function pointer and cannot capture a
// local, so the list lives outside the test, which must empty it before registering.
std::vector<std::pair<u32, QByteArray>> g_events;
// Walks the first id list to its end and keeps the name of the last item, the thing the notice is
// about. A null or empty list leaves the name empty.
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
    // zip adds these members to the existing x.zip. This has to come before the folder is opened,
    // so that it lists them.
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
    // Stands in for the confirmation, notes what it was asked and agrees. It is called once for
    // the whole selection, with the first name, the number of items and the folder flag.
    archiveUi.deleteQuestion = [&](QWidget *, const QString &, const QString &first, int count, bool folder) {
        asked << QStringLiteral("%1 %2 %3").arg(first).arg(count).arg(folder);
        return ui::IDOK;
    };
    g_events.clear();
    ArchiveModule::registerCallback(&recordEvent, nullptr);
    CmInvokeCommandInfo del;
    del.verb = "delete";
    EXPECT_EQ(menu->InvokeCommand(del), S_OK);
    // Unregistered ahead of the ASSERT below, whose early return would otherwise leave the
    // callback registered for later tests.
    ArchiveModule::unregisterCallback(&recordEvent);
    EXPECT_EQ(asked, QStringList { QStringLiteral("docs/ 2 0") });
    // Two folders are deleted, yet "other" gets no notice of its own: the first notice names docs,
    // and the second, 0x1000, covers the rest.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0].first, 0x10u);
    EXPECT_EQ(g_events[0].second, QByteArray("docs"));
    EXPECT_EQ(g_events[1].first, 0x1000u);
    QByteArray listing;
    vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }, &listing);
    // The complete listing is compared, so the folders' own entries must be gone along with the
    // files in them.
    EXPECT_EQ(listing, QByteArray("keep.txt\n"));
}

TEST_F(Transfers, OpenHandsDataToTheDefaultProgramAndAsksBeforeAProgram)
{
    vrtest::writeFileBytes(src + QStringLiteral("/docs/run.sh"), "#!/bin/sh\necho hi\n");
    vrtest::writeFileBytes(src + QStringLiteral("/docs/app.desktop"), "[Desktop Entry]\nExec=true\n");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' docs/run.sh docs/app.desktop").arg(zip)));
    QStringList &executed = archiveUi.executed;
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    ASSERT_TRUE(docs);
    // The text file is paired with the answer No on purpose: it still runs, which shows that no
    // question stood in the way. run.sh appears with both answers, so the answer alone decides
    // whether it starts.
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
        // Declining the question is not an error; the command reports success whether or not the
        // program was started.
        EXPECT_EQ(menu->InvokeCommand(info), S_OK);
        EXPECT_EQ(!boxes.isEmpty(), r.asked) << r.member;
        if (r.asked) {
            EXPECT_TRUE(boxes.first().contains(QString::fromLatin1(r.member))) << boxes.first().toStdString();
        }
        // The list of started files holds bare member names, so it can be compared without knowing
        // the folder they were extracted to.
        EXPECT_EQ(executed, r.run ? QStringList { QString::fromLatin1(r.member) } : QStringList())
            << r.member;
    }
}

namespace {
// A file that Open extracted for a program: alone in a folder of its own.
QString extractedFile(const QTemporaryDir &dir, const char *name)
{
    const QString folder = dir.filePath(QStringLiteral("{guid}"));
    QDir().mkpath(folder);
    const QString file = folder + u'/' + QLatin1String(name);
    vrtest::writeFileBytes(file, "x");
    return file;
}
} // namespace

TEST(TempFileCleaner, RemovesAFileAndItsFolderOnceNobodyHoldsIt)
{
    QTemporaryDir dir;
    const QString file = extractedFile(dir, "open.txt");
    const QString folder = QFileInfo(file).path();
    // Pass returns true while a file is still waiting and false once none is left. With a count of
    // 2, the first pass leaves the file alone and removal is possible from the second on.
    CTempFileCleaner cleaner;
    cleaner.setTiming(-1, 2); // the test makes the passes
    QFile held(file);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    EXPECT_TRUE(CTempFileCleaner::isHeldOpen(file));
    cleaner.Add(file);
    EXPECT_TRUE(cleaner.Pass()) << "the first pass only counts";
    // This pass reaches the count of 2, so the open handle is all that keeps the file. It remains
    // pending, and the pass after the handle is closed removes it together with its folder.
    EXPECT_TRUE(cleaner.Pass()) << "held open, it stays";
    EXPECT_TRUE(QFileInfo::exists(file));
    held.close();
    EXPECT_FALSE(cleaner.Pass());
    EXPECT_EQ(cleaner.pending(), 0);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(folder));
    cleaner.Stop();
}

// A worker that Stop gives up on outlives its cleaner: it finishes its
// passes on the records it co-owns and touches nothing of the cleaner (one
// that reached into its cleaner ran its pass on freed memory and stuck there).
TEST(TempFileCleaner, AWorkerGivenUpOnEndsItsPassesAfterTheCleanerGoes)
{
    QTemporaryDir dir;
    const QString file = extractedFile(dir, "opened.txt");
    const QString folder = QFileInfo(file).path();
    // Held by pointer so that the test can destroy the cleaner at a chosen moment, while its
    // worker is still busy.
    auto cleaner = std::make_unique<CTempFileCleaner>();
    // Passes only when stopped; Stop waits for nothing, so the worker is
    // still at work when the cleaner goes. Its second pass removes the file.
    cleaner->setTiming(60000, 2, 0);
    cleaner->Add(file);
    cleaner->Stop();
    cleaner.reset();
    // Waits for both to vanish, because the folder can go only after the file in it has; checking
    // the file alone could end the wait between the two steps. The temporary folder must stay
    // alive until then, or its own clean-up would do the removal.
    EXPECT_TRUE(vrtest::waitUntil([&] { return !QFileInfo::exists(file) && !QFileInfo::exists(folder); }));
}

namespace {

u32 fmtOf(const char *name)
{
    return dnd::registerFormat(QString::fromLatin1(name));
}

// A data object carrying files of the disk (as the file manager drops them).
ComPtr<dnd::DataObject> filesObject(const QStringList &paths, u32 extraFlags = 0)
{
    auto *d = new dnd::DataObject;
    // Supplies the reference that adopt takes over at the end without adding one.
    d->AddRef();
    if (extraFlags & 0x1)
        d->setBlock(fmtOf("Shell IDList Array"), QByteArray(8, '\0'));
    if (extraFlags & 0x8)
        d->setBlock(fmtOf("PrinterFriendlyName"), z("printer"));
    if (!paths.isEmpty()) {
        // The files go in as encoded file URLs, each line ended by CR LF. This differs from the
        // archive's own record, which separates plain names with NULs.
        QByteArray uris;
        for (const QString &p : paths)
            uris += QUrl::fromLocalFile(p).toEncoded() + "\r\n";
        d->setBlock(dnd::cf::HDROP, uris);
    }
    return ComPtr<dnd::DataObject>::adopt(d);
}

// Asks the folder for its drop target, so what is dropped on it goes into that folder. The cast
// passes through IDropTarget because that is the pointer type the call stored.
ComPtr<CArchiveDropTarget> dropTargetOf(CArchiveFolder *folder)
{
    void *out = nullptr;
    if (failed(folder->CreateViewObject(nullptr, dnd::IID_IDropTarget, &out)) || !out)
        return {};
    return ComPtr<CArchiveDropTarget>::adopt(
        static_cast<CArchiveDropTarget *>(static_cast<dnd::IDropTarget *>(out)));
}

// Reads the names from the archive on disk, one to a line as in "docs/a.txt", so it shows what was
// really written and not what an open folder remembers.
QByteArray zipListing(const QString &zip)
{
    QByteArray listing;
    vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }, &listing);
    return listing;
}

} // namespace

TEST_F(Transfers, ClassifyDropByFormatsAndPaths)
{
    const QString file = src + QStringLiteral("/docs/a.txt");
    const QString gone = src + QStringLiteral("/missing.txt");
    // The path rows show the sorting: missing paths are skipped, a root next to a file makes the
    // drop mixed, and when nothing is left after skipping the kind is NOTHING. The printer row
    // also carries the shell items block, so the printer format outranks it.
    struct Row
    {
        const char *what;
        QStringList paths;
        u32 extra;
        int kind;
    } rows[] = {
        { "a local file", { file }, 0, archivedrop::LOCAL_FILES },
        { "a local folder", { src + QStringLiteral("/docs") }, 0, archivedrop::LOCAL_FILES },
        { "the root", { QStringLiteral("/") }, 0, archivedrop::DRIVE_ROOTS },
        { "a file and the root", { file, QStringLiteral("/") }, 0, archivedrop::MIXED },
        { "a missing path is passed over", { gone, file }, 0, archivedrop::LOCAL_FILES },
        { "only missing paths", { gone }, 0, archivedrop::NOTHING },
        { "shell items without files", {}, 0x1, archivedrop::SHELL_ITEMS },
        { "printers", {}, 0x1 | 0x8, archivedrop::PRINTERS },
        { "nothing", {}, 0, archivedrop::NOTHING },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ComPtr<dnd::DataObject> data = filesObject(r.paths, r.extra);
        // Starts with many bits set, so the check for a clear 0x2 fails if the function leaves the
        // old value in place.
        u32 flags = 0xFFFF;
        EXPECT_EQ(ClassifyDrop(data.get(), &flags), r.kind);
        // This bit tells that the files format is present, not that a file was found: the row with
        // only missing paths has it set although its kind is NOTHING.
        EXPECT_EQ((flags & 0x2) != 0, !r.paths.isEmpty());
    }
    // The root folder is a temporary released at the end of this statement, so the subfolder has
    // to work without the test holding its parent.
    ComPtr<CArchiveFolder> docs = subFolder(openFolder(zip).get(), "docs");
    ASSERT_TRUE(docs);
    ComPtr<CArchiveDataObject> items = docsObject(docs.get());
    u32 flags = 0;
    EXPECT_EQ(ClassifyDrop(items.get(), &flags), archivedrop::ARCHIVE_ITEMS);
    EXPECT_TRUE(flags & 0x400);
    EXPECT_TRUE(HasPasteData(items.get()));
    EXPECT_FALSE(HasPasteData(filesObject({}).get()));
}

TEST_F(Transfers, DropEffectFollowsKeysAndSource)
{
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ASSERT_TRUE(root);
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    // These items come from docs while the target below is the root, so the drop stays inside one
    // archive but changes folder.
    ComPtr<CArchiveDataObject> sameArchive = docsObject(docs.get());
    ComPtr<dnd::DataObject> files = filesObject({ src + QStringLiteral("/docs/a.txt") });
    ComPtr<dnd::DataObject> rootOnly = filesObject({ QStringLiteral("/") });
    const u32 both = dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE;
    // The two restricted rows are not symmetrical. Shift asks for a move and falls back to copy
    // when moving is not allowed, but a plain drop asks for a copy and gets nothing when only
    // moving is allowed. It does not turn into a move that would remove the source.
    struct Row
    {
        const char *what;
        dnd::IDataObject *data;
        u32 keys;
        u32 allowed;
        u32 effect;
    } rows[] = {
        { "files, no keys", files.get(), 0, both, dnd::DROPEFFECT_COPY },
        { "files, Ctrl", files.get(), dnd::MK_CONTROL, both, dnd::DROPEFFECT_COPY },
        { "files, Shift", files.get(), dnd::MK_SHIFT, both, dnd::DROPEFFECT_MOVE },
        { "files, Shift without move allowed", files.get(), dnd::MK_SHIFT, dnd::DROPEFFECT_COPY,
            dnd::DROPEFFECT_COPY },
        { "files, only move allowed", files.get(), 0, dnd::DROPEFFECT_MOVE, dnd::DROPEFFECT_NONE },
        { "a drive root", rootOnly.get(), 0, both, dnd::DROPEFFECT_NONE },
        { "items of the same archive move", sameArchive.get(), 0, both, dnd::DROPEFFECT_MOVE },
        { "items of the same archive, Ctrl", sameArchive.get(), dnd::MK_CONTROL, both, dnd::DROPEFFECT_COPY },
    };
    // Counted after the folders and data objects exist, so the increase of one belongs to the drop
    // target alone.
    const int objects = ArchiveModule::objectCount();
    ComPtr<CArchiveDropTarget> target = dropTargetOf(root.get());
    ASSERT_TRUE(target);
    EXPECT_EQ(ArchiveModule::objectCount(), objects + 1) << "a drop target keeps the library";
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // The value goes in as the allowed effects and comes back as the chosen one. DragEnter has
        // overwritten it, so it is set again before DragOver, which gets no data object and must
        // rely on what DragEnter kept. DragLeave ends the drag before the next row begins another.
        u32 effect = r.allowed;
        EXPECT_EQ(target->DragEnter(r.data, r.keys | dnd::MK_LBUTTON, QPoint(1, 1), &effect), S_OK);
        EXPECT_EQ(effect, r.effect);
        effect = r.allowed;
        EXPECT_EQ(target->DragOver(r.keys | dnd::MK_LBUTTON, QPoint(2, 2), &effect), S_OK);
        EXPECT_EQ(effect, r.effect);
        EXPECT_EQ(target->DragLeave(), S_OK);
    }

    // Items of a read-only archive cannot be dropped into one that is read-only.
    QFile::setPermissions(zip, QFile::ReadOwner | QFile::ReadGroup);
    // The target was made while the archive was writable, so the refusal shows that the permission
    // is looked at again when a drag enters.
    u32 effect = both;
    EXPECT_EQ(target->DragEnter(sameArchive.get(), dnd::MK_LBUTTON, QPoint(1, 1), &effect), S_OK);
    EXPECT_EQ(effect, dnd::DROPEFFECT_NONE);
    target->DragLeave();
    // Writable again, so that the refusal of the tar items below cannot come from the target's own
    // permission.
    QFile::setPermissions(zip, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // Items of a tar archive are not taken.
    const QString tar = dir.filePath(QStringLiteral("t.tar"));
    ASSERT_TRUE(sh(src, QStringLiteral("tar cf '%1' docs").arg(tar)));
    ComPtr<CArchiveFolder> tarDocs = subFolder(openFolder(tar, CLSID_TarFolder).get(), "docs");
    ASSERT_TRUE(tarDocs);
    ComPtr<CArchiveDataObject> tarItems = docsObject(tarDocs.get());
    ASSERT_TRUE(tarItems);
    effect = both;
    EXPECT_EQ(target->DragEnter(tarItems.get(), dnd::MK_LBUTTON, QPoint(1, 1), &effect), S_OK);
    EXPECT_EQ(effect, dnd::DROPEFFECT_NONE);
    target->DragLeave();
}

TEST_F(Transfers, DroppedFilesLandInTheFolderAndTheRightButtonAsks)
{
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("new.txt")), "new");
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("other.txt")), "other");
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("third.txt")), "third");
    ComPtr<CArchiveFolder> root = openFolder(zip);
    ComPtr<CArchiveFolder> docs = subFolder(root.get(), "docs");
    ASSERT_TRUE(docs);
    ComPtr<CArchiveDropTarget> target = dropTargetOf(docs.get());
    ASSERT_TRUE(target);
    const u32 both = dnd::DROPEFFECT_COPY | dnd::DROPEFFECT_MOVE;

    u32 chosen = 0;
    QStringList menus;
    // Takes the place of showing a popup: it joins the item texts with bars, adds the default
    // command's id and returns the chosen command. It reads chosen when called, so each row sets
    // its own answer first.
    ui::setPopupTracker([&](const ui::Menu &menu, u32, int, int, QWidget *) {
        QString texts;
        for (int i = 0; i < menu.count(); ++i)
            texts += menu.itemAt(i)->text + QLatin1Char('|');
        menus << texts + QString::number(menu.defaultItem());
        return chosen;
    });
    // A left-button drop copies without asking. For the right button the answer decides: 1007
    // cancels with S_FALSE, 40025 moves and removes the source, 40026 copies even though Shift
    // made moving the default. other.txt is cancelled first and moved next, which works only if
    // the cancelled drop left it on disk.
    struct Row
    {
        const char *file;
        u32 keys;
        u32 answer; // the menu's answer after a right-button drag
        HResult result;
        bool added;
        bool sourceKept;
    } rows[] = {
        { "new.txt", dnd::MK_LBUTTON, 0, S_OK, true, true },
        { "other.txt", dnd::MK_RBUTTON, 1007, S_FALSE, false, true },
        { "other.txt", dnd::MK_RBUTTON, 40025, S_OK, true, false },
        { "third.txt", dnd::MK_RBUTTON | dnd::MK_SHIFT, 40026, S_OK, true, true },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.file) + " " + std::to_string(r.answer));
        menus.clear();
        chosen = r.answer;
        const QString path = dir.filePath(QString::fromLatin1(r.file));
        ComPtr<dnd::DataObject> data = filesObject({ path });
        u32 effect = both;
        ASSERT_EQ(target->DragEnter(data.get(), r.keys, QPoint(5, 5), &effect), S_OK);
        // DragEnter replaced the allowed effects with its choice, so they are set again for Drop,
        // which works the effect out afresh.
        effect = both;
        EXPECT_EQ(target->Drop(data.get(), r.keys, QPoint(5, 5), &effect), r.result);
        EXPECT_EQ(menus.size(), (r.keys & dnd::MK_RBUTTON) ? 1 : 0);
        // The archive is read right after Drop returns, so the adding must be finished by then and
        // not left to run on.
        EXPECT_EQ(zipListing(zip).contains(QByteArray("docs/") + r.file), r.added)
            << zipListing(zip).constData();
        EXPECT_EQ(QFileInfo::exists(path), r.sourceKept);
    }
    // The tracker refers to locals of this test, so it is taken out before they go.
    ui::setPopupTracker(nullptr);
    // The last row's menu: Move, Copy, a separator, Cancel; Shift made move the default.
    EXPECT_EQ(menus, QStringList { QStringLiteral("&Move Here|&Copy Here||Cancel|40025") });
    // Has unzip test every member, which shows that the archive is still sound after three
    // additions by separate drops.
    EXPECT_EQ(vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-tq"), zip }), 0);

    // A drop that no effect allows adds nothing.
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("late.txt")), "late");
    ComPtr<dnd::DataObject> late = filesObject({ dir.filePath(QStringLiteral("late.txt")) });
    // Without Shift a drop asks for a copy, and only moving is allowed here. The result is no
    // effect and S_FALSE, the same code as for a cancelled menu.
    u32 effect = dnd::DROPEFFECT_MOVE;
    target->DragEnter(late.get(), dnd::MK_LBUTTON, QPoint(5, 5), &effect);
    effect = dnd::DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(late.get(), dnd::MK_LBUTTON, QPoint(5, 5), &effect), S_FALSE);
    EXPECT_EQ(effect, dnd::DROPEFFECT_NONE);
    EXPECT_FALSE(zipListing(zip).contains("docs/late.txt"));
}
