// The self-extractor's window over self-extracting programs made by the
// library: the member list with its size texts, extraction of a selection,
// the replace question, passwords, and members that would leave the target.
// Message boxes and dialogs are answered through the modal responder.

#include "tests/support/GTestQt.h"

#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALExtractPath.h"
#include "archive/engine/ALStorage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "sfx/SfxMainDlg.h"
#include "sfx/SfxMonitor.h"
#include "sfx/SfxReplaceDlg.h"
#include "sfx/SfxSelectDlg.h"
#include "tests/archive/engine/zip/ZipArchiveSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

#include <iterator>
#include <sys/stat.h>

using namespace ziptest;
using pf::ui::ModalRequest;

namespace {

// Byte i is seed + 7 * i cut to eight bits, so bytesOf(1024, 2) starts 2, 9, 16. As 7 and 256
// share no factor, the pattern repeats only after 256 bytes, and a shifted or truncated copy shows
// up in a comparison.
QByteArray bytesOf(int n, char seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(seed + i * 7);
    return b;
}

// One answer per modal request, in order; records what was asked.
struct Script
{
    // Queue these before the call that opens the box. The running answer lives inside this vector,
    // so an answer must not add to it: growing the vector could destroy the function while it
    // runs.
    std::vector<std::function<int(const ModalRequest &)>> answers;
    // Kept after the boxes have closed, so the tests read only the count and the caption from
    // here; a request's dialog is used inside its answer.
    std::vector<ModalRequest> asked;
    // Index of the next unused answer. Tests compare it with answers.size() at the end, which
    // catches a question that was expected but not asked.
    std::size_t next = 0;

    pf::ui::ModalResponder responder()
    {
        // Captures this, so the Script has to outlive the scope that installs the responder. It
        // does here: script belongs to the fixture, while each scope is a local of the test body.
        return [this](const ModalRequest &r) {
            asked.push_back(r);
            // An unplanned question fails the test but still gets a refusal, so the modal call
            // returns and the run can end. next stays where it is, so the failure is reported here
            // and not by the later count.
            if (next >= answers.size()) {
                ADD_FAILURE() << "unexpected question: " << r.text.toStdString() << r.caption.toStdString();
                return r.kind == ModalRequest::Kind::Dialog ? static_cast<int>(QDialog::Rejected)
                                                            : pf::ui::IDNO;
            }
            // next moves on before the answer runs. An answer may itself cause another question,
            // as the cancel test does, and that nested request must get the following entry and
            // not the same one again.
            return answers[next++](r);
        };
    }
};

// Answers a message box whose text contains expected; a part is enough, since some texts also
// carry a file name. The pointer is stored as it is, so pass a string literal. The checks are
// EXPECT because ASSERT needs a function returning void.
std::function<int(const ModalRequest &)> box(int answer, const char *expected)
{
    return [answer, expected](const ModalRequest &r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::MessageBox);
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(expected))) << r.text.toStdString();
        return answer;
    };
}

// googletest builds a new fixture for each test, so the temporary folder and the script start
// empty every time and no answers carry over.
class SelfExtractor : public ::testing::Test
{
protected:
    // The default locale is process-wide and would otherwise come from the machine, which could
    // change the grouping in the size texts.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // A self-extracting program made by the library from items.
    QString makeProgram(const std::vector<Item> &items)
    {
        // The names made, setup.zip and setup.exe are fixed, so a second call in one test would
        // work on the same folder and program.
        const QString src = makeTree(tmp.file(QStringLiteral("made")), items);
        ALEntryList list;
        addItems(list, src, items);
        ALPkArchive archive(tmp.file(QStringLiteral("setup.zip")).toStdString().c_str());
        // Success is the number of members, folders included: six for kItems. The archive object
        // is given setup.zip, but the program is picked up as setup.exe beside it.
        EXPECT_EQ(archive.CreateExe(list), static_cast<int>(items.size()))
            << archive.m_status.GetStatusDetail();
        return tmp.file(QStringLiteral("setup.exe"));
    }

