// vrarchive and the extension object it drives, checked with Info-ZIP: the
// commands without a sheet run as the real program (exit statuses); the
// sheets run in this process on the extension object, reached through its
// interfaces as vrarchive reaches it and answered by control ids. (The
// library loaded by name keeps its own copy of the UI layer, so a responder
// installed here would not reach its sheets.)

#include "tests/archive/shell/ArchiveFolderFixtures.h"
#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"

#include "archive/engine/ALArchive.h"
#include "archive/shell/ui/ArchiveShellExt.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "platform/com/Module.h"
#include "platform/core/UiThread.h"
#include "platform/dnd/ForeignData.h"
#include "platform/shell/ArchiveClasses.h"
#include "platform/shell/IContextMenu.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/IShellPropSheetExt.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/PropertySheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <string_view>
#include <unistd.h>

using namespace pf;

namespace {

QString tool()
{
    return Module::programFolder() + QStringLiteral("/vrarchive");
}

// The command follows "cd" through "&&", so a missing folder gives a non-zero status instead of
// running the command elsewhere. The folder stands in single quotes: spaces in it are fine, a
// single quote is not. The two-argument arg() fills both places in one pass, so a "%1" inside the
// command stays as it is.
int sh(const QString &dir, const QString &command, QByteArray *out = nullptr)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) }, out);
}

// Each test starts with a fresh x.zip of three entries: the folder docs/, docs/a.txt ("alpha\n", 6
// bytes) and top.txt ("top\n", 4 bytes). Several tests rely on these names, counts and bytes, so a
// change here reaches the expected texts further down.
class Tool : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallArchiveUi();
        QDir().mkpath(tmp.file(QStringLiteral("src/docs")));
        vrtest::writeFileBytes(tmp.file(QStringLiteral("src/docs/a.txt")), "alpha\n");
        vrtest::writeFileBytes(tmp.file(QStringLiteral("src/top.txt")), "top\n");
        // Run from inside src so that the stored names are "docs/a.txt" and "top.txt", without a
        // leading "src/". With -r the folder docs gets an entry of its own, which the properties
        // test counts.
        ASSERT_EQ(sh(tmp.file(QStringLiteral("src")), QStringLiteral("zip -qr ../x.zip docs top.txt")), 0);
    }
    // The extension object over the files, as vrarchive makes it.
    HResult invoke(const QStringList &files, u32 offset)
    {
        // The object is reached through the interfaces QueryInterface hands out. Each of the two
        // taken here is released below; the plain pointer is not released itself and is not used
        // after the first query.
        auto *ext = new CArchiveShellExt(archiveUi);
        void *object = nullptr;
        EXPECT_EQ(ext->QueryInterface(shell::IID_IShellExtInit, &object), S_OK);
        auto *init = static_cast<shell::IShellExtInit *>(object);
        // Lives until invoke returns, so the data object made over it and the command that runs
        // below never see it destroyed.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &f : files)
            urls << QUrl::fromLocalFile(f);
        mime.setUrls(urls);
        dnd::IDataObject *data = dnd::dataObjectFor(&mime);
        EXPECT_EQ(init->Initialize(nullptr, data, nullptr), S_OK);
        data->Release();
        void *m = nullptr;
        EXPECT_EQ(init->QueryInterface(shell::IID_IContextMenu, &m), S_OK);
        auto *menu = static_cast<shell::IContextMenu *>(m);
        shell::CmInvokeCommandInfo info;
        // The offset picks the command. The tests here use 1 for the compress sheet, 4 for
        // extraction through a sheet, 5 for extraction beside the archive without one, 7 for
        // conversion and 8 for the preferences.
        info.verbOffset = offset;
        const HResult r = menu->InvokeCommand(info);
        menu->Release();
        init->Release();
        return r;
    }
    // "unzip -p" writes the bare bytes of the member to standard output, without any heading, so
    // the result can be compared byte for byte. The check is an EXPECT because GoogleTest's ASSERT
    // macros need a function that returns void.
    QByteArray unzipP(const QString &zip, const QString &member)
    {
        QByteArray out;
        EXPECT_EQ(vrtest::runTool(QStringLiteral("unzip"), { QStringLiteral("-p"), zip, member }, &out), 0);
        return out;
    }
    vrtest::TempDir tmp;
    // What the extension objects made here tell the user through.
    CArchiveUi archiveUi;
};

