// The archive operations behind the progress dialogs, headless: a scripted
// sink answers the monitor's questions, Info-ZIP and python's zipfile check
// what was written. Adding with each action, extracting with an inner
// folder and passwords, deleting, renaming, new folders, conversions, moves
// and cancelling in every phase.

#include "tests/archive/shell/FakeArchiveUi.h"
#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALMonitor.h"
#include "archive/engine/ALStorage.h"
#include "archive/shell/ArchiveJob.h"
#include "archive/shell/ArchiveModule.h"
#include "archive/shell/CompressOperation.h"
#include "archive/shell/DeleteOperation.h"
#include "archive/shell/ExtractOperation.h"
#include "archive/shell/IArchiveProgressSink.h"
#include "platform/shell/Shell.h"
#include "platform/shell/notify/ChangeBus.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

// The ways a replace question can end, as the operations expect them back from AskReplace. The
// tests script these values, so they have to agree with what the operations compare against.
constexpr int kYes = 1202;
constexpr int kYesToAll = 1203;
constexpr int kNoToAll = 1204;
constexpr int kNo = 1205;

// Answers the questions from lists and records what the dialog was told.
class ScriptedSink final : public IArchiveProgressSink
{
public:
    // Used up from the front, one for each question. Once the list is empty AskReplace answers
    // kNo.
    std::vector<int> replaceAnswers;
    struct Password
    {
        // The value AskPassword returns as the way the dialog ended; text and forAll are copied
        // into the question whatever this value is.
        int end;
        QString text;
        bool forAll;
    };
    std::vector<Password> passwordAnswers;
    // The questions in the order they came. The size of this list is how the tests find out
    // whether a question was asked at all.
    std::vector<ArchiveReplaceQuestion> replaceAsked;
    std::vector<ArchivePasswordQuestion> passwordAsked;
    int shown = 0;
    QString title;
    std::map<int, QString> lines;
    // Called on every line change and question (tests cancel from it).
    std::function<void(const char *what)> hook;

    QWidget *GetDialog() override { return nullptr; }
    // Counts the calls, so a test can compare how often the dialog was brought up with how many
    // questions there were.
    void ShowNow() override { ++shown; }
    void KillShowTimer() override { }
    void StartShowTimer() override { }
    void SetTitle(const QString &t) override { title = t; }
    void SetLine(int id, const QString &text) override
    {
        // The latest text for an id replaces the one before. The map is updated before the hook
        // runs, so a hook sees the new line.
        lines[id] = text;
        if (hook)
            hook("line");
    }
    void SetBar(int, int) override
    {
        if (hook)
            hook("bar");
    }
    int AskReplace(const ArchiveReplaceQuestion &q) override
    {
        replaceAsked.push_back(q);
        if (hook)
            hook("replace");
        // A question nobody scripted is refused, so it leaves the existing file alone and still
        // shows up in the count of questions.
        if (replaceAnswers.empty())
            return kNo;
        const int a = replaceAnswers.front();
        replaceAnswers.erase(replaceAnswers.begin());
        return a;
    }
    int AskPassword(ArchivePasswordQuestion &q) override
    {
        // The copy is taken before the answer is filled in, so the record shows the question as
        // the operation put it, including its firstTry flag.
        passwordAsked.push_back(q);
        if (hook)
            hook("password");
        // Without a scripted answer the dialog is canceled, so a run that asks too often ends
        // instead of asking for ever.
        if (passwordAnswers.empty())
            return pf::ui::IDCANCEL;
        const Password a = passwordAnswers.front();
        passwordAnswers.erase(passwordAnswers.begin());
        q.password = a.text;
        q.useForAll = a.forAll;
        return a.end;
    }
};

// The operations' user interface: message boxes are recorded and answered
// with `answer`.
struct Boxes
{
    QStringList texts;
    int answer = pf::ui::IDYES;
    // Declared before ui, which keeps a pointer to it. Members are destroyed in reverse order, so
    // the prompts outlive the object that uses them.
    RecordingPrompts prompts;
    FakeArchiveUi ui;
    Boxes()
    {
        // The lambda holds this and reads answer at the time of the call, so a test may change it
        // after construction. For the same reason a Boxes object must stay at its address and not
        // be copied.
        prompts.fallback = [this](const pf::UserPrompt &prompt, bool *) {
            texts << prompt.text;
            return answer;
        };
        ui.promptsInUse = &prompts;
    }
};

// The fixed order of an operation after its Setup call: the sink first, then Prepare, then Run.
// The answer is how the dialog ended, IDOK or IDCANCEL in these tests; what the job itself came to
// is read separately with jobResult().
int run(CArchiveOperation &op, ScriptedSink &sink)
{
    op.SetSink(&sink);
    op.Prepare();
    return op.Run();
}

bool sh(const QString &dir, const QString &command, QByteArray *out = nullptr)
{
    // The folder and the command are put in with one arg call, so a percent sign in the first is
    // not taken for a placeholder. The && keeps the command from running in the wrong folder when
    // cd fails. The folder stands in single quotes and so must not contain one.
    return vrtest::runTool(QStringLiteral("/bin/sh"),
               { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) }, out)
        == 0;
}

// Names one per line, sorted here so that the order inside the archive does not matter. Folder
// entries count too: the sample archive has five members, a.txt, docs/, docs/inner/,
// docs/inner/deep.bin and docs/readme.txt.
QStringList members(const QString &zip)
{
    QByteArray out;
    vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-Z1"), zip }, &out);
    QStringList names = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    names.sort();
    return names;
}

// unzip unpacks the members in memory and compares their checksums, so exit code 0 says more than
// that the directory can be read.
bool zipTests(const QString &zip)
{
    return vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-tq"), zip }) == 0;
}

