// Names, paths, addresses and the other small helpers of the library.

#include "LinkTestSupport.h"

#include "links/core/LinkPaths.h"
#include "links/core/LinkRegistry.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "platform/net/state/ConnectionState.h"
#include "platform/registry/Registry.h"

#include <QBuffer>
#include <QFileInfo>

namespace {

using linktest::addNode;

TEST(MakeUniqueName, TakesTheFirstFreeCopyName)
{
    // Module installs itself as the current LinkModule and takes itself out again in its
    // destructor, so m has to outlive the library calls below.
    linktest::Module m;
    addNode(m.root(), 0, QStringLiteral("News"));
    // The lookup ignores case: "copy of news" already occupies "Copy of News", so the next
    // candidate is the numbered form, starting at 2.
    addNode(m.root(), 0, QStringLiteral("copy of news"));
    QString name = QStringLiteral("News");
    ASSERT_TRUE(MakeUniqueName(m.root(), name));
    EXPECT_EQ(name, QStringLiteral("Copy (2) of News"));
    // A name without a namesake under the parent comes back unchanged and still counts as success.
    QString free = QStringLiteral("Other");
    ASSERT_TRUE(MakeUniqueName(m.root(), free));
    EXPECT_EQ(free, QStringLiteral("Other"));
    // The copy prefix is 8 characters long, so within the 64 that the result may have there is
    // room for 56 characters of the old name. Without that cut the result would be 72 long.
    QString longName(64, u'x');
    addNode(m.root(), 0, longName);
    ASSERT_TRUE(MakeUniqueName(m.root(), longName));
    EXPECT_EQ(longName.size(), 64);
    EXPECT_TRUE(longName.startsWith(QStringLiteral("Copy of ")));
}

TEST(Names, ValidAndSafeFileNames)
{
    // Seven characters that a name may not hold each turn into a dash, while the carriage return
    // and line feed are dropped without a substitute, which is why "h\r\ni" ends as "hi".
    QString name = QStringLiteral("a/b:c<d>e|f\\g\"h\r\ni");
    MakeValidName(name);
    EXPECT_EQ(name, QStringLiteral("a-b-c-d-e-f-g-hi"));

    // The limit of 64 includes the three dots, so 61 characters of the 70 can stay in front of
    // them.
    QString title = QString(70, u't');
    MakeSafeFileName(title);
    EXPECT_EQ(title.size(), 64);
    EXPECT_TRUE(title.endsWith(QStringLiteral("...")));
    // The rules differ from those of MakeValidName: the colon still becomes a dash, but the quote
    // and the line feed become spaces, and the star and question mark stay as they are.
    QString marks = QStringLiteral("a*b?c:d\"e\nf");
    MakeSafeFileName(marks);
    EXPECT_EQ(marks, QStringLiteral("a*b?c-d e f"));
    // Backslash and colon pass this check, so a path with separators or a drive can be given to
    // it. A question mark fails it, although MakeSafeFileName leaves one in place.
    EXPECT_TRUE(IsValidFileNameChars(QStringLiteral("a\\b:c")));
    EXPECT_FALSE(IsValidFileNameChars(QStringLiteral("a?b")));
}

TEST(Paths, FileAddressesAndHosts)
{
    // The scheme is matched without regard to case. A rooted path keeps its leading slash, a drive
    // path loses it ("/C:/x.txt" would be no path), and a server name is left with no slashes in
    // front. Other schemes pass through untouched.
    const struct
    {
        const char *in;
        const char *out;
    } urls[] = {
        { "file:///home/u/a.htm", "/home/u/a.htm" },
        { "FILE:///C:/x.txt", "C:/x.txt" },
        { "file://server/share", "server/share" },
        { "http://example.org/a/b", "http://example.org/a/b" },
    };
    for (const auto &row : urls) {
        QString location = QString::fromLatin1(row.in);
        FileUrlToPath(location);
        EXPECT_EQ(location, QString::fromLatin1(row.out)) << row.in;
    }
    // The scheme and the path are cut off and the host is lowered, so hosts can be compared
    // directly.
    EXPECT_EQ(GetUrlHost(QStringLiteral("HTTP://Example.ORG/Path/x")), QStringLiteral("example.org"));
    // A text that begins with a slash has no host part to cut out and is returned whole, not as an
    // empty string.
    EXPECT_EQ(GetUrlHost(QStringLiteral("/starts/with/slash")), QStringLiteral("/starts/with/slash"));
    EXPECT_EQ(GetUrlHost(QString()), QString());
}

TEST(Paths, LocationKinds)
{
    linktest::Module m;
    EXPECT_FALSE(IsRelativeLocation(QStringLiteral("file:///home/u/x.txt")));
    EXPECT_FALSE(IsRelativeLocation(QStringLiteral("file:///C:/x.txt")));
    EXPECT_FALSE(IsRelativeLocation(QStringLiteral("/etc/hosts")));
    // Relative here means no more than "not an absolute local path": a web address and an empty
    // text both answer true, so a caller that wants a relative file path has to rule those two out
    // itself.
    EXPECT_TRUE(IsRelativeLocation(QStringLiteral("http://example.org/")));
    EXPECT_TRUE(IsRelativeLocation(QString()));
    // The kinds are 0 for an empty location, 1 for a local path and 2 for a web address. The icon
    // index cache picks its slot with the same kinds.
    EXPECT_EQ(GetLocationKind(QString()), 0);
    EXPECT_EQ(GetLocationKind(QStringLiteral("/home/u")), 1);
    EXPECT_EQ(GetLocationKind(QStringLiteral("http://example.org/")), 2);
}

TEST(Paths, ValidFilePaths)
{
    // A single "." or ".." is accepted as the first part, but a second one or one further inside
    // is refused, as is a name that starts with a dot. A share needs something after the server
    // name.
    const struct
    {
        const char *path;
        bool valid;
    } rows[] = {
        { "/home/u/a.txt", true },
        { "/home/../etc", false },
        { "../docs/a.txt", true },
        { "../../docs/a.txt", false },
        { "./a.txt", true },
        { "docs/what?.txt", false },
        { ".hidden", false },
        { "a/./b", false },
        { "//server/share/x", true },
        { "//server", false },
    };
    // The path is streamed into the message because a failure inside the loop would otherwise not
    // tell which row it belongs to.
    for (const auto &row : rows)
        EXPECT_EQ(IsValidFilePath(QString::fromLatin1(row.path)), row.valid) << row.path;
}

TEST(Paths, NoShortOrLinkForms)
{
    // The text is preset so that the comparison after the call shows the out parameter was left
    // alone on failure.
    QString path = QStringLiteral("unchanged");
    EXPECT_EQ(ResolveLinkFileToShortPath(nullptr, QStringLiteral("/x.lnk"), &path), pf::E_FAIL);
    EXPECT_EQ(path, QStringLiteral("unchanged"));
    // A tilde in a name has no special meaning here, so the path is its own long form.
    EXPECT_EQ(ToLongPath(QStringLiteral("/a/b~1")), QStringLiteral("/a/b~1"));
    // The closing slash is part of the result; callers can append a file name directly.
    EXPECT_TRUE(GetTempFolderLongPath().endsWith(u'/'));
    // The placeholder is not expanded: this function reports that with false, while
    // GetExpandedPath has no error result and hands back its input instead.
    EXPECT_FALSE(ExpandPathPlaceholders(QStringLiteral("%PERSONAL%/x"), &path, 260));
    EXPECT_EQ(GetExpandedPath(QStringLiteral("%PERSONAL%/x")), QStringLiteral("%PERSONAL%/x"));
}

TEST(Texts, ShortcutsFilesAndDates)
{
    EXPECT_EQ(GetUrlFromShortcutText(QStringLiteral("[InternetShortcut]\nURL=C:\\a.htm\r\n")),
        QStringLiteral("C:\\a.htm"));
    // This value has no line break after it, and the result is empty rather than "x".
    EXPECT_EQ(GetUrlFromShortcutText(QStringLiteral("[InternetShortcut]\nURL=x")), QString());
    QBuffer buffer;
    // The explicit length keeps the zero byte and what follows it in the array; the plain
    // constructor would stop at "one" and the test would prove nothing.
    buffer.setData(QByteArray("one\0two", 7));
    buffer.open(QIODevice::ReadOnly);
    QString text;
    // The result is an error number, with 0 for success. The text ends at the first zero byte, so
    // "two" is not read.
    EXPECT_EQ(ReadFileText(&buffer, &text, 0), 0);
    EXPECT_EQ(text, QStringLiteral("one"));
    EXPECT_EQ(ReadFileText(nullptr, &text, 0), 87);
    // A day number far beyond the calendar gives an empty text, not a wrapped or invented date.
    EXPECT_EQ(FormatDateTime(1e9), QString());
    EXPECT_FALSE(FormatShortDateTime(45000.5).isEmpty());
    // The numbers fill the %i places from left to right: 3 goes to the first and 10 to the second.
    EXPECT_EQ(links::formatNumbers(QStringLiteral("%i item(s) of %i imported"), { 3, 10 }),
        QStringLiteral("3 item(s) of 10 imported"));
    PumpWaitingMessages(0);
}

TEST(Messages, AnErrorWithoutASystemTextEndsAtTheLineBreak)
{
    linktest::Module m;
    // The given text is followed by a line break and then the system's text for the code. For -1
    // there is no such text, so the message stops right after the break.
    ShowErrorMessage(nullptr, -1, QStringLiteral("Cannot save."));
    ASSERT_EQ(m.prompts.asked.size(), 1);
    EXPECT_EQ(m.prompts.last().text, QStringLiteral("Cannot save.\n"));
    EXPECT_EQ(m.prompts.last().caption, QStringLiteral("Velunor Bookmark Error"));
    // The mask leaves the icon bits alone, so the buttons chosen for the box do not matter here.
    EXPECT_EQ(m.prompts.last().style & pf::ui::MB_ICONMASK, pf::ui::MB_ICONSTOP);
    // Without a text of its own the call still has the system's text for code 2 to show.
    ShowErrorMessage(nullptr, 2);
    EXPECT_FALSE(m.prompts.last().text.isEmpty());
}

TEST(Folders, TheIconCacheIsPrivateToTheUser)
{
    linktest::Module m;
    const QString folder = GetIconCacheFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Velunor/VRIcons")));
    EXPECT_TRUE(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)));
    // Comparing the masked bits with an empty set demands that none of the three rights is given;
    // the owner's rights are masked out and play no part.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
        QFile::Permissions());
    EXPECT_TRUE(GetDataFolder().endsWith(QStringLiteral("/Velunor Data")));
    EXPECT_EQ(GetParentPathPart(QStringLiteral("/a/b/c")), QStringLiteral("/a/b"));
    // Without a slash there is no parent, which gives an empty text rather than the name itself.
    EXPECT_EQ(GetParentPathPart(QStringLiteral("plain")), QString());
}