// Answers the sheet with `fill` then OK, and every box with `answer`.
struct SheetAnswer
{
    // The callback keeps `this` and writes into the object, so a SheetAnswer has to stay where it
    // was constructed and must outlive the modal calls it answers.
    SheetAnswer(std::function<void(ui::PropertySheet *)> fill, int answer = ui::IDYES)
        : scope([this, fill, answer](const ui::ModalRequest &r) {
            // A box can come up while a sheet is still being answered, from within
            // PressButton(IDOK), so this branch may run nested in the one below. The texts are
            // kept in the order they appeared.
            if (r.kind == ui::ModalRequest::Kind::MessageBox) {
                boxes << r.text;
                return answer;
            }
            // A request with another kind of dialog, or with none, fails the cast and is answered
            // with Rejected. CancelInTheReplaceQuestionIsNoSuccess depends on this to cancel the
            // question about an existing file.
            auto *sheet = dynamic_cast<ui::PropertySheet *>(r.dialog);
            if (!sheet)
                return int(QDialog::Rejected);
            ++sheets;
            title = sheet->windowTitle();
            fill(sheet);
            sheet->PressButton(ui::IDOK);
            // A sheet may refuse OK and stay open, for example after a bad target path. Cancel
            // then closes it, so that the result returned below is that of a finished sheet.
            if (sheet->isVisible())
                sheet->PressButton(ui::IDCANCEL);
            return sheet->result();
        })
    {
    }
    QStringList boxes;
    int sheets = 0;
    QString title;
    // Declared last on purpose: members are constructed in order and destroyed in reverse, so the
    // lists and the counter the callback writes to exist for as long as the scope does.
    ui::ModalResponderScope scope;
};

// Controls carry their id as object name in decimal, so 4060 is looked up as "4060". The search
// goes through all descendants, whichever page holds the control. An unknown id or a wrong widget
// type records a failure and still returns null.
template <class T> T *control(QWidget *w, int id)
{
    T *c = w->findChild<T *>(QString::number(id));
    EXPECT_TRUE(c) << id;
    return c;
}

// Runs the real program and tells its statuses apart: 2 for a command line that makes no sense (no
// command, an unknown one, no archive), 1 for a proper command that could not be carried out, 0
// for a finished job.
TEST_F(Tool, ExitStatusesAndTheCommandsWithoutASheet)
{
    EXPECT_EQ(vrtest::runTool(tool(), {}), 2) << "no command";
    EXPECT_EQ(
        vrtest::runTool(tool(), { QStringLiteral("frobnicate"), tmp.file(QStringLiteral("x.zip")) }), 2);
    EXPECT_EQ(vrtest::runTool(tool(), { QStringLiteral("extract-here") }), 2) << "no archive";
    EXPECT_EQ(
        vrtest::runTool(tool(), { QStringLiteral("extract-here"), tmp.file(QStringLiteral("nothing.zip")) }),
        1);

    // Commands the file manager's menu would not offer say why, and no sheet
    // opens (it would wait here).
    struct Refused
    {
        const char *command;
        const char *file;
        const char *says;
    };
    vrtest::writeFileBytes(tmp.file(QStringLiteral("notes.txt")), "text\n");
    // Each row names a file that exists, so the status 1 comes from the kind of file and not from
    // a missing one; the text on standard error tells which reason was given.
    for (const Refused &r : { Refused { "extract", "notes.txt", "not an archive" },
             Refused { "convert", "notes.txt", "not an archive" },
             Refused { "extract-here", "notes.txt", "not an archive" },
             Refused { "add", "x.zip", "is a ZIP archive" } }) {
        SCOPED_TRACE(r.command);
        QByteArray err;
        EXPECT_EQ(vrtest::runTool(tool(), { QLatin1String(r.command), tmp.file(QLatin1String(r.file)) },
                      nullptr, &err, {}, 20000),
            1);
        EXPECT_TRUE(err.contains(r.says)) << err.toStdString();
    }

    // Everything beside the archive, byte-exact against unzip -p.
    QDir().mkpath(tmp.file(QStringLiteral("here")));
    // A copy in a folder of its own, because "extract-here" writes next to the archive: the files
    // must turn up as here/docs/a.txt and here/top.txt.
    QFile::copy(tmp.file(QStringLiteral("x.zip")), tmp.file(QStringLiteral("here/x.zip")));
    EXPECT_EQ(
        vrtest::runTool(tool(), { QStringLiteral("extract-here"), tmp.file(QStringLiteral("here/x.zip")) }),
        0);
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("here/docs/a.txt"))),
        unzipP(tmp.file(QStringLiteral("x.zip")), QStringLiteral("docs/a.txt")));
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("here/top.txt"))), QByteArray("top\n"));
    // Into a folder named after the archive.
    EXPECT_EQ(
        vrtest::runTool(tool(), { QStringLiteral("extract-to-folder"), tmp.file(QStringLiteral("x.zip")) }),
        0);
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("x/docs/a.txt"))), QByteArray("alpha\n"));
    // "add": straight into "<name>.zip" beside the first file.
    EXPECT_EQ(vrtest::runTool(tool(),
                  { QStringLiteral("add"), tmp.file(QStringLiteral("src/top.txt")),
                      tmp.file(QStringLiteral("src/docs")) }),
        0);
    // "unzip -tq" reads every entry and checks its CRC, so status 0 says more than that the file
    // exists.
    EXPECT_EQ(vrtest::runTool(QStringLiteral("unzip"),
                  { QStringLiteral("-tq"), tmp.file(QStringLiteral("src/top.zip")) }),
        0);
    // "-Z1" lists the bare entry names, one per line. The folder was passed as src/docs, yet its
    // file has to be stored as docs/a.txt.
    QByteArray list;
    vrtest::runTool(
        QStringLiteral("unzip"), { QStringLiteral("-Z1"), tmp.file(QStringLiteral("src/top.zip")) }, &list);
    EXPECT_TRUE(list.contains("top.txt")) << list.toStdString();
    EXPECT_TRUE(list.contains("docs/a.txt")) << list.toStdString();
    // A folder typed with its trailing slash is the folder.
    EXPECT_EQ(vrtest::runTool(tool(), { QStringLiteral("add"), tmp.file(QStringLiteral("src/docs/")) }), 0);
    // Taking the text after the last slash of "src/docs/" as the name would give an empty name and
    // the archive src/docs/.zip. The expected one is src/docs.zip, beside the folder.
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("src/docs/.zip"))));
    EXPECT_EQ(vrtest::runTool(QStringLiteral("unzip"),
                  { QStringLiteral("-tq"), tmp.file(QStringLiteral("src/docs.zip")) }),
        0);
}

