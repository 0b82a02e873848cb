// Links files: old ".vrt" data files (check, make, read, convert) and the
// host stream "VR Data" with the icons in "VR Icons" of a real desktop file,
// read back by python3-olefile.

#include "LinkTestSupport.h"

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "links/core/DataFile.h"
#include "links/core/HostStorage.h"
#include "links/core/IconFiles.h"
#include "links/core/LinkFileHeader.h"
#include "links/core/LinkUtilities.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

namespace {

using linktest::addNode;

QByteArray withSum(const QByteArray &content)
{
    // The sum is kept in 32 bits and wraps by itself, which agrees with the modulo 2**32 of the
    // Python check further down.
    pf::u32 sum = 0;
    // char may be signed, so each byte is widened as unsigned: 0xFF has to add 255, not take away
    // 1.
    for (char c : content)
        sum += pf::u8(c);
    QByteArray out = content;
    out.resize(out.size() + 4);
    // The sum goes behind the content in little-endian order and does not count its own four
    // bytes.
    qToLittleEndian<pf::u32>(sum, out.data() + content.size());
    return out;
}

// Runs the given writer against an archive in memory and returns the bytes it produced.
QByteArray archived(const std::function<void(pf::Archive &)> &write)
{
    // The archive lives in an inner scope and is closed there, so what it still buffers reaches
    // the memory file before Detach takes the bytes.
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        write(ar);
        ar.Close();
    }
    return file.Detach();
}

QByteArray headerBytes(pf::u32 magic, pf::u32 version, pf::u32 flags)
{
    // The header is written by its own Serialize, so the tests follow its layout without repeating
    // it. The parameters are the fields that decide how a reader treats the file.
    return archived([&](pf::Archive &ar) {
        CLinkFileHeader header;
        header.m_magic = magic;
        header.m_version = version;
        header.m_flags = flags;
        header.m_description = "Velunor Bookmark Data File";
        header.Serialize(ar);
    });
}

class DataFiles : public testing::Test
{
protected:
    vrtest::TempDir dir;
    linktest::Module m;
};

TEST_F(DataFiles, ValidateDataFile_GivesThePartsCodesAndMessages)
{
    const QString shortFile = dir.file(QStringLiteral("short.vrt"));
    // Too short to hold a header. This gives code 1 with no message.
    vrtest::writeFileBytes(shortFile, QByteArray(10, 'x'));
    const QString good = dir.file(QStringLiteral("good.vrt"));
    // The two zero bytes after the header are the count of an empty record list.
    vrtest::writeFileBytes(good, withSum(headerBytes(0xFED92002, 1, 0) + QByteArray::fromHex("0000")));
    QByteArray damaged = vrtest::fileBytes(good);
    // One byte is changed after the sum was appended, so the sum no longer fits.
    damaged[20] = char(damaged[20] + 1);
    const QString bad = dir.file(QStringLiteral("bad.vrt"));
    vrtest::writeFileBytes(bad, damaged);
    const QString foreign = dir.file(QStringLiteral("foreign.vrt"));
    // The sum is right here, so the unknown magic is what the file is refused for.
    vrtest::writeFileBytes(foreign, withSum(headerBytes(0x12345678, 2, 0)));
    const QString newer = dir.file(QStringLiteral("newer.vrt"));
    // A known magic with a version above 2 has its own code, although the message is the same as
    // for a foreign file.
    vrtest::writeFileBytes(newer, withSum(headerBytes(0xFEDA2002, 3, 0)));

    // Code 1 occurs twice, once without a message and once with one, so code and message have to
    // be looked at together. A folder is treated like a missing file.
    const struct
    {
        QString path;
        pf::u32 code;
        QString message;
    } rows[] = {
        { shortFile, 1, QString() },
        { good, 0, QString() },
        { bad, 0x80070006, QStringLiteral("The file \"%1\" is corrupted.").arg(bad) },
        { dir.file(QStringLiteral("missing.vrt")), 0x80070001,
            QStringLiteral("The file \"%1\" does not exist.").arg(dir.file(QStringLiteral("missing.vrt"))) },
        { dir.path(), 0x80070001, QStringLiteral("The file \"%1\" does not exist.").arg(dir.path()) },
        { foreign, 1, QStringLiteral("The file \"%1\" has incorrect version.").arg(foreign) },
        { newer, 0x80070005, QStringLiteral("The file \"%1\" has incorrect version.").arg(newer) },
    };
    for (const auto &row : rows) {
        // The old text has to disappear on success and for the short file too, which an untouched
        // out parameter would not show.
        QString message = QStringLiteral("old");
        EXPECT_EQ(ValidateDataFile(row.path, &message), row.code) << row.path.toStdString();
        EXPECT_EQ(message, row.message) << row.path.toStdString();
    }
}