// python's zipfile reads every member; answers "name=bytes" lines.
QStringList pythonRead(const QString &zip, const QString &password = {})
{
    // Reading a member also checks its CRC, and an exception ends the script with a non-zero code.
    // That failure becomes a list with one fixed text, which the tests compare with or tell apart
    // by its size.
    const QString script = QStringLiteral("import sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1])\n"
                                          "pw = sys.argv[2].encode() if len(sys.argv) > 2 else None\n"
                                          "for i in sorted(z.infolist(), key=lambda i: i.filename):\n"
                                          "    print('%s=%d' % (i.filename, len(z.read(i, pwd=pw))))\n");
    QStringList args { QStringLiteral("-c"), script, zip };
    if (!password.isEmpty())
        args << password;
    QByteArray out;
    if (vrtest::runTool(QStringLiteral("python3"), args, &out) != 0)
        return { QStringLiteral("python failed") };
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bytes of one member as unzip writes them to standard output, used as the reference for
// content. With a password it also reads the encrypted members.
QByteArray unzipP(const QString &zip, const QString &member, const QString &password = {})
{
    QByteArray out;
    QStringList args { QStringLiteral("-p") };
    if (!password.isEmpty())
        args << QStringLiteral("-P") << password;
    args << zip << member;
    vrtest::runTool(QStringLiteral("unzip"), args, &out);
    return out;
}

class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        src = dir.filePath(QStringLiteral("src"));
        QDir().mkpath(src + QStringLiteral("/docs/inner"));
        vrtest::writeFileBytes(src + QStringLiteral("/a.txt"), "alpha\n");
        vrtest::writeFileBytes(src + QStringLiteral("/docs/readme.txt"), QByteArray(5000, 'r'));
        vrtest::writeFileBytes(src + QStringLiteral("/docs/inner/deep.bin"), QByteArray(3000, '\x07'));
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // An archive made by Info-ZIP from the sample tree.
    QString zipOfSample(const char *name = "x.zip")
    {
        const QString zip = path(name);
        // zip runs inside src, so the stored names are relative to it. EXPECT is used because an
        // ASSERT returns without a value and cannot stand in a function that returns a string.
        EXPECT_TRUE(sh(src, QStringLiteral("zip -qr '%1' a.txt docs").arg(zip)));
        return zip;
    }
    // Made anew for each test and removed with its content afterwards, so archives of the same
    // name in different tests do not meet.
    QTemporaryDir dir;
    QString src;
    Boxes boxes;
};

// The Setup calls take disk paths as bytes, so they are encoded the way Qt encodes file names for
// the system.
QList<QByteArray> bytesList(std::initializer_list<QString> items)
{
    QList<QByteArray> out;
    for (const QString &s : items)
        out.push_back(QFile::encodeName(s));
    return out;
}

} // namespace

using AddToNew = Fixture;