// Fills in the archive's name (4084) and its folder (4083) separately, then presses OK; the
// archive must appear as the two joined.
TEST_F(Tool, CompressSheetWritesAnArchiveUnzipAccepts)
{
    SheetAnswer answer([this](ui::PropertySheet *sheet) {
        control<QLineEdit>(sheet, 4084)->setText(QStringLiteral("made.zip"));
        control<QComboBox>(sheet, 4083)->setEditText(tmp.path());
    });
    EXPECT_EQ(
        invoke({ tmp.file(QStringLiteral("src/top.txt")), tmp.file(QStringLiteral("src/docs/a.txt")) }, 1),
        S_OK);
    EXPECT_EQ(answer.sheets, 1);
    EXPECT_EQ(answer.title, QStringLiteral("Velunor Archive - ZIP Compress"));
    // Any question or error would be answered silently by the responder, so the list has to be
    // empty for the run to count as undisturbed. On failure the texts are printed.
    EXPECT_TRUE(answer.boxes.isEmpty()) << answer.boxes.join(u'|').toStdString();
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-tq"), tmp.file(QStringLiteral("made.zip")) }),
        0);
    // The file was passed with its full path but is found under its bare name.
    EXPECT_EQ(unzipP(tmp.file(QStringLiteral("made.zip")), QStringLiteral("top.txt")), QByteArray("top\n"));
}

struct ExtractRow
{
    const char *name;
    const char *target; // typed into 4060; null keeps the proposal
    int answer; // of the boxes
    bool extracted;
    const char *where; // below the temporary folder
    const char *box; // the one box expected, null for none
};

// A relative target counts from the archive's folder in/: "../out" ends up beside it. A No to
// creating the folder extracts nothing. The path with more parents than there are levels is
// refused, and its last row looks at in/x, the proposed folder, to show that the files did not go
// there instead.
const ExtractRow kExtractRows[] = {
    { "Proposed", nullptr, ui::IDYES, true, "x", "Specified target directory doesn't exist. Create it?" },
    { "Parent", "../out", ui::IDYES, true, "../out", "Specified target directory doesn't exist. Create it?" },
    { "SubAskedNo", "sub", ui::IDNO, false, "sub", "Specified target directory doesn't exist. Create it?" },
    { "TooManyParents", "../../../../../../../../../../../../../../x", ui::IDYES, false, "x",
        "Incorrect target directory path specified. Please enter correct path!" },
};

class ExtractSheet : public Tool, public testing::WithParamInterface<ExtractRow>
{
};

