/*
 * Checks the translation between Qt mime data and the program's clipboard formats in both
 * directions, down to single bytes where other programs read them. Most cases wrap a QMimeData in
 * a data object and read a format that has to be derived from the mime types present. The export
 * case goes the other way, then feeds the exported types back in as if they came from elsewhere.
 * The last case gets a data object from a shell folder, which works only while the maker of such
 * objects is installed.
 */
#include "tests/support/GTestQt.h"

#include "platform/com/ComPtr.h"
#include "platform/dnd/ClipboardFormats.h"
#include "platform/dnd/DataHelpers.h"
#include "platform/dnd/ForeignData.h"
#include "platform/dnd/ShellDataObjects.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/IdListArray.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/UiObjectHooks.h"

#include <QDir>
#include <QFile>
#include <QMimeData>

#include <cstring>

using namespace pf;
using namespace pf::dnd;

namespace {

// Used both to store and to look up, which relies on the same name giving the same number each
// time.
u32 fmt(const char *name)
{
    return registerFormat(QString::fromLatin1(name));
}

QByteArray read(IDataObject *o, u32 cf)
{
    QByteArray b;
    return o->GetData(formatEtcFor(cf), &b) == S_OK ? b : QByteArray("<none>");
}

// Two bytes for each UTF-16 unit, in the machine's byte order and without a terminator.
QByteArray utf16(const QString &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
}

// One mime type goes in, one format is read back. The format is given by name and turned into its
// number by formatOf when the test runs.
struct ForeignRow
{
    const char *name;
    const char *mime;
    QByteArray data;
    const char *format;
    QByteArray expected; // "<none>" when the format is not offered
};

void PrintTo(const ForeignRow &r, std::ostream *os)
{
    *os << r.name;
}

// The two predefined formats have fixed numbers and must not be registered by name. Any other name
// is registered.
u32 formatOf(const char *name)
{
    if (!std::strcmp(name, "CF_HDROP"))
        return cf::HDROP;
    if (!std::strcmp(name, "CF_TEXT"))
        return cf::TEXT;
    return fmt(name);
}

class ForeignSynthesis : public testing::TestWithParam<ForeignRow>
{
};

TEST_P(ForeignSynthesis, GivesOurFormats)
{
    const ForeignRow &r = GetParam();
    QMimeData mime;
    mime.setData(QString::fromLatin1(r.mime), r.data);
    // Takes over the reference that came with the returned object and adds none. The mime data is
    // declared before it and so outlives the object that reads it.
    auto o = ComPtr<IDataObject>::adopt(dataObjectFor(&mime));
    EXPECT_EQ(read(o.get(), formatOf(r.format)), r.expected);
    // The query must agree with the read: a format that yields no data may not be announced.
    EXPECT_EQ(DataObjectHasFormat(formatOf(r.format), o.get()), r.expected != "<none>");
}

const ForeignRow kForeignRows[] = {
    { "FileUrlsGiveTheFileDrop", "text/uri-list", "file:///tmp/a%20b.txt\r\nfile:///etc/c\r\n", "CF_HDROP",
        "file:///tmp/a%20b.txt\r\nfile:///etc/c\r\n" },
    { "CommentsAndWebUrlsAreNoFiles", "text/uri-list", "# comment\r\nhttp://x.org/\r\n", "CF_HDROP",
        "<none>" },
    { "GnomeCut", "x-special/gnome-copied-files", "cut\nfile:///tmp/a", "Preferred DropEffect",
        QByteArray("\x02\0\0\0", 4) },
    { "GnomeCopy", "x-special/gnome-copied-files", "copy\nfile:///tmp/a", "Preferred DropEffect",
        QByteArray("\x05\0\0\0", 4) },
    { "GnomeOtherVerb", "x-special/gnome-copied-files", "link\nfile:///tmp/a", "Preferred DropEffect",
        "<none>" },
    { "MozUrlGivesTheUrl", "text/x-moz-url", utf16(QStringLiteral("https://v.org/p\nThe page")),
        "UniformResourceLocator", QByteArray("https://v.org/p\0", 16) },
    { "MozUrlGivesTheShortcut", "text/x-moz-url", utf16(QStringLiteral("https://v.org/p\nThe page")),
        "FileContents", "[InternetShortcut]\r\nURL=https://v.org/p\r\n" },
    { "OneWebUrlInTheList", "text/uri-list", "https://v.org/\r\n", "UniformResourceLocator",
        QByteArray("https://v.org/\0", 15) },
    { "TwoWebUrlsAreNoAddress", "text/uri-list", "https://a.org/\r\nhttps://b.org/\r\n",
        "UniformResourceLocator", "<none>" },
    { "PlainTextUrl", "text/plain", "ftp://f.org/x", "UniformResourceLocator",
        QByteArray("ftp://f.org/x\0", 14) },
    { "PlainTextSentence", "text/plain", "see http://x.org", "UniformResourceLocator", "<none>" },
    { "PlainTextIsText", "text/plain", "hello", "CF_TEXT", "hello" },
    { "OurOwnTypeExactBytes", "application/x-velunor-VrLink_FolderContents", QByteArray("\x01\0\xff", 3),
        "VrLink:FolderContents", QByteArray("\x01\0\xff", 3) },
};
INSTANTIATE_TEST_SUITE_P(Rows, ForeignSynthesis, testing::ValuesIn(kForeignRows), vrtest::RowName());

TEST(ForeignData, WebUrlBecomesOneByteExactShortcutDescriptor)
{
    QMimeData mime;
    mime.setData(QStringLiteral("text/x-moz-url"), utf16(QStringLiteral("https://v.org/p\nA: b/c?")));
    auto o = ComPtr<IDataObject>::adopt(dataObjectFor(&mime));
    const QByteArray d = read(o.get(), fmt("FileGroupDescriptor"));
    // A count of 4 bytes and one descriptor of 332. The name starts at byte 76 and has 260 bytes,
    // which ends exactly at 336.
    ASSERT_EQ(d.size(), 336);
    QByteArray expected(336, '\0');
    expected[0] = 1;
    expected[4] = char(0x40);
    expected[5] = char(0x80);
    const QByteArray text = internetShortcutText(QStringLiteral("https://v.org/p"));
    // The low byte of the shortcut text's size. The text is 41 bytes long for this address, so the
    // bytes above it stay 0.
    expected[72] = char(text.size());
    // The page title "A: b/c?" becomes a file name: the colon, slash and question mark each turn
    // into a space, then ".url" is added. That gives two spaces after the A and one before the
    // dot.
    const QByteArray name = "A  b c .url";
    std::memcpy(expected.data() + 76, name.constData(), size_t(name.size()));
    EXPECT_EQ(d, expected);
    QString n;
    // The name comes back without ".url", but the space that replaced the question mark stays.
    EXPECT_TRUE(GetDroppedFileDescriptorName(o.get(), &n, 260, false));
    EXPECT_EQ(n, QStringLiteral("A  b c "));
    QString url;
    EXPECT_TRUE(GetDroppedInternetShortcutUrl(o.get(), &url, 2084));
    EXPECT_EQ(url, QStringLiteral("https://v.org/p"));
}

TEST(ForeignData, LongNamesAreCutToTheDescriptorField)
{
    // The character takes two bytes in UTF-8. The field has room for 259 bytes and a NUL, so 129
    // characters, or 258 bytes, fit. A 130th would be cut in half, so it must be left out whole.
    const QByteArray d = makeFileGroupDescriptor(QString(300, QChar(0xE9)), 7);
    ASSERT_EQ(d.size(), 336);
    EXPECT_EQ(d.at(335), '\0');
    const QStringList names = fileDescriptorNames(d);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.first(), QString(129, QChar(0xE9)));
}