TEST_F(DataFiles, CreateDataFile_WritesAnEmptyFileThatAnOutsideSumCheckAccepts)
{
    const QString path = dir.file(QStringLiteral("new.vrt"));
    QString message;
    ASSERT_EQ(CreateDataFile(path, &message), 0u);
    EXPECT_EQ(ValidateDataFile(path, &message), 0u);
    const QByteArray bytes = vrtest::fileBytes(path);
    // A new file is a header of version 2 with flags 0 and an empty record list; the last four
    // bytes, the sum, are left out of the comparison.
    const QByteArray expected = headerBytes(0xFEDA2002, 2, 0) + QByteArray::fromHex("0000");
    EXPECT_EQ(bytes.left(bytes.size() - 4).toHex(), expected.toHex());
    QByteArray out;
    // The sum is worked out by a separate program, so an error shared by the library's writer and
    // its validator would still be noticed.
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"),
                      QStringLiteral("import sys\nb = open(sys.argv[1], 'rb').read()\n"
                                     "print(sum(b[:-4]) % 2**32 == int.from_bytes(b[-4:], 'little'))\n"),
                      path },
                  &out),
        0);
    EXPECT_EQ(out.trimmed(), QByteArray("True"));

    // Creating over an existing file is refused, and the comparison of the bytes shows that the
    // file was not emptied first.
    EXPECT_EQ(CreateDataFile(path, &message), 0x80070001u);
    EXPECT_EQ(message, QStringLiteral("The file \"%1\" already exists.").arg(path));
    EXPECT_EQ(vrtest::fileBytes(path), bytes);
}

QByteArray recordList(int count)
{
    NodeRecordList list;
    for (int i = 0; i < count; ++i) {
        auto r = std::make_unique<CNodeObj>();
        // The path carries the whole way from the root name down, and the level says how far below
        // the root the record lies.
        r->m_strPath = QStringLiteral("VelunorTree\\Folder %1").arg(i);
        r->m_strName = QStringLiteral("Folder %1").arg(i);
        r->m_nLevel = 1;
        list.push_back(std::move(r));
    }
    return archived([&](pf::Archive &ar) { WriteNodeRecordList(ar, list); });
}

TEST_F(DataFiles, ReadDataFileRecords_ReadsHeaderlessListsOnlyWhenTheyBeginAsOne)
{
    const QString headed = dir.file(QStringLiteral("headed.vrt"));
    // Version 0 with flags 1 is still read.
    vrtest::writeFileBytes(headed, withSum(headerBytes(0xFEDA2002, 0, 1) + recordList(2)));
    ASSERT_TRUE(ReadDataFileRecords(headed));
    EXPECT_EQ(m.module.recordList.size(), 2u);

    const QString bare = dir.file(QStringLiteral("bare.vrt"));
    // Without a header the file starts with the record list itself, which the reader accepts when
    // the bytes look like one.
    vrtest::writeFileBytes(bare, withSum(recordList(3)));
    ASSERT_TRUE(ReadDataFileRecords(bare));
    // The list has 3 records and not 5: each read replaces what the previous one left in the
    // module.
    EXPECT_EQ(m.module.recordList.size(), 3u);

    const QString foreign = dir.file(QStringLiteral("foreign.vrt"));
    // The sum is correct, so the refusal rests on the content, which starts neither with a header
    // nor as a record list.
    vrtest::writeFileBytes(foreign, withSum(QByteArray("Some other program's file, long enough")));
    EXPECT_FALSE(ReadDataFileRecords(foreign));
    // The 3 records of the previous read are gone as well, so a caller cannot take them for the
    // content of the failed file.
    EXPECT_TRUE(m.module.recordList.empty());
    EXPECT_EQ(m.prompts.last().textId, 33085);
    EXPECT_EQ(m.prompts.last().caption, QStringLiteral("Velunor Bookmark Error"));

    QByteArray cut = headerBytes(0xFEDA2002, 2, 0) + recordList(2);
    // The end is cut off before the sum is made. The sum therefore fits, and the damage comes to
    // light when the records run out.
    cut.chop(20);
    const QString truncated = dir.file(QStringLiteral("truncated.vrt"));
    vrtest::writeFileBytes(truncated, withSum(cut));
    EXPECT_FALSE(ReadDataFileRecords(truncated));
    // Records read before the break are thrown away. The host stream behaves differently: there a
    // damaged tree keeps what was read.
    EXPECT_TRUE(m.module.recordList.empty());
}

