// The property pages of archives offscreen, found by control ids: the
// "Archive" page's counts against zipinfo -t, its comment saved as unzip -z
// shows it, a damaged archive, a failed save that stays to be applied again
// and a close while the count runs; the item page's tri-state attribute
// boxes written back, checked with python's zipfile external attributes.

#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"

#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ArchiveItemMenu.h"
#include "archive/shell/ArchivePropertiesReader.h"
#include "archive/shell/ui/ArchiveShellExt.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "archive/shell/ui/PP_ArchItemProperties.h"
#include "archive/shell/ui/PP_ArchiveProperties.h"
#include "platform/core/UiThread.h"
#include "platform/dnd/ForeignData.h"
#include "platform/registry/Registry.h"
#include "platform/shell/IShellExtInit.h"
#include "platform/shell/IShellPropSheetExt.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/strings/StringTable.h"

#include "ArchiveFolderFixtures.h"
#include "ArchiveSheetFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

using namespace pf;

namespace {

using sheettest::Boxes;
using sheettest::shoot;

// The controls carry their numeric id as object name. T has to match as well: a control with the
// right id but of another class is not found, and the failure names the id.
template <class T> T *child(QWidget *w, int id)
{
    T *c = w->findChild<T *>(QString::number(id));
    EXPECT_TRUE(c) << id;
    return c;
}

// Both arguments are filled in by one arg() call, so percent signs in command are left alone. The
// result is 0 only if the cd and the command both succeeded.
int sh(const QString &dir, const QString &command, QByteArray *out = nullptr)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) }, out);
}

// Changes into dir first, so the scripts can use bare file names. The script is appended and not
// passed through arg(), so its percent signs stay; it must start at the left margin, as it follows
// directly on the chdir line.
int python(const QString &dir, const QString &script, QByteArray *out = nullptr)
{
    const QString run
        = QStringLiteral("import os\nos.chdir(%1)\n").arg(QStringLiteral("'%1'").arg(dir)) + script;
    return vrtest::runTool(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), run }, out);
}

// The base for both pages' tests: fixed number formatting, a registry of its own in the temporary
// folder and a helper that shows the archive page with its count finished.
class Properties : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the grouping, so that texts such as "6,100 bytes" do not depend on the machine's
        // settings.
        SetThousandsFormat(QLatin1Char(','), 3);
        // The program's registry is swapped for one in the temporary folder and the old one is
        // kept, so nothing a page stores reaches the real settings.
        m_previous
            = Registry::replaceProgram(std::make_unique<Registry>(tmp.file(QStringLiteral("registry"))));
    }
    // Runs before the fixture's members are destroyed, so the replaced registry is gone before the
    // temporary folder that holds its file.
    void TearDown() override { Registry::replaceProgram(std::move(m_previous)); }
    // The archive page in a sheet of its own, as the file manager's properties make it.
    CPP_ArchiveProperties *open(ui::PropertySheet &sheet, const QString &path)
    {
        auto *page = new CPP_ArchiveProperties;
        // Name and path are set before the page is added and shown, because showing it starts the
        // reading of that archive.
        page->m_strFileName = QFileInfo(path).fileName();
        page->m_strArchivePath = path;
        sheet.AddPage(page);
        sheet.show();
        // Without this wait the tests would read counts and a comment that the worker is still
        // filling in.
        EXPECT_TRUE(waitPumping([page] { return !page->workerRunning(); }, 60000));
        // Handles what the worker's end left in the event queue, so that the controls show the
        // final state.
        QApplication::processEvents();
        return page;
    }
    vrtest::TempDir tmp;
    // What the extension objects made here tell the user through.
    CArchiveUi archiveUi;

private:
    std::unique_ptr<Registry> m_previous;
};

// One archive and what its page must show. A null text means that the field is not compared with a
// fixed string, while an empty comment is a real expectation: the edit box must be empty.
struct ArchiveRow
{
    const char *name;
    const char *file;
    bool readOnly;
    const char *comment; // null: the 42101 text
    const char *items;
};

// The zips hold docs, docs/a.txt, top.txt and b.txt, so 4 items with 1 folder. The tar is made
// from docs and top.txt only and has 3. The damaged file must still give a line of zeros.
const ArchiveRow kArchiveRows[] = {
    { "WritableZip", "x.zip", false, "first\nsecond", "4 Items (3 Files, 1 Folders)" },
    { "ReadOnlyZip", "ro.zip", true, "first\nsecond", "4 Items (3 Files, 1 Folders)" },
    { "Tar", "t.tar", true, "", "3 Items (2 Files, 1 Folders)" },
    { "Rar", "plain.rar", true, nullptr, nullptr },
    { "Damaged", "bad.zip", true, nullptr, "0 Items (0 Files, 0 Folders)" },
};