    // Finds a control at any depth by its object name, which is a number written as text. In the
    // main window 1003 is the target folder, 1006 the selection count, 1009 the password, and 2
    // the button that reads Close or Cancel.
    template <class T> T *child(QWidget *w, const char *name)
    {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Only a path; nothing here creates the folder. Where a test puts no old files in it first,
    // the extraction has to make it.
    QString dest() const { return tmp.file(QStringLiteral("dest")); }

    vrtest::TempDir tmp;
    Script script;
};

// The sizes lie on both sides of 1024 and include 0. A name ending in a slash is a folder, and it
// counts as a member. The last two files hold 12 and 11 bytes, which the sorting test relies on.
const std::vector<Item> kItems {
    { QStringLiteral("empty.txt"), {} },
    { QStringLiteral("a1023.bin"), bytesOf(1023, 1), Method::Stored },
    { QStringLiteral("b1024.bin"), bytesOf(1024, 2) },
    { QStringLiteral("docs/"), {} },
    { QStringLiteral("docs/c.txt"), "in a folder\n" },
    { QStringLiteral("\u65e5\u672c.txt"), "UTF-8 name\n" },
};

} // namespace

TEST(SfxSizeText, KilobytesPastTheLastFullOne)
{
    // This test doesn't use the fixture, so it has to set the locale itself.
    QLocale::setDefault(QLocale::c());
    // Any size but 0 gives size / 1024 + 1 in whole numbers. 1024 gives 1 + 1 = 2, and 2000000
    // gives 1953 + 1 = 1954. 2000000000 is exactly 1953125 * 1024 and still shows 1,953,126, which
    // plain rounding up would not give.
    const std::pair<long, const char *> rows[] = {
        { 0, "0 bytes" },
        { 1, "1 KB" },
        { 1023, "1 KB" },
        { 1024, "2 KB" },
        { 2000000, "1,954 KB" },
        { 2000000000, "1,953,126 KB" },
    };
    for (const auto &[size, text] : rows)
        EXPECT_EQ(CSfxSelectDlg::SizeText(size), QString::fromLatin1(text)) << size;
}

TEST_F(SelfExtractor, ListsTheMembersWithTheirSizesAndExtractsASelection)
{
    const QString exe = makeProgram(kItems);
    CSfxMainDlg dialog(exe);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    EXPECT_EQ(child<QLabel>(&dialog, "1006")->text(), QStringLiteral("Files selected: 6 from 6."));
    // The window is never shown, so isVisible() would be false for every child. isVisibleTo()
    // tells whether the field would appear with its parent; it stays hidden as no member is
    // encrypted.
    EXPECT_FALSE(child<QLineEdit>(&dialog, "1009")->isVisibleTo(&dialog));
    // The target starts as the folder that holds the program.
    EXPECT_EQ(child<QLineEdit>(&dialog, "1003")->text(), tmp.path());

    // The selection dialog: names as decoded, size texts, folders without
    // size; everything selected; keep only two members.
    script.answers.push_back([&](const ModalRequest &r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::Dialog);
        auto *list = r.dialog->findChild<QTreeWidget *>(QStringLiteral("1001"));
        // Keyed by name, so the checks don't depend on the order of the list.
        std::map<QString, QStringList> rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            EXPECT_TRUE(item->isSelected());
            // Column 1 is the size and column 2 the date. The date's text varies with the run, so
            // only its presence is kept.
            rows[item->text(0)]
                = { item->text(1), item->text(2).isEmpty() ? QString() : QStringLiteral("date") };
        }
        EXPECT_EQ(rows[QStringLiteral("empty.txt")].first(), QStringLiteral("0 bytes"));
        EXPECT_EQ(rows[QStringLiteral("a1023.bin")].first(), QStringLiteral("1 KB"));
        EXPECT_EQ(rows[QStringLiteral("b1024.bin")].first(), QStringLiteral("2 KB"));
        EXPECT_EQ(rows[QStringLiteral("docs/")], QStringList({ QString(), QString() }));
        EXPECT_EQ(rows[QStringLiteral("docs/c.txt")].last(), QStringLiteral("date"));
        EXPECT_TRUE(rows.count(QStringLiteral("\u65e5\u672c.txt")));
        // Button 1010 clears the selection. Without it the two setSelected calls would change
        // nothing and all six members would stay chosen.
        r.dialog->findChild<QPushButton *>(QStringLiteral("1010"))->click();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            if (item->text(0) == QStringLiteral("b1024.bin") || item->text(0) == QStringLiteral("docs/c.txt"))
                item->setSelected(true);
        }
        // click() works at once, so the dialog already has its result when the next line hands it
        // back as the answer of the modal call.
        r.dialog->findChild<QPushButton *>(QStringLiteral("1"))->click();
        return r.dialog->result();
    });
    dialog.Content();
    EXPECT_EQ(child<QLabel>(&dialog, "1006")->text(), QStringLiteral("Files selected: 2 from 6."));

    child<QLineEdit>(&dialog, "1003")->setText(dest());
    // Answering No to quitting leaves the window open, so its state after the run can be checked
    // below.
    script.answers.push_back(box(pf::ui::IDNO, "Extraction successful. Quit program?"));
    dialog.Extract();
    // docs/ was not selected, but it is there because docs/c.txt needs it. The other three files
    // must be missing.
    EXPECT_EQ(treeOf(dest()),
        (std::map<QString, QByteArray> {
            { QStringLiteral("b1024.bin"), bytesOf(1024, 2) },
            { QStringLiteral("docs/"), {} },
            { QStringLiteral("docs/c.txt"), "in a folder\n" },
        }));
    EXPECT_FALSE(dialog.Busy());
    EXPECT_TRUE(child<QPushButton>(&dialog, "1000")->isEnabled());
    EXPECT_EQ(script.next, script.answers.size());
}