// ---- the host stream in a real desktop file

QByteArray streamBytes(pf::IStorage *root, const QString &name)
{
    pf::IStream *raw = nullptr;
    // A stream that cannot be opened gives an empty array, which a comparison with known content
    // then reports.
    if (root->OpenStream(name, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE, &raw) != pf::S_OK)
        return {};
    // adopt takes over the reference that OpenStream handed out; taking a second one would keep
    // the stream open.
    auto stream = pf::ComPtr<pf::IStream>::adopt(raw);
    QByteArray bytes;
    char block[4096];
    pf::u32 n = 0;
    // A read may deliver less than a full block, so the loop goes by the count and ends at 0
    // bytes.
    while (stream->Read(block, sizeof block, &n) == pf::S_OK && n > 0)
        bytes.append(block, n);
    return bytes;
}

void writeStream(pf::IStorage *root, const QString &name, const QByteArray &bytes)
{
    pf::IStream *raw = nullptr;
    // STGM_CREATE replaces a stream of that name, so a test can plant its own content.
    ASSERT_EQ(root->CreateStream(name, pf::STGM_CREATE | pf::STGM_WRITE | pf::STGM_SHARE_EXCLUSIVE, &raw),
        pf::S_OK);
    auto stream = pf::ComPtr<pf::IStream>::adopt(raw);
    pf::u32 n = 0;
    stream->Write(bytes.constData(), pf::u32(bytes.size()), &n);
}

// A host stream as a writer of that header version makes it.
QByteArray hostStream(pf::u32 version, const QByteArray &body)
{
    // The bytes pass from the archive through the compressor into memory. The header is compressed
    // along with the body, so it cannot be recognised in the raw stream.
    pf::MemFile memory;
    COXCompressedFile coder;
    coder.Attach(&memory, COXCompressedFile::modeWrite);
    pf::Archive ar(&coder, pf::Archive::store);
    CLinkFileHeader header;
    header.m_version = version;
    header.Serialize(ar);
    ar.Write(body.constData(), pf::u32(body.size()));
    // The order is needed: the archive hands its buffer to the compressor, the compressor writes
    // out its rest, and then Detach takes the memory.
    ar.Close();
    coder.Close();
    return memory.Detach();
}

void describe(const NodeData *node, QStringList &out, int depth = 0)
{
    // One line for each node, indented by its depth, so comparing two such lists compares the
    // shape and order of the trees along with name, type, location, password and icon.
    out << QStringLiteral("%1%2|%3|%4|%5|%6")
               .arg(QString(depth, u' '), node->m_strName, QString::number(node->type()), node->m_strLocation,
                   node->m_strFeedPassword, node->m_guidIcon.toRegistryString());
    for (const NodeData *child : node->children())
        describe(child, out, depth + 1);
}

class HostStream : public testing::Test
{
protected:
    vrtest::TempDir dir;
    linktest::Module m;
    // This is just the path; the tests create the file themselves, some of them closing and
    // reopening it.
    QString desktop = dir.file(QStringLiteral("desk.zrd"));
};