class ArchivePage : public Properties, public testing::WithParamInterface<ArchiveRow>
{
};

TEST_P(ArchivePage, CountsCommentAndToolBar)
{
    const ArchiveRow &r = GetParam();
    QDir().mkpath(tmp.file(QStringLiteral("src/docs")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/docs/a.txt")), QByteArray(3000, 'a'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src/top.txt")), QByteArray(100, 't'));
    // All archives are made for each row, though a row opens just one. b.txt is copied from
    // docs/a.txt after the first zip call and added by the second, so the zips hold 3000 + 3000 +
    // 100 = 6100 bytes. The comment's last newline is not expected back, but the one between its
    // lines is.
    ASSERT_EQ(
        sh(tmp.file(QStringLiteral("src")),
            QStringLiteral("zip -qr ../x.zip docs top.txt && cp docs/a.txt b.txt && zip -q ../x.zip b.txt "
                           "&& printf 'first\\nsecond\\n' | zip -qz ../x.zip && cp ../x.zip ../ro.zip "
                           "&& chmod a-w ../ro.zip && tar cf ../t.tar docs top.txt")),
        0);
    // Starts with the signature of a zip entry but has no directory behind it, so the archive
    // cannot be opened although its first bytes look right.
    vrtest::writeFileBytes(
        tmp.file(QStringLiteral("bad.zip")), QByteArrayLiteral("PK\x03\x04 this is no archive"));
    QFile::copy(vrtest::dataFile(QStringLiteral("rar/plain.rar")), tmp.file(QStringLiteral("plain.rar")));
    const QString path = tmp.file(QLatin1String(r.file));

    Boxes boxes(ui::IDOK);
    // The title is made here, as the page does not set it for this sheet.
    ui::PropertySheet sheet(QStringLiteral("%1 Properties").arg(QLatin1String(r.file)), nullptr, true);
    CPP_ArchiveProperties *page = open(sheet, path);
    if (QLatin1String(r.name) == QLatin1String("WritableZip"))
        shoot(&sheet, "archive-properties.png");
    auto *edit = child<QPlainTextEdit>(page, 1278);
    EXPECT_EQ(child<QLabel>(page, 5002)->text(), QLatin1String(r.file));
    EXPECT_EQ(edit->isReadOnly(), r.readOnly);
    // 40072 loads a comment from a file, 40073 clears it and 40074 restores the saved one. Loading
    // needs a writable archive, clearing also a comment to clear, and restoring a change, which a
    // page just opened does not have.
    EXPECT_EQ(child<QToolButton>(page, 40072)->isEnabled(), !r.readOnly);
    EXPECT_EQ(child<QToolButton>(page, 40073)->isEnabled(), !r.readOnly && r.comment && *r.comment);
    EXPECT_FALSE(child<QToolButton>(page, 40074)->isEnabled());
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("40071"))) << "OK and Apply save";
    // Null leaves two cases: the damaged archive, whose error text is checked below by its
    // beginning, and the rar, whose text is not checked here.
    if (r.comment) {
        EXPECT_EQ(edit->toPlainText(), QLatin1String(r.comment));
    } else if (QLatin1String(r.name) == QLatin1String("Damaged")) {
        EXPECT_TRUE(edit->toPlainText().startsWith(
            QStringLiteral("Archive file: \"%1\" can not be opened due to error:\n\"").arg(path)))
            << edit->toPlainText().toStdString();
        EXPECT_EQ(page->totalText(), QStringLiteral("0 bytes (0 bytes)"));
    }
    if (r.items) {
        EXPECT_EQ(page->itemsText(), QLatin1String(r.items));
    }
    // The size on disk depends on the zip program that packed the file, so the expected text is
    // built from the file itself with the same formatting functions.
    EXPECT_EQ(page->archiveSizeText(),
        QStringLiteral("%1 (%2 bytes)")
            .arg(FormatSizeText(u64(QFileInfo(path).size())),
                GroupThousands(QString::number(QFileInfo(path).size()))));
    // The comment test leaves out bad.zip, which zipinfo could not read, so this part runs for
    // x.zip and ro.zip.
    if (QLatin1String(r.file).endsWith(QLatin1String(".zip")) && r.comment) {
        // The counts are zipinfo -t's (which counts folders as files).
        QByteArray out;
        ASSERT_EQ(vrtest::runTool(QStringLiteral("zipinfo"), { QStringLiteral("-t"), path }, &out), 0);
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("(\\d+) files?, (\\d+) bytes uncompressed"))
                  .match(QString::fromUtf8(out));
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        EXPECT_EQ(page->m_nItems, m.captured(1).toInt());
        EXPECT_EQ(page->m_nTotalSize, m.captured(2).toULongLong());
        // 6100 / 1024 is 5.96, shown as 6 KB, with the exact number grouped in brackets.
        EXPECT_EQ(page->totalText(), QStringLiteral("6 KB (6,100 bytes)"));
    }
    // Nothing was changed, so OK must neither try to write, which would fail for the read-only
    // rows, nor bring up a box.
    sheet.PressButton(ui::IDOK);
    EXPECT_FALSE(sheet.isVisible()) << "the sheet closes normally";
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, ArchivePage, testing::ValuesIn(kArchiveRows), vrtest::RowName());

