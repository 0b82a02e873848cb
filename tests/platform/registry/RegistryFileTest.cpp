// The hive files: their REGEDIT4 text, damaged and unwritable files, and
// other processes on the same files (registry_peer).

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "platform/core/HResult.h"
#include "platform/core/SystemError.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace pf::win32;

namespace {

// These tests check the hive files on disk: the exact text written for a value, what happens to
// files that are damaged or cannot be read or written, and what other processes see. HiveFileTest
// gives each test its own temporary folder and a Registry on it, and a second Registry on the same
// folder shows what really reached the disk. The parameterised suites take their cases from the
// tables of rows. The remaining tests start registry_peer on the folder, send it tab-separated
// commands and compare the lines it prints. Where a folder must refuse writes, PeerFolder has to
// be set up after the hive is written and before the peer starts.
QString peerProgram()
{
    // The peer is expected in the directory of the test program itself, so both have to be built
    // into the same place.
    return QCoreApplication::applicationDirPath() + QLatin1String("/registry_peer");
}

// Runs the peer on folder with the commands (tab-separated fields, one line
// each) and returns its output lines.
QStringList runPeer(const QString &folder, const QStringList &commands, const QStringList &options = {})
{
    QByteArray out, err;
    const int code = vrtest::runTool(peerProgram(), options + QStringList { folder }, &out, &err,
        commands.join(QLatin1Char('\n')).toUtf8() + '\n');
    EXPECT_EQ(code, 0) << err.toStdString();
    // The peer ends each line with a newline, which would leave an empty last entry. Dropping it
    // lets callers compare the whole list exactly.
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The peer splits a line at the tabs and checks the exact number of fields, so a field must hold
// neither a tab nor a line break.
QString fields(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('\t'));
}

// Names of temporary files still in the folder. An empty list after a failed write shows that the
// writer removed its half-written file.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.tmp-*") }, QDir::Files);
}

class HiveFileTest : public ::testing::Test
{
protected:
    QString folder() const { return m_tmp.file(QStringLiteral("registry")); }
    QString userHive() const { return m_registry.hiveFilePath(RegistryRoot::CurrentUser); }

    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failure the test goes on with whatever state the key was
    // left in.
    RegistryKey create(const QString &path)
    {
        RegistryKey key;
        EXPECT_EQ(m_registry.createKey(RegistryRoot::CurrentUser, path, &key), ERROR_SUCCESS);
        return key;
    }

    // Must be declared before m_registry: members are initialised in order of declaration, and the
    // initialiser of m_registry calls folder(), which reads m_tmp.
    vrtest::TempDir m_tmp;
    Registry m_registry { folder() };
};

// ---------------------------------------------------------------------------
// The text form

struct TextRow
{
    const char *label;
    RegistryValue value;
    const char *line; // as it stands in the file, UTF-8
};

// Every row runs with a fixture, and so a folder, of its own. The value it writes is therefore the
// only one in its key.
class HiveText : public HiveFileTest, public ::testing::WithParamInterface<TextRow>
{
};

TEST_P(HiveText, WritesTheLineAndReadsTheValueBack)
{
    const TextRow &row = GetParam();
    RegistryKey key = create(QStringLiteral("Software\\Corvana\\Text"));
    ASSERT_EQ(key.setValue(row.value.name, row.value.type, row.value.data), ERROR_SUCCESS);

    const QByteArray text = vrtest::fileBytes(userHive());
    // Requiring the header directly before the line and a newline directly after it pins the whole
    // line. Extra text at its end would fail, not only a wrong beginning.
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Corvana\\Text]\n" + QByteArray(row.line) + '\n'))
        << text.toStdString();

    // A second Registry has nothing in memory from the write, so the value it returns must have
    // been parsed from the file.
    Registry fresh(folder());
    RegistryKey reread;
    ASSERT_EQ(fresh.openKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Text"),
                  RegistryAccess::Read, &reread),
        ERROR_SUCCESS);
    RegistryValue back;
    // Index 0 is the only value of the key. Reading by index rather than by name lets the name be
    // compared as well, with its case and its escapes.
    ASSERT_EQ(reread.enumValue(0, &back), ERROR_SUCCESS);
    EXPECT_EQ(back.name, row.value.name);
    EXPECT_EQ(back.type, row.value.type);
    EXPECT_EQ(back.data, row.value.data);
}