TEST_F(HostStream, ATreeSavedCommittedAndReopened_LoadsAsTheSameTree)
{
    NodeData *work = addNode(m.root(), 0, QStringLiteral("Work"), QStringLiteral("http://example.org/"));
    // The location holds backslash, at sign and bytes above 0x7F, which must pass through the
    // stream unchanged.
    addNode(work, 3, QStringLiteral("Virtual"), QString::fromLatin1("\\\x80\xFF\\@"));
    addNode(work, 6, QStringLiteral("Shortcut"), QStringLiteral("/home/u"));
    NodeData *feed = addNode(m.root(), 1, QStringLiteral("Feed"), QStringLiteral("http://example.org/rss"));
    feed->m_strFeedPassword = QStringLiteral("secret");
    feed->m_guidIcon = pf::Guid::createNew();
    addNode(m.root(), 2, QStringLiteral("Container"));
    addNode(addNode(m.root(), 64, QStringLiteral("#VELUNOR_LINK_HIDDEN_RSS_GROUPS#")), 65,
        QStringLiteral("Side"));
    QStringList before;
    describe(m.root(), before);
    {
        auto root = linktest::createDesktopFile(desktop);
        linktest::HostBrowser host(root.get());
        // The module has to know its host before the tree is saved or loaded.
        m.module.SetHost(&host, nullptr);
        ASSERT_TRUE(SaveTreeToHostStorage(nullptr, &host));
        // A successful save clears the mark that the tree has unsaved changes.
        EXPECT_FALSE(m.module.g_bTreeDirty);
        // The commit writes the changes to the root storage. The end of the block then lets go of
        // the file, which was opened for exclusive use and could not be opened again before that.
        ASSERT_EQ(root->Commit(0), pf::S_OK);
    }
    // The tree in memory is emptied, so what is found later has come from the file.
    m.root()->RemoveAllChildren(true);
    auto root = linktest::openDesktopFile(desktop);
    linktest::HostBrowser host(root.get());
    m.module.SetHost(&host, nullptr);
    ASSERT_TRUE(EnsureTreeLoaded());
    QStringList after;
    describe(m.root(), after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(m.prompts.asked.isEmpty());
    // The password loads back correctly, as the comparison of the lists has shown, but must not
    // stand as plain text in the stream.
    EXPECT_FALSE(streamBytes(root.get(), QStringLiteral("VR Data")).contains("secret"));
}

// A removed feed's headline file goes only with the tree that no longer
// names it: other writers of the tree (an export, the icon sweep) and a
// refused save keep it.
TEST_F(HostStream, ARemovedFeedsHeadlineFileGoesOnlyWhenTheTreeIsStored)
{
    NodeData *work = addNode(m.root(), 0, QStringLiteral("Work"));
    const QString headlines = dir.file(QStringLiteral("removed-feed.xml"));
    {
        QFile file(headlines);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<rss version=\"2.0\"/>");
    }
    // The file is noted on the node and not deleted at once; a save is what carries the deletion
    // out.
    work->m_filesToDelete << headlines;
    // This writes the tree directly, without going through SaveTreeToHostStorage.
    archived([&](pf::Archive &ar) {
        m.root()->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true);
    });
    EXPECT_TRUE(QFileInfo::exists(headlines)) << "an export or sweep is no save";

    auto root = linktest::createDesktopFile(desktop);
    // A stream of version 3 cannot be loaded, and after that attempt the module refuses to save
    // over it. That is how the refused save is brought about.
    writeStream(root.get(), QStringLiteral("VR Data"), hostStream(3, QByteArray(40, 'z')));
    linktest::HostBrowser host(root.get());
    m.module.SetHost(&host, nullptr);
    EXPECT_TRUE(LoadTreeFromHostStorage(&host));
    // Loading has emptied the tree, and the earlier node with it, so work needs a new node and the
    // file has to be noted again.
    work = addNode(m.root(), 0, QStringLiteral("Work"));
    work->m_filesToDelete << headlines;
    EXPECT_FALSE(SaveTreeToHostStorage(nullptr, &host));
    EXPECT_TRUE(QFileInfo::exists(headlines)) << "a refused save";

    // Attaching the host again lifts the refusal, and the next save succeeds.
    m.module.SetHost(&host, nullptr);
    ASSERT_TRUE(SaveTreeToHostStorage(nullptr, &host));
    EXPECT_FALSE(QFileInfo::exists(headlines));
    // The list is emptied too, so a later save does not try to delete a file of that name again.
    EXPECT_TRUE(work->m_filesToDelete.isEmpty());
}

TEST_F(HostStream, NoLinksData_LoadsAnEmptyTreeAndSucceeds)
{
    // This node has to be gone afterwards: loading replaces the tree and does not merge with it.
    addNode(m.root(), 0, QStringLiteral("Old"));
    auto root = linktest::createDesktopFile(desktop);
    linktest::HostBrowser host(root.get());
    m.module.SetHost(&host, nullptr);
    // A desktop file without the stream is a normal new file, so this is success without a
    // message.
    EXPECT_TRUE(LoadTreeFromHostStorage(&host));
    EXPECT_TRUE(m.root()->children().empty());
    EXPECT_TRUE(m.prompts.asked.isEmpty());
}