TEST_F(Properties, ACommentSavedOnOkIsTheOneUnzipShows)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "a\n");
    ASSERT_EQ(sh(tmp.path(), QStringLiteral("zip -q x.zip a.txt")), 0);
    Boxes boxes(ui::IDOK);
    ui::PropertySheet sheet(QString(), nullptr, true);
    CPP_ArchiveProperties *page = open(sheet, tmp.file(QStringLiteral("x.zip")));
    auto *edit = child<QPlainTextEdit>(page, 1278);
    EXPECT_EQ(edit->toPlainText(), QString());
    // The last letter lies outside ASCII, so the bytes written show which encoding the comment was
    // saved in.
    edit->setPlainText(QStringLiteral("made here \u00C4"));
    // Setting the text by code must count as a change just as typing does: Apply and the restore
    // button both become available.
    EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
    EXPECT_TRUE(child<QToolButton>(page, 40074)->isEnabled());
    sheet.PressButton(ui::IDOK);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    QByteArray out;
    ASSERT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-z"), tmp.file(QStringLiteral("x.zip")) }, &out),
        0);
    // 0x8E is this letter in the DOS code pages 437 and 850. In UTF-8 it would be the two bytes C3
    // 84, so the check fails if the comment is saved that way.
    EXPECT_TRUE(out.contains("made here \x8E")) << out.toStdString();
    // Saving a comment rewrites the end of the archive; unzip -t reads all entries again to show
    // that they are still whole.
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-tq"), tmp.file(QStringLiteral("x.zip")) }),
        0);
}