TEST_P(ExtractSheet, TargetRulesThenByteExactFiles)
{
    const ExtractRow &r = GetParam();
    // The archive one level down so that "../" has somewhere to go.
    QDir().mkpath(tmp.file(QStringLiteral("in")));
    ASSERT_TRUE(QFile::copy(tmp.file(QStringLiteral("x.zip")), tmp.file(QStringLiteral("in/x.zip"))));
    QString proposed;
    SheetAnswer answer(
        [&](ui::PropertySheet *sheet) {
            // The proposal is read before the row's own text replaces it, so every row checks it,
            // whatever target it then types.
            auto *target = control<QComboBox>(sheet, 4060);
            proposed = target->currentText();
            if (r.target)
                target->setEditText(QLatin1String(r.target));
        },
        r.answer);
    // The result is not compared, because the rows mix finished, declined and refused extractions;
    // the boxes and the files on disk decide.
    invoke({ tmp.file(QStringLiteral("in/x.zip")) }, 4);
    EXPECT_EQ(proposed, tmp.file(QStringLiteral("in/x"))) << "/a/b.zip proposes /a/b";
    // Compares the whole list, so a second box, or the same one shown twice, fails the row as
    // well.
    EXPECT_EQ(answer.boxes, QStringList({ QLatin1String(r.box) }));
    // Built from in/ and then cleaned: "x" becomes in/x, while "in/../out" becomes out in the
    // temporary folder.
    const QString where = QDir::cleanPath(tmp.file(QStringLiteral("in/")) + QLatin1String(r.where));
    EXPECT_EQ(QFileInfo::exists(where + QStringLiteral("/docs/a.txt")), r.extracted) << where.toStdString();
    if (r.extracted) {
        EXPECT_EQ(vrtest::fileBytes(where + QStringLiteral("/docs/a.txt")),
            unzipP(tmp.file(QStringLiteral("x.zip")), QStringLiteral("docs/a.txt")));
    }
}

// GoogleTest needs case names that are unique within the suite and made of letters, digits and
// underscores; keep that in mind when adding rows.
INSTANTIATE_TEST_SUITE_P(Rows, ExtractSheet, testing::ValuesIn(kExtractRows), vrtest::RowName());