TEST(Connection, OfflineIsOneAndEverythingElseCountsAsConnected)
{
    using R = QNetworkInformation::Reachability;
    EXPECT_EQ(pf::net::connectionStateOf(R::Disconnected), pf::net::connectionOffline);
    // Even an unknown reachability counts as online, so a platform that cannot tell does not block
    // its callers.
    for (R r : { R::Unknown, R::Local, R::Site, R::Online })
        EXPECT_EQ(pf::net::connectionStateOf(r), pf::net::connectionOnline);
    linktest::Module m;
    // A local path has its own answer, 2.
    EXPECT_EQ(CheckInternetConnection(nullptr, QStringLiteral("/home/u/a.htm")), 2);
}

TEST(Registry, ValuesAreFoundByTheirExactNameAndStringsOnlyAsStrings)
{
    vrtest::TempDir tmp;
    // The library reads through the program-wide registry, so that one is swapped for a registry
    // in a temporary file. The previous one is kept, because it has to go back at the end of the
    // test.
    auto old = pf::Registry::replaceProgram(std::make_unique<pf::Registry>(tmp.file(QStringLiteral("reg"))));
    const auto root = pf::RegistryRoot::CurrentUser;
    const QString key = QStringLiteral("Software\\Velunor\\Links");
    ASSERT_TRUE(WriteRegistryString(root, key, QStringLiteral("Folder"), QStringLiteral("/home/u/links")));
    // A null value name addresses the key's default value; the reader below asks for the same
    // value with a null pointer.
    ASSERT_TRUE(WriteRegistryString(root, key, QString(), QStringLiteral("default")));
    pf::RegistryKey open;
    ASSERT_EQ(pf::Registry::program().openKey(root, key, pf::RegistryAccess::Full, &open), 0u);
    ASSERT_EQ(open.setBinary(QStringLiteral("Categories"), QByteArray("\x01\x02", 2)), 0u);

    QString text;
    const QString folder = QStringLiteral("Folder");
    EXPECT_TRUE(ReadRegistryString(root, key, &folder, &text));
    EXPECT_EQ(text, QStringLiteral("/home/u/links"));
    EXPECT_TRUE(ReadRegistryString(root, key, nullptr, &text));
    EXPECT_EQ(text, QStringLiteral("default"));

    // The type is preset to a wrong value to show that a failed read sets it to 0 instead of
    // leaving it.
    pf::u32 type = 99;
    QByteArray data;
    // Value names are compared with their case, so "folder" does not find "Folder".
    const QString otherCase = QStringLiteral("folder");
    EXPECT_FALSE(ReadRegistryValue(root, key, &otherCase, &type, &data));
    EXPECT_EQ(type, 0u);
    const QString categories = QStringLiteral("Categories");
    EXPECT_TRUE(ReadRegistryValue(root, key, &categories, &type, &data));
    EXPECT_EQ(type, pf::u32(pf::REG_BINARY));
    EXPECT_EQ(data, QByteArray("\x01\x02", 2));
    // The value exists, as the read above has shown, but it is binary, and the string reader
    // refuses it instead of converting its bytes.
    EXPECT_FALSE(ReadRegistryString(root, key, &categories, &text));
    EXPECT_FALSE(ReadRegistryValue(root, QStringLiteral("Software\\Missing"), &folder, &type, &data));
    // The previous registry goes back while the temporary folder still exists, since tmp is
    // destroyed later than this statement runs.
    pf::Registry::replaceProgram(std::move(old));
}

} // namespace