TEST_F(Properties, LoadRestoreAndClear)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "a\n");
    ASSERT_EQ(sh(tmp.path(), QStringLiteral("zip -q x.zip a.txt && echo kept | zip -qz x.zip")), 0);
    vrtest::writeFileBytes(tmp.file(QStringLiteral("long.txt")), QByteArray(9000, 'l'));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("empty.txt")), QByteArray());
    // The length is given so that the array is exactly the letter and one control byte. That byte
    // is what makes the file unfit as a comment.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("bin.dat")), QByteArray("a\x02", 2));
    Boxes boxes(ui::IDOK);
    ui::PropertySheet sheet(QString(), nullptr, true);
    CPP_ArchiveProperties *page = open(sheet, tmp.file(QStringLiteral("x.zip")));
    auto *edit = child<QPlainTextEdit>(page, 1278);
    page->LoadFromFile(tmp.file(QStringLiteral("long.txt")));
    // Of the 9000 letters only the first 8191 are kept; a longer file is cut, not refused.
    EXPECT_EQ(edit->toPlainText().size(), 8191);
    EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
    // Goes back to the comment read from the archive and also takes back the changed state, so
    // there is nothing left to apply.
    page->Restore();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("kept"));
    EXPECT_FALSE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled()) << "nothing left to apply";
    EXPECT_FALSE(child<QToolButton>(page, 40074)->isEnabled());
    // An empty file is a valid comment, unlike the binary one below: it empties the box without a
    // message.
    page->LoadFromFile(tmp.file(QStringLiteral("empty.txt")));
    EXPECT_EQ(edit->toPlainText(), QString());
    EXPECT_FALSE(child<QToolButton>(page, 40073)->isEnabled()) << "nothing to clear";
    // Puts "kept" back first. With the box still empty, the check below could not tell a refused
    // file from one that had been loaded as nothing.
    page->Restore();
    page->LoadFromFile(tmp.file(QStringLiteral("bin.dat")));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("kept")) << "the comment stays";
    page->Clear();
    EXPECT_EQ(edit->toPlainText(), QString());
    // Clearing counts as a change, because the empty text differs from the saved "kept".
    EXPECT_TRUE(page->m_bModified);
    // Load from file opens the comment file dialog with the table's title and filters.
    QString title;
    QStringList filters;
    // The button opens its file dialog modally, so the title and filters are taken from inside the
    // answer, while the dialog exists. Rejected then leaves the comment as it was.
    boxes.onDialog = [&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        if (!files)
            return int(QDialog::Rejected);
        title = files->windowTitle();
        filters = files->nameFilters();
        files->show();
        vrtest::saveScreenshot(*files, QStringLiteral("archive-comment-file-dialog.png"));
        return int(QDialog::Rejected);
    };
    child<QToolButton>(page, 40072)->click();
    EXPECT_EQ(title, QStringLiteral("Open Comment File"));
    EXPECT_EQ(
        filters, (QStringList { QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)") }));
    // Cancel closes the sheet with the cleared text unsaved.
    sheet.PressButton(ui::IDCANCEL);
}

// The comment's texts stand under their own ids, and the file dialogs take
// their filters from the string table.
TEST(ArchiveTexts, CommentTextsAndFileFilters)
{
    // The %s places are part of the expected texts: the entries are compared as stored, before
    // anything is filled in.
    const struct
    {
        int id;
        const char *text;
    } texts[] = {
        { 42096, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" },
        { 42097, "Open Comment File" },
        { 42098, "File: \"%s\"\ncan not be opened due to error:\n%s" },
        { 42099, "File: \"%s\" is not a text file\nIts contents can not be used as a comment!" },
        { 42100, "Comment can not be updated due to following error:\n%s" },
    };
    for (const auto &t : texts)
        EXPECT_EQ(pf::loadString(t.id), QString::fromUtf8(t.text)) << t.id;
    // The table keeps names and patterns in turn, split by | and closed by ||. For 42096 that
    // makes two filters, and *.* turns into *, since Qt would match *.* only against names with a
    // dot in them.
    const struct
    {
        int id;
        QStringList filters;
    } filters[] = {
        { 42096, { QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)") } },
        { 42108, { QStringLiteral("Executable Files (*.exe)") } },
        { 42109, { QStringLiteral("ZIP Files (*.zip)") } },
    };
    for (const auto &f : filters)
        EXPECT_EQ(ArchiveFileFilters(f.id), f.filters) << f.id;
}

TEST_F(Properties, ACommentThatCouldNotBeSavedStaysToBeAppliedAgain)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "a\n");
    ASSERT_EQ(sh(tmp.path(), QStringLiteral("zip -q x.zip a.txt")), 0);
    Boxes boxes(ui::IDOK);
    ui::PropertySheet sheet(QString(), nullptr, true);
    CPP_ArchiveProperties *page = open(sheet, tmp.file(QStringLiteral("x.zip")));
    child<QPlainTextEdit>(page, 1278)->setPlainText(QStringLiteral("new text"));
    // With the archive moved away the save must fail, and moving it back later makes the same save
    // possible again without touching the page.
    ASSERT_TRUE(QFile::rename(tmp.file(QStringLiteral("x.zip")), tmp.file(QStringLiteral("moved.zip"))));
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    // Counted before OK is pressed below, since that tries the save again and may bring a box of
    // its own.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().startsWith(
        QStringLiteral("Comment can not be updated due to following error:\n")));
    EXPECT_EQ(boxes.captions.first(), QStringLiteral("Velunor Archive Error"));
    EXPECT_TRUE(page->m_bModified) << "still changed";
    EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled()) << "Apply can try again";
    // OK has to save before it closes. As the save fails again, the sheet must stay open, or the
    // typed text would be lost.
    sheet.PressButton(ui::IDOK);
    EXPECT_TRUE(sheet.isVisible()) << "OK does not drop the text";
    ASSERT_TRUE(QFile::rename(tmp.file(QStringLiteral("moved.zip")), tmp.file(QStringLiteral("x.zip"))));
    // The second Apply uses the text still in the box; nothing is typed again between the two
    // attempts.
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    EXPECT_FALSE(page->m_bModified);
    QByteArray out;
    vrtest::runTool(
        QStringLiteral("unzip"), { QStringLiteral("-z"), tmp.file(QStringLiteral("x.zip")) }, &out);
    EXPECT_TRUE(out.contains("new text")) << out.toStdString();
    // The text is in the archive by now, so Cancel only closes the sheet.
    sheet.PressButton(ui::IDCANCEL);
}