TEST_F(SelfExtractor, SortsByAColumnAndTurnsTheOrderOnTheSecondClick)
{
    const QString exe = makeProgram(kItems);
    CSfxMainDlg dialog(exe);
    ASSERT_TRUE(dialog.Initialise());
    // The select dialog takes both by reference and writes the sort state back, which the last two
    // checks read. -1 stands for no column chosen yet.
    int column = -1;
    int ascending = 0;
    CSfxSelectDlg select(*dialog.Entries(), column, ascending, &dialog);
    QTreeWidget *list = select.List();
    auto order = [&] {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    };
    EXPECT_EQ(order().first(), QStringLiteral("a1023.bin"));
    // Emits the header's signal directly, so no mouse event or visible window is needed.
    list->header()->sectionClicked(1);
    // Sorted by bytes and not by text: the files of 11, 12 and 1023 bytes all show 1 KB, yet they
    // come in that order. The folder, which has no size, stands before the empty file.
    EXPECT_EQ(order(),
        QStringList(
            { QStringLiteral("docs/"), QStringLiteral("empty.txt"), QStringLiteral("\u65e5\u672c.txt"),
                QStringLiteral("docs/c.txt"), QStringLiteral("a1023.bin"), QStringLiteral("b1024.bin") }));
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    list->header()->sectionClicked(1);
    EXPECT_EQ(order().first(), QStringLiteral("b1024.bin"));
    EXPECT_EQ(order().last(), QStringLiteral("docs/")) << "folders come last when descending";
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(ascending, 0);
}

namespace {

// One case of the replace test: the answers given, and what both files must hold afterwards.
struct ReplaceRow
{
    const char *name;
    std::vector<int> answers; // to the replace questions, in order
    QByteArray first, second; // the two files afterwards
    // False when the run ends without the closing success message, as it does after Cancel.
    bool finalQuestion;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplaceRow. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReplaceRow &row, std::ostream *os)
{
    *os << row.name;
}

class ReplaceQuestion : public SelfExtractor, public ::testing::WithParamInterface<ReplaceRow>
{
};

} // namespace

TEST_P(ReplaceQuestion, AnswersDecideWhatIsReplaced)
{
    const ReplaceRow row = GetParam();
    const QString exe = makeProgram(
        { { QStringLiteral("one.txt"), "new one\n" }, { QStringLiteral("two.txt"), "new two\n" } });
    // Both files exist beforehand, so each member raises the question unless an earlier answer
    // already settled it for all.
    vrtest::writeFileBytes(dest() + QStringLiteral("/one.txt"), "old one\n");
    vrtest::writeFileBytes(dest() + QStringLiteral("/two.txt"), "old two\n");
    CSfxMainDlg dialog(exe);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    child<QLineEdit>(&dialog, "1003")->setText(dest());
    for (int answer : row.answers) {
        // Takes answer by value, since the loop variable is gone by the time Extract() asks.
        script.answers.push_back([answer](const ModalRequest &r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::Dialog);
            EXPECT_EQ(r.caption, QStringLiteral("Velunor Archive UnZIP - Confirm File Replace"));
            EXPECT_TRUE(r.dialog->findChild<QLabel *>(QStringLiteral("1019"))
                            ->text()
                            .contains(QStringLiteral("exists!")));
            for (const char *name : { "1018", "7", "8", "9", "2" })
                EXPECT_NE(r.dialog->findChild<QPushButton *>(QString::fromLatin1(name)), nullptr) << name;
            // Turns the result code into the object name of its button; a code not listed falls
            // through to 2, which is Cancel. Pressing the real button also tests that it yields
            // the right code.
            const char *button = answer == CSfxReplaceDlg::Yes ? "1018"
                : answer == CSfxReplaceDlg::YesToAll           ? "7"
                : answer == CSfxReplaceDlg::NoToAll            ? "8"
                : answer == CSfxReplaceDlg::No                 ? "9"
                                                               : "2";
            r.dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
            return r.dialog->result();
        });
    }
    if (row.finalQuestion)
        script.answers.push_back(box(pf::ui::IDNO, "Extraction successful"));
    dialog.Extract();
    // Shows that the answers for all are asked once. yes_to_all queues one dialog answer and the
    // final box; a second replace question would reach that box and fail its check of the kind.
    EXPECT_EQ(script.next, script.answers.size()) << "questions asked: " << script.asked.size();
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/one.txt")), row.first);
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/two.txt")), row.second);
}

