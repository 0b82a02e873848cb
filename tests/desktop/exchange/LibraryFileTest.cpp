// The library-file codec: round trips with and without a password, the
// password questions, the header check, the byte sum (checked by Python too)
// and damaged length fields.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/exchange/LibraryFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The tests save a small library into a temporary directory through save(), overwrite bytes on
// disk where damage is wanted, and read the result back with a fresh CLibraryFile, so nothing left
// in the writer's memory can help the reader. save() fixes the header values ("Desc", 1, 2, 3),
// and the byte offsets used further down hold only for these. The two calls report success
// differently: Save returns 1, while Load returns 0, or a negative code on failure.
const QByteArray kXml = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LIBRARY>\r\n")
    + QByteArray(3000, 'x') + QByteArray("\r\n</LIBRARY>\r\n") + QByteArray(1, '\0');

// An empty password leaves both the password and the flag unset. The function returns a value, so
// it can't use ASSERT: a failed Save is recorded and the path still goes back to the caller.
QString save(QTemporaryDir &dir, const QString &password)
{
    const QString path = dir.filePath(QStringLiteral("lib.tmx"));
    CLibraryFile file;
    file.description = QStringLiteral("Desc");
    file.books = 1;
    file.chapters = 2;
    file.pages = 3;
    if (!password.isEmpty()) {
        file.password = password;
        file.protectedFlag = 1;
    }
    EXPECT_EQ(file.Save(path, nullptr, kXml), 1) << file.lastError().toStdString();
    return path;
}

// ReadWrite keeps the existing content, so only the given bytes change. The sum at the end isn't
// updated; a caller that wants to get past the sum check must rewrite it. The file closes when f
// goes out of scope, before the caller opens it again.
void patch(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write(bytes);
}

} // namespace

TEST(LibraryFile, RoundTripWithTheBuiltInKey)
{
    QTemporaryDir dir;
    const QString path = save(dir, QString());
    CLibraryFile back;
    EXPECT_EQ(back.Load(path, nullptr, false), 0) << back.lastError().toStdString();
    // The comparison includes the zero byte at the end of kXml, so Load must return it as part of
    // the content.
    EXPECT_EQ(back.content(), kXml);
    EXPECT_EQ(back.description, QStringLiteral("Desc"));
    EXPECT_EQ(back.pages, 3);
    QString description;
    int books = 0, chapters = 0, pages = 0;
    EXPECT_TRUE(ReadLibraryFileInfo(path, &description, &books, &chapters, &pages));
    EXPECT_EQ(chapters, 2);
}

TEST(LibraryFile, PasswordQuestions)
{
    QTemporaryDir dir;
    const QString path = save(dir, QStringLiteral("right pass"));
    // Known password: no question.
    {
        CLibraryFile back;
        back.password = QStringLiteral("right pass");
        int asked = 0;
        // Counts the call, then answers false, which means cancel: an unexpected question would
        // also turn the result into -9.
        back.setPasswordAsker([&asked](const QString &, QString *) { return ++asked, false; });
        EXPECT_EQ(back.Load(path, nullptr, false), 0);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(back.content(), kXml);
    }
    // A wrong answer warns and asks again.
    {
        CLibraryFile back;
        RecordingPrompts prompts;
        back.setPrompts(&prompts);
        QStringList answers { QStringLiteral("wrong"), QStringLiteral("right pass") };
        QString promptText;
        back.setPasswordAsker([&](const QString &prompt, QString *out) {
            promptText = prompt;
            *out = answers.takeFirst();
            return true;
        });
        EXPECT_EQ(back.Load(path, nullptr, false), 0);
        EXPECT_TRUE(answers.isEmpty());
        // Two answers are used up but only one prompt is recorded, the warning after the first.
        // The accepted answer then ends up in the password field.
        EXPECT_EQ(prompts.asked.size(), 1);
        EXPECT_TRUE(promptText.contains(QStringLiteral("lib.tmx")));
        EXPECT_EQ(back.password, QStringLiteral("right pass"));
    }
    // Cancel: -9 and no content.
    {
        CLibraryFile back;
        back.setPasswordAsker([](const QString &, QString *) { return false; });
        EXPECT_EQ(back.Load(path, nullptr, false), -9);
        EXPECT_TRUE(back.content().isEmpty());
        EXPECT_EQ(back.lastError(), QStringLiteral("Password entering canceled."));
    }
    // The header alone needs no password.
    QString description;
    int books = 0, chapters = 0, pages = 0;
    EXPECT_TRUE(ReadLibraryFileInfo(path, &description, &books, &chapters, &pages));
}