// The direct extraction entry names the archive by its whole file name; the
// handler's "Extract to ..." cuts it at a comma after its first character;
// an archive folder asked to extract everything shows the entry's sheet.
// A damaged archive gets the open error and no sheet.
TEST_F(Tool, TheDirectEntryProposesTheWholeNameAndRefusesADamagedArchive)
{
    const QString comma = tmp.file(QStringLiteral("a,b.zip"));
    ASSERT_TRUE(QFile::copy(tmp.file(QStringLiteral("x.zip")), comma));
    // The openers capture the test's locals by reference and run in the loop below, while those
    // are still alive.
    struct Row
    {
        const char *name;
        std::function<void()> open;
        const char *proposed;
    };
    const Row rows[] = {
        { "entry", [&] { UnZIPFile(nullptr, nullptr, QFile::encodeName(comma).constData(), 0); }, "a,b" },
        { "handler", [&] { invoke({ comma }, 4); }, "a" },
        // The folder's Extract of the whole archive shows the entry's sheet.
        { "folder",
            [&] {
                const ComPtr<CArchiveFolder> folder = archivetest::openFolder(comma);
                // ASSERT leaves just this lambda, not the test. The loop goes on, and the count of
                // sheets, still 0, then fails for this row too.
                ASSERT_TRUE(folder);
                EXPECT_EQ(folder->ExtractItems(nullptr, nullptr, nullptr, nullptr, false), S_OK);
            },
            "a,b" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString proposed;
        SheetAnswer answer(
            [&](ui::PropertySheet *sheet) {
                proposed = control<QComboBox>(sheet, 4060)->currentText();
                // The string_view makes this a comparison of characters; two plain char pointers
                // would be compared by address.
                if (row.name == std::string_view("folder")) {
                    sheet->show();
                    vrtest::saveScreenshot(*sheet, QStringLiteral("archive-folder-extract-sheet.png"));
                }
            },
            ui::IDNO); // to creating the proposed folder: nothing is extracted
        // The answer object is new for each row, so its count of sheets starts at 0 and must reach
        // exactly 1.
        row.open();
        EXPECT_EQ(answer.sheets, 1);
        EXPECT_EQ(proposed, tmp.file(QLatin1String(row.proposed)));
    }

    const QString bad = tmp.file(QStringLiteral("bad.zip"));
    // Begins with the signature of a ZIP local file header, but plain text follows where the
    // header's fields belong. The space after \x04 also ends the escape, which would otherwise
    // take in following hex digits.
    vrtest::writeFileBytes(bad, QByteArrayLiteral("PK\x03\x04 this is no archive"));
    SheetAnswer answer([](ui::PropertySheet *) {});
    UnZIPFile(nullptr, nullptr, QFile::encodeName(bad).constData(), 0);
    EXPECT_EQ(answer.sheets, 0);
    // An ASSERT, since first() below must not be called on an empty list.
    ASSERT_EQ(answer.boxes.size(), 1);
    EXPECT_TRUE(answer.boxes.first().startsWith(
        QStringLiteral("Archive file: \"%1\" can not be opened due to error:\n").arg(bad)))
        << answer.boxes.first().toStdString();
}

// Converts twice through the same sheet: a 280 KB archive into volumes, then x.zip into a
// self-extractor. Other programs read the results, so that an error shared by our writer and our
// reader cannot hide.
TEST_F(Tool, ConvertMakesVolumesZipMergesAndASelfExtractorUnzipLists)
{
    // Enough data that does not compress for three 100 KB volumes.
    QByteArray noise(280 * 1024, '\0');
    for (char &c : noise)
        c = char(QRandomGenerator::global()->generate());
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/noise.bin")), noise);
    // "-0" stores without compressing, so big.zip is a little over 280 KB: two volumes of 100 KB
    // and a smaller last one.
    ASSERT_EQ(
        sh(tmp.file(QStringLiteral("src")), QStringLiteral("zip -q0r ../big.zip noise.bin top.txt")), 0);

    SheetAnswer volumes([&](ui::PropertySheet *sheet) {
        auto *action = control<QComboBox>(sheet, 4045);
        action->setCurrentIndex(1);
        // QComboBox emits activated() for a user's choice, not for setCurrentIndex(), so the test
        // emits it to let the sheet react as it would to a click.
        emit action->activated(1);
        auto *volume = control<QComboBox>(sheet, 4054);
        volume->setEditText(QStringLiteral("100"));
        // Setting the text from code does not emit editingFinished() either; without this the
        // sheet would not be told that the typing is over.
        emit volume->lineEdit()->editingFinished();
        control<QLineEdit>(sheet, 4057)->setText(QStringLiteral("parts.zip"));
        control<QComboBox>(sheet, 4060)->setEditText(tmp.path());
    });
    EXPECT_EQ(invoke({ tmp.file(QStringLiteral("big.zip")) }, 7), S_OK);
    EXPECT_EQ(volumes.title, QStringLiteral("Velunor Archive - Convert"));
    // The last volume keeps the name parts.zip, so a parts.z01 beside it shows that the archive
    // was really split.
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("parts.z01"))));
    // Info-ZIP's unzip does not read split sets. "zip -s 0 --out" joins the volumes into one file
    // first, which is also a check of the set by zip.
    ASSERT_EQ(sh(tmp.path(), QStringLiteral("zip -q -s 0 parts.zip --out merged.zip")), 0);
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-tq"), tmp.file(QStringLiteral("merged.zip")) }),
        0);
    EXPECT_EQ(unzipP(tmp.file(QStringLiteral("merged.zip")), QStringLiteral("noise.bin")), noise);

    // The name field 4057 is left alone this time, so x.exe is the name the sheet itself proposes
    // for the self-extractor.
    SheetAnswer sfx([&](ui::PropertySheet *sheet) {
        auto *action = control<QComboBox>(sheet, 4045);
        action->setCurrentIndex(1);
        emit action->activated(1);
        auto *kind = control<QComboBox>(sheet, 4052);
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        control<QComboBox>(sheet, 4060)->setEditText(tmp.path());
    });
    EXPECT_EQ(invoke({ tmp.file(QStringLiteral("x.zip")) }, 7), S_OK);
    QByteArray out;
    // unzip finds the directory from the end of the file, so a program in front is no obstacle.
    // Status 0 also means no warning: offsets that ignored the bytes in front would give a
    // different one.
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-l"), tmp.file(QStringLiteral("x.exe")) }, &out),
        0);
    EXPECT_TRUE(out.contains("docs/a.txt")) << out.toStdString();
    // The program in front is the self-extractor, not other bytes.
    const QByteArray stub = vrtest::fileBytes(vrtest::binDir() + QStringLiteral("/ZipSelfExtractor"));
    // Checked before the comparison below, which an empty stub would pass without proving
    // anything. The constant has to equal the size of the built program, so a change to the
    // self-extractor that alters its size has to update it.
    ASSERT_EQ(stub.size(), AL_SELF_EXTRACTING_CODE_SIZE);
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("x.exe"))).left(stub.size()), stub);
}