// The lambda makes the row's name part of the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestion,
    ::testing::Values(ReplaceRow { "yes_then_no", { CSfxReplaceDlg::Yes, CSfxReplaceDlg::No }, "new one\n",
                          "old two\n", true },
        ReplaceRow { "yes_to_all", { CSfxReplaceDlg::YesToAll }, "new one\n", "new two\n", true },
        ReplaceRow { "no_to_all", { CSfxReplaceDlg::NoToAll }, "old one\n", "old two\n", true },
        ReplaceRow {
            "no_then_yes", { CSfxReplaceDlg::No, CSfxReplaceDlg::Yes }, "old one\n", "new two\n", true },
        ReplaceRow { "cancel", { CSfxReplaceDlg::Cancel }, "old one\n", "old two\n", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SelfExtractor, AsksForThePasswordOfALaterEncryptedMemberAndChecksIt)
{
    // The encrypted member comes second, so looking at the first member alone would not reveal
    // that a password is needed.
    const QString exe = makeProgram({
        { QStringLiteral("open.txt"), "not encrypted\n" },
        { QStringLiteral("secret.txt"), "encrypted\n", Method::Deflated, "right pw" },
    });
    CSfxMainDlg dialog(exe);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    auto *password = child<QLineEdit>(&dialog, "1009");
    EXPECT_TRUE(password->isVisibleTo(&dialog)) << "a later encrypted member shows the field";
    child<QLineEdit>(&dialog, "1003")->setText(dest());

    // First run, with the field empty: the message comes before anything is written, so even the
    // open member is missing afterwards.
    script.answers.push_back(box(pf::ui::IDOK, "Decryption password isn't specified."));
    dialog.Extract();
    EXPECT_FALSE(QFileInfo::exists(dest() + QStringLiteral("/open.txt"))) << "no run without a password";

    // Second run: open.txt needs no password and is written before secret.txt fails. No file may
    // be left under the name of the failed member, and no success message follows.
    password->setText(QStringLiteral("wrong pw"));
    script.answers.push_back(box(pf::ui::IDOK, "Entered password was wrong!"));
    dialog.Extract();
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/open.txt")), "not encrypted\n");
    EXPECT_FALSE(QFileInfo::exists(dest() + QStringLiteral("/secret.txt")));
    EXPECT_TRUE(password->isVisibleTo(&dialog));

    password->setText(QStringLiteral("right pw"));
    // Third run: open.txt is there from the second one, so its replace question comes first and is
    // answered Yes. secret.txt doesn't exist yet and raises none.
    script.answers.push_back([](const ModalRequest &r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::Dialog);
        r.dialog->findChild<QPushButton *>(QStringLiteral("1018"))->click();
        return r.dialog->result();
    });
    script.answers.push_back(box(pf::ui::IDNO, "Extraction successful"));
    dialog.Extract();
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/secret.txt")), "encrypted\n");
    EXPECT_EQ(script.next, script.answers.size());
}