// The size is passed because the data may hold zero bytes, at which a QByteArray made from a plain
// C string would end.
QByteArray bytes(const char *data, int size)
{
    return QByteArray(data, size);
}

// A REG_SZ is written in quotes only if it is valid UTF-8 without line breaks or inner zeros and
// ends with its terminator. Otherwise it falls back to hex(1), which keeps the exact bytes. A
// REG_DWORD that is not four bytes long becomes hex(4) in the same way. The type in parentheses is
// itself hexadecimal, so type 11 is hex(b). A multi-string ends each string with a zero and the
// list with one more: "a" and "bc" give 61,00,62,63,00,00, and an empty list gives a single 00.
const TextRow kTextRows[] = {
    { "PlainString", RegistryValue::fromString(QStringLiteral("Desktop Templates Path"), u"~Empty~"),
        "\"Desktop Templates Path\"=\"~Empty~\"" },
    { "DefaultValue", RegistryValue::fromString(QString(), u"Velunor.Desktop"), "@=\"Velunor.Desktop\"" },
    { "EmptyString", RegistryValue::fromString(QStringLiteral("e"), u""), "\"e\"=\"\"" },
    { "QuotesAndBackslashes",
        RegistryValue::fromString(QStringLiteral("say \"hi\"\\x"), u"C:\\Tools\\\"q\"\\"),
        "\"say \\\"hi\\\"\\\\x\"=\"C:\\\\Tools\\\\\\\"q\\\"\\\\\"" },
    { "NonAscii", RegistryValue::fromString(QStringLiteral("Größe"), u"Ärger € 日本"),
        "\"Gr\xC3\xB6\xC3\x9F"
        "e\"=\"\xC3\x84rger \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC\"" },
    { "Tab", RegistryValue::fromString(QStringLiteral("t"), u"a\tb"), "\"t\"=\"a\tb\"" },
    { "Newlines", RegistryValue::fromString(QStringLiteral("n"), u"a\r\nb"), "\"n\"=hex(1):61,0d,0a,62,00" },
    { "NotUtf8", { QStringLiteral("w"), REG_SZ, bytes("\xE9\0", 2) }, "\"w\"=hex(1):e9,00" },
    { "Unterminated", { QStringLiteral("u"), REG_SZ, bytes("ab", 2) }, "\"u\"=hex(1):61,62" },
    { "InnerZero", { QStringLiteral("z"), REG_SZ, bytes("a\0b\0", 4) }, "\"z\"=hex(1):61,00,62,00" },
    { "Dword", RegistryValue::fromDword(QStringLiteral("Desktop Autosave Time"), 42),
        "\"Desktop Autosave Time\"=dword:0000002a" },
    { "DwordAllOnes", RegistryValue::fromDword(QStringLiteral("d"), 0xFFFFFFFFu), "\"d\"=dword:ffffffff" },
    { "DwordOfTwoBytes", { QStringLiteral("d"), REG_DWORD, bytes("\x01\x02", 2) }, "\"d\"=hex(4):01,02" },
    { "Binary", RegistryValue::fromBinary(QStringLiteral("DialogRect"), bytes("\x00\xff\x10", 3)),
        "\"DialogRect\"=hex:00,ff,10" },
    { "EmptyBinary", RegistryValue::fromBinary(QStringLiteral("b"), {}), "\"b\"=hex:" },
    { "ExpandString", RegistryValue::fromString(QStringLiteral("Favorites"), u"%X%\\F", REG_EXPAND_SZ),
        "\"Favorites\"=hex(2):25,58,25,5c,46,00" },
    { "MultiString",
        RegistryValue::fromMultiString(
            QStringLiteral("ProductSuite"), { QStringLiteral("a"), QStringLiteral("bc") }),
        "\"ProductSuite\"=hex(7):61,00,62,63,00,00" },
    { "EmptyMultiString", RegistryValue::fromMultiString(QStringLiteral("m"), {}), "\"m\"=hex(7):00" },
    { "None", { QStringLiteral("n"), REG_NONE, {} }, "\"n\"=hex(0):" },
    { "OddType", { QStringLiteral("q"), 0x12345678u, bytes("\x01", 1) }, "\"q\"=hex(12345678):01" },
    { "QwordType", { QStringLiteral("q"), 11, bytes("\1\2\3\4\5\6\7\x08", 8) },
        "\"q\"=hex(b):01,02,03,04,05,06,07,08" },
};

