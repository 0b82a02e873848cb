// The favourites folder listing: order, shortcut files, links and damage.

#include "tests/support/GTestQt.h"

#include "links/wizards/core/Favorites.h"

#include <QDir>
#include <QFile>

namespace {

// The ASSERT leaves only this helper, so a failed open is recorded and the calling test runs on.
// The file is closed when f goes out of scope, so the bytes are on hand for whatever reads the
// path next.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// ".url" files as python's configparser writes them.
void writeWithConfigparser(const QString &path, const QString &url)
{
    // With interpolation off, the "%20" in a test address is plain text and not interpolation
    // syntax. optionxform = str keeps the key as "URL", since configparser would otherwise write
    // it in lower case. Under -c, argv[0] is "-c" itself, so the path is argv[1] and the address
    // argv[2].
    const QString script = QStringLiteral("import configparser, sys\n"
                                          "c = configparser.ConfigParser(interpolation=None)\n"
                                          "c.optionxform = str\n"
                                          "c['InternetShortcut'] = {'URL': sys.argv[2], 'IconIndex': '0'}\n"
                                          "c.write(open(sys.argv[1], 'w'))\n");
    ASSERT_EQ(
        vrtest::runTool(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path, url }), 0);
}

TEST(FavoritesListing, FoldersFirstThenLinksByNameWithoutCase)
{
    vrtest::TempDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("zebra"));
    QDir(dir.path()).mkdir(QStringLiteral("Apple"));
    writeWithConfigparser(
        dir.file(QStringLiteral("beta.url")), QStringLiteral("http://Beta.example/Path?a=1&b=%20"));
    writeWithConfigparser(dir.file(QStringLiteral("ALPHA.URL")), QStringLiteral("http://alpha.example/"));
    write(dir.file(QStringLiteral("Gamma.txt")), "plain");
    write(dir.file(QStringLiteral("old.lnk")), "binary");
    // The first argument is the target and the second the new link's name. The target is an
    // absolute path, which is what items[4] must give back.
    QFile::link(dir.file(QStringLiteral("Gamma.txt")), dir.file(QStringLiteral("docs link")));

    const QList<FavoriteItem> items = ListFavoritesFolder(dir.path());
    QStringList names;
    for (const FavoriteItem &i : items)
        names << i.name;
    // ".url" and ".lnk" are cut from the shown name whatever their case, while "Gamma.txt" keeps
    // its extension.
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Apple"), QStringLiteral("zebra"), QStringLiteral("ALPHA"),
            QStringLiteral("beta"), QStringLiteral("docs link"), QStringLiteral("Gamma.txt"),
            QStringLiteral("old") }));
    // An ASSERT, because the lines below index up to items[6].
    ASSERT_EQ(items.size(), 7);
    EXPECT_TRUE(items[0].isFolder());
    EXPECT_TRUE(items[0].url.isEmpty());
    EXPECT_EQ(items[2].url, QStringLiteral("http://alpha.example/")) << "capital extension read as .url";
    EXPECT_EQ(items[3].url, QStringLiteral("http://Beta.example/Path?a=1&b=%20")) << "case kept";
    EXPECT_EQ(items[4].url, dir.file(QStringLiteral("Gamma.txt"))) << "a symbolic link gives its target";
    EXPECT_EQ(items[5].url, dir.file(QStringLiteral("Gamma.txt"))) << "other files link to themselves";
    EXPECT_TRUE(items[6].url.isEmpty()) << ".lnk is not resolved";
    EXPECT_FALSE(items[6].isFolder());
}

TEST(FavoritesListing, DamagedShortcutsGiveNoLink)
{
    vrtest::TempDir dir;
    struct Row
    {
        const char *name;
        // The binary row passes a length because its first byte is zero, where a plain C string
        // would end.
        QByteArray bytes;
        // "" expects no link. nullptr marks the row whose address has 7 + 5000 characters and must
        // come back cut to kShortcutUrlLimit.
        const char *url;
    } rows[] = {
        { "nosection.url", "URL=http://x/\n", "" },
        { "other.url", "[Other]\nURL=http://x/\n", "" },
        { "binary.url", QByteArray("\x00\xff\xfe[InternetShortcut", 19), "" },
        { "crlf.url", "[InternetShortcut]\r\nurl = http://crlf.example/ \r\n", "http://crlf.example/" },
        { "long.url", "[InternetShortcut]\nURL=http://" + QByteArray(5000, 'a') + "\n", nullptr },
    };
    for (const Row &r : rows) {
        const QString path = dir.file(QLatin1String(r.name));
        write(path, r.bytes);
        const QString url = ReadInternetShortcut(path);
        // Tests the pointer and not the text, so the "" rows still take the exact comparison.
        if (r.url)
            EXPECT_EQ(url, QLatin1String(r.url)) << r.name;
        else
            EXPECT_EQ(url.size(), kShortcutUrlLimit) << r.name;
    }
    EXPECT_TRUE(ListFavoritesFolder(dir.file(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(DefaultFavoritesFolder().endsWith(QStringLiteral("/Velunor/Favorites")));
}

} // namespace
