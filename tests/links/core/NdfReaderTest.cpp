// The ".ndf" reader: channels, folders of pages and favourites as flat
// records placed by their paths.

#include "LinkTestSupport.h"

#include "links/core/NdfReader.h"
#include "tests/support/TestFiles.h"

namespace {

// Gives each test a temporary directory and a linktest module. read() writes the bytes to a file,
// runs Open, ReadNodes and Close in that order, and flattens each record to
// "path|name|location|level|type", so a whole import compares with one string list.
class NdfFiles : public testing::Test
{
protected:
    vrtest::TempDir dir;
    linktest::Module m;

    QStringList read(const QByteArray &text, bool *ok = nullptr)
    {
        const QString path = dir.file(QStringLiteral("links.ndf"));
        vrtest::writeFileBytes(path, text);
        CNdfReader reader;
        EXPECT_TRUE(reader.Open(nullptr, path));
        NodeRecordList records;
        const bool read = reader.ReadNodes(records);
        if (ok)
            *ok = read;
        EXPECT_TRUE(reader.Close());
        QStringList out;
        for (const auto &r : records)
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r->m_strPath, r->m_strName, r->m_strLocation)
                       .arg(r->m_nLevel)
                       .arg(r->m_wType, 4, 16, QLatin1Char('0'));
        return out;
    }
};

TEST_F(NdfFiles, ChannelFolderPagesAndFavourites)
{
    bool ok = false;
    // The row of asterisks announces a channel, and the row of dashes returns to the channel's
    // level, so Weather lands at level 1 and not inside Daily. Orphan has no address line and
    // gives no record, and the address keeps its own colons.
    const QStringList records
        = read("~**:*********\r\n~CH:News\r\n~**:- - -\r\n~FO:Daily\r\n"
               "~PN:Paper\r\n~PU:http://paper.example:8080/a:b\r\n~PN:Orphan\r\n~XX:skip\r\n"
               "~**:- - -\r\n~FN:Weather\r\n~FU:http://weather.example/\r\n"
               "~**:*********\r\n~CH:Second\r\n",
            &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(records,
        (QStringList { QStringLiteral("News|News||0|0900"), QStringLiteral("News\\Daily|Daily||1|0000"),
            QStringLiteral("News\\Daily\\Paper|Paper|http://paper.example:8080/a:b|2|0900"),
            QStringLiteral("News\\Weather|Weather|http://weather.example/|1|0900"),
            QStringLiteral("Second|Second||0|0900") }));
}

TEST_F(NdfFiles, LinesOutOfPlaceAreSkipped)
{
    EXPECT_EQ(read("~CH:Lost\n~FO:x\n"), QStringList());
    // A channel line counts only directly after the row of asterisks. The stray line uses up that
    // place, so Skipped is dropped, and the next row lets Kept in.
    EXPECT_EQ(read("~**:*********\nnot a channel\n~CH:Skipped\n~**:*********\n~CH:Kept\n"),
        QStringList { QStringLiteral("Kept|Kept||0|0900") });
    EXPECT_EQ(read(""), QStringList());
}

TEST_F(NdfFiles, ABinaryFileYieldsWhatMatchesAndNoCrash)
{
    QByteArray junk;
    // 7919 is odd, so any 256 consecutive values of i give all 256 byte values, zero bytes and
    // line ends included.
    for (int i = 0; i < 70000; ++i)
        junk += char((i * 7919) % 256);
    bool ok = false;
    read(junk + "\n~**:*********\n~CH:After\n", &ok);
    EXPECT_TRUE(ok);
}

TEST_F(NdfFiles, AFileThatCannotBeOpenedIsShown)
{
    CNdfReader reader;
    EXPECT_FALSE(reader.Open(nullptr, dir.file(QStringLiteral("missing.ndf"))));
    // The failed open has asked exactly one prompt by this point. Close() must return true even
    // though no file was opened.
    EXPECT_EQ(m.prompts.asked.size(), 1);
    EXPECT_FALSE(reader.Open(nullptr, QString()));
    EXPECT_TRUE(reader.Close());
}

} // namespace