TEST_F(Properties, ClosingWhileTheCountRunsEndsTheWorker)
{
    QDir().mkpath(tmp.file(QStringLiteral("many")));
    // 5000 entries keep the worker busy long enough to close the sheet during the count.
    ASSERT_EQ(sh(tmp.file(QStringLiteral("many")),
                  QStringLiteral("for i in $(seq 1 5000); do echo $i > f$i; done && zip -qr ../many.zip .")),
        0);
    Boxes boxes(ui::IDOK);
    // On the heap, so that the test decides when the sheet is destroyed and can time it.
    auto *sheet = new ui::PropertySheet(QString(), nullptr, true);
    // Made by hand because open() waits for the worker to end, which is just what must not happen
    // here.
    auto *page = new CPP_ArchiveProperties;
    page->m_strArchivePath = tmp.file(QStringLiteral("many.zip"));
    sheet->AddPage(page);
    sheet->show();
    // The first items counted show that the worker is past opening the archive and inside its
    // loop.
    ASSERT_TRUE(waitPumping([page] { return page->m_nItems > 0; }, 60000));
    // Taken before the sheet closes, as the page must not be asked after it is deleted. It is
    // checked last: if the count had already ended, the quick close would prove nothing.
    const bool wasRunning = page->workerRunning();
    sheet->PressButton(ui::IDCANCEL);
    QElapsedTimer t;
    t.start();
    delete sheet;
    // The destructor has to stop the worker and not wait for all the entries; the limit is in
    // milliseconds and generous for slow machines.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(wasRunning) << "closed in the middle of the count";
}

TEST_F(Properties, TheFileManagersPropertiesGetThePageForArchivesOnly)
{
    vrtest::writeFileBytes(tmp.file(QStringLiteral("a.txt")), "a\n");
    ASSERT_EQ(sh(tmp.path(), QStringLiteral("zip -q x.zip a.txt && cp x.zip x.war")), 0);
    InstallArchiveUi();
    // x.war is the same zip under another name and gets the page as well. The text file stands for
    // everything that is no archive.
    for (const auto &[file, pages] :
        { std::pair { "x.zip", 1 }, std::pair { "x.war", 1 }, std::pair { "a.txt", 0 } }) {
        SCOPED_TRACE(file);
        ComPtr<CArchiveShellExt> ext(new CArchiveShellExt(archiveUi));
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(tmp.file(QLatin1String(file))) });
        dnd::IDataObject *data = dnd::dataObjectFor(&mime);
        ASSERT_EQ(ext->Initialize(nullptr, data, nullptr), S_OK);
        // Released before AddPages is called, so the extension has to take what it needs from the
        // data object during Initialize.
        data->Release();
        int added = 0;
        std::vector<ui::PropertyPage *> made;
        // Returning true accepts a page and with it the duty to delete it, which the loop below
        // does, as no sheet takes these pages over.
        const HResult r = ext->AddPages([&](ui::PropertyPage *page) {
            made.push_back(page);
            ++added;
            return true;
        });
        EXPECT_EQ(added, pages);
        // With no page to add the extension answers E_NOTIMPL, so the caller can tell "not for
        // this file" from success.
        EXPECT_EQ(r, pages ? S_OK : E_NOTIMPL);
        for (ui::PropertyPage *p : made) {
            auto *archive = dynamic_cast<CPP_ArchiveProperties *>(p);
            ASSERT_TRUE(archive);
            EXPECT_EQ(archive->m_strArchivePath, tmp.file(QLatin1String(file)));
            delete p;
        }
        // A refused page is destroyed again.
        EXPECT_EQ(ext->AddPages([](ui::PropertyPage *) { return false; }), pages ? S_OK : E_NOTIMPL);
    }
}

// The item page over an archive whose attributes python writes and reads.
class ItemPage : public Properties
{
protected:
    void SetUp() override
    {
        // The base comes first, for the registry and the number format.
        Properties::SetUp();
        // external_attr holds the Unix mode in its upper 16 bits and the DOS attributes in its low
        // byte: 0x01 read-only, 0x02 hidden, 0x10 folder, 0x20 archive. So b.txt with 0x21 is
        // read-only and archive, c.txt only archive and h.txt only hidden. Tests pick pairs of
        // these to get equal or mixed boxes.
        ASSERT_EQ(python(tmp.path(),
                      QStringLiteral("import zipfile\n"
                                     "z = zipfile.ZipFile('t.zip', 'w')\n"
                                     "def add(name, attr, data=b'x'):\n"
                                     "    i = zipfile.ZipInfo(name, (2020, 1, 2, 3, 4, 6))\n"
                                     "    i.external_attr = attr\n"
                                     "    z.writestr(i, data)\n"
                                     "add('b.txt', (0o100644 << 16) | 0x21, b'b' * 2000)\n"
                                     "add('c.txt', (0o100644 << 16) | 0x20)\n"
                                     "add('h.txt', (0o100644 << 16) | 0x02)\n"
                                     "add('d/', (0o40755 << 16) | 0x10, b'')\n"
                                     "add('d/e.txt', (0o100644 << 16) | 0x20)\n"
                                     "z.close()\n")),
            0);
    }
    // Reads the archive with python and not with the code under test. One entry gives one line of
    // name, mode and DOS byte, such as "b.txt 0o100644 0x21" before any change.
    QString attributes()
    {
        QByteArray out;
        python(tmp.path(),
            QStringLiteral(
                "import zipfile\n"
                "for i in zipfile.ZipFile('t.zip').infolist():\n"
                "    print(i.filename, oct(i.external_attr >> 16), hex(i.external_attr & 0xFF))\n"),
            &out);
        return QString::fromUtf8(out).trimmed();
    }
    // Hides the open() of the base, which is for the archive page. The names are looked up in the
    // given folder only, so d/e.txt cannot be selected through the root. Nothing is waited for:
    // the tests read the page right after it is shown.
    CPP_ArchItemProperties *open(
        ui::PropertySheet &sheet, CArchiveFolder *folder, const QList<const char *> &names)
    {
        QList<shell::IdList> items;
        for (const char *n : names)
            items << archivetest::itemNamed(folder, n);
        auto *page = new CPP_ArchItemProperties;
        page->SetSelection(folder, items);
        sheet.AddPage(page);
        sheet.show();
        return page;
    }
};