// The converted archive keeps the comment the sheet's comment page holds
// (the conversion wrote none).
TEST_F(Tool, ConvertKeepsTheArchiveComment)
{
    // "zip -z" reads the new archive comment from standard input, here from echo.
    ASSERT_EQ(sh(tmp.path(), QStringLiteral("echo 'kept note' | zip -qz x.zip")), 0);
    struct Row
    {
        int kind;
        const char *name;
        const char *merge; // shell step that makes a file unzip -z reads
        const char *read;
    };
    // The volumes have to be joined before unzip can read them. The self-extractor is read as it
    // is, so its step is "true", which does nothing and succeeds.
    const Row rows[] = {
        { 0, "vol.zip", "zip -q -s 0 vol.zip --out vol-merged.zip", "vol-merged.zip" },
        { 1, "self.exe", "true", "self.exe" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // No comment control is filled in here, so "kept note" can reach the converted file only
        // by way of x.zip.
        SheetAnswer answer([&](ui::PropertySheet *sheet) {
            auto *action = control<QComboBox>(sheet, 4045);
            action->setCurrentIndex(1);
            emit action->activated(1);
            auto *kind = control<QComboBox>(sheet, 4052);
            kind->setCurrentIndex(row.kind);
            emit kind->activated(row.kind);
            control<QLineEdit>(sheet, 4057)->setText(QLatin1String(row.name));
            control<QComboBox>(sheet, 4060)->setEditText(tmp.path());
        });
        EXPECT_EQ(invoke({ tmp.file(QStringLiteral("x.zip")) }, 7), S_OK);
        ASSERT_EQ(sh(tmp.path(), QLatin1String(row.merge)), 0);
        QByteArray out;
        EXPECT_EQ(vrtest::runTool(QStringLiteral("unzip"),
                      { QStringLiteral("-z"), tmp.file(QLatin1String(row.read)) }, &out),
            0);
        EXPECT_TRUE(out.contains("kept note")) << out.toStdString();
    }
}

// A set split by Info-ZIP (and by our conversion) names its volumes
// name.z01, name.z02, ...: extraction looked for name.zip.z01 and failed.
TEST_F(Tool, SplitSetsOfInfoZipExtractByteExact)
{
    QByteArray noise(300 * 1024, '\0');
    for (char &c : noise)
        c = char(QRandomGenerator::global()->generate());
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/noise.bin")), noise);
    // Random bytes do not shrink, so 300 KB at 100 KB a volume needs several volumes; the check
    // for split.z01 that follows makes sure the test does not run on a single file.
    ASSERT_EQ(
        sh(tmp.file(QStringLiteral("src")), QStringLiteral("zip -q -s 100k -r ../split.zip noise.bin docs")),
        0);
    ASSERT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("split.z01"))));
    EXPECT_EQ(vrtest::runTool(
                  tool(), { QStringLiteral("extract-to-folder"), tmp.file(QStringLiteral("split.zip")) }),
        0);
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("split/noise.bin"))), noise);
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("split/docs/a.txt"))), QByteArray("alpha\n"));
}

// Cancel in the question about a file on disk ends the command as
// canceled (vrarchive's exit status 1), not as done.
TEST_F(Tool, CancelInTheReplaceQuestionIsNoSuccess)
{
    QDir().mkpath(tmp.file(QStringLiteral("here")));
    QFile::copy(tmp.file(QStringLiteral("x.zip")), tmp.file(QStringLiteral("here/x.zip")));
    // The first extraction finds nothing in its way and runs with no responder of this test
    // installed. It puts the files there that the second one has to ask about.
    EXPECT_EQ(invoke({ tmp.file(QStringLiteral("here/x.zip")) }, 5), S_OK);
    SheetAnswer cancel([](ui::PropertySheet *) {}); // every other dialog is canceled
    // S_FALSE is a success code in COM, so a test for success or failure alone would not tell a
    // canceled job from a finished one; the exact value is compared.
    EXPECT_EQ(invoke({ tmp.file(QStringLiteral("here/x.zip")) }, 5), S_FALSE);
    EXPECT_EQ(vrtest::fileBytes(tmp.file(QStringLiteral("here/top.txt"))), QByteArray("top\n"));
}

// Two archives are a wrong command line (2). A missing archive, or an existing file that has no
// pages to show, is a job that failed (1).
TEST_F(Tool, PropertiesExitStatuses)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("note.txt")), "n\n");
    QByteArray err;
    EXPECT_EQ(vrtest::runTool(tool(), { QStringLiteral("properties") }), 2) << "no archive";
    EXPECT_EQ(vrtest::runTool(tool(),
                  { QStringLiteral("properties"), tmp.file(QStringLiteral("x.zip")),
                      tmp.file(QStringLiteral("x.zip")) }),
        2)
        << "one archive at a time";
    EXPECT_EQ(
        vrtest::runTool(tool(), { QStringLiteral("properties"), tmp.file(QStringLiteral("none.zip")) }), 1);
    EXPECT_EQ(vrtest::runTool(tool(), { QStringLiteral("properties"), tmp.file(QStringLiteral("note.txt")) },
                  nullptr, &err),
        1);
    EXPECT_TRUE(err.contains("no property pages")) << err.toStdString();
}