TEST_F(HostStream, Version3_ShowsUnsupportedAndTheStreamStaysAsItWas)
{
    auto root = linktest::createDesktopFile(desktop);
    const QByteArray original = hostStream(3, QByteArray(40, 'z'));
    writeStream(root.get(), QStringLiteral("VR Data"), original);
    linktest::HostBrowser host(root.get());
    m.module.SetHost(&host, nullptr);
    // The result is true although nothing was read; the message and the refused save are the signs
    // of an unsupported version.
    EXPECT_TRUE(LoadTreeFromHostStorage(&host));
    EXPECT_EQ(m.prompts.textIds(), QList<int> { 33140 });
    EXPECT_TRUE(m.root()->children().empty());
    // Even a tree with new content may not replace the stream, since that would destroy data a
    // newer writer had put there.
    addNode(m.root(), 0, QStringLiteral("Typed meanwhile"));
    EXPECT_FALSE(SaveTreeToHostStorage(nullptr, &host));
    EXPECT_EQ(streamBytes(root.get(), QStringLiteral("VR Data")), original);

    // A host attaching again may save.
    m.module.SetHost(&host, nullptr);
    EXPECT_TRUE(SaveTreeToHostStorage(nullptr, &host));
}

TEST_F(HostStream, ADamagedStream_KeepsWhatWasReadAndIsNotWrittenOver)
{
    for (int i = 0; i < 3; ++i)
        addNode(m.root(), 0, QStringLiteral("Folder %1").arg(i));
    const QByteArray full = archived([&](pf::Archive &ar) {
        m.root()->SerializeTree(ar, true, nullptr, nullptr, 0, nullptr, false, true);
    });
    auto root = linktest::createDesktopFile(desktop);
    // The header is intact with version 2, and 30 bytes are missing at the end, which falls into
    // the third folder.
    const QByteArray damaged = hostStream(2, full.left(full.size() - 30));
    writeStream(root.get(), QStringLiteral("VR Data"), damaged);
    linktest::HostBrowser host(root.get());
    m.module.SetHost(&host, nullptr);
    EXPECT_FALSE(LoadTreeFromHostStorage(&host));
    // One damaged stream gives one message, not one for each node that could not be read.
    EXPECT_EQ(m.prompts.asked.size(), 1);
    EXPECT_EQ(m.root()->children().size(), 2u) << "the folders read before the damage stay";
    // The tree in memory is incomplete now. Saving it would make the loss permanent, so the stream
    // is left as it is.
    EXPECT_FALSE(SaveTreeToHostStorage(nullptr, &host));
    EXPECT_EQ(streamBytes(root.get(), QStringLiteral("VR Data")), damaged);
}

TEST_F(HostStream, Version1_IsConvertedAndTheHostIsToldItsFileChanged)
{
    NodeRecordList list;
    // The parent comes before its child, the order in which a tree can be built from the list.
    for (const char *path : { "VelunorTree\\Work", "VelunorTree\\Work\\Mail" }) {
        auto r = std::make_unique<CNodeObj>();
        r->m_strPath = QString::fromLatin1(path);
        // The name is the part after the last backslash: "VelunorTree\\Work\\Mail" gives "Mail".
        r->m_strName = r->m_strPath.mid(r->m_strPath.lastIndexOf(u'\\') + 1);
        r->m_nLevel = pf::u16(CountPathLevels(r->m_strPath));
        list.push_back(std::move(r));
    }
    auto root = linktest::createDesktopFile(desktop);
    writeStream(root.get(), QStringLiteral("VR Data"),
        hostStream(1, archived([&](pf::Archive &ar) { WriteNodeRecordList(ar, list); })));
    linktest::HostBrowser host(root.get());
    m.module.SetHost(&host, nullptr);
    EXPECT_TRUE(LoadTreeFromHostStorage(&host));
    EXPECT_EQ(m.prompts.textIds(), QList<int> { 33139 });
    EXPECT_EQ(m.prompts.last().caption, QStringLiteral("Velunor Bookmark"));
    // Converting counts as a change to the host's file, and it is reported once.
    EXPECT_EQ(host.changes, 1);
    // The converted tree is still marked as unsaved.
    EXPECT_TRUE(m.module.g_bTreeDirty);
    // The records name their root "VelunorTree", but the nodes are found under the current root
    // name: the first part of the old path is not taken over.
    EXPECT_NE(NodeData::FindNodeByPath(m.root(), QStringLiteral("Velunor Bookmark\\Work\\Mail")), nullptr);
}