TEST(ForeignData, FilesOfOneFolderGiveTheShellItemArray)
{
    vrtest::TempDir dir;
    const QString a = dir.path() + QStringLiteral("/a.txt");
    const QString b = dir.path() + QStringLiteral("/b.txt");
    for (const QString &p : { a, b }) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), uriListFromFiles({ a, b }));
    auto o = ComPtr<IDataObject>::adopt(dataObjectFor(&mime));
    const QByteArray block = read(o.get(), fmt("Shell IDList Array"));
    shell::IdListArray cida;
    ASSERT_TRUE(shell::readIdListArray(block, &cida));
    ASSERT_EQ(cida.items.size(), 2);
    // Items are stored relative to the one parent of the block, so the parent's list has to be put
    // in front to get a full path.
    EXPECT_EQ(shell::pathOfList(cida.parent.concat(cida.items.at(1)).data()), QFile::encodeName(b));
    EXPECT_EQ(*shell::pathOfList(GetDroppedItemPidl(o.get()).data()), QFile::encodeName(a));

    QMimeData apart;
    // The array has room for a single parent folder, so files from two folders cannot be expressed
    // and the format is not offered.
    apart.setData(QStringLiteral("text/uri-list"), uriListFromFiles({ a, QStringLiteral("/etc/hostname") }));
    auto p = ComPtr<IDataObject>::adopt(dataObjectFor(&apart));
    EXPECT_EQ(read(p.get(), fmt("Shell IDList Array")), "<none>");
}