TEST_F(ItemPage, AMixedBoxBecomesOrdinaryAndTheBitsGoBackToBothEntries)
{
    ComPtr<CArchiveFolder> folder = archivetest::openFolder(tmp.file(QStringLiteral("t.zip")));
    ASSERT_TRUE(folder);
    Boxes boxes(ui::IDOK);
    ui::PropertySheet sheet(QStringLiteral("Properties"), nullptr, true);
    CPP_ArchItemProperties *page = open(sheet, folder.get(), { "b.txt", "c.txt" });
    shoot(&sheet, "archive-item-properties.png");
    EXPECT_EQ(child<QLabel>(page, 5021)->text(), QStringLiteral("2 Files, 0 Folders"));
    EXPECT_EQ(child<QLabel>(page, 5022)->text(), QStringLiteral("Multiple Types"));
    EXPECT_EQ(child<QLabel>(page, 5023)->text(), tmp.file(QStringLiteral("t.zip")));
    // 2000 bytes of b.txt and 1 of c.txt make 2001; 2001 / 1024 is 1.95, shown as 2 KB.
    EXPECT_EQ(child<QLabel>(page, 5024)->text(), QStringLiteral("2 KB (2,001 Bytes)"));
    auto *readOnly = child<QCheckBox>(page, 5032);
    auto *archive = child<QCheckBox>(page, 5031);
    EXPECT_TRUE(readOnly->isEnabled());
    EXPECT_TRUE(readOnly->isTristate());
    // b.txt has the read-only bit and c.txt does not, so the box is mixed. Both have the archive
    // bit, so that box is plainly checked.
    EXPECT_EQ(readOnly->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(archive->checkState(), Qt::Checked);
    EXPECT_EQ(child<QCheckBox>(page, 5034)->checkState(), Qt::Unchecked);
    // One click takes the box from partially checked to checked, and it must then lose its third
    // state, as "leave each file as it is" is no longer on offer.
    readOnly->click();
    EXPECT_FALSE(readOnly->isTristate()) << "an ordinary box after one click";
    EXPECT_EQ(readOnly->checkState(), Qt::Checked);
    EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
    sheet.PressButton(ui::IDOK);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    const QString after = attributes();
    // Read-only shows in the Unix mode too (no write bits); the file type stays.
    EXPECT_TRUE(after.contains(QStringLiteral("b.txt 0o100444 0x21"))) << after.toStdString();
    // 0x20 gains the read-only bit and becomes 0x21, which shows that the archive bit next to it
    // is kept. The mode goes from 0644 to 0444 with the leading file type unchanged.
    EXPECT_TRUE(after.contains(QStringLiteral("c.txt 0o100444 0x21"))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("h.txt 0o100644 0x2"))) << "not selected: unchanged";
    // Writing attributes changes the archive's directory; the entries' data must still pass the
    // test.
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-tq"), tmp.file(QStringLiteral("t.zip")) }),
        0);

    // Clearing both bits of one file.
    ui::PropertySheet again(QString(), nullptr, true);
    // Uses the same folder object as before the save, so the page must get the new 0x21 of c.txt
    // from it and not the bits first loaded.
    CPP_ArchItemProperties *one = open(again, folder.get(), { "c.txt" });
    EXPECT_EQ(child<QLabel>(one, 5021)->text(), QStringLiteral("c.txt"));
    EXPECT_EQ(child<QLabel>(one, 5030)->text(), QStringLiteral("Comp.Ratio:"));
    EXPECT_EQ(child<QLabel>(one, 5024)->text(), QStringLiteral("1 Bytes"));
    EXPECT_FALSE(child<QLabel>(one, 5025)->text().isEmpty());
    // One file cannot be mixed, so its boxes are ordinary from the start.
    EXPECT_FALSE(child<QCheckBox>(one, 5032)->isTristate());
    child<QCheckBox>(one, 5032)->click();
    child<QCheckBox>(one, 5031)->click();
    again.PressButton(ui::IDOK);
    // Both boxes were checked, so the clicks clear 0x21 to 0x0, and with read-only gone the write
    // bit returns in the mode.
    EXPECT_TRUE(attributes().contains(QStringLiteral("c.txt 0o100644 0x0"))) << attributes().toStdString();
}