TEST_F(HostStream, ConvertToStreamVersion_TakesOverTheDataFileAndItsIcons)
{
    const QString dataFile = dir.file(QStringLiteral("links.vrt"));
    NodeRecordList list;
    auto record = std::make_unique<CNodeObj>();
    record->m_strPath = QStringLiteral("Velunor Bookmark\\Imported");
    record->m_strName = QStringLiteral("Imported");
    record->m_nLevel = 1;
    list.push_back(std::move(record));
    // The data file is put together as header, record list and sum, the form that
    // ReadDataFileRecords accepts.
    vrtest::writeFileBytes(dataFile, withSum(headerBytes(0xFEDA2002, 2, 0) + archived([&](pf::Archive &ar) {
        WriteNodeRecordList(ar, list);
    })));
    const QString icons = dir.file(QStringLiteral("icons"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QDir().mkpath(icons);
    // The file name is the icon's key. The storage uses the 26-character element name derived from
    // it instead.
    const QString key = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    ASSERT_TRUE(image.save(icons + u'/' + key + QStringLiteral(".ico"), "ICO"));

    {
        auto root = linktest::createDesktopFile(desktop);
        linktest::HostBrowser host(root.get());
        m.module.SetHost(&host, nullptr);
        ASSERT_EQ(ConvertToStreamVersion(dataFile, icons, &host), pf::S_OK);
        EXPECT_TRUE(m.module.g_bTreeDirty);
        // The commit and the end of the block put the data on disk and release the file before the
        // Python program opens it.
        ASSERT_EQ(root->Commit(0), pf::S_OK);
    }

    QByteArray out, err;
    // olefile reads the file independently of the library. The script checks that the tree stream
    // has more than 40 bytes, that the icon's storage carries a modification time, and that the
    // data stream inside it is not empty.
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"),
                      QStringLiteral("import sys, olefile\n"
                                     "ole = olefile.OleFileIO(sys.argv[1])\n"
                                     "print(ole.get_size('VR Data') > 40)\n"
                                     "for e in ole.listdir(streams=True, storages=True):\n"
                                     "    if e[0] == 'VR Icons' and len(e) == 2:\n"
                                     "        print(e[1], len(e[1]), ole.getmtime(e) is not None)\n"
                                     "    if e[0] == 'VR Icons' and len(e) == 3:\n"
                                     "        print(e[2], ole.get_size(e) > 0)\n"),
                      desktop },
                  &out, &err),
        0)
        << err.toStdString();
    const QStringList lines = QString::fromUtf8(out).trimmed().split(u'\n');
    // The lines follow the script's order: the size check, then the icon's storage with a name of
    // 26 characters, then the stream inside it.
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("True"), IconGuidToElementName(key) + QStringLiteral(" 26 True"),
            QStringLiteral("Icon Data True") }));
    // The conversion also leaves the icon in the user's cache folder. A missing or unreadable file
    // would give an image of size 0 by 0.
    EXPECT_TRUE(QImage(GetIconCacheFolder() + u'/' + key + QStringLiteral(".ico")).size() == QSize(16, 16));

    // A missing data file: the message, then an empty tree written.
    auto again = linktest::openDesktopFile(desktop);
    linktest::HostBrowser host2(again.get());
    m.module.SetHost(&host2, nullptr);
    // The earlier prompts are cleared, so the list below shows what this step alone has asked.
    m.prompts.clear();
    // The missing file is reported to the user, yet the call returns S_OK, so the return value
    // alone does not tell whether anything was taken over.
    EXPECT_EQ(ConvertToStreamVersion(dir.file(QStringLiteral("gone.vrt")), QString(), &host2), pf::S_OK);
    EXPECT_EQ(m.prompts.textIds(), QList<int> { 33086 });
    // The node "Imported" from the first conversion is gone as well; an empty tree has taken its
    // place.
    EXPECT_TRUE(m.root()->children().empty());
}

} // namespace