// The "Archive" page as vrarchive shows it: the extension's pages in a sheet of their own.
TEST_F(Tool, PropertiesCountAsZipinfoAndSaveACommentUnzipShows)
{
    // Taken before the sheet runs, because pressing OK there writes a comment into the same
    // archive.
    QByteArray info;
    ASSERT_EQ(vrtest::runTool(QStringLiteral("zipinfo"),
                  { QStringLiteral("-t"), tmp.file(QStringLiteral("x.zip")) }, &info),
        0);
    auto *ext = new CArchiveShellExt(archiveUi);
    void *object = nullptr;
    ASSERT_EQ(ext->QueryInterface(shell::IID_IShellExtInit, &object), S_OK);
    auto *init = static_cast<shell::IShellExtInit *>(object);
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(tmp.file(QStringLiteral("x.zip"))) });
    dnd::IDataObject *data = dnd::dataObjectFor(&mime);
    ASSERT_EQ(init->Initialize(nullptr, data, nullptr), S_OK);
    data->Release();
    void *p = nullptr;
    ASSERT_EQ(init->QueryInterface(shell::IID_IShellPropSheetExt, &p), S_OK);
    auto *sheetExt = static_cast<shell::IShellPropSheetExt *>(p);
    ui::PropertySheet sheet(QStringLiteral("x.zip Properties"), nullptr, true);
    // The extension hands over its pages one at a time; returning true reports that the sheet took
    // the page.
    ASSERT_EQ(sheetExt->AddPages([&sheet](ui::PropertyPage *page) {
        sheet.AddPage(page);
        return true;
    }),
        S_OK);
    // Both interfaces are released before the sheet is shown, so the page has to work without any
    // reference held by this test.
    sheetExt->Release();
    init->Release();
    ASSERT_EQ(sheet.GetPageCount(), 1);
    QString items;
    SheetAnswer answer([&](ui::PropertySheet *s) {
        QLabel *counts = control<QLabel>(s, 5004);
        // The counts are not expected at once, so events are pumped until the label shows them,
        // for up to 30 seconds. The wait belongs in here, as OK closes the sheet right after. If
        // it runs out, the text reached so far is kept and fails the comparison below.
        waitPumping([&] { return counts->text().startsWith(QLatin1String("3 Items")); }, 30000);
        items = counts->text();
        control<QPlainTextEdit>(s, 1278)->setPlainText(QStringLiteral("said by vrarchive"));
    });
    EXPECT_EQ(sheet.DoModal(), ui::IDOK);
    // zipinfo -t counts the folder entry as a file too: "3 files, 10 bytes uncompressed".
    EXPECT_TRUE(info.contains("3 files, 10 bytes uncompressed")) << info.toStdString();
    // The two files are docs/a.txt and top.txt, the folder is docs. The 10 bytes of zipinfo are
    // their 6 and 4.
    EXPECT_EQ(items, QStringLiteral("3 Items (2 Files, 1 Folders)"));
    QByteArray comment;
    ASSERT_EQ(vrtest::runTool(QStringLiteral("unzip"),
                  { QStringLiteral("-z"), tmp.file(QStringLiteral("x.zip")) }, &comment),
        0);
    EXPECT_TRUE(comment.contains("said by vrarchive")) << comment.toStdString();
}