TEST(LibraryFile, DamageIsReportedNotRead)
{
    // The ints begin at 15 + 4 + 5 + 1 = 25 and pages is the fourth, at 37 to 40, so byte 40 is
    // its high byte, 0 for 3 pages; 0x7F there raises the sum by 127. The version text starts at
    // 15, after the name and its zero, and each replacement keeps its three characters.
    struct Row
    {
        const char *what;
        qint64 at; // negative: from the end, before the sum
        QByteArray bytes;
        bool fixSum;
        int code;
    } rows[] = {
        { "one flipped byte", 40, QByteArray("\x7F", 1), false, -2 },
        { "version 2 0", 15, QByteArray("2 0"), true, -5 },
        { "version 1 1", 15, QByteArray("1 1"), true, -5 },
    };
    for (const Row &r : rows) {
        QTemporaryDir dir;
        const QString path = save(dir, QString());
        patch(path, r.at, r.bytes);
        // The version rows need a right sum so that Load gets as far as the version; the flipped
        // byte keeps the old sum and must fail on it.
        if (r.fixSum) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray all = f.readAll();
            quint32 sum = 0;
            // The last four bytes hold the sum and stay out of it. The cast keeps bytes from 0x80
            // up positive, and quint32 wraps just as the mask in the Python script does.
            for (qsizetype i = 0; i + 4 < all.size(); ++i)
                sum += quint8(all[i]);
            f.seek(all.size() - 4);
            f.write(reinterpret_cast<const char *>(&sum), 4);
        }
        CLibraryFile back;
        EXPECT_EQ(back.Load(path, nullptr, false), r.code) << r.what;
        EXPECT_TRUE(back.content().isEmpty()) << r.what;
    }
}

TEST(LibraryFile, HostileLengthsAreBounded)
{
    // Plain length huge, cipher length beyond the file: both refused without
    // allocating for them (the sum is made right so the lengths are read).
    const int lengthsAt = 15 + 4 + 5 + 1 + 20 + 128; // name, version, "Desc", second text, ints, block
    // lengthsAt comes to 173, so the plain length lies at 173 and the cipher length at 177; a
    // longer description in save() would move both. The third pair claims 100 plain bytes from a
    // cipher of 10.
    const QList<QPair<qint32, qint32>> lengths { { 0x7FFFFFFF, 200 }, { 100, 0x7FFFFFF0 }, { 100, 10 } };
    for (auto [plain, cipher] : lengths) {
        QTemporaryDir dir;
        const QString path = save(dir, QString());
        patch(path, lengthsAt,
            QByteArray(reinterpret_cast<const char *>(&plain), 4)
                + QByteArray(reinterpret_cast<const char *>(&cipher), 4));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray all = f.readAll();
        quint32 sum = 0;
        for (qsizetype i = 0; i + 4 < all.size(); ++i)
            sum += quint8(all[i]);
        f.seek(all.size() - 4);
        f.write(reinterpret_cast<const char *>(&sum), 4);
        // Closed by hand because f is still in scope when Load opens the path, and the buffered
        // sum must be in the file by then.
        f.close();
        CLibraryFile back;
        EXPECT_EQ(back.Load(path, nullptr, false), -4);
    }
}

TEST(LibraryFile, PythonReadsTheHeaderAndTheSum)
{
    QTemporaryDir dir;
    const QString path = save(dir, QStringLiteral("right pass"));
    // The split stops after four zero bytes, so texts[4] keeps the binary rest whole, zeros inside
    // the ints included. The first of the five ints is 1 because the file was saved with a
    // password; the last is the size of the block counted in lengthsAt above.
    const QString script = QStringLiteral(R"(
import struct, sys
d = open(sys.argv[1], 'rb').read()
assert (sum(d[:-4]) & 0xffffffff) == struct.unpack('<I', d[-4:])[0], 'sum'
texts = d.split(b'\0', 4)
assert texts[0] == b'Tamrix Library' and texts[1] == b'1 0' and texts[2] == b'Desc' and texts[3] == b'', texts[:4]
prot, books, chapters, pages, block = struct.unpack('<5i', texts[4][:20])
assert (prot, books, chapters, pages, block) == (1, 1, 2, 3, 128)
print('ok')
)");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), script, path });
    // False means that the interpreter did not start or ran longer than 30 seconds. A failed
    // assert in the script shows up below instead, as a nonzero exit code with its text on stderr.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}