TEST_F(SelfExtractor, AMemberLeavingTheTarget_IsRefusedAndNothingIsWrittenOutside)
{
    // Info-ZIP would not write such a name; python3 does.
    const QString zip = tmp.file(QStringLiteral("evil.zip"));
    const ToolRun made = run(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                           "    z.writestr('good.txt', 'good\\n')\n"
                           "    z.writestr('../x', 'outside\\n')\n"
                           "    z.writestr('/abs.txt', 'absolute\\n')\n"),
            zip });
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    CSfxMainDlg dialog(zip);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    child<QLineEdit>(&dialog, "1003")->setText(dest());
    // After this No the run asks nothing more, so the third member brings no message of its own.
    // good.txt stands first in the archive and is already written.
    script.answers.push_back(box(pf::ui::IDNO, "Failure by extracting file: ../x due to error"));
    dialog.Extract();
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/good.txt")), "good\n");
    // The target is dest inside the temporary folder, so ../x would land beside it as x.
    EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("x"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/abs.txt")));
    EXPECT_EQ(script.next, script.answers.size());
}

TEST_F(SelfExtractor, CancelInARun_StopsBeforeTheNextMemberWithoutAQuestion)
{
    const QString exe = makeProgram(
        { { QStringLiteral("one.txt"), "new one\n" }, { QStringLiteral("two.txt"), "new two\n" } });
    // Only one.txt exists beforehand. Its question gives the test a moment in the middle of the
    // run at which to press Cancel.
    vrtest::writeFileBytes(dest() + QStringLiteral("/one.txt"), "old one\n");
    CSfxMainDlg dialog(exe);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    child<QLineEdit>(&dialog, "1003")->setText(dest());
    // While the replace question is up the run is busy: Close asks 10017.
    script.answers.push_back([&](const ModalRequest &r) {
        EXPECT_TRUE(dialog.Busy());
        EXPECT_EQ(child<QPushButton>(&dialog, "2")->text(), QStringLiteral("Cancel"));
        // This click opens the confirmation while the replace dialog is still up, and takes the
        // next scripted answer, Yes. Only then is the replace question answered with No, so the
        // run resumes with the cancel already set.
        child<QPushButton>(&dialog, "2")->click();
        r.dialog->findChild<QPushButton *>(QStringLiteral("9"))->click();
        return r.dialog->result();
    });
    script.answers.push_back(box(pf::ui::IDYES, "Would you like to cancel extraction?"));
    dialog.Extract();
    EXPECT_EQ(script.next, script.answers.size());
    // two.txt had no old copy, so a run that went on would have written it without asking.
    EXPECT_FALSE(QFileInfo::exists(dest() + QStringLiteral("/two.txt")));
    EXPECT_FALSE(dialog.Busy());
    EXPECT_EQ(child<QPushButton>(&dialog, "2")->text(), QStringLiteral("Close"));
}

TEST_F(SelfExtractor, AFolderThatIsThereIsNoFileToReplace_OnlyItsFilesAreAskedAbout)
{
    const QString exe
        = makeProgram({ { QStringLiteral("docs/"), {} }, { QStringLiteral("docs/c.txt"), "new c\n" } });
    vrtest::writeFileBytes(dest() + QStringLiteral("/docs/c.txt"), "old c\n");
    // Not in the archive, so it must survive: extracting the docs/ member may not clear or replace
    // the folder.
    vrtest::writeFileBytes(dest() + QStringLiteral("/docs/mine.txt"), "mine\n");
    CSfxMainDlg dialog(exe);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    child<QLineEdit>(&dialog, "1003")->setText(dest());
    QString askedAbout;
    // One replace answer is queued for two members. If the folder raised a question as well, the
    // one for the file would meet the final box and fail there.
    script.answers.push_back([&](const ModalRequest &r) {
        askedAbout = r.dialog->findChild<QLabel *>(QStringLiteral("1019"))->text();
        r.dialog->findChild<QPushButton *>(QStringLiteral("1018"))->click();
        return r.dialog->result();
    });
    script.answers.push_back(box(pf::ui::IDNO, "Extraction successful"));
    dialog.Extract();
    EXPECT_EQ(script.next, script.answers.size()) << "questions asked: " << script.asked.size();
    EXPECT_TRUE(askedAbout.contains(QStringLiteral("docs/c.txt"))) << askedAbout.toStdString();
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/docs/c.txt")), "new c\n");
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/docs/mine.txt")), "mine\n");
}