// The result tells how the sheet ended: S_OK after OK, S_FALSE after Cancel. The inner block ends
// the first responder before the second one is installed.
TEST_F(Tool, PreferencesRunsTheSheetAndAnswersWhetherItWasApplied)
{
    {
        SheetAnswer ok([](ui::PropertySheet *) {});
        EXPECT_EQ(invoke({ tmp.path() }, 8), S_OK);
        EXPECT_EQ(ok.title, QStringLiteral("Velunor Archive Preferences"));
    }
    // SheetAnswer presses OK on every sheet, so the canceled run needs a responder of its own.
    ui::ModalResponderScope cancel([](const ui::ModalRequest &r) {
        if (auto *sheet = dynamic_cast<ui::PropertySheet *>(r.dialog))
            sheet->PressButton(ui::IDCANCEL);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(invoke({ tmp.path() }, 8), S_FALSE) << "canceled: vrarchive exits 1";
}

} // namespace

namespace {
struct StopCase
{
    const char *name;
    int signal;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StopCase; without it a failing case would be shown as raw bytes.
void PrintTo(const StopCase &c, std::ostream *os)
{
    *os << c.name;
}

class ToolStopped : public Tool, public testing::WithParamInterface<StopCase>
{
};
} // namespace

// An extraction stopped by a signal in the middle of a large member leaves no
// file under the member's name that is not whole; SIGTERM ends the job as its
// Cancel does, with nothing of it left; what SIGKILL left goes with the next
// extraction there.
TEST_P(ToolStopped, ExtractionLeavesNoPartOfAMember)
{
    QDir().mkpath(tmp.file(QStringLiteral("big")));
    // 96 << 20 is 100,663,296 bytes, enough to keep the extraction busy until the signal arrives.
    // The buffer may start uninitialized because the next line fills all of it: the size divides
    // evenly by the 4 bytes of a quint32. The fixed seed gives the same data in every run.
    QByteArray data(96 << 20, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(data.data()), data.size() / 4);
    vrtest::writeFileBytes(tmp.file(QStringLiteral("big/big.bin")), data);
    ASSERT_EQ(sh(tmp.file(QStringLiteral("big")), QStringLiteral("zip -q0 ../here.zip big.bin")), 0);
    QDir().mkpath(tmp.file(QStringLiteral("here")));
    ASSERT_TRUE(
        QFile::rename(tmp.file(QStringLiteral("here.zip")), tmp.file(QStringLiteral("here/big.zip"))));
    const QDir here(tmp.file(QStringLiteral("here")));
    // The files in the folder apart from the archive itself, read anew at each call: used while
    // waiting, and again for what is left at the end.
    const auto written = [&here] {
        QStringList names = here.entryList(QDir::Files);
        names.removeAll(QStringLiteral("big.zip"));
        return names;
    };

    // A QProcess of its own, because the test needs the process id while the program is still
    // running.
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(tool(), { QStringLiteral("extract-here"), here.filePath(QStringLiteral("big.zip")) });
    ASSERT_TRUE(program.waitForStarted());
    // The member is being written: under a name of its own, or into an
    // unnamed file of the folder that the program holds open.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(program.processId());
    const auto writing = [&] {
        if (!written().isEmpty())
            return true;
        // QDir::System is needed to list links whose target does not exist, and the link of an
        // unnamed file is one: it reads like a path in the folder followed by " (deleted)".
        for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::Files)) {
            char link[4096];
            const ssize_t n
                = ::readlink(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), link, sizeof link);
            // readlink() adds no terminating zero, so the length comes from its result. It gives
            // -1 when the descriptor was closed since the listing; that becomes an empty string,
            // which matches nothing.
            const QString target = QFile::decodeName(QByteArray(link, n > 0 ? int(n) : 0));
            // The program also holds the archive open for reading, and that lies in the same
            // folder, so big.zip does not count as a sign of writing.
            if (target.startsWith(here.absolutePath() + QLatin1Char('/'))
                && !target.endsWith(QStringLiteral("big.zip")))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(writing, 30000)) << "nothing was extracted";
    // A program that already ended has no id: kill(0) would end this test's whole process group.
    const pid_t pid = pid_t(program.processId());
    ASSERT_GT(pid, 0) << "the program is not running";
    ::kill(pid, GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(30000));
    // Either outcome is allowed for both signals: no big.bin, or a complete one if the job got
    // that far before the signal took effect.
    if (QFileInfo::exists(here.filePath(QStringLiteral("big.bin")))) {
        EXPECT_EQ(vrtest::fileBytes(here.filePath(QStringLiteral("big.bin"))), data)
            << "a file under the member's name is whole";
    }
    // SIGKILL cannot be caught, so the program has no chance to tidy up and nothing is asked of it
    // here. After SIGTERM it must exit by itself with status 1 and leave no file whose name starts
    // with "~a~".
    if (GetParam().signal == SIGTERM) {
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1) << "a stopped job is no success";
        EXPECT_TRUE(here.entryList({ QStringLiteral("~a~*") }, QDir::Files).isEmpty())
            << written().join(QLatin1Char(' ')).toStdString();
    }
    // A complete big.bin would make the next run ask about replacing it, and nobody answers the
    // real program.
    QFile::remove(here.filePath(QStringLiteral("big.bin")));
    EXPECT_EQ(
        vrtest::runTool(tool(), { QStringLiteral("extract-here"), here.filePath(QStringLiteral("big.zip")) }),
        0);
    // The list has to be exactly the member: anything a killed run left under another name must
    // have been removed by this second extraction.
    EXPECT_EQ(written(), QStringList { QStringLiteral("big.bin") });
    EXPECT_EQ(vrtest::fileBytes(here.filePath(QStringLiteral("big.bin"))), data);
}

INSTANTIATE_TEST_SUITE_P(Signals, ToolStopped,
    testing::Values(StopCase { "SIGTERM", SIGTERM }, StopCase { "SIGKILL", SIGKILL }), vrtest::RowName());