TEST_F(AddToNew, FilesAndFoldersAreReadByTheRealTools)
{
    const QString zip = path("new.zip");
    CCompressOperation op(boxes.ui);
    // Setup takes the request and answers 1 when it accepts it; the archive is written later, by
    // run. The paths name a file and a folder, and the folder is expected to bring everything
    // below it.
    ASSERT_EQ(
        op.SetupCompress(1, bytesList({ src + QStringLiteral("/a.txt"), src + QStringLiteral("/docs") }),
            QString(), zip, 0, QString(), 0, false, false, false, 0, false, QString(), true),
        1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    EXPECT_GE(op.jobResult(), 0);
    EXPECT_TRUE(zipTests(zip));
    EXPECT_EQ(members(zip),
        (QStringList { QStringLiteral("a.txt"), QStringLiteral("docs/"), QStringLiteral("docs/inner/"),
            QStringLiteral("docs/inner/deep.bin"), QStringLiteral("docs/readme.txt") }));
    // Sizes as a second reader sees them. The folders appear as entries of their own with 0 bytes.
    EXPECT_EQ(pythonRead(zip),
        (QStringList { QStringLiteral("a.txt=6"), QStringLiteral("docs/=0"), QStringLiteral("docs/inner/=0"),
            QStringLiteral("docs/inner/deep.bin=3000"), QStringLiteral("docs/readme.txt=5000") }));
    EXPECT_EQ(unzipP(zip, QStringLiteral("docs/inner/deep.bin")), QByteArray(3000, '\x07'));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(AddToNew, PasswordEncryptsEveryMember)
{
    const QString zip = path("secret.zip");
    CCompressOperation op(boxes.ui);
    ASSERT_EQ(op.SetupCompress(1, bytesList({ src + QStringLiteral("/docs") }), QString(), zip, 0,
                  QStringLiteral("pw1"), 0, false, false, false, 0, false, QString(), true),
        1);
    ScriptedSink sink;
    run(op, sink);
    EXPECT_EQ(unzipP(zip, QStringLiteral("docs/readme.txt"), QStringLiteral("pw1")), QByteArray(5000, 'r'));
    // docs holds four entries: itself, docs/inner/ and the two files. A failed read would give a
    // list of one, so the size also shows that the password was accepted.
    EXPECT_EQ(pythonRead(zip, QStringLiteral("pw1")).size(), 4);
    // The same read without a password has to fail; otherwise the members would have been stored
    // in the clear.
    EXPECT_EQ(pythonRead(zip), QStringList { QStringLiteral("python failed") });
}

TEST_F(AddToNew, ExtensionFollowsTheKindOfArchive)
{
    struct Row
    {
        const char *given;
        bool sfx;
        // Another extension is replaced, a missing one is added, and one that already fits is kept
        // with its case, so x.ZIP is not turned into x.zip.
        const char *written;
    } rows[] = { { "x.rar", false, "x.zip" }, { "plain", false, "plain.zip" }, { "x.ZIP", false, "x.ZIP" } };
    for (const Row &r : rows) {
        CCompressOperation op(boxes.ui);
        ASSERT_EQ(op.SetupCompress(1, bytesList({ src + QStringLiteral("/a.txt") }), dir.path(),
                      QString::fromLatin1(r.given), 0, QString(), 0, false, false, false, 0, r.sfx, QString(),
                      true),
            1);
        ScriptedSink sink;
        run(op, sink);
        // The operation reports the name it really wrote, which can differ from the given one:
        // x.rar is reported as x.zip.
        EXPECT_EQ(op.archiveFile(), path(r.written)) << r.given;
        EXPECT_TRUE(zipTests(path(r.written))) << r.given;
    }
}

TEST_F(AddToNew, SelfExtractorIsListedByUnzip)
{
    const QString exe = path("setup.exe");
    CCompressOperation op(boxes.ui);
    ASSERT_EQ(op.SetupCompress(1, bytesList({ src + QStringLiteral("/docs") }), QString(), exe, 0, QString(),
                  0, false, false, false, 0, true, QString(), true),
        1);
    // The shell hears of the new program file.
    QObject context;
    QStringList created;
    // Subscribed before the run so that the notice cannot be missed, and unsubscribed before the
    // test ends because the callback writes to a local list.
    const pf::u32 token = pf::shell::ChangeBus::instance().subscribe(
        &context,
        [&](pf::u32, const pf::shell::IdList &a, const pf::shell::IdList &) {
            if (const auto p = pf::shell::pathOfList(a.data()))
                created << QFileInfo(QString::fromUtf8(*p)).absoluteFilePath();
        },
        pf::shell::shcne::CREATE, pf::shell::IdList::empty(), true);
    ScriptedSink sink;
    run(op, sink);
    ASSERT_GE(op.jobResult(), 0) << boxes.texts.join(QLatin1Char('|')).toStdString();
    QByteArray out;
    EXPECT_EQ(vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-l"), exe }, &out), 0)
        << out.toStdString();
    EXPECT_TRUE(out.contains("docs/readme.txt")) << out.toStdString();
    // The notice may arrive after run has returned, so the test waits for it. The wait decides
    // nothing by itself; the check after unsubscribing does.
    vrtest::waitUntil([&] { return created.contains(QFileInfo(exe).absoluteFilePath()); });
    pf::shell::ChangeBus::instance().unsubscribe(token);
    EXPECT_TRUE(created.contains(QFileInfo(exe).absoluteFilePath()))
        << created.join(QLatin1Char('|')).toStdString();
}

TEST_F(AddToNew, AddingToAMissingArchiveEndsSilently)
{
    CCompressOperation op(boxes.ui);
    ASSERT_EQ(
        op.SetupAdd(1, bytesList({ src + QStringLiteral("/a.txt") }), {}, path("none.zip"), {}, false), 1);
    ScriptedSink sink;
    // Setup accepts the request and Run ends it. Adding needs an archive that is there, unlike
    // SetupCompress, which creates one; no empty file may stay behind and no box may appear.
    EXPECT_EQ(run(op, sink), pf::ui::IDCANCEL);
    EXPECT_FALSE(QFileInfo::exists(path("none.zip")));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(AddToNew, ArchiveIntoItselfIsRefused)
{
    const QString zip = zipOfSample();
    CCompressOperation op(boxes.ui);
    // The archive is both the target and the one file to add. Setup still answers 1; the refusal
    // comes from Run, with exactly one box.
    ASSERT_EQ(op.SetupAdd(1, bytesList({ zip }), {}, zip, {}, false), 1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDCANCEL);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Cannot move or copy \"x.zip\" to itself. Operation canceled!"));
}

// Adding a.txt (changed, newer or older) and new.txt to an archive that holds
// a.txt, with each action and answer.
struct ActionRow
{
    // Also the name of the generated test, so it has to be unique and made of letters and digits.
    const char *name;
    int action;
    int confirm;
    bool newerOnDisk;
    // The scripted ends of the replace questions. Empty for the rows that expect no question.
    std::vector<int> answers;
    bool replaced; // a.txt has the new content
    bool addedNew; // new.txt is in the archive
    int questions;
};

class AddToExisting : public Fixture, public ::testing::WithParamInterface<ActionRow>
{
};

TEST_P(AddToExisting, ActionAndAnswerDecideWhatIsWritten)
{
    const ActionRow &row = GetParam();
    const QString zip = zipOfSample();
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    QDir().mkpath(fresh);
    vrtest::writeFileBytes(fresh + QStringLiteral("/a.txt"), "changed content\n");
    vrtest::writeFileBytes(fresh + QStringLiteral("/new.txt"), "new\n");
    // The archive's a.txt is dated 2020; the disk's is now or 2010.
    ASSERT_TRUE(sh(src, QStringLiteral("touch -d 2020-01-01 a.txt && zip -q '%1' a.txt").arg(zip)));
    // The file in fresh was written a moment ago and is newer than 2020 already, so only the rows
    // with an older file need another date.
    if (!row.newerOnDisk) {
        ASSERT_TRUE(sh(fresh, QStringLiteral("touch -d 2010-01-01 a.txt")));
    }
    CCompressOperation op(boxes.ui);
    // One number carries both settings: the action in the low bits and the wish to be asked in bit
    // 28. The row Yes gives 1 | 1<<28 = 0x10000001, and NoConfirmReplaces gives just 1.
    ASSERT_EQ(op.SetupCompress(1,
                  bytesList({ fresh + QStringLiteral("/a.txt"), fresh + QStringLiteral("/new.txt") }),
                  QString(), zip, unsigned(row.action) | (row.confirm ? (1u << 28) : 0u), QString(), 0, false,
                  false, false, 0, false, QString(), true),
        1);
    ScriptedSink sink;
    sink.replaceAnswers = row.answers;
    // A refused or skipped file is no failure: the run ends with IDOK in every row, even when
    // nothing was written.
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    EXPECT_EQ(int(sink.replaceAsked.size()), row.questions);
    EXPECT_TRUE(zipTests(zip));
    // The sample has five members and new.txt makes six. The count would also rise if a.txt were
    // added a second time instead of being replaced.
    EXPECT_EQ(pythonRead(zip).size(), row.addedNew ? 6 : 5);
    EXPECT_EQ(unzipP(zip, QStringLiteral("a.txt")),
        row.replaced ? QByteArray("changed content\n") : QByteArray("alpha\n"));
    // A member that no row touches has to come through the change with its content whole.
    EXPECT_EQ(unzipP(zip, QStringLiteral("docs/readme.txt")), QByteArray(5000, 'r'));
    if (row.questions > 0) {
        // Mode 2 is the question about a file in the archive; the extraction test below expects
        // mode 1 for a file on disk.
        EXPECT_EQ(sink.replaceAsked[0].mode, 2);
        EXPECT_EQ(sink.shown, row.questions);
    }
}

// As the rows show, action 1 replaces and adds, 2 adds only new names, 3 replaces only by a newer
// file and adds, 4 replaces but adds nothing, and 5 leaves both alone when the disk file is older.
// A question comes only with confirm set and a replacement due: RefreshAsksForNewer asks once,
// NewOnly never.
INSTANTIATE_TEST_SUITE_P(Actions, AddToExisting,
    ::testing::Values(ActionRow { "Yes", 1, 1, true, { kYes }, true, true, 1 },
        ActionRow { "No", 1, 1, true, { kNo }, false, true, 1 },
        ActionRow { "YesToAll", 1, 1, true, { kYesToAll }, true, true, 1 },
        ActionRow { "NoToAll", 1, 1, true, { kNoToAll }, false, true, 1 },
        ActionRow { "NoConfirmReplaces", 1, 0, true, {}, true, true, 0 },
        ActionRow { "NewOnly", 2, 1, true, {}, false, true, 0 },
        ActionRow { "RefreshNewer", 3, 0, true, {}, true, true, 0 },
        ActionRow { "RefreshOlderKept", 3, 0, false, {}, false, true, 0 },
        ActionRow { "RefreshAsksForNewer", 3, 1, true, { kYes }, true, true, 1 },
        ActionRow { "ReplaceOnlyAddsNothingNew", 4, 0, true, {}, true, false, 0 },
        ActionRow { "RefreshOnlyOlderNothing", 5, 0, false, {}, false, false, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

using Extract = Fixture;

TEST_F(Extract, InnerFolderIsStrippedAndBytesMatchUnzip)
{
    const QString zip = zipOfSample();
    const QString out = path("out");
    CExtractOperation op(boxes.ui);
    const QList<QByteArray> items { "docs/" };
    // The folder docs/ is the item to extract and also the inner folder cut from the names, so
    // docs/inner/deep.bin lands as inner/deep.bin right below out.
    ASSERT_EQ(op.SetupExtract(zip, &items, {}, 1, "docs/", out, false), 1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/readme.txt")),
        unzipP(zip, QStringLiteral("docs/readme.txt")));
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/inner/deep.bin")),
        unzipP(zip, QStringLiteral("docs/inner/deep.bin")));
    // No docs folder may appear on disk, and a.txt, which was not selected, must stay out.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/docs")));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/a.txt")));
    EXPECT_EQ(sink.title, QStringLiteral("Velunor Archive Extracting..."));
}

TEST_F(Extract, NoItemsExtractsEverything)
{
    const QString zip = zipOfSample();
    CExtractOperation op(boxes.ui);
    // A null list of items stands for the whole archive. With no inner folder given, the names
    // keep their full path below the target.
    ASSERT_EQ(op.SetupExtract(zip, nullptr, {}, 1, {}, path("all"), false), 1);
    ScriptedSink sink;
    run(op, sink);
    EXPECT_EQ(vrtest::fileBytes(path("all/a.txt")), QByteArray("alpha\n"));
    EXPECT_EQ(vrtest::fileBytes(path("all/docs/inner/deep.bin")), QByteArray(3000, '\x07'));
}

// Every reader asks about the file on disk (the TAR, LZH and ARJ readers
// showed the adding question "replace file in archive").
TEST_F(Extract, OverwriteQuestionAsksForTheFileOnDisk)
{
    struct Row
    {
        const char *archive;
        const char *make; // run in the sample tree, %1 the archive
    };
    // One archive for each reader, all holding the same a.txt, so the checks in the loop can stay
    // the same. The rows need the tools jlha and arj as well as zip and tar.
    const Row rows[] = {
        { "x.zip", "zip -q '%1' a.txt" },
        { "x.tar", "tar cf '%1' a.txt" },
        { "x.lzh", "jlha -aq '%1' a.txt" },
        { "x.arj", "arj a '%1' a.txt" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.archive);
        const QString archive = path(r.archive);
        ASSERT_TRUE(sh(src, QString::fromLatin1(r.make).arg(archive)));
        const QString out = path("out");
        QDir().mkpath(out);
        // The target folder is shared by the rows, so the file is written anew in each pass. Its
        // content differs from the archived one, so an overwrite would show.
        vrtest::writeFileBytes(out + QStringLiteral("/a.txt"), "mine");
        CExtractOperation op(boxes.ui);
        const QList<QByteArray> items { "a.txt" };
        ASSERT_EQ(op.SetupExtract(archive, &items, {}, 1, {}, out, false), 1);
        ScriptedSink sink;
        sink.replaceAnswers = { kNo };
        run(op, sink);
        // Exactly one question. The list is indexed right after, so an empty one has to stop the
        // test here.
        ASSERT_EQ(sink.replaceAsked.size(), 1u);
        EXPECT_EQ(sink.replaceAsked[0].mode, 1);
        EXPECT_EQ(sink.replaceAsked[0].diskPath, out + QStringLiteral("/a.txt"));
        EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/a.txt")), QByteArray("mine"));
    }
}

// Two encrypted members (pw1); the answers of the password dialog.
struct PasswordRow
{
    const char *name;
    // What the password dialog answers, in order. A question beyond the list is canceled by the
    // sink.
    std::vector<ScriptedSink::Password> answers;
    int asked;
    bool firstWritten;
    bool secondWritten;
    bool canceledBox;
    // True when the second question is about the same member after a wrong password, false when it
    // is the first one about the next member.
    bool secondIsRetry = false;
};

class ExtractPassword : public Fixture, public ::testing::WithParamInterface<PasswordRow>
{
};

TEST_P(ExtractPassword, AnswersDecideWhatIsWritten)
{
    const PasswordRow &row = GetParam();
    const QString zip = path("enc.zip");
    // One wrong password in 256 passes a member's check byte; the rows
    // assume "bad" is refused by both, so the archive is made until it is.
    bool refused = false;
    // Both members refuse the wrong password in about 99 of 100 archives (255/256 squared), so
    // twenty attempts are ample. If none fits, the assertion after the loop stops the test before
    // the rows give misleading results.
    for (int attempt = 0; attempt < 20 && !refused; ++attempt) {
        // zip would update an existing archive; removing it makes sure that both members are
        // encrypted anew with fresh random bytes.
        QFile::remove(zip);
        ASSERT_TRUE(sh(src, QStringLiteral("zip -q -P pw1 '%1' a.txt docs/readme.txt").arg(zip)));
        // Counts the lines in which unzip skips a member for a wrong password and accepts the
        // archive only at 2, one for each member.
        refused = sh(src,
            QStringLiteral(
                "test \"$(unzip -t -P bad '%1' 2>&1 | grep -c 'skipping:.*incorrect password')\" = 2")
                .arg(zip));
    }
    ASSERT_TRUE(refused);
    const QString out = path("out");
    CExtractOperation op(boxes.ui);
    ASSERT_EQ(op.SetupExtract(zip, nullptr, {}, 1, {}, out, false), 1);
    ScriptedSink sink;
    sink.passwordAnswers = row.answers;
    run(op, sink);
    EXPECT_EQ(int(sink.passwordAsked.size()), row.asked);
    // Rows with one question have no second entry to look at.
    if (row.asked > 1) {
        EXPECT_EQ(sink.passwordAsked[1].firstTry, !row.secondIsRetry);
    }
    EXPECT_EQ(QFileInfo::exists(out + QStringLiteral("/a.txt")), row.firstWritten);
    EXPECT_EQ(QFileInfo::exists(out + QStringLiteral("/docs/readme.txt")), row.secondWritten);
    if (row.firstWritten) {
        EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/a.txt")),
            unzipP(zip, QStringLiteral("a.txt"), QStringLiteral("pw1")));
    }
    EXPECT_EQ(boxes.texts.contains(QStringLiteral("Files extraction canceled!")), row.canceledBox)
        << boxes.texts.join(QLatin1Char('|')).toStdString();
}

using P = ScriptedSink::Password;
// End code 1 comes with a password, 1031 skips one member, 1032 skips them all, and 2 cancels, the
// one row that expects the box. With forAll set, one right password serves both members;
// AskForEach gives the same password without it and is therefore asked twice.
INSTANTIATE_TEST_SUITE_P(Answers, ExtractPassword,
    ::testing::Values(
        PasswordRow { "RightForAll", { P { 1, QStringLiteral("pw1"), true } }, 1, true, true, false },
        PasswordRow { "WrongThenRight",
            { P { 1, QStringLiteral("bad"), true }, P { 1, QStringLiteral("pw1"), true } }, 2, true, true,
            false, true },
        PasswordRow { "AskForEach",
            { P { 1, QStringLiteral("pw1"), false }, P { 1, QStringLiteral("pw1"), false } }, 2, true, true,
            false },
        PasswordRow { "SkipThenRight", { P { 1031, {}, false }, P { 1, QStringLiteral("pw1"), false } }, 2,
            false, true, false },
        PasswordRow { "SkipAll", { P { 1032, {}, true } }, 1, false, false, false },
        PasswordRow { "Cancel", { P { 2, {}, true } }, 1, false, false, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Extract, MoveOutKeepsTheSkippedEntry)
{
    const QString zip = path("mixed.zip");
    // Two zip calls because the password applies to a whole call: the first stores a.txt in the
    // clear, the second adds readme.txt encrypted.
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' a.txt && zip -q -P pw1 '%1' docs/readme.txt").arg(zip)));
    CExtractOperation op(boxes.ui);
    // The last argument asks for a move, so what was extracted is then removed from the archive.
    ASSERT_EQ(op.SetupExtract(zip, nullptr, {}, 1, {}, path("out"), true), 1);
    ScriptedSink sink;
    sink.passwordAnswers = { P { 1031, {}, false } };
    run(op, sink);
    EXPECT_TRUE(QFileInfo::exists(path("out/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("out/docs/readme.txt")));
    // Only a.txt reached the disk, so only a.txt may leave the archive. Removing the skipped entry
    // too would lose its data.
    EXPECT_EQ(members(zip), QStringList { QStringLiteral("docs/readme.txt") });
}

using Change = Fixture;

TEST_F(Change, DeleteTwoFoldersLeavesAnArchiveUnzipAccepts)
{
    QDir().mkpath(src + QStringLiteral("/other"));
    vrtest::writeFileBytes(src + QStringLiteral("/other/o.txt"), "o");
    const QString zip = path("x.zip");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr '%1' a.txt docs other").arg(zip)));
    int notices = 0;
    CDeleteOperation op(boxes.ui);
    // A path that ends in a slash stands for the folder and everything below it, so two paths are
    // enough to leave just a.txt.
    ASSERT_EQ(op.SetupDeleteByPaths(zip, { "docs/", "other/" }), 1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    EXPECT_TRUE(zipTests(zip));
    EXPECT_EQ(members(zip), QStringList { QStringLiteral("a.txt") });
    (void)notices;
}

TEST_F(Change, DeleteFromARelativePathEndsAtOnce)
{
    const QString zip = zipOfSample();
    CDeleteOperation op(boxes.ui);
    ASSERT_EQ(op.SetupDeleteByPaths(zip, { "a.txt" }), 1);
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. It is changed so that x.zip does name an
    // existing file, which means the refusal comes from the path being relative and not from a
    // missing archive.
    QDir::setCurrent(dir.path());
    CDeleteOperation relative(boxes.ui);
    const int setup = relative.SetupDeleteByPaths(QStringLiteral("x.zip"), { "a.txt" });
    ScriptedSink sink;
    // The request may be turned down by Setup or ended by Run; both count, as long as the archive
    // keeps its five members.
    if (setup) {
        EXPECT_EQ(run(relative, sink), pf::ui::IDCANCEL);
    }
    QDir::setCurrent(before);
    EXPECT_EQ(members(zip).size(), 5);
}

TEST_F(Change, RenameFolderMovesEverythingBelowIt)
{
    // An empty folder below the renamed one, so that plain folder entries are covered as well as
    // files.
    QDir().mkpath(src + QStringLiteral("/a/c"));
    vrtest::writeFileBytes(src + QStringLiteral("/a/x.txt"), "x");
    const QString zip = path("r.zip");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr '%1' a").arg(zip)));
    CCompressOperation op(boxes.ui);
    ASSERT_EQ(op.SetupRename("a/", "b/", zip), 1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    EXPECT_EQ(op.jobResult(), 0);
    EXPECT_TRUE(zipTests(zip));
    // The new prefix replaces the old one in the folder's own entry and in those below: a/c/
    // becomes b/c/ and a/x.txt becomes b/x.txt.
    EXPECT_EQ(members(zip),
        (QStringList { QStringLiteral("b/"), QStringLiteral("b/c/"), QStringLiteral("b/x.txt") }));
    EXPECT_EQ(unzipP(zip, QStringLiteral("b/x.txt")), QByteArray("x"));
}

TEST_F(Change, NewFolderIsADirectoryEntry)
{
    const QString zip = zipOfSample();
    CCompressOperation op(boxes.ui);
    ASSERT_EQ(op.SetupNewFolder("fresh", "docs/", zip, QDateTime::currentDateTime()), 1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    EXPECT_TRUE(zipTests(zip));
    // The name is put behind the inner folder, docs/ and fresh, and the closing slash is what
    // marks the entry as a folder.
    EXPECT_TRUE(members(zip).contains(QStringLiteral("docs/fresh/")));
}

TEST_F(Change, SecondOperationOnABusyArchiveIsRefused)
{
    const QString zip = zipOfSample();
    // The test holds the lock itself and so plays the part of another operation still at work on
    // the same archive.
    ArchiveWriteLock busy(zip);
    ASSERT_TRUE(busy.isHeld());
    CDeleteOperation op(boxes.ui);
    // Setup answers 1 even while the lock is held; the refusal comes from Run, which shows one box
    // and leaves the five members alone.
    ASSERT_EQ(op.SetupDeleteByPaths(zip, { "a.txt" }), 1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDCANCEL);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Archive file: ") + zip))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Another operation is changing this archive.")));
    EXPECT_EQ(members(zip).size(), 5);
}

TEST_F(Change, MoveFromDiskTrashesOnlyTheAddedFiles)
{
    const QString zip = zipOfSample();
    const QString fresh = path("fresh");
    QDir().mkpath(fresh + QStringLiteral("/sub"));
    vrtest::writeFileBytes(fresh + QStringLiteral("/a.txt"), "replacement\n");
    vrtest::writeFileBytes(fresh + QStringLiteral("/sub/n.txt"), "n\n");
    CCompressOperation op(boxes.ui);
    // The last argument makes this a move. a.txt is already in the archive and leads to a
    // question, while sub is new and goes in without one.
    ASSERT_EQ(op.SetupAdd(1, bytesList({ fresh + QStringLiteral("/a.txt"), fresh + QStringLiteral("/sub") }),
                  {}, zip, {}, true),
        1);
    ScriptedSink sink;
    sink.replaceAnswers = { kNo };
    run(op, sink);
    EXPECT_TRUE(zipTests(zip));
    EXPECT_TRUE(members(zip).contains(QStringLiteral("sub/n.txt")));
    EXPECT_EQ(unzipP(zip, QStringLiteral("a.txt")), QByteArray("alpha\n"));
    // A source may leave the disk only once it is in the archive. The refused a.txt was not added,
    // so removing it would lose the new content.
    EXPECT_TRUE(QFileInfo::exists(fresh + QStringLiteral("/a.txt"))) << "the refused file stays";
    EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/sub/n.txt")));
    EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/sub")));
}

TEST_F(Change, ItemsCopiedAndMovedBetweenArchives)
{
    const QString from = zipOfSample("from.zip");
    const QString to = path("to.zip");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' a.txt").arg(to)));
    CCompressOperation op(boxes.ui);
    // With a first argument of 2 the list names a source archive first and then the paths inside
    // it. The last argument again asks for a move.
    ASSERT_EQ(op.SetupAdd(2, { QFile::encodeName(from), "docs/inner/" }, {}, to, {}, true), 1);
    ScriptedSink sink;
    run(op, sink);
    EXPECT_TRUE(zipTests(to));
    // The entry arrives under the selected folder's own name: docs/inner/deep.bin becomes
    // inner/deep.bin, without the parent docs.
    EXPECT_TRUE(members(to).contains(QStringLiteral("inner/deep.bin")))
        << members(to).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(unzipP(to, QStringLiteral("inner/deep.bin")), QByteArray(3000, '\x07'));
    EXPECT_TRUE(zipTests(from));
    // The moved file is gone from the source, while its neighbor outside the selected folder stays
    // and the source still passes the test.
    EXPECT_FALSE(members(from).contains(QStringLiteral("docs/inner/deep.bin")));
    EXPECT_TRUE(members(from).contains(QStringLiteral("docs/readme.txt")));
}

TEST_F(Change, MoveIntoItsOwnFolderIsRefused)
{
    const QString zip = zipOfSample();
    struct Row
    {
        // The first row moves a file to the folder it is already in; the second moves a folder
        // below itself, which could never end well.
        QByteArray item;
        QByteArray into;
        const char *text;
    } rows[] = {
        { "docs/readme.txt", "docs",
            "Cannot move or copy \"docs/readme.txt\". The destination folder is the same as the source "
            "folder." },
        { "docs/", "docs/inner",
            "Cannot move or copy \"docs\". The destination folder is the subfolder of the source folder." },
    };
    for (const Row &r : rows) {
        // The fixture lives through both rows, so the box of the first would otherwise be counted
        // in the second.
        boxes.texts.clear();
        CCompressOperation op(boxes.ui);
        ASSERT_EQ(op.SetupAdd(2, { QFile::encodeName(zip), r.item }, r.into, zip, {}, true), 1);
        ScriptedSink sink;
        EXPECT_EQ(run(op, sink), pf::ui::IDCANCEL);
        EXPECT_EQ(boxes.texts, QStringList { QString::fromUtf8(r.text) });
    }
    // Source and target are the same archive here, so a refusal that came too late would show as a
    // lost or added member.
    EXPECT_EQ(members(zip).size(), 5);
}

using Convert = Fixture;

TEST_F(Convert, VolumesOfTheSameNameKeepTheSourceAsideUntilDone)
{
    QDir().mkpath(src + QStringLiteral("/big"));
    QByteArray noise;
    // A fixed seed gives the same bytes in each run. The unsigned product wraps, which is well
    // defined, and the top byte is taken because the low bits of such a generator repeat quickly.
    // Noise hardly shrinks, so 300000 bytes cannot fit into one volume of 100000.
    quint32 x = 12345;
    for (int i = 0; i < 300000; ++i) {
        x = x * 1103515245u + 12345u;
        noise.append(char(x >> 24));
    }
    vrtest::writeFileBytes(src + QStringLiteral("/big/noise.bin"), noise);
    const QString zip = path("a.zip");
    ASSERT_TRUE(sh(src, QStringLiteral("zip -qr '%1' big a.txt").arg(zip)));
    CCompressOperation op(boxes.ui);
    // Source and target are the same path, so the last volume needs the name the source still has.
    // That is why the source has to step aside during the run.
    ASSERT_EQ(op.SetupConvert(zip, zip, false, true, false, 100000, {}), 1);
    ScriptedSink sink;
    bool asideSeen = false;
    // The renamed source exists only while the operation runs, so the hook looks for it at each
    // line, bar step or question. After the run it must be gone.
    sink.hook = [&](const char *) {
        if (QFileInfo::exists(zip + QLatin1Char('~')))
            asideSeen = true;
    };
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    ASSERT_GE(op.jobResult(), 0) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asideSeen);
    EXPECT_FALSE(QFileInfo::exists(zip + QLatin1Char('~')));
    EXPECT_TRUE(QFileInfo::exists(path("a.z01")));
    // unzip does not read split sets, so zip joins the volumes into one file first; a split size
    // of 0 means no splitting.
    ASSERT_TRUE(sh(dir.path(), QStringLiteral("zip -q -s 0 a.zip --out merged.zip")));
    EXPECT_TRUE(zipTests(path("merged.zip")));
    EXPECT_EQ(unzipP(path("merged.zip"), QStringLiteral("big/noise.bin")), noise);
}

// Cancel in every phase: each ends within the bound, shows no box for the
// cancel, leaves an archive unzip accepts and no temporary file beside it.
struct CancelRow
{
    const char *name;
    const char *when; // the sink event that cancels
    // Counts only events of the kind in when: "bar" with 3 cancels at the third SetBar call,
    // however many lines came before.
    int after; // cancel at the n-th such event
    int kind; // 0 add, 1 extract, 2 delete, 3 convert, 4 question of an add
};

class CancelPhase : public Fixture, public ::testing::WithParamInterface<CancelRow>
{
};

TEST_P(CancelPhase, EndsCleanly)
{
    const CancelRow &row = GetParam();
    // 600000 bytes of noise keep the work long enough for several bar steps, so a cancel can land
    // in the middle of a member.
    QByteArray big;
    quint32 x = 7;
    for (int i = 0; i < 600000; ++i) {
        x = x * 1103515245u + 12345u;
        big.append(char(x >> 24));
    }
    vrtest::writeFileBytes(src + QStringLiteral("/docs/big.bin"), big);
    const QString zip = zipOfSample();
    const QStringList before = members(zip);
    std::unique_ptr<CArchiveOperation> op;
    // Both kinds use the same add. Its a.txt is already in the archive, which brings up the
    // replace question that one row cancels from, and big2.bin gives the bar something to count.
    if (row.kind == 0 || row.kind == 4) {
        auto c = std::make_unique<CCompressOperation>(boxes.ui);
        const QString fresh = path("fresh");
        QDir().mkpath(fresh);
        vrtest::writeFileBytes(fresh + QStringLiteral("/a.txt"), "changed\n");
        vrtest::writeFileBytes(fresh + QStringLiteral("/big2.bin"), big);
        c->SetupAdd(1, bytesList({ fresh + QStringLiteral("/a.txt"), fresh + QStringLiteral("/big2.bin") }),
            {}, zip, {}, false);
        op = std::move(c);
    } else if (row.kind == 1) {
        auto e = std::make_unique<CExtractOperation>(boxes.ui);
        e->SetupExtract(zip, nullptr, {}, 1, {}, path("out"), false);
        op = std::move(e);
    } else if (row.kind == 2) {
        auto d = std::make_unique<CDeleteOperation>(boxes.ui);
        d->SetupDeleteByPaths(zip, { "a.txt" });
        op = std::move(d);
    } else {
        auto c = std::make_unique<CCompressOperation>(boxes.ui);
        // The target has another name than the source, so x.zip is only read and can be tested
        // after the cancel.
        c->SetupConvert(zip, path("vol.zip"), false, true, false, 100000, {});
        op = std::move(c);
    }
    ScriptedSink sink;
    int seen = 0;
    CArchiveOperation *raw = op.get();
    sink.hook = [&](const char *what) {
        // The counter moves only on a matching event because && stops at the first false part.
        // Equality instead of a greater-or-equal test makes Cancel run once.
        if (std::strcmp(what, row.when) == 0 && ++seen == row.after)
            raw->Cancel();
    };
    // The sink never reports "start"; it stands for a cancel that is already there when run
    // begins.
    if (std::strcmp(row.when, "start") == 0)
        raw->Cancel();
    QElapsedTimer t;
    t.start();
    run(*op, sink);
    EXPECT_LT(t.elapsed(), 20000);
    // The user asked for the cancel, so no message may follow, neither about it nor about an error
    // it caused.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(zipTests(zip));
    if (row.kind != 1 && row.kind != 3) {
        EXPECT_EQ(members(zip), before) << "a canceled change leaves the archive as it was";
    }
    // Looks at the files beside the archive, where names that begin with a tilde or end in .tmp
    // would be work files left behind.
    const QStringList leftovers = QDir(dir.path()).entryList(QDir::Files);
    for (const QString &f : leftovers) {
        EXPECT_FALSE(f.startsWith(QLatin1Char('~')) || f.endsWith(QLatin1String(".tmp"))) << f.toStdString();
    }
}

// The rows reach the stages through the sink's events: before the run, inside a question, at a
// text line, and during copying. A change in how often an operation reports lines or bar steps can
// move the point where a row cancels.
INSTANTIATE_TEST_SUITE_P(Phases, CancelPhase,
    ::testing::Values(CancelRow { "BeforeStart", "start", 0, 0 }, CancelRow { "AddMidMember", "bar", 3, 0 },
        CancelRow { "InsideReplaceQuestion", "replace", 1, 4 },
        CancelRow { "ExtractFirstLine", "line", 1, 1 }, CancelRow { "ExtractMidMember", "bar", 3, 1 },
        CancelRow { "DeleteDirectoryRead", "line", 2, 2 }, CancelRow { "DeleteMidCopy", "bar", 2, 2 },
        CancelRow { "ConversionMidway", "bar", 2, 3 }),
    [](const auto &info) { return std::string(info.param.name); });

// A set made by the compress command carries the names the other tools of
// the format read: 7z tests it and Info-ZIP joins it.
TEST_F(AddToNew, ASpannedSetIsNamedAsInfoZipAnd7zLookForIt)
{
    // Noise again, so packing cannot bring 200000 bytes below the volume size of 65536 and the set
    // has to span several files.
    QByteArray noise(200000, '\0');
    quint32 seed = 12345;
    for (char &c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    vrtest::writeFileBytes(src + QStringLiteral("/big.bin"), noise);
    const QString zip = path("set.zip");
    CCompressOperation op(boxes.ui);
    ASSERT_EQ(
        op.SetupCompress(1, bytesList({ src + QStringLiteral("/big.bin"), src + QStringLiteral("/a.txt") }),
            QString(), zip, 0, QString(), 0, false, false, true, 65536, false, QString(), true),
        1);
    ScriptedSink sink;
    EXPECT_EQ(run(op, sink), pf::ui::IDOK);
    EXPECT_GE(op.jobResult(), 0);
    const QStringList files
        = QDir(dir.path()).entryList({ QStringLiteral("set.*") }, QDir::Files, QDir::Name);
    // Sorted by name, the numbered parts come first, since a digit sorts before a letter: set.z01
    // before set.zip. The part that keeps the .zip name is the last of the set.
    ASSERT_GE(files.size(), 2) << files.join(u' ').toStdString();
    EXPECT_EQ(files.first(), QStringLiteral("set.z01"));
    EXPECT_EQ(files.last(), QStringLiteral("set.zip"));
    QByteArray out;
    // 7z is given only set.zip and has to find the other parts by their names, so a wrongly named
    // part makes this fail.
    EXPECT_EQ(vrtest::runTool(QStringLiteral("7z"), { QStringLiteral("t"), zip }, &out), 0)
        << out.constData();
    const QString byZ = path("by7z");
    EXPECT_EQ(
        vrtest::runTool(QStringLiteral("7z"), { QStringLiteral("x"), QStringLiteral("-o") + byZ, zip }, &out),
        0)
        << out.constData();
    // Compares the content as well: big.bin runs across volume borders, so a part joined in the
    // wrong order would show here.
    EXPECT_EQ(vrtest::fileBytes(byZ + QStringLiteral("/big.bin")), noise);
    EXPECT_EQ(vrtest::fileBytes(byZ + QStringLiteral("/a.txt")), QByteArray("alpha\n"));
}