// A selection and what the page makes of it. The enabled field also tells what the hidden box must
// show, because the only row with enabled boxes is the one that contains the hidden h.txt.
struct SelectionRow
{
    const char *name;
    QList<const char *> items;
    const char *ratioLabel;
    const char *ratio;
    bool enabled;
    Qt::CheckState archive;
};

TEST_F(ItemPage, FoldersCountTheirContentsAndHaveNoBitsOfTheirOwn)
{
    ComPtr<CArchiveFolder> folder = archivetest::openFolder(tmp.file(QStringLiteral("t.zip")));
    ASSERT_TRUE(folder);
    Boxes boxes(ui::IDOK);
    // A folder alone has no ratio, so the same line tells what it contains, for d the one file
    // e.txt. With a file in the selection the ratio label is back.
    const SelectionRow rows[] = {
        { "OneFolder", { "d" }, "Contains:", "1 Files, 0 Folders", false, Qt::Unchecked },
        { "FileAndFolder", { "h.txt", "d" }, "Comp.Ratio:", "", true, Qt::Unchecked },
    };
    for (const SelectionRow &r : rows) {
        SCOPED_TRACE(r.name);
        ui::PropertySheet sheet(QString(), nullptr, true);
        CPP_ArchItemProperties *page = open(sheet, folder.get(), r.items);
        EXPECT_EQ(child<QLabel>(page, 5030)->text(), QLatin1String(r.ratioLabel));
        EXPECT_EQ(child<QLabel>(page, 5026)->text(), QLatin1String(r.ratio));
        for (int id : { 5031, 5032, 5033, 5034 })
            EXPECT_EQ(child<QCheckBox>(page, id)->isEnabled(), r.enabled) << id;
        EXPECT_EQ(child<QCheckBox>(page, 5031)->checkState(), r.archive);
        // d lacks the hidden bit that h.txt has. If folders took part, the box would be partially
        // checked; fully checked shows that they are left out.
        EXPECT_EQ(child<QCheckBox>(page, 5034)->checkState(), r.enabled ? Qt::Checked : Qt::Unchecked)
            << "only the file's hidden bit counts";
        sheet.PressButton(ui::IDCANCEL);
    }
}

TEST_F(ItemPage, BoxesAreDisabledForRarAndReadOnlyZipItems)
{
    QFile::copy(vrtest::dataFile(QStringLiteral("rar/plain.rar")), tmp.file(QStringLiteral("p.rar")));
    // The same entries as t.zip with only the write permission removed, so a disabled box can come
    // from nothing else.
    QFile::copy(tmp.file(QStringLiteral("t.zip")), tmp.file(QStringLiteral("ro.zip")));
    QFile::setPermissions(tmp.file(QStringLiteral("ro.zip")), QFile::ReadOwner | QFile::ReadGroup);
    Boxes boxes(ui::IDOK);
    for (const char *file : { "p.rar", "ro.zip" }) {
        SCOPED_TRACE(file);
        // The folder has to be opened with the class of its format, chosen here by the file's
        // ending.
        ComPtr<CArchiveFolder> folder = archivetest::openFolder(tmp.file(QLatin1String(file)),
            QLatin1String(file).endsWith(QLatin1String(".rar")) ? shell::CLSID_RarFolder
                                                                : shell::CLSID_ZipFolder);
        ASSERT_TRUE(folder);
        const std::vector<shell::IdList> all = archivetest::items(folder.get());
        ASSERT_FALSE(all.empty());
        shell::IdList file1;
        // Picks a file, since a folder's boxes are disabled anyway and would prove nothing. The
        // loop runs on, so it is the last file in the list.
        for (const shell::IdList &i : all)
            if (!ArchiveItem::isFolder(i.data()))
                file1 = i;
        ASSERT_FALSE(file1.isNull());
        ui::PropertySheet sheet(QString(), nullptr, true);
        auto *page = new CPP_ArchItemProperties;
        page->SetSelection(folder.get(), { file1 });
        sheet.AddPage(page);
        sheet.show();
        for (int id : { 5031, 5032, 5033, 5034 })
            EXPECT_FALSE(child<QCheckBox>(page, id)->isEnabled()) << id;
        sheet.PressButton(ui::IDCANCEL);
    }
}