// The label becomes part of the test name, so it may hold only letters and digits and must be
// unique within the table.
INSTANTIATE_TEST_SUITE_P(Registry, HiveText, ::testing::ValuesIn(kTextRows),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(HiveFileTest, LongHexValues_WrapWithinEightyColumnsAndReadBack)
{
    // 300 bytes at three characters each, as in "0e,", make about 900 characters. With at most 80
    // per line that needs at least twelve lines, well above the continuations demanded below. The
    // values step by 7 and wrap at 256, so neighbouring bytes differ and a byte lost or doubled at
    // a line break shows up.
    QByteArray data(300, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    RegistryKey key = create(QStringLiteral("Software\\Wrap"));
    ASSERT_EQ(key.setBinary(QStringLiteral("State Sample Rect"), data), ERROR_SUCCESS);

    const QList<QByteArray> lines = vrtest::fileBytes(userHive()).split('\n');
    int continued = 0;
    for (const QByteArray &l : lines) {
        // The split removes the newline, so the limit counts the characters of the line itself,
        // including its comma and continuation backslash.
        EXPECT_LE(l.size(), 80) << l.toStdString();
        // The literal is a comma and a single backslash, the mark that a hex value goes on in the
        // next line.
        if (l.endsWith(",\\"))
            ++continued;
    }
    EXPECT_GT(continued, 2);

    // Reading through a new Registry proves that the continued lines are joined again without
    // losing a byte.
    Registry fresh(folder());
    RegistryKey reread;
    QByteArray back;
    ASSERT_EQ(fresh.openKey(
                  RegistryRoot::CurrentUser, QStringLiteral("Software\\Wrap"), RegistryAccess::Read, &reread),
        ERROR_SUCCESS);
    ASSERT_EQ(reread.readBinary(QStringLiteral("State Sample Rect"), &back), ERROR_SUCCESS);
    EXPECT_EQ(back, data);
}

TEST_F(HiveFileTest, HandWrittenFile_ReadsWithRegeditLeniency)
{
    // The text has a byte order mark, CRLF line ends, a comment, an upper-case DWORD, blanks
    // around "=" and between hex bytes, and the deleting forms of value and key. The bytes E9 and
    // E8 stand alone and are not valid UTF-8, so despite the mark the names and strings must be
    // read as Windows-1252.
    vrtest::writeFileBytes(userHive(),
        "\xEF\xBB\xBFREGEDIT4\r\n"
        "; written by hand\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Hand]\r\n"
        "\"Path\"=\"C:\\Tools\\app.exe\"\r\n"
        "\"Count\"=DWORD:0000000A\r\n"
        "\"Bytes\" = hex:01, 02,\\\r\n"
        "    03\r\n"
        "\"Gone\"=\"x\"\r\n"
        "\"Gone\"=-\r\n"
        "\"Caf\xE9\"=\"cr\xE8me\"\r\n"
        "[HKEY_CURRENT_USER\\Software\\Hand\\Removed]\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Hand\\Removed]\r\n");
    RegistryKey key;
    // The path is asked in lower case although the file spells it "Software\Hand", since key names
    // read from a file also match without case.
    ASSERT_EQ(m_registry.openKey(
                  RegistryRoot::CurrentUser, QStringLiteral("software\\hand"), RegistryAccess::Read, &key),
        ERROR_SUCCESS);
    QString text;
    u32 number = 0;
    QByteArray data;
    EXPECT_EQ(key.readString(QStringLiteral("Path"), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("C:\\Tools\\app.exe")); // a backslash that escapes nothing stays
    EXPECT_EQ(key.readDword(QStringLiteral("Count"), &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 10u);
    EXPECT_EQ(key.readBinary(QStringLiteral("Bytes"), &data), ERROR_SUCCESS);
    // The third byte stands in the continued line, behind its indentation.
    EXPECT_EQ(data, QByteArray("\1\2\3"));
    // Lines take effect in file order: "Gone" is set first and then removed by "=-".
    EXPECT_EQ(key.readString(QStringLiteral("Gone"), &text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.readString(QStringLiteral("Café"), &text), ERROR_SUCCESS); // Windows-1252 text
    EXPECT_EQ(text, QStringLiteral("crème"));
    // The header with the leading minus deletes the key that the line before it created.
    EXPECT_TRUE(key.subKeyNames().isEmpty());
}

// ---------------------------------------------------------------------------
// Damaged files

struct DamageRow
{
    const char *label;
    const char *content;
    int line;
    const char *reason;
};

// With a new folder for every row, the first file set aside always finds the name ending in
// ".damaged" free.
class DamagedHive : public HiveFileTest, public ::testing::WithParamInterface<DamageRow>
{
};

TEST_P(DamagedHive, ReadsEmptyReportsAndKeepsTheFileAside)
{
    const DamageRow &row = GetParam();
    const QByteArray damaged(row.content);
    vrtest::writeFileBytes(userHive(), damaged);
    QStringList messages;
    m_registry.setDamageHandler([&](const QString &m) { messages.append(m); });

    // The first access reads the file. It finds the damage, reports it, moves the file aside and
    // answers as if the hive were empty.
    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software")));
    const QString keptAs = userHive() + QLatin1String(".damaged");
    // ASSERT, as the next check reads messages[0], which must exist.
    ASSERT_EQ(messages.size(), 1);
    // The last arg call fills in the reason and the new name together, so text put in for one of
    // them is not searched for the other's marker.
    EXPECT_EQ(messages[0],
        QStringLiteral("The settings file \"%1\" is damaged (line %2: %3). It was kept as \"%4\"; "
                       "the settings it held are not used.")
            .arg(userHive())
            .arg(row.line)
            .arg(QString::fromUtf8(row.reason), keptAs));
    EXPECT_EQ(vrtest::fileBytes(keptAs), damaged);
    EXPECT_FALSE(QFile::exists(userHive()));

    // The hive works again and the damaged file is never overwritten.
    ASSERT_EQ(create(QStringLiteral("Software\\New")).setDword(QStringLiteral("v"), 1), ERROR_SUCCESS);
    // A write after the damage starts a new file with its own header and takes nothing over from
    // the old one.
    EXPECT_TRUE(vrtest::fileBytes(userHive()).startsWith("REGEDIT4\n"));
    // The same damage a second time. The name ending in ".damaged" is now taken, so this copy has
    // to go to ".damaged-2" and is reported again.
    vrtest::writeFileBytes(userHive(), damaged);
    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software\\New")));
    EXPECT_EQ(vrtest::fileBytes(keptAs), damaged);
    EXPECT_EQ(vrtest::fileBytes(userHive() + QLatin1String(".damaged-2")), damaged);
    EXPECT_EQ(messages.size(), 2);
}

const DamageRow kDamageRows[] = {
    { "NoHeader", "[HKEY_CURRENT_USER\\Software]\n", 1, "the file does not begin with \"REGEDIT4\"" },
    { "EmptyFile", "", 1, "the file does not begin with \"REGEDIT4\"" },
    { "Garbage",
        "\x7F"
        "ELF\x02\x01\x01\x00\xff\xfe",
        1, "the file does not begin with \"REGEDIT4\"" },
    { "Truncated", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n\"a\"=\"unfinished", 4,
        "a string without its closing quote" },
    { "UnclosedName", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"abc=1\n", 3,
        "a value name without its closing quote" },
    { "NoEquals", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\" \"x\"\n", 3, "a value without \"=\"" },
    { "TextAfterString", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=\"x\" y\n", 3, "text after a string" },
    { "BadDword", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=dword:12345678 9\n", 3,
        "a DWORD that is not 1 to 8 hex digits" },
    { "LongDword", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=dword:123456789\n", 3,
        "a DWORD that is not 1 to 8 hex digits" },
    { "BadHexByte", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=hex:01,1g\n", 3,
        "a hex value with a byte that is not 1 or 2 hex digits" },
    { "BadType", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=hex(z):01\n", 3,
        "a value type that is not 1 to 8 hex digits" },
    { "ContinuedAtEnd", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=hex:01,\\\n", 3,
        "a continued hex value at the end of the file" },
    { "UnknownForm", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\n\"a\"=qword:1\n", 3, "a value of unknown form" },
    { "ValueBeforeKey", "REGEDIT4\n\"a\"=\"x\"\n", 2, "a value outside a key" },
    { "ForeignRoot", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n", 2, "a key outside HKEY_CURRENT_USER" },
    { "OpenHeader", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\n", 2, "a key header without \"]\"" },
    { "EmptyKeyName", "REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2, "a key path with an empty name" },
    { "StrayLine", "REGEDIT4\n[HKEY_CURRENT_USER\\S]\nhello\n", 3, "unrecognised line" },
};

INSTANTIATE_TEST_SUITE_P(Registry, DamagedHive, ::testing::ValuesIn(kDamageRows),
    [](const auto &info) { return std::string(info.param.label); });

// Unlike a damaged file, one that cannot be read is left where it is. Its content is unknown, so
// writes to this hive are refused instead of replacing it.
TEST_F(HiveFileTest, UnreadableHive_IsReportedAndNeverReplaced)
{
    QDir().mkpath(userHive()); // a folder where the file should be cannot be read as one
    QStringList messages;
    m_registry.setDamageHandler([&](const QString &m) { messages.append(m); });

    EXPECT_FALSE(m_registry.keyExists(RegistryRoot::CurrentUser, QStringLiteral("Software")));
    RegistryKey key;
    // Creating a key would save the hive, so it fails even though reading merely answers that
    // nothing is there.
    EXPECT_EQ(m_registry.createKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\X"), &key),
        ERROR_ACCESS_DENIED);
    EXPECT_TRUE(QFileInfo(userHive()).isDir());
    ASSERT_EQ(messages.size(), 1); // reported once, not at every call
    EXPECT_EQ(messages[0],
        QStringLiteral("The settings file \"%1\" cannot be read (Access is denied.). Its settings "
                       "are not used, and none are saved there until it can be read.")
            .arg(userHive()));
    // Other hives are not affected.
    EXPECT_EQ(
        m_registry.createKey(RegistryRoot::LocalMachine, QStringLiteral("Software\\X"), &key), ERROR_SUCCESS);
}

// ---------------------------------------------------------------------------
// Unwritable folders and failed writes, seen from a second process

// Root ignores folder permissions, so the peer runs as nobody; this gives
// nobody the way to the folder and the folder itself.
class PeerFolder
{
public:
    explicit PeerFolder(const QString &folder)
        : m_folder(folder)
    {
        // Decides both the change of owner here and the option in options(), which must agree. An
        // ordinary user needs neither, as the folder mode already binds that user.
        m_asRoot = ::geteuid() == 0;
        if (m_asRoot) {
            ::chmod(qgetenv("VR_TEST_ROOT").constData(), 0711);
            ::chmod(QFile::encodeName(QFileInfo(folder).absolutePath()).constData(), 0711);
            // The same id that the peer switches to in dropToNobody. The folder modes admit only
            // the owner, so nobody has to own the folder to enter it at all.
            chownAll(65534);
        }
    }
    // Restores write permission, without which the entries of the folder could not be removed, and
    // then the owner. The object is local to the test body, so this happens before the fixture's
    // members are destroyed.
    ~PeerFolder()
    {
        ::chmod(QFile::encodeName(m_folder).constData(), 0700);
        if (m_asRoot)
            chownAll(0);
    }
    // Mode 0500 lets the owner list and enter the folder but not create, rename or delete anything
    // in it. Existing hives stay readable, while a new file or a file set aside is refused.
    void makeReadOnly() { ::chmod(QFile::encodeName(m_folder).constData(), 0500); }
    QStringList options() const
    {
        return m_asRoot ? QStringList { QStringLiteral("--as-nobody") } : QStringList {};
    }

private:
    // Changes the folder and the files directly in it as they are at this moment, without going
    // into subfolders. Hives therefore have to be written before the object is constructed.
    void chownAll(uid_t id)
    {
        ::chown(QFile::encodeName(m_folder).constData(), id, id);
        for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            ::chown(QFile::encodeName(m_folder + QLatin1Char('/') + name).constData(), id, id);
    }
    QString m_folder;
    bool m_asRoot = false;
};

TEST_F(HiveFileTest, ReadOnlyFolder_FailedWriteKeepsThePreviousFile)
{
    // Written while the folder still allows it, so that there is an earlier file to lose.
    ASSERT_EQ(create(QStringLiteral("Software\\Keep")).setString(QStringLiteral("v"), QStringLiteral("old")),
        ERROR_SUCCESS);
    const QByteArray before = vrtest::fileBytes(userHive());
    PeerFolder peer(folder());
    peer.makeReadOnly();

    const QStringList out = runPeer(folder(),
        { fields({ QStringLiteral("set-string"), QStringLiteral("Software\\Keep"), QStringLiteral("v"),
              QStringLiteral("new") }),
            fields({ QStringLiteral("get"), QStringLiteral("Software\\Keep"), QStringLiteral("v") }) },
        peer.options());
    // The get comes from the process whose write has just failed. It must still answer "old", as
    // type 1 with the bytes 6f6c6400, so the refused value may not stay in the peer's memory
    // either.
    EXPECT_EQ(out,
        (QStringList { QString::number(ERROR_ACCESS_DENIED),
            QStringLiteral("0 1 %1").arg(QString::fromLatin1(QByteArray("old\0", 4).toHex())) }));
    EXPECT_EQ(vrtest::fileBytes(userHive()), before);
    EXPECT_TRUE(leftovers(folder()).isEmpty());
}

// Here the folder is writable and the write breaks off in the middle. No PeerFolder is needed,
// because the file size limit binds root as well. The 20000 bytes take about 60000 characters as
// hex text, far beyond the limit.
TEST_F(HiveFileTest, WriteThatFailsHalfway_KeepsThePreviousFileAndNoTemporary)
{
    ASSERT_EQ(create(QStringLiteral("Software\\Keep")).setString(QStringLiteral("v"), QStringLiteral("old")),
        ERROR_SUCCESS);
    const QByteArray before = vrtest::fileBytes(userHive());
    // The new file may grow to 4096 bytes only; the value needs far more.
    const QStringList out = runPeer(folder(),
        { fields({ QStringLiteral("set-binary"), QStringLiteral("Software\\Keep"), QStringLiteral("big"),
              QStringLiteral("20000") }),
            fields({ QStringLiteral("get"), QStringLiteral("Software\\Keep"), QStringLiteral("big") }),
            fields({ QStringLiteral("count"), QStringLiteral("Software\\Keep") }) },
        { QStringLiteral("--file-size-limit"), QStringLiteral("4096") });
    // The peer ignores the signal for the limit, so the write returns EFBIG, and this is passed on
    // as its Win32 code. Afterwards the peer does not find "big" and counts one value, the old
    // "v".
    EXPECT_EQ(out,
        (QStringList { QString::number(win32FromErrno(EFBIG)), QString::number(ERROR_FILE_NOT_FOUND),
            QStringLiteral("0 1") }));
    EXPECT_EQ(vrtest::fileBytes(userHive()), before);
    EXPECT_TRUE(leftovers(folder()).isEmpty());

    // Besides having the same bytes, the file must still load and give the old value.
    Registry fresh(folder());
    RegistryKey key;
    QString text;
    ASSERT_EQ(fresh.openKey(
                  RegistryRoot::CurrentUser, QStringLiteral("Software\\Keep"), RegistryAccess::Read, &key),
        ERROR_SUCCESS);
    EXPECT_EQ(key.readString(QStringLiteral("v"), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("old"));
}

// Setting a file aside needs write permission on the folder. Without it the damaged file stays in
// place and must not be overwritten, since it is the only copy.
TEST_F(HiveFileTest, DamagedHiveThatCannotBeSetAside_StaysAndRefusesWrites)
{
    ASSERT_EQ(create(QStringLiteral("Software\\Keep")).setDword(QStringLiteral("v"), 1), ERROR_SUCCESS);
    const QByteArray damaged("REGEDIT4\n[HKEY_CURRENT_USER\\Software]\n\"v\"=dword:xyz\n");
    // Put in place before PeerFolder is constructed, so that the file is handed over to nobody
    // together with the folder.
    vrtest::writeFileBytes(userHive(), damaged);
    PeerFolder peer(folder());
    peer.makeReadOnly();

    const QStringList out = runPeer(folder(),
        { fields({ QStringLiteral("get"), QStringLiteral("Software"), QStringLiteral("v") }),
            fields({ QStringLiteral("set-string"), QStringLiteral("Software\\Keep"), QStringLiteral("v"),
                QStringLiteral("new") }) },
        peer.options());
    // The peer's handler prints "damage" and a tab before the message. The path matches because
    // the peer is given the same folder string as this process.
    const QString message
        = QStringLiteral("damage\tThe settings file \"%1\" is damaged (line 3: a DWORD that is not 1 "
                         "to 8 hex digits) and could not be set aside (Access is denied.). Its "
                         "settings are not used, and none are saved there until it is repaired or "
                         "removed.")
              .arg(userHive());
    // The report comes first, as the handler runs while the get is still being answered. The get
    // then finds an empty hive and the write is refused, with no second report.
    EXPECT_EQ(out,
        (QStringList {
            message, QString::number(ERROR_FILE_NOT_FOUND), QString::number(ERROR_ACCESS_DENIED) }));
    EXPECT_EQ(vrtest::fileBytes(userHive()), damaged);
    EXPECT_FALSE(QFile::exists(userHive() + QLatin1String(".damaged")));
}

// ---------------------------------------------------------------------------
// Other processes on the same hives

TEST_F(HiveFileTest, ValuesWritten_AreSeenByAnotherProcess)
{
    RegistryKey key = create(QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings"));
    ASSERT_EQ(key.setString(QStringLiteral("Desktop Templates Path"), QStringLiteral("/home/u/Vorlagen äöü")),
        ERROR_SUCCESS);
    ASSERT_EQ(key.setDword(QStringLiteral("Already started"), 1), ERROR_SUCCESS);

    const QStringList out = runPeer(folder(),
        { fields({ QStringLiteral("get"), QStringLiteral("software\\corvana\\velunor desktop\\settings"),
              QStringLiteral("desktop templates path") }),
            fields({ QStringLiteral("get"), QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings"),
                QStringLiteral("Already started") }) });
    // The peer prints result, type and data in hex. The string has type 1 and includes its
    // terminator; the DWORD 1 has type 4 and is stored with its lowest byte first, as 01000000.
    EXPECT_EQ(out,
        (QStringList { QStringLiteral("0 1 ")
                + QString::fromLatin1(encodeRegistryString(u"/home/u/Vorlagen äöü").toHex()),
            QStringLiteral("0 4 01000000") }));
}

TEST_F(HiveFileTest, ChangeByAnotherProcess_IsSeenWithoutReopening)
{
    RegistryKey key = create(QStringLiteral("Software\\Shared"));
    ASSERT_EQ(key.setString(QStringLiteral("v"), QStringLiteral("one")), ERROR_SUCCESS);
    QString text;
    // This read makes sure that the value has been read here before the peer changes it, so the
    // later read would notice a stale copy.
    ASSERT_EQ(key.readString(QStringLiteral("v"), &text), ERROR_SUCCESS);

    EXPECT_EQ(runPeer(folder(),
                  { fields({ QStringLiteral("set-string"), QStringLiteral("Software\\Shared"),
                        QStringLiteral("v"), QStringLiteral("two") }),
                      fields({ QStringLiteral("set-string"), QStringLiteral("Software\\Shared"),
                          QStringLiteral("peer"), QStringLiteral("p") }) }),
        (QStringList { QStringLiteral("0"), QStringLiteral("0") }));
    // The same handle is used again without opening the key anew, so the handle itself must pick
    // up the new file.
    ASSERT_EQ(key.readString(QStringLiteral("v"), &text), ERROR_SUCCESS);
    EXPECT_EQ(text, QStringLiteral("two"));

    // A write of ours starts from the peer's file, so its values stay.
    ASSERT_EQ(key.setString(QStringLiteral("mine"), QStringLiteral("m")), ERROR_SUCCESS);
    // The three values are "v", "peer" and "mine". Saving only what this process knew before the
    // peer's change would have left two.
    EXPECT_EQ(runPeer(folder(), { fields({ QStringLiteral("count"), QStringLiteral("Software\\Shared") }) }),
        QStringList { QStringLiteral("0 3") });
}

TEST_F(HiveFileTest, SameSizeRewritesThatReuseTheInode_AreSeen)
{
    // A freed inode is reused at once, so two same-size rewrites bring back
    // the inode and size a reader holds; only the (coarse) times differ.
    Registry other(folder());
    // Both handles are in this process but belong to separate Registry objects, so they share
    // nothing except the file.
    RegistryKey mine = create(QStringLiteral("Software\\Tick"));
    RegistryKey theirs;
    ASSERT_EQ(
        other.createKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Tick"), &theirs), ERROR_SUCCESS);
    // Each round writes three different values, 0, 1, 2 in the first and 57, 58, 59 in the last. A
    // DWORD always takes eight digits, so the file keeps its size. Many quick rounds make it
    // likely that some writes fall within one step of the file times.
    for (u32 round = 0; round < 20; ++round) {
        ASSERT_EQ(mine.setDword(QStringLiteral("v"), 3 * round), ERROR_SUCCESS);
        ASSERT_EQ(theirs.setDword(QStringLiteral("v"), 3 * round + 1), ERROR_SUCCESS);
        // The second write by the other side is the one that can bring back the inode that "mine"
        // remembers from its own write.
        ASSERT_EQ(theirs.setDword(QStringLiteral("v"), 3 * round + 2), ERROR_SUCCESS);
        u32 seen = 0;
        ASSERT_EQ(mine.readDword(QStringLiteral("v"), &seen), ERROR_SUCCESS);
        ASSERT_EQ(seen, 3 * round + 2) << "round " << round;
    }
}

TEST_F(HiveFileTest, TwoProcessesWritingAtOnce_LoseNoValue)
{
    const int perPeer = 200;
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> peers;
    for (int i = 0; i < 2; ++i) {
        peers.push_back(std::make_unique<QProcess>());
        // The peer starts up and then waits for a line on its standard input.
        peers.back()->start(peerProgram(), { folder() });
        ASSERT_TRUE(peers.back()->waitForStarted(10000));
    }
    // Both are running before either gets its work, so their writes overlap.
    for (int i = 0; i < 2; ++i) {
        peers[i]->write(fields({ QStringLiteral("set-dwords"), QStringLiteral("Software\\Race"),
                                   QString::fromLatin1(i ? "b" : "a"), QString::number(perPeer) })
                            .toUtf8()
            + '\n');
        // Closing the channel takes effect once the pending data is written. The peer then reaches
        // the end of its input and exits after its one command.
        peers[i]->closeWriteChannel();
    }
    // waitForBytesWritten returns false when nothing is pending, so an already empty buffer has to
    // count as success.
    for (auto &p : peers)
        ASSERT_TRUE(p->bytesToWrite() == 0 || p->waitForBytesWritten(10000));
    for (auto &p : peers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0);
        // One "0" stands for the whole command. The peer stops at its first failed write and would
        // print that code instead.
        EXPECT_EQ(p->readAllStandardOutput(), QByteArray("0\n"));
    }
    RegistryKey key;
    ASSERT_EQ(m_registry.openKey(
                  RegistryRoot::CurrentUser, QStringLiteral("Software\\Race"), RegistryAccess::Read, &key),
        ERROR_SUCCESS);
    // Names are collected so that a failure lists all lost values at once.
    QStringList lost;
    for (const char *prefix : { "a", "b" }) {
        for (int i = 0; i < perPeer; ++i) {
            const QString name = QString::fromLatin1(prefix) + QString::number(i);
            u32 v = 0;
            // The value must equal the number in its name, as "a7" holds 7, so a wrong value
            // counts as lost too.
            if (key.readDword(name, &v) != ERROR_SUCCESS || v != u32(i))
                lost.append(name);
        }
    }
    EXPECT_EQ(lost, QStringList());
}

} // namespace