TEST(ForeignData, ExportOffersWhatFileManagersAndBrowsersRead)
{
    auto *obj = new DataObject;
    auto hold = ComPtr<IDataObject>(obj);
    obj->setBlock(cf::HDROP, uriListFromFiles({ QStringLiteral("/tmp/x y") }));
    obj->setBlock(fmt("Preferred DropEffect"), QByteArray("\x02\0\0\0", 4));
    // The caller owns the exported mime data.
    std::unique_ptr<QMimeData> m(exportMimeData(obj));
    EXPECT_TRUE(m->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(m->data(QStringLiteral("x-special/gnome-copied-files")), "cut\nfile:///tmp/x%20y");
    // The object behind our own export can be found again, so it need not be rebuilt from the mime
    // types.
    EXPECT_EQ(exportedObject(m.get()), obj);

    auto *web = new DataObject;
    auto holdWeb = ComPtr<IDataObject>(web);
    const QByteArray text = internetShortcutText(QStringLiteral("https://v.org/"));
    web->setBlock(
        fmt("FileGroupDescriptor"), makeFileGroupDescriptor(QStringLiteral("Home.url"), u32(text.size())));
    int rendered = 0;
    // Supplies the contents on demand and counts how often it is asked.
    web->setRenderer(fmt("FileContents"), [&] {
        ++rendered;
        return text;
    });
    std::unique_ptr<QMimeData> w(exportMimeData(web));
    // The export may announce its types but must not fetch the contents yet. They are rendered
    // when a type is first read, and the count of 1 after two reads shows that the result is kept.
    EXPECT_EQ(rendered, 0);
    // The address comes from the shortcut's contents and the title from the descriptor's name,
    // with ".url" taken off.
    EXPECT_EQ(w->data(QStringLiteral("text/x-moz-url")), utf16(QStringLiteral("https://v.org/\nHome")));
    EXPECT_EQ(w->data(QStringLiteral("text/uri-list")), "https://v.org/\r\n");
    EXPECT_EQ(rendered, 1);
    // A foreign reader of what we wrote sees the same shortcut.
    QMimeData copy;
    // Copies the bytes of each type into plain mime data, so what is read below comes from them
    // and not from the object that was exported.
    for (const QString &t : w->formats())
        copy.setData(t, w->data(t));
    auto back = ComPtr<IDataObject>(new MimeDataObject(&copy));
    QString url;
    EXPECT_TRUE(GetDroppedInternetShortcutUrl(back.get(), &url, 100));
    EXPECT_EQ(url, QStringLiteral("https://v.org/"));
}

TEST(ShellDataObjects, FoldersHandOutTheirItemsDataObject)
{
    vrtest::TempDir dir;
    // The space in the second name shows why the list form read below puts quotes around each
    // path.
    for (const char *n : { "a.txt", "b c.txt" }) {
        QFile f(dir.path() + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    installShellDataObjects();
    const shell::IdList folderList = shell::listFromPath(QFile::encodeName(dir.path()));
    ASSERT_FALSE(folderList.isNull());
    ComPtr<shell::IShellFolder> folder;
    ASSERT_EQ(ComPtr<shell::IShellFolder>::adopt(shell::desktopFolder())
                  ->BindToObject(
                      folderList.data(), shell::IID_IShellFolder, reinterpret_cast<void **>(folder.put())),
        S_OK);
    const shell::IdList a
        = shell::listFromPath(QFile::encodeName(dir.path() + QStringLiteral("/a.txt"))).last();
    const shell::IdList b
        = shell::listFromPath(QFile::encodeName(dir.path() + QStringLiteral("/b c.txt"))).last();
    // Points into a and b, which must stay alive until the folder has built the object.
    const u8 *items[] = { a.data(), b.data() };
    ComPtr<IDataObject> data;
    ASSERT_EQ(
        folder->GetUIObjectOf(nullptr, 2, items, IID_IDataObject, reinterpret_cast<void **>(data.put())),
        S_OK);
    QString list;
    // Returns 1 although there are two files, so the result tells that a list was found and not
    // how many names it has.
    EXPECT_EQ(GetDroppedFileList(data.get(), 2, &list), 1);
    EXPECT_EQ(list, QStringLiteral("\"%1/a.txt\" \"%1/b c.txt\"").arg(dir.path()));
    const shell::IdList first = GetDroppedItemPidl(data.get());
    EXPECT_EQ(shell::pathOfList(first.data()), QFile::encodeName(dir.path() + QStringLiteral("/a.txt")));
    // Removes the maker shared by the whole program, so it does not stay in force after this test.
    shell::setFsUiObjectMaker({});
}

} // namespace
