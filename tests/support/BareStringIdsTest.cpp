// Product code names the ids of its texts (the generated strings/<table>.h),
// never a bare number: a look-up by number hides which text it shows and
// which table it comes from; a prompt's id with no text in any table has no
// name to take. Command and control ids are named too: by the generated
// headers or by a constant beside their use, never a number in the code.

#include "tests/support/GTestQt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <iterator>

namespace {

// Every top folder of the product (VR_FOLDERS), so that a new one is held too.
QStringList productRoots()
{
    QStringList roots;
    for (const QString &folder :
        QString::fromLatin1(VR_PRODUCT_FOLDERS).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        roots << vrtest::sourceDir() + QLatin1Char('/') + folder;
    return roots;
}

QStringList filesUnder(const QString &root, const QStringList &patterns)
{
    QStringList files;
    QDirIterator it(root, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

// Every id the tables under the roots give a text.
QSet<int> tableIds(const QStringList &roots)
{
    static const QRegularExpression entry(QStringLiteral(R"(^([0-9]+)\t)"));
    QSet<int> ids;
    for (const QString &root : roots)
        for (const QString &file : filesUnder(root, { QStringLiteral("*.strings") }))
            for (const QString &line : linesOf(file))
                if (const QRegularExpressionMatch m = entry.match(line); m.hasMatch())
                    ids.insert(m.captured(1).toInt());
    return ids;
}

// "file:line: text" of each look-up by a bare number under the roots.
QStringList bareLookups(const QStringList &roots)
{
    // A text looked up by number: always a fault, whatever the number.
    static const QRegularExpression lookup(QStringLiteral(
        R"(\b(?:loadString|formatResource|LoadResString|linkString|sfxText|StringTable::(?:text|find|contains))\s*\(\s*(?:u"[^"]*"\s*,\s*)?[0-9])"));
    // A prompt's text or caption id given as a number, alone or as a branch
    // of a choice.
    static const QRegularExpression record(QStringLiteral(R"(\b(?:textId|captionId)\s*=\s*([^;,{}]*))"));
    static const QRegularExpression branch(QStringLiteral(R"((?:^|[?:])\s*([0-9]+)\b)"));
    static const QRegularExpression comment(QStringLiteral(R"(//.*$)"));
    const QSet<int> ids = tableIds(roots);
    QStringList found;
    for (const QString &root : roots) {
        for (const QString &path : filesUnder(root, { QStringLiteral("*.cpp"), QStringLiteral("*.h") })) {
            const QStringList lines = linesOf(path);
            for (int i = 0; i < lines.size(); ++i) {
                QString code = lines[i];
                code.remove(comment);
                bool bare = code.contains(lookup);
                for (auto it = record.globalMatch(code); !bare && it.hasNext();) {
                    const QString value = it.next().captured(1);
                    for (auto b = branch.globalMatch(value); !bare && b.hasNext();) {
                        const int id = b.next().captured(1).toInt();
                        bare = id != 0 && ids.contains(id);
                    }
                }
                if (bare)
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
            }
        }
    }
    return found;
}

// A number that is no id: a size or a limit, or the UTF-8 code page.
bool plainNumber(int n)
{
    return n == 32767 || n == 32768 || n == 65534 || n == 65535 || n == 65001;
}

// "file:line: text" of each id written as a bare five-digit number under the
// roots: outside comments, string tables and the definition of a name. A
// number in the id space that is no id (a time, a multiplier) is named too,
// so that nothing here keeps a list of exceptions.
QStringList bareIds(const QStringList &roots)
{
    static const QRegularExpression number(QStringLiteral(R"((?<![\w.])([3-6][0-9]{4})u?(?![\w.]))"));
    static const QRegularExpression definition(
        QStringLiteral(R"(\b[A-Za-z_]\w*(\[\d*\])?\s*=\s*-?[3-6][0-9]{4}u?\s*(?=[,;}]|$))"));
    static const QRegularExpression comment(QStringLiteral(R"(//.*$)"));
    QStringList found;
    for (const QString &root : roots) {
        for (const QString &path : filesUnder(root, { QStringLiteral("*.cpp"), QStringLiteral("*.h") })) {
            if (path.contains(QStringLiteral("/res/")))
                continue;
            const QStringList lines = linesOf(path);
            for (int i = 0; i < lines.size(); ++i) {
                QString code = lines[i];
                code.remove(comment);
                const QString trimmed = code.trimmed();
                if (trimmed.startsWith(QLatin1Char('*')) || trimmed.startsWith(QStringLiteral("/*")))
                    continue;
                code.remove(definition);
                for (auto it = number.globalMatch(code); it.hasNext();) {
                    const int n = it.next().captured(1).toInt();
                    if (n > 65535 || plainNumber(n))
                        continue;
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
                    break;
                }
            }
        }
    }
    return found;
}

void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(BareStringIds, ProductCodeNamesTheIdsOfItsTexts)
{
    const QStringList roots = productRoots();
    ASSERT_TRUE(roots.contains(vrtest::sourceDir() + QStringLiteral("/sfx")))
        << roots.join(u' ').toStdString();
    const QStringList found = bareLookups(roots);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(BareStringIds, BareLookupsAreFoundAndNamedOnesAndOtherIdsAreNot)
{
    vrtest::TempDir dir;
    const QString root = dir.file(QStringLiteral("mod"));
    write(root + QStringLiteral("/res/Mod.strings"),
        "# ids\n32001\tIDS_SEEK_FAILED\tSeek failed\n208\tCaption\n");
    const QString file = root + QStringLiteral("/Code.cpp");
    write(file,
        "QString a = pf::loadString(32001);\n"
        "QString b = pf::loadString(IDS_SEEK_FAILED);\n"
        "QString c = formatResource(52521, path);\n"
        "QString d = links::linkString(9, { n });\n"
        "QString e = pf::StringTable::text(u\"Mod\", 32001);\n"
        "prompt.captionId = 208;\n"
        "    .textId = 52610, // no table has it\n"
        "prompt.textId = one ? IDS_SEEK_FAILED : 32001;\n"
        "prompt.textId = 0;\n"
        "w->setObjectName(QString::number(32001));\n"
        "if (QWidget *w = findControl(this, 32001))\n"
        "// pf::loadString(32001) in a comment\n"
        "QString f = loadStringFor(32001); // tip 32001\n");
    const QStringList lines = linesOf(file);
    QStringList expected;
    for (int line : { 1, 3, 4, 5, 6, 8 })
        expected << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(lines[line - 1].trimmed());
    EXPECT_EQ(bareLookups({ root }), expected);
}

TEST(BareIds, ProductCodeNamesItsCommandAndControlIds)
{
    const QStringList roots = productRoots();
    ASSERT_TRUE(roots.contains(vrtest::sourceDir() + QStringLiteral("/sfx")))
        << roots.join(u' ').toStdString();
    const QStringList found = bareIds(roots);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(BareIds, BareIdsAreFoundAndNamesDefinitionsAndPlainNumbersAreNot)
{
    vrtest::TempDir dir;
    const QString root = dir.file(QStringLiteral("mod"));
    write(root + QStringLiteral("/res/Mod.strings"), "34601\tID_CLOSE\tClose\n");
    const QString file = root + QStringLiteral("/Code.cpp");
    const struct
    {
        const char *line;
        bool bare;
    } rows[] = {
        { "if (inRange(id, 34809, 34936))", true },
        { "menu->append(mf::STRING, 34601u, text);", true },
        { "w->setObjectName(QStringLiteral(\"59392\"));", true },
        { "return id - ID_CABINET_FIRST;", false },
        { "constexpr int kMoveHere = 40025, kCopyHere = 40026;", false },
        { "enum { ID_NEW = 50045, ID_DELETE = 50041 };", false },
        { "    INSERT_SORTED = -65531,", false },
        { "if (!process.waitForFinished(30000))", true },
        { "QString buffer(32768, ' '); // tip 34601", false },
        { "const u32 mask = 0xF6038177;", false },
        { "const int big = 123456, small = 2000;", false },
        { " * 34601 in a block comment", false },
    };
    QByteArray text;
    for (const auto &r : rows)
        text += QByteArray(r.line) + '\n';
    write(file, text);
    QStringList expected;
    for (int i = 0; i < int(std::size(rows)); ++i)
        if (rows[i].bare)
            expected << QStringLiteral("%1:%2: %3")
                            .arg(file)
                            .arg(i + 1)
                            .arg(QString::fromUtf8(rows[i].line).trimmed());
    EXPECT_EQ(bareIds({ root }), expected);
    // Nothing under res/ counts.
    write(root + QStringLiteral("/res/Table.h"), "int a = f(34601);\n");
    EXPECT_EQ(bareIds({ root }), expected);
}
