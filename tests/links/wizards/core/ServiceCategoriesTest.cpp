// The service's category list: served by an HTTP server on 127.0.0.1,
// downloaded, read as a tree, cached compressed and read back; damaged and
// hostile files and caches.

#include "tests/links/feeds/FakeFeedHost.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/core/ServiceAccount.h"
#include "links/wizards/core/ServiceCategories.h"
#include "links/wizards/core/TextBlock.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

const char kOpml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<opml version="1.0"><head><title>Categories</title></head><body>
  <outline title="Business" id="10">
    <outline text="Banking &amp; Finance" id="11" xmlUrl="http://x/11"/>
    <outline title="" text="" id="12"><outline title="Lost" id="13"/></outline>
  </outline>
  <outline title="Sports" id="20"/>
  <outline title="No id"/>
</body></opml>)";

// python's http.server over a folder, on 127.0.0.1.
class FileServer
{
public:
    explicit FileServer(const QString &folder)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                folder });
        const QRegularExpression port(QStringLiteral("port (\\d+)"));
        QByteArray out;
        vrtest::waitUntil(
            [&] {
                m_process.waitForReadyRead(100);
                out += m_process.readAll();
                return port.match(QString::fromLatin1(out)).hasMatch();
            },
            10000);
        m_port = port.match(QString::fromLatin1(out)).captured(1).toInt();
    }
    ~FileServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path);
    }

private:
    QProcess m_process;
    int m_port = 0;
};

TEST(ServiceCategories, ServedDownloadedAndReadAsATree)
{
    vrtest::TempDir dir;
    QFile f(dir.file(QStringLiteral("categories.opml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kOpml);
    f.close();
    FileServer server(dir.path());
    RecordingPrompts prompts;
    vrtest::FakeFeedHost feed;
    const CategoryDownload got
        = DownloadCategories(server.url(QStringLiteral("categories.opml")), nullptr, prompts, feed);
    ASSERT_TRUE(got.ok);
    EXPECT_TRUE(prompts.asked.isEmpty());
    CategoryNode root;
    ASSERT_TRUE(ParseCategoryOpml(got.text, &root));
    EXPECT_EQ(root.title, QStringLiteral("All Categories"));
    EXPECT_EQ(root.id, 0);
    ASSERT_EQ(root.children.size(), 3);
    EXPECT_EQ(root.children[0].title, QStringLiteral("Business"));
    EXPECT_EQ(root.children[0].id, 10);
    ASSERT_EQ(root.children[0].children.size(), 1) << "an outline without a title goes with its subtree";
    EXPECT_EQ(root.children[0].children[0].title, QStringLiteral("Banking & Finance"));
    EXPECT_EQ(root.children[0].children[0].id, 11);
    EXPECT_EQ(root.children[2].id, 0);

    const CategoryDownload missing
        = DownloadCategories(server.url(QStringLiteral("none.opml")), nullptr, prompts, feed);
    EXPECT_FALSE(missing.ok);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].prompt.text.startsWith(
        QStringLiteral("Loading categories from Quillora failed!\n\n")));
    EXPECT_EQ(prompts.asked[0].prompt.caption, QStringLiteral("Error"));
}

TEST(ServiceCategories, TextsThatAreNotOpmlLeaveTheTree)
{
    CategoryNode root { QStringLiteral("kept"), 7, {} };
    for (const char *bad :
        { "", "not xml", "<rss><channel/></rss>", "<opml><body/></opml>", "<opml><head/></opml>" }) {
        EXPECT_FALSE(ParseCategoryOpml(QString::fromLatin1(bad), &root)) << bad;
        EXPECT_EQ(root.title, QStringLiteral("kept"));
    }
    // Deep nesting is cut, not followed to the end.
    QString deep = QStringLiteral("<opml><head/><body>");
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("<outline title=\"d\">");
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("</outline>");
    deep += QStringLiteral("</body></opml>");
    ASSERT_TRUE(ParseCategoryOpml(deep, &root));
    int depth = 0;
    for (const CategoryNode *n = &root; !n->children.isEmpty(); n = &n->children.first())
        ++depth;
    EXPECT_LE(depth, kCategoryDepthLimit);
}

} // namespace

// The cache keeps the list compressed under "Import Settings"\"Categories"
// and gives back exactly what went in; a damaged value counts as none.
TEST(ServiceCategories, TheCacheGivesBackTheListAndIgnoresADamagedValue)
{
    QTemporaryDir dir;
    auto previous = pf::Registry::replaceProgram(std::make_unique<pf::Registry>(dir.path()));
    EXPECT_TRUE(ReadCachedCategories(false).isEmpty()) << "nothing cached yet";
    // Large enough for many coder blocks, with text that repeats and text that does not.
    QString big = QString::fromUtf8(kOpml);
    for (int i = 0; i < 400; ++i)
        big += QStringLiteral("<!-- category %1 \u00fcber %2 -->\n").arg(i).arg(i * 7919 % 1000);
    WriteCachedCategories(big, false);
    EXPECT_EQ(ReadCachedCategories(false), big);
    EXPECT_TRUE(ReadCachedCategories(true).isEmpty()) << "the portable key is another";

    pf::RegistryKey key;
    ASSERT_EQ(
        pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, ImportSettingsKey(false), &key), 0u);
    QByteArray stored;
    ASSERT_EQ(key.readBinary(QStringLiteral("Categories"), &stored), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(stored.constData()), quint32(big.toUtf8().size()));
    EXPECT_LT(stored.size(), big.toUtf8().size()) << "kept compressed";
    QByteArray huge(4, '\0');
    qToLittleEndian<quint32>(0xFFFFFFF0u, huge.data());
    const QByteArray damaged[] = { stored.left(stored.size() / 2), stored.left(3), huge + stored.mid(4),
        QByteArray(4, '\0'), QByteArray(64, '\xff') };
    for (const QByteArray &value : damaged) {
        SCOPED_TRACE(value.size());
        ASSERT_EQ(key.setBinary(QStringLiteral("Categories"), value), 0u);
        EXPECT_TRUE(ReadCachedCategories(false).isEmpty());
    }
    pf::Registry::replaceProgram(std::move(previous));
}