// The program extracts one member at a time, so folders are made by the
// files below them; each still takes its own mode (less the umask) at the end,
// a folder closed to writing after what is in it.
TEST_F(SelfExtractor, FoldersTakeTheirModesOnceTheirFilesAreIn)
{
    // Parents stand before their children. shut has no write bit, so setting its mode before its
    // contents are written would keep inner from being created, unless the user is root.
    const struct
    {
        const char *name;
        mode_t mode;
    } folders[] = { { "private", 0700 }, { "shut", 0555 }, { "shut/inner", 0750 } };
    const QString src = tmp.file(QStringLiteral("made"));
    for (const char *file : { "private/p.txt", "shut/inner/i.txt" })
        vrtest::writeFileBytes(src + QLatin1Char('/') + QString::fromLatin1(file), "in a folder\n");
    // Runs backwards, so shut/inner gets its mode before shut. The files are already in place,
    // because a closed folder would refuse them.
    for (auto f = std::rbegin(folders); f != std::rend(folders); ++f)
        ::chmod((src + QLatin1Char('/') + QString::fromLatin1(f->name)).toUtf8().constData(), f->mode);
    // Info-ZIP keeps the folders' modes; the stub goes in front, the offsets
    // moved by zip -A.
    const QString zip = tmp.file(QStringLiteral("made.zip"));
    const ToolRun made = run(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("cd '%1' && zip -qr '%2' private shut").arg(src, zip) });
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    const QString exe = tmp.file(QStringLiteral("setup.exe"));
    vrtest::writeFileBytes(exe,
        vrtest::fileBytes(vrtest::binDir() + QStringLiteral("/ZipSelfExtractor")) + vrtest::fileBytes(zip));
    ASSERT_EQ(run(QStringLiteral("zip"), { QStringLiteral("-qA"), exe }).code, 0);
    CSfxMainDlg dialog(exe);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    child<QLineEdit>(&dialog, "1003")->setText(dest());
    script.answers.push_back(box(pf::ui::IDNO, "Extraction successful"));
    dialog.Extract();
    // The expected mode depends on the process's umask. With 022 all three modes stay as they are;
    // with 027 the 0555 of shut becomes 0550.
    const unsigned umask = ALProcessUmask();
    for (const auto &f : folders) {
        struct stat st
        {
        };
        const QString path = dest() + QLatin1Char('/') + QString::fromLatin1(f.name);
        ASSERT_EQ(::stat(path.toUtf8().constData(), &st), 0) << f.name;
        // The mask 07777 drops the file type bits that stat() puts in the same field.
        EXPECT_EQ(st.st_mode & 07777, f.mode & ~umask) << f.name;
    }
    EXPECT_EQ(vrtest::fileBytes(dest() + QStringLiteral("/shut/inner/i.txt")), "in a folder\n");
    // The temporary folder goes: open what was closed.
    for (const QString &root : { src, dest() })
        for (const auto &f : folders)
            ::chmod((root + QLatin1Char('/') + QString::fromLatin1(f.name)).toUtf8().constData(), 0700);
}

TEST_F(SelfExtractor, AProgramWithoutAnArchive_SaysSoAndEnds)
{
    const QString lone = tmp.file(QStringLiteral("lone.exe"));
    // The bare extractor program with no archive behind it.
    vrtest::writeFileBytes(lone, vrtest::fileBytes(vrtest::binDir() + QStringLiteral("/ZipSelfExtractor")));
    CSfxMainDlg dialog(lone);
    pf::ui::ModalResponderScope scope(script.responder());
    script.answers.push_back(box(pf::ui::IDOK, "is corrupted or contains no data!!!"));
    EXPECT_FALSE(dialog.Initialise());
    // box() compares only the text, so the caption is read from the recorded request.
    EXPECT_EQ(script.asked.front().caption, QStringLiteral("Velunor Archive Error!"));
}

TEST_F(SelfExtractor, AnInvalidTarget_StartsNoRun)
{
    const QString exe = makeProgram({ { QStringLiteral("one.txt"), "one\n" } });
    CSfxMainDlg dialog(exe);
    pf::ui::ModalResponderScope scope(script.responder());
    ASSERT_TRUE(dialog.Initialise());
    // Linux itself would allow an asterisk in a folder name, so the refusal has to come from the
    // dialog's own check.
    child<QLineEdit>(&dialog, "1003")->setText(tmp.path() + QStringLiteral("/a*b"));
    // The only answer queued: a run that started anyway would ask its closing question and be
    // reported as unexpected.
    script.answers.push_back(box(pf::ui::IDOK, "isn't valid directory name"));
    dialog.Extract();
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/a*b")));
}