TEST_F(ItemPage, ADirectoryThatCannotBeWrittenIsReportedAndStaysChanged)
{
    ComPtr<CArchiveFolder> folder = archivetest::openFolder(tmp.file(QStringLiteral("t.zip")));
    ASSERT_TRUE(folder);
    Boxes boxes(ui::IDOK);
    ui::PropertySheet sheet(QString(), nullptr, true);
    CPP_ArchItemProperties *page = open(sheet, folder.get(), { "c.txt" });
    child<QCheckBox>(page, 5034)->click();
    // Written over after the page has read the entry, so the page looks normal and the failure
    // comes only when the bits are saved.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("t.zip")), QByteArray("damaged meanwhile"));
    sheet.PressButton(ui::PropertySheet::ID_APPLY_NOW);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(boxes.texts.first().isEmpty());
    EXPECT_EQ(boxes.captions.first(), QStringLiteral("Velunor Archive Error"));
    // The change must survive the failed save, with Apply still enabled, so that the user can try
    // again.
    EXPECT_TRUE(page->m_bChanged);
    EXPECT_TRUE(sheet.button(ui::PropertySheet::ID_APPLY_NOW)->isEnabled());
    sheet.PressButton(ui::IDCANCEL);
}

TEST_F(ItemPage, TheItemMenusPropertiesCommandShowsTheSheet)
{
    ComPtr<CArchiveFolder> folder = archivetest::openFolder(tmp.file(QStringLiteral("t.zip")));
    ASSERT_TRUE(folder);
    InstallArchiveUi();
    QString title;
    QString name;
    // The sheet runs modally inside InvokeCommand, so title and name are copied while it is open;
    // it need not exist any more when the command returns.
    ui::ModalResponderScope scope([&](const ui::ModalRequest &r) {
        if (auto *sheet = dynamic_cast<ui::PropertySheet *>(r.dialog)) {
            title = sheet->windowTitle();
            if (auto *l = sheet->findChild<QLabel *>(QStringLiteral("5021")))
                name = l->text();
        }
        // Rejected closes the sheet without applying anything.
        return int(QDialog::Rejected);
    });
    const shell::IdList item = archivetest::itemNamed(folder.get(), "b.txt");
    const u8 *items[] = { item.data() };
    void *out = nullptr;
    ASSERT_EQ(folder->GetUIObjectOf(nullptr, 1, items, shell::IID_IContextMenu, &out), S_OK);
    auto *menu = static_cast<shell::IContextMenu *>(out);
    shell::CmInvokeCommandInfo info;
    // The command is chosen by its verb alone, without a menu having been built by
    // QueryContextMenu first.
    info.verb = "properties";
    EXPECT_EQ(menu->InvokeCommand(info), S_OK);
    menu->Release();
    EXPECT_EQ(title, QStringLiteral("Properties"));
    EXPECT_EQ(name, QStringLiteral("b.txt"));
}

TEST_F(ItemPage, AFoldersOwnPropertiesAreTheArchivesAtTheRootAndTheItemPageBelow)
{
    ComPtr<CArchiveFolder> root = archivetest::openFolder(tmp.file(QStringLiteral("t.zip")));
    ASSERT_TRUE(root);
    // The entries are loaded before d is looked up among them, and d in turn before its properties
    // are shown.
    ASSERT_TRUE(root->EnsureLoaded(nullptr));
    ComPtr<CArchiveFolder> sub = archivetest::subFolder(root.get(), "d");
    ASSERT_TRUE(sub);
    ASSERT_TRUE(sub->EnsureLoaded(nullptr));
    InstallArchiveUi();
    QStringList seen;
    ui::ModalResponderScope scope([&](const ui::ModalRequest &r) {
        if (auto *sheet = dynamic_cast<ui::PropertySheet *>(r.dialog)) {
            QWidget *page = sheet->GetPage(0);
            seen << sheet->windowTitle() + QLatin1Char('|') + (page ? page->objectName() : QString());
            // Label 5021 belongs to the item page. The root adds just one text, its title with
            // page 151, and the subfolder adds two, its title with page 144 and its name, which
            // makes the three strings expected below.
            if (auto *name = sheet->findChild<QLabel *>(QStringLiteral("5021")))
                seen << name->text();
        }
        return int(QDialog::Rejected);
    });
    ShowArchiveFolderProperties(nullptr, root.get());
    ShowArchiveFolderProperties(nullptr, sub.get());
    EXPECT_EQ(seen,
        QStringList({ QStringLiteral("t.zip Properties|151"), QStringLiteral("Properties|144"),
            QStringLiteral("d") }));
}

} // namespace
