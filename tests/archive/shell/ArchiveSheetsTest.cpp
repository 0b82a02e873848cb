// The archive sheets offscreen: the target rules of the extraction pages,
// the compress page's extension switching and refusals, the comment page's
// text test and code pages, the content page's counts, and the file
// manager's extension object through its interfaces. With VR_ARCHIVE_SHOTS
// set to a folder the sheets are also grabbed there.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/engine/ALDir.h"
#include "archive/engine/ALEntry.h"
#include "archive/engine/ALEntryList.h"
#include "archive/engine/ALFile.h"
#include "archive/engine/ALStorage.h"
#include "archive/engine/zip/ALPkArchive.h"
#include "archive/shell/ArchiveHelpers.h"
#include "archive/shell/ui/ArchiveShellExt.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "archive/shell/ui/PP_ArchiveContext.h"
#include "archive/shell/ui/PP_ArchiveExtract.h"
#include "archive/shell/ui/PP_Preferences.h"
#include "archive/shell/ui/PP_ZipComment.h"
#include "archive/shell/ui/PP_ZipCompress.h"
#include "archive/shell/ui/ZipDecompressPage.h"
#include "platform/com/ComPtr.h"
#include "platform/dnd/ForeignData.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/menu/Menu.h"

#include "ArchiveSheetFixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

using namespace pf;

namespace {

using sheettest::Boxes;
using sheettest::shoot;

// Controls are found by their numeric id, which the pages use in decimal as the object name. The
// result is null when no descendant has that name or when it is not a T, so a test asserts the
// pointer where a missing control should end it. The comment page test uses the null itself to
// show that a button is absent.
template <class T> T *child(QWidget *w, int id)
{
    return w->findChild<T *>(QString::number(id));
}

// Every test gets a temporary folder and a program registry stored inside it, so remembered paths
// and preferences written by one test are not seen by the next one.
class Sheets : public testing::Test
{
protected:
    void SetUp() override
    {
        // replaceProgram hands back the registry that was in use. It is kept until TearDown,
        // because the rest of the process expects it again after the test.
        m_previous
            = Registry::replaceProgram(std::make_unique<Registry>(tmp.file(QStringLiteral("registry"))));
    }
    // This runs before the members are destroyed, so the temporary folder still exists while the
    // program registry is switched back.
    void TearDown() override { Registry::replaceProgram(std::move(m_previous)); }
    vrtest::TempDir tmp;
    // What the extension objects made here tell the user through.
    CArchiveUi archiveUi;

private:
    std::unique_ptr<Registry> m_previous;
};

// One call of ResolveArchiveTarget: the archive's folder and the typed text go in, the kind and
// the resulting path are expected back.
struct TargetRow
{
    const char *name;
    const char *archiveDir; // below the temporary folder
    const char *typed; // "@" stands for the temporary folder
    ArchiveTargetCheck::Kind kind;
    const char *resolved; // "@" as above; null: unchanged
};

// A relative text is resolved against the archive's folder: "../x" typed for an archive in "@/a/d"
// goes up one level and gives "@/a/x". Parent steps count only at the start of a relative text, so
// "@/a/../b" is refused. A refused text comes back as it was typed. Missing and Existing depend on
// the folders that the test below makes.
const TargetRow kTargetRows[] = {
    { "EmptyAsks", "a", "", ArchiveTargetCheck::Kind::Empty, "" },
    { "ParentOfTheArchiveFolder", "a/d", "../x", ArchiveTargetCheck::Kind::Missing, "@/a/x" },
    { "DotSlash", "a", "./x", ArchiveTargetCheck::Kind::Missing, "@/a/x" },
    { "RelativeBelow", "a", "sub", ArchiveTargetCheck::Kind::Missing, "@/a/sub" },
    { "ExistingFolder", "a", "@/a/d", ArchiveTargetCheck::Kind::Existing, "@/a/d" },
    { "ColonRefused", "a", "x:y", ArchiveTargetCheck::Kind::Incorrect, "x:y" },
    { "DotsInsideRefused", "a", "@/a/../b", ArchiveTargetCheck::Kind::Incorrect, "@/a/../b" },
    // The home folder of these rows is "@/h".
    { "TildeSlashIsBelowHome", "a", "~/x", ArchiveTargetCheck::Kind::Missing, "@/h/x" },
    { "TildeAloneIsHome", "a", "~", ArchiveTargetCheck::Kind::Existing, "@/h" },
    { "TildeInsideANameIsAName", "a", "x~", ArchiveTargetCheck::Kind::Missing, "@/a/x~" },
    { "TildeUserIsAName", "a", "~u", ArchiveTargetCheck::Kind::Missing, "@/a/~u" },
};

// Each row runs as a test of its own with a fresh temporary folder, so a folder made for one row
// cannot turn another row's Missing into Existing.
class TargetRules : public Sheets, public testing::WithParamInterface<TargetRow>
{
};

TEST_P(TargetRules, Resolve)
{
    const TargetRow &r = GetParam();
    // "a/d" and "h" are what make "@/a/d" and "~" Existing. The other targets of the table must
    // not be created here, since their rows expect Missing or a refusal.
    QDir().mkpath(tmp.file(QStringLiteral("a/d")));
    QDir().mkpath(tmp.file(QStringLiteral("h")));
    // HOME belongs to the whole process. It points at "h" just for the one call and is put back
    // before the results are compared.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", tmp.file(QStringLiteral("h")).toUtf8());
    // The same replacement is applied to the typed and to the expected text, so both sides name
    // this run's temporary folder.
    auto at = [&](const char *t) { return QString::fromUtf8(t).replace(QLatin1Char('@'), tmp.path()); };
    const ArchiveTargetCheck c = ResolveArchiveTarget(tmp.file(QLatin1String(r.archiveDir)), at(r.typed));
    qputenv("HOME", home);
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.target, at(r.resolved));
}

INSTANTIATE_TEST_SUITE_P(Rows, TargetRules, testing::ValuesIn(kTargetRows), vrtest::RowName());

TEST_F(Sheets, TooManyParentsAreRefusedAndAMissingFolderIsAsked)
{
    // "/a" has one level: three "../" cannot be resolved.
    EXPECT_EQ(ResolveArchiveTarget(QStringLiteral("/a"), QStringLiteral("../../../x")).kind,
        ArchiveTargetCheck::Kind::Incorrect);
    // One responder collects the questions of the three calls below, and their order in the list
    // is the order of the calls: refused path, missing folder, empty text.
    Boxes no(ui::IDNO);
    QString target = QStringLiteral("../../../x");
    EXPECT_FALSE(CheckArchiveTarget(archiveUi.prompts(), nullptr, QStringLiteral("/a"), target));
    // The target is passed by reference and may be rewritten by the check, so it is set anew
    // before each call.
    target = QStringLiteral("sub");
    EXPECT_FALSE(CheckArchiveTarget(archiveUi.prompts(), nullptr, tmp.path(), target));
    target.clear();
    EXPECT_FALSE(CheckArchiveTarget(archiveUi.prompts(), nullptr, tmp.path(), target));
    EXPECT_EQ(no.texts,
        QStringList({ QStringLiteral("Incorrect target directory path specified. Please enter correct path!"),
            QStringLiteral("Specified target directory doesn't exist. Create it?"),
            QStringLiteral("Target directory not specified.\nShould archive file directory be used?") }));
    // This second responder is created while the No responder is still alive. The expected success
    // needs its Yes, so the later scope has to answer first.
    Boxes yes;
    target = QStringLiteral("sub");
    EXPECT_TRUE(CheckArchiveTarget(archiveUi.prompts(), nullptr, tmp.path(), target));
    // On success the caller's text has become the absolute path: "sub" typed for an archive in the
    // temporary folder comes back as that folder plus "/sub".
    EXPECT_EQ(target, tmp.file(QStringLiteral("sub")));
}

// The converted archive's name gets its extension, and an existing file of
// that name is asked about before anything runs (answered No here).
TEST_F(Sheets, ConvertingNamesTheTargetByItsOwnExtensionAndAsksBeforeReplacingIt)
{
    // The name is what the user typed. The existing file carries the name that the conversion is
    // expected to build from it.
    struct Row
    {
        const char *folder, *name, *existing;
        bool selfExtracting;
    };
    // A missing extension is added ("a" gives "a.exe"), a foreign one is replaced ("b.tar" gives
    // "b.zip"), and a fitting one is kept whatever its case ("A.EXE").
    const Row rows[] = {
        { "set.d", "a", "a.exe", true }, // a dot in the folder is no extension
        { "set.d", "A.EXE", "A.EXE", true }, // the right extension stays as typed
        { "vol.d", "b", "b.zip", false },
        { "vol.d", "b.tar", "b.zip", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = tmp.file(QLatin1String(row.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString existing = folder + QLatin1Char('/') + QLatin1String(row.existing);
        // The file is written under the expected final name. The question appears only if the
        // conversion arrives at exactly this path, so the text compared below also proves the
        // name.
        vrtest::writeFileBytes(existing, "old");
        Boxes no(ui::IDNO);
        const pf::ComPtr<CArchiveShellExt> ext(new CArchiveShellExt(archiveUi));
        ext->setSelectedPath(tmp.file(QStringLiteral("source.zip")));
        // The answer No must make the run return false. The test never writes source.zip, so it
        // relies on the question coming before the source is needed.
        EXPECT_FALSE(ext->ConvertRun(nullptr, folder, QLatin1String(row.name), false, !row.selfExtracting,
            row.selfExtracting, 100000, QString()));
        EXPECT_EQ(no.texts,
            QStringList({ QStringLiteral("File: \"%1\" already exists!\nWould you like to overwrite it?")
                              .arg(existing) }));
        EXPECT_EQ(no.captions, QStringList({ QStringLiteral("Velunor Archive Warning") }));
    }
}

TEST_F(Sheets, DecompressPageProposesTheTargetAndTheConvertedName)
{
    Boxes boxes;
    ALEntryList list;
    // The caption given here differs from the ones expected below, which shows that the page sets
    // the window title itself.
    ui::PropertySheet sheet(QStringLiteral("Velunor Archive Decompress"));
    auto *page = new CPP_ZipDecompress;
    // The page takes its input from these members. They are filled before AddPage and show,
    // because the proposals checked below are derived from them.
    page->m_strDirectory = QStringLiteral("/a");
    page->m_strArchiveName = QStringLiteral("b.zip");
    page->m_bConversionAllowed = true;
    page->m_nArchiveType = 1;
    page->m_pEntries = &list;
    sheet.AddPage(page);
    sheet.show();
    auto *target = child<QComboBox>(page, 4060);
    ASSERT_TRUE(target);
    // The proposal is the archive's folder plus its name without the extension: "/a" and "b.zip"
    // give "/a/b".
    EXPECT_EQ(target->currentText(), QStringLiteral("/a/b"));
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Velunor Archive - Extract files"));
    EXPECT_EQ(child<QLineEdit>(page, 4049)->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(child<QWidget>(page, 4049)->isEnabled()) << "no encrypted entry";
    EXPECT_FALSE(child<QWidget>(page, 4057)->isEnabled());
    shoot(&sheet, "archive-decompress.png");

    auto *action = child<QComboBox>(page, 4045);
    action->setCurrentIndex(1);
    // QComboBox does not emit activated when the index is set from code, so the signal is emitted
    // by hand to run what a user's choice would run. The kind box below needs the same.
    emit action->activated(1);
    EXPECT_EQ(target->currentText(), QStringLiteral("/a")) << "convert proposes the archive's folder";
    EXPECT_EQ(child<QLineEdit>(page, 4057)->text(), QStringLiteral("b.zip"));
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Velunor Archive - Convert"));
    auto *kind = child<QComboBox>(page, 4052);
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    // Switching the kind changes just the extension: "b.zip" becomes "b.exe", and the way back
    // must give "b.zip" again.
    EXPECT_EQ(child<QLineEdit>(page, 4057)->text(), QStringLiteral("b.exe"));
    EXPECT_FALSE(child<QWidget>(page, 4054)->isEnabled()) << "a self-extractor in one piece";
    kind->setCurrentIndex(0);
    emit kind->activated(0);
    EXPECT_EQ(child<QLineEdit>(page, 4057)->text(), QStringLiteral("b.zip"));

    auto *volume = child<QComboBox>(page, 4054);
    // The order of the pairs matters. "700" is accepted first and becomes the last valid size, and
    // then "abc", "0" and "-5" must each fall back to it.
    for (const auto &[typed, shown] : { std::pair { "700", "700" }, std::pair { "abc", "700" },
             std::pair { "0", "700" }, std::pair { "-5", "700" } }) {
        volume->setEditText(QLatin1String(typed));
        // setEditText alone does not end an edit, so the signal that a real Return or loss of
        // focus would send is emitted here to start the check.
        emit volume->lineEdit()->editingFinished();
        EXPECT_EQ(volume->currentText(), QLatin1String(shown)) << typed;
    }
}

// The extract page proposes the archive's folder plus its name without the
// extension, and offers the password only when the run of marked entries at
// the start holds an encrypted one (an unmarked entry ends the walk).
TEST_F(Sheets, ExtractPageProposesTheTargetAndAsksThePasswordByTheMarkedRun)
{
    struct Case
    {
        const char *entries; // per entry: m marked, u unmarked; e encrypted, p plain
        bool password;
    };
    // The walk goes from the front and stops at the first unmarked entry. In "up me" it stops at
    // once, so the encrypted second entry is not reached and no password is offered. In "mp me"
    // the first entry is marked, so the walk gets to the encrypted one.
    const Case cases[] = {
        { "", false },
        { "mp mp", false },
        { "me", true },
        { "mp me", true },
        { "up me", false },
        { "mp up me", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entries);
        ALEntryList list;
        // Empty parts are skipped so that the empty string gives an empty list. Otherwise it would
        // give one empty spec, and reading its characters would go out of range.
        for (const QString &spec :
            QString::fromLatin1(c.entries).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Creating the entry with the list is enough to add it. A new entry starts out marked,
            // so "m" needs no call and "u" has to clear the mark.
            auto *e = new ALEntry(list, new ALDir("d", 1), nullptr, nullptr);
            if (spec[0] == QLatin1Char('u'))
                e->ClearMark();
            if (spec[1] == QLatin1Char('e'))
                e->SetEncrypted();
        }
        ui::PropertySheet sheet { QString() };
        auto *page = new CPP_ArchiveExtract;
        page->m_strDirectory = QStringLiteral("/a");
        page->m_strArchiveName = QStringLiteral("b.tar");
        page->m_pEntries = &list;
        sheet.AddPage(page);
        sheet.show();
        auto *target = child<QComboBox>(page, 5070);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->currentText(), QStringLiteral("/a/b"));
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Velunor Archive - Extract files"));
        // The three password controls are enabled and disabled together, by the same result of the
        // walk.
        for (int id : { 5066, 5067, 5068 })
            EXPECT_EQ(child<QWidget>(page, id)->isEnabled(), c.password) << id;
        EXPECT_EQ(child<QLineEdit>(page, 5068)->echoMode(), QLineEdit::Password);
        sheet.close();
    }
}

// Every control a page names for a tip says what it is for (a missing text
// left the control without any tip), and the icon is the archive type's.
TEST_F(Sheets, EveryNamedControlHasATipAndTheIconIsTheArchiveTypes)
{
    // The page factories below capture this list by reference and the pages keep its address, so
    // it is declared first and outlives every sheet made in the loop.
    ALEntryList list;
    struct Case
    {
        const char *page;
        // The page is made by a function and not stored in the table, so that each one is created
        // only after its own sheet exists.
        std::function<CArchivePage *()> make;
        std::vector<int> ids;
        int icon; // the archive type's icon, or 0
    };
    const Case cases[] = {
        { "decompress",
            [&] {
                auto *p = new CPP_ZipDecompress;
                p->m_strDirectory = QStringLiteral("/a");
                p->m_strArchiveName = QStringLiteral("b.zip");
                p->m_pEntries = &list;
                return p;
            },
            { 4043, 4044, 4045, 4049, 4052, 4054, 4057, 4058, 4060 }, 4041 },
        { "compress",
            [] {
                auto *p = new CPP_ZipCompress;
                p->m_strDefaultDirectory = QDir::tempPath();
                p->m_strArchiveName = QStringLiteral("b.zip");
                // The compress page is shown here without a comment page beside it, which a null
                // pointer tells it.
                p->m_pCommentPage = nullptr;
                return p;
            },
            { 4083, 4084, 4085, 4097, 4087, 4088, 4091, 4092, 4094, 4095, 4096 }, 0 },
        { "extract",
            [&] {
                auto *p = new CPP_ArchiveExtract;
                p->m_strDirectory = QStringLiteral("/a");
                p->m_strArchiveName = QStringLiteral("b.zip");
                p->m_pEntries = &list;
                return p;
            },
            { 5063, 5064, 5068, 5070 }, 5061 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        ui::PropertySheet sheet(QStringLiteral("Velunor Archive"));
        CArchivePage *page = c.make();
        sheet.AddPage(page);
        sheet.show();
        for (int id : c.ids) {
            auto *w = child<QWidget>(page, id);
            ASSERT_TRUE(w) << id;
            EXPECT_FALSE(w->toolTip().isEmpty()) << id;
        }
        // The compress page has no type icon to compare, so its 0 skips this part.
        if (c.icon) {
            // The archive's own type icon, not one picture for every type.
            auto *icon = child<QLabel>(page, c.icon);
            ASSERT_TRUE(icon);
            // Two pixmaps made by separate calls are not the same object, so their pixels are
            // compared as images.
            EXPECT_EQ(icon->pixmap().toImage(), ArchiveTypePixmap(QStringLiteral("b.zip")).toImage());
        }
        sheet.close();
    }
}

// What the user types stays as typed: the kit's inline completion turned
// "12" into the listed "1200" and a typed folder into a longer remembered one.
TEST_F(Sheets, TypedTextIsNotCompletedFromTheList)
{
    // Any question a page raises on the way is answered with Yes, so no modal box can hold up the
    // typing.
    Boxes discard(ui::IDYES);
    ALEntryList list;
    auto decompress = [&] {
        auto *p = new CPP_ZipDecompress;
        p->m_strDirectory = QStringLiteral("/a");
        p->m_strArchiveName = QStringLiteral("b.zip");
        p->m_pEntries = &list;
        return p;
    };
    auto compress = [] {
        auto *p = new CPP_ZipCompress;
        p->m_strDefaultDirectory = QDir::tempPath();
        p->m_strArchiveName = QStringLiteral("b.zip");
        p->m_pCommentPage = nullptr;
        return p;
    };
    auto extract = [&] {
        auto *p = new CPP_ArchiveExtract;
        p->m_strDirectory = QStringLiteral("/a");
        p->m_strArchiveName = QStringLiteral("b.zip");
        p->m_pEntries = &list;
        return p;
    };
    // The list entry has to begin with the typed text and be longer. Otherwise a completion would
    // have nothing to add and the case would prove nothing.
    struct Case
    {
        const char *page;
        std::function<CArchivePage *()> make;
        int box;
        const char *listed;
        const char *typed;
    };
    const Case cases[] = {
        { "decompress target", decompress, 4060, "/tmp/outer", "/tmp/out" },
        { "decompress volume", decompress, 4054, "1200", "12" },
        { "compress directory", compress, 4083, "/tmp/outer", "/tmp/out" },
        { "compress volume", compress, 4096, "1200", "12" },
        { "extract target", extract, 5070, "/tmp/outer", "/tmp/out" },
        { "preferences path", [] { return new CPP_Preferences; }, 4003, "/tmp/outer", "/tmp/out" },
        { "preferences volume", [] { return new CPP_Preferences; }, 4009, "1200", "12" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        ui::PropertySheet sheet(QStringLiteral("Velunor Archive"));
        CArchivePage *page = c.make();
        sheet.AddPage(page);
        sheet.show();
        auto *box = child<QComboBox>(page, c.box);
        ASSERT_TRUE(box);
        // A page may show the box disabled in its starting state, and a disabled widget cannot
        // take the focus that the typed keys need.
        box->setEnabled(true);
        box->addItem(QLatin1String(c.listed));
        // The page has already proposed a text. It is removed so that the field holds nothing but
        // what is typed next.
        box->clearEditText();
        // The completion follows the keys of a focused box only.
        QApplication::setActiveWindow(&sheet);
        box->lineEdit()->setFocus();
        // Without the focus no completion would take place and the comparison below would pass
        // without testing anything, so a missing focus ends the test here.
        ASSERT_TRUE(box->lineEdit()->hasFocus());
        // The text is sent as single key events, because setting it from code would bypass the
        // completion that this test is about.
        QTest::keyClicks(box->lineEdit(), QLatin1String(c.typed));
        EXPECT_EQ(box->lineEdit()->text(), QLatin1String(c.typed));
        sheet.close();
    }
}

// A deep folder and a long archive name wrap: the sheet stayed as wide as
// the path, its buttons past the screen's edge.
TEST_F(Sheets, LongPathsDoNotWidenTheSheets)
{
    // Three folder names of 60 characters give a path of 187 characters without a single space, so
    // a label that breaks lines only between words could not wrap it.
    const QString deep = QStringLiteral("/tmp/") + QString(60, QLatin1Char('a')) + QLatin1Char('/')
        + QString(60, QLatin1Char('b')) + QLatin1Char('/') + QString(60, QLatin1Char('c'));
    const QString name = QStringLiteral("a-rather-long-archive-name-for-testing-the-layout-of-the-page.zip");
    ALEntryList list;
    // The rounds are the decompress page (0), the extract page (1) and the compress page (2).
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        {
            // A remembered path even longer than the proposed one is stored before the sheet is
            // made, since the entries of a combo box can widen it as well. The inner block lets
            // the key go before a page reads the history.
            RegistryKey key;
            ASSERT_EQ(Registry::program().createKey(RegistryRoot::CurrentUser,
                          QStringLiteral("Software\\Corvana\\Velunor Archive\\History\\Decompress"), &key),
                0);
            key.setString(QStringLiteral("0"), deep + QStringLiteral("/older"));
        }
        ui::PropertySheet sheet(QStringLiteral("Velunor Archive"));
        CArchivePage *page = nullptr;
        if (kind == 0) {
            auto *p = new CPP_ZipDecompress;
            p->m_strDirectory = deep;
            p->m_strArchiveName = name;
            p->m_pEntries = &list;
            page = p;
        } else if (kind == 1) {
            auto *p = new CPP_ArchiveExtract;
            p->m_strDirectory = deep;
            p->m_strArchiveName = name;
            p->m_pEntries = &list;
            page = p;
        } else {
            auto *p = new CPP_ZipCompress;
            p->m_strDefaultDirectory = deep;
            p->m_strArchiveName = name;
            page = p;
        }
        sheet.AddPage(page);
        sheet.show();
        // The width is in pixels and is read after show, when the layout has been applied to the
        // long texts.
        EXPECT_LT(sheet.width(), 700);
        sheet.close();
    }
}

TEST_F(Sheets, DecompressBrowseUsesTheFolderChooserFromTheNearestExistingFolder)
{
    // Only "out" is created. The proposed target "b" stays missing, which forces the chooser to
    // start from a parent folder.
    QDir().mkpath(tmp.file(QStringLiteral("out")));
    // The folder chooser fixture does not install the archive user interface itself, as Boxes
    // does, so it has to be done here.
    InstallArchiveUi();
    sheettest::FolderChooser chooser(tmp.file(QStringLiteral("out")));
    ALEntryList list;
    ui::PropertySheet sheet { QString() };
    auto *page = new CPP_ZipDecompress;
    page->m_strDirectory = tmp.path();
    page->m_strArchiveName = QStringLiteral("b.zip");
    page->m_nArchiveType = 1;
    page->m_pEntries = &list;
    sheet.AddPage(page);
    sheet.show();
    auto *target = child<QComboBox>(page, 4060);
    EXPECT_EQ(target->currentText(), tmp.file(QStringLiteral("b"))) << "not there yet";
    // The click opens the chooser and returns after the fixture has answered it, so title, status
    // and the new target can be read right away.
    child<QToolButton>(page, 40070)->click();
    EXPECT_EQ(chooser.title, QStringLiteral("Select folder for decompressed files:"));
    EXPECT_EQ(chooser.status, tmp.path()) << "the nearest existing parent";
    EXPECT_EQ(target->currentText(), tmp.file(QStringLiteral("out")));
    // A typed "~/..." starts in the home folder.
    QDir().mkpath(tmp.file(QStringLiteral("h")));
    // HOME is changed around the second click only. It is put back before the last comparison, so
    // the tests that follow find the value they had.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", tmp.file(QStringLiteral("h")).toUtf8());
    // The text stands for "h/not-there", which does not exist. Its nearest existing parent is the
    // home folder "h", and the chooser has to start there.
    target->setEditText(QStringLiteral("~/not-there"));
    child<QToolButton>(page, 40070)->click();
    qputenv("HOME", home);
    // The fixture overwrites its status text with every answer, so this is the text of the second
    // chooser.
    EXPECT_EQ(chooser.status, tmp.file(QStringLiteral("h")));
}

TEST_F(Sheets, ARarArchiveCannotBeConvertedAndAsksForThePasswordOnlyWhenEncrypted)
{
    ALEntryList list;
    // The entry is marked from the start, so this one encrypted entry is enough to enable the
    // password field.
    auto *e = new ALEntry(list, new ALFile("x", 4096), nullptr, nullptr);
    e->SetEncrypted();
    ui::PropertySheet sheet { QString() };
    auto *page = new CPP_ZipDecompress;
    page->m_strDirectory = QStringLiteral("/a");
    page->m_strArchiveName = QStringLiteral("b.rar");
    page->m_nArchiveType = 4;
    page->m_pEntries = &list;
    sheet.AddPage(page);
    sheet.show();
    // The choice between extracting (0) and converting (1) is locked and stays on extracting.
    EXPECT_FALSE(child<QWidget>(page, 4045)->isEnabled());
    EXPECT_EQ(child<QComboBox>(page, 4045)->currentIndex(), 0);
    EXPECT_TRUE(child<QWidget>(page, 4049)->isEnabled());
}

TEST_F(Sheets, CompressPageSwitchesTheExtensionAndRefusesWhatIsWrong)
{
    // Every question is answered with No, which is what must keep the sheet open in the last part
    // of this test.
    Boxes boxes(ui::IDNO);
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src.txt")), "x");
    ui::PropertySheet sheet(QStringLiteral("Velunor Archive"));
    auto *page = new CPP_ZipCompress;
    auto *comment = new CPP_ZipComment;
    page->m_strDefaultDirectory = tmp.path();
    page->m_strArchiveName = QStringLiteral("data.zip");
    page->m_files = { tmp.file(QStringLiteral("src.txt")) };
    // The two pages are linked by this pointer, and both are also added to the same sheet.
    page->m_pCommentPage = comment;
    sheet.AddPage(page);
    sheet.AddPage(comment);
    sheet.show();
    auto *name = child<QLineEdit>(page, 4084);
    auto *sfx = child<QCheckBox>(page, 4094);
    ASSERT_TRUE(name && sfx);
    for (QLineEdit *p : { child<QLineEdit>(page, 4087), child<QLineEdit>(page, 4088) })
        EXPECT_EQ(p->echoMode(), QLineEdit::Password) << "both password fields are masked";
    EXPECT_EQ(child<QLabel>(page, 1182)->buddy(), child<QWidget>(page, 4083))
        << "a label's mnemonic reaches the control after it";
    shoot(&sheet, "archive-compress.png");
    // Ticking the box turns "data.zip" into "data.exe" and changes the title, and unticking must
    // restore the name.
    sfx->click();
    EXPECT_EQ(name->text(), QStringLiteral("data.exe"));
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Velunor Archive - Selfextracting"));
    sfx->click();
    EXPECT_EQ(name->text(), QStringLiteral("data.zip"));

    struct Refusal
    {
        const char *name;
        const char *pass1, *pass2;
        const char *text;
    };
    // Each row is wrong in one respect only: no name, a separator inside the name, or two
    // different passwords. "src.txt.zip" is a valid name that does not exist yet, so in the last
    // row the passwords are the sole reason to refuse.
    const Refusal refusals[] = {
        { "", "", "", "Archive name not specified!\nPlease enter proper archive name!" },
        { "a/b.zip", "", "",
            "The archive file name cannot contain any of the following charactes:\n"
            "                                       \\/:*?\"<>|" },
        { "src.txt.zip", "a", "b",
            "Reentered password differs from the entered password\nPlease retype password correctly!" },
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        // The list is emptied before each attempt, so the count of one below proves that a refusal
        // shows a single box and stops there.
        boxes.texts.clear();
        name->setText(QLatin1String(r.name));
        child<QLineEdit>(page, 4087)->setText(QLatin1String(r.pass1));
        child<QLineEdit>(page, 4088)->setText(QLatin1String(r.pass2));
        sheet.PressButton(ui::IDOK);
        EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open";
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts.first(), QLatin1String(r.text));
    }
    // A target that is one of the files to compress.
    boxes.texts.clear();
    // The last refusal left "a" and "b" in the password fields. They are made equal here, or the
    // password check would stop the attempt before the file list is compared.
    child<QLineEdit>(page, 4088)->setText(QStringLiteral("a"));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src.zip")), "PK");
    // The archive to be written is now also among its own sources. This must be refused with its
    // own message and not with the overwrite question.
    page->m_files << tmp.file(QStringLiteral("src.zip"));
    name->setText(QStringLiteral("src.zip"));
    sheet.PressButton(ui::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(
        boxes.texts.first().startsWith(QStringLiteral("Archive file \"%1\" already exists and is in the list")
                                           .arg(tmp.file(QStringLiteral("src.zip")))));
    // An existing archive with "create new": asked, No keeps the sheet open.
    boxes.texts.clear();
    // With src.zip off the list and still on disk under the typed name, the same button now leads
    // to the overwrite question.
    page->m_files.removeLast();
    sheet.PressButton(ui::IDOK);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().endsWith(QStringLiteral("\"No\" to go back and select append method.")));
    EXPECT_TRUE(sheet.isVisible());
    sheet.close();
}

TEST_F(Sheets, CompressDirectoryTypedWithATildeIsInTheHomeFolder)
{
    // Typed "~" made a folder named "~" in the current folder and wrote the archive there.
    QDir().mkpath(tmp.file(QStringLiteral("h/sub")));
    vrtest::writeFileBytes(tmp.file(QStringLiteral("h/old.zip")), "PK");
    vrtest::writeFileBytes(tmp.file(QStringLiteral("src.txt")), "x");
    // The old HOME is read when the object is created, before the new value is set, and is written
    // back by the destructor, so it is restored however the test ends.
    struct HomeScope
    {
        QByteArray previous = qgetenv("HOME");
        ~HomeScope() { qputenv("HOME", previous); }
    } home;
    qputenv("HOME", tmp.file(QStringLiteral("h")).toUtf8());
    struct Row
    {
        const char *typed, *name;
        const char *asked; // the existing archive's question names this path; null: none
        const char *directory; // the page's directory after OK
    };
    // "~" with "old.zip" meets the file prepared in "h", so it is asked about and No leaves the
    // sheet open. "new.zip" exists nowhere, so those rows pass without a question and "~/sub" must
    // end as the folder "h/sub".
    const Row rows[] = {
        { "~", "old.zip", "h/old.zip", nullptr },
        { "~", "new.zip", nullptr, "h" },
        { "~/sub", "new.zip", nullptr, "h/sub" },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.typed) + " " + r.name);
        Boxes boxes(ui::IDNO);
        ui::PropertySheet sheet(QStringLiteral("Velunor Archive"));
        auto *page = new CPP_ZipCompress;
        page->m_strDefaultDirectory = tmp.path();
        page->m_strArchiveName = QLatin1String(r.name);
        page->m_files = { tmp.file(QStringLiteral("src.txt")) };
        sheet.AddPage(page);
        sheet.show();
        child<QComboBox>(page, 4083)->setEditText(QLatin1String(r.typed));
        sheet.PressButton(ui::IDOK);
        if (r.asked) {
            // The count is only expected, not asserted, so the text check runs in any case.
            // Joining the list keeps that check valid even when no box was shown.
            EXPECT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts.join(QLatin1Char('|')).contains(tmp.file(QLatin1String(r.asked))));
            EXPECT_TRUE(sheet.isVisible());
        } else {
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
            // The page's own directory member is compared, because it must hold the expanded path
            // and not the typed tilde.
            EXPECT_EQ(page->m_strDirectory, tmp.file(QLatin1String(r.directory)));
        }
        sheet.close();
    }
}

// These functions work on bytes and strings alone, so the test does without the registry fixture.
TEST(CommentText, TextTestAndCodePages)
{
    // Tab, line feed, carriage return and 0x1A, the end mark of DOS text files, are allowed. Other
    // control characters such as 0x01, escape and zero make the data binary.
    EXPECT_TRUE(IsCommentText(QByteArray("a\tb\nc\r\x1a", 7)));
    EXPECT_FALSE(IsCommentText(QByteArray("a\x01", 2)));
    EXPECT_FALSE(IsCommentText(QByteArray("a\x1b", 2)));
    // The length is given explicitly, because a zero byte would otherwise end the array after "a"
    // and the check would see plain text.
    EXPECT_FALSE(IsCommentText(QByteArray("a\0", 2)));
    // 0x8E is CP437's A-umlaut; it goes back as 0x8E, not as UTF-8.
    const QString shown = DecodeArchiveComment(QByteArrayView("\x8E", 1));
    // A lone 0x8E is a continuation byte and so not valid UTF-8, which is why the decoder turns to
    // CP437 here.
    EXPECT_EQ(shown, QString(QChar(0xC4)));
    EXPECT_EQ(EncodeArchiveComment(shown), QByteArray("\x8E"));
    // A comment CP437 cannot hold is stored (and read back) as UTF-8.
    const QString euro = QStringLiteral("price \u20AC");
    EXPECT_EQ(EncodeArchiveComment(euro), euro.toUtf8());
    EXPECT_EQ(DecodeArchiveComment(euro.toUtf8()), euro);
}

TEST_F(Sheets, CommentPageLoadsAtMost8191BytesAndRefusesBinaryFiles)
{
    Boxes boxes(ui::IDOK);
    ui::PropertySheet sheet { QString() };
    auto *page = new CPP_ZipComment;
    page->m_nReadOnly = 0;
    page->m_nNewArchive = 1;
    sheet.AddPage(page);
    sheet.show();
    EXPECT_FALSE(child<QWidget>(page, 40071)) << "a new archive has no save button";
    // This control is visible only while there are unsaved changes. The test that saves a comment
    // sees it appear after an edit and vanish after Save.
    EXPECT_FALSE(child<QWidget>(page, 1233)->isVisible());
    vrtest::writeFileBytes(tmp.file(QStringLiteral("long.txt")), QByteArray(9000, 'x'));
    ASSERT_TRUE(page->LoadFile(tmp.file(QStringLiteral("long.txt"))));
    // The 9000 bytes are cut to 8191 and loading still succeeds: a file that is too long is
    // shortened, not refused.
    EXPECT_EQ(page->comment().size(), 8191);
    // The byte 0x01 is what IsCommentText rejects, so this short file counts as binary.
    vrtest::writeFileBytes(tmp.file(QStringLiteral("bin.dat")), QByteArray("ab\x01", 3));
    EXPECT_FALSE(page->LoadFile(tmp.file(QStringLiteral("bin.dat"))));
    EXPECT_EQ(boxes.texts,
        QStringList(
            { QStringLiteral("File: \"%1\" is not a text file\nIts contents can not be used as a comment!")
                    .arg(tmp.file(QStringLiteral("bin.dat"))) }));
    EXPECT_EQ(page->comment().size(), 8191) << "the comment stays";

    // A comment file's code page: UTF-8 when it is, else the DOS code page
    // of comment files such as FILE_ID.DIZ (they read as U+FFFD before).
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString text;
    };
    // The first literal is split before "e" because a hex escape takes in every hex digit that
    // follows, so "\x9fe" would be read as one number. The last case has 8190 letters and a
    // two-byte character, 8192 bytes in all. The limit of 8191 cuts that character in half, and
    // its first byte must be dropped without the whole text being read as CP437.
    const Case cases[] = {
        { "UTF-8",
            QByteArray("Gr\xc3\xbc\xc3\x9f"
                       "e"),
            QString::fromUtf8("Gr\u00fc\u00dfe") },
        { "CP437",
            QByteArray("\x8e"
                       "rger \xc9\xcd\xbb"),
            QString::fromUtf8("\u00c4rger \u2554\u2550\u2557") },
        { "UTF-8 cut in a character", QByteArray(8190, 'x') + "\xc3\xbc", QString(8190, QLatin1Char('x')) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        vrtest::writeFileBytes(tmp.file(QStringLiteral("c.txt")), c.bytes);
        ASSERT_TRUE(page->LoadFile(tmp.file(QStringLiteral("c.txt"))));
        EXPECT_EQ(page->comment(), c.text);
    }
}

TEST_F(Sheets, CommentSavedIntoAnArchiveAsUnzipShowsIt)
{
    Boxes boxes;
    // The archive is made by the system's zip through a shell, so the test needs zip and unzip on
    // the machine. A failing step gives an exit code other than 0 and ends the test here.
    ASSERT_EQ(vrtest::runTool(QStringLiteral("/bin/sh"),
                  { QStringLiteral("-c"),
                      QStringLiteral("cd '%1' && echo a > a.txt && zip -q x.zip a.txt").arg(tmp.path()) }),
        0);
    ui::PropertySheet sheet { QString() };
    auto *page = new CPP_ZipComment;
    page->m_strArchivePath = tmp.file(QStringLiteral("x.zip"));
    // With both flags at 0 the page works on an archive that already exists and may be changed.
    page->m_nReadOnly = 0;
    page->m_nNewArchive = 0;
    sheet.AddPage(page);
    sheet.show();
    auto *edit = child<QPlainTextEdit>(page, 1210);
    ASSERT_TRUE(edit);
    // Setting the text counts as an edit, which makes the control checked next visible.
    edit->setPlainText(QStringLiteral("first line\nsecond \u00C4"));
    EXPECT_TRUE(child<QWidget>(page, 1233)->isVisible());
    page->Save();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_FALSE(child<QWidget>(page, 1233)->isVisible());
    QByteArray out;
    ASSERT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-z"), tmp.file(QStringLiteral("x.zip")) }, &out),
        0);
    // The comment is read by a separate program: the umlaut must have been stored as the single
    // CP437 byte 0x8E, since that is how it comes out of unzip.
    EXPECT_TRUE(out.contains("first line\nsecond \x8E")) << out.toStdString();
    // unzip also tests the whole archive, which shows that writing the comment left its entries
    // readable.
    EXPECT_EQ(vrtest::runTool(
                  QStringLiteral("unzip"), { QStringLiteral("-tq"), tmp.file(QStringLiteral("x.zip")) }),
        0);
}

TEST_F(Sheets, ContentPageCountsGroupsAndNeedsASelection)
{
    // The separator and the group size are fixed here so that "2,148" does not depend on the
    // machine's locale.
    SetThousandsFormat(QLatin1Char(','), 3);
    ALEntryList list;
    // The cast gives both branches of the conditional the common type ALStorage, without which it
    // would not compile. The new entry joins the list through its constructor.
    auto add = [&list](const char *name, long size, bool folder) {
        ALStorage *s = folder ? static_cast<ALStorage *>(new ALDir(name)) : new ALFile(name, 4096);
        s->SetSize(size);
        if (folder)
            s->m_attributes.SetFromWinOSAttributes(0x10);
        new ALEntry(list, s, nullptr, nullptr);
    };
    // The sizes add up to 100 + 2048 + 0 + 0 = 2,148, and the folder is counted among the 4 files.
    // The names are added out of order so that the sorting of the page can be seen.
    add("b.txt", 100, false);
    add("a.txt", 2048, false);
    add("empty.txt", 0, false);
    add("zdir/", 0, true);
    ui::PropertySheet sheet { QString() };
    auto *page = new CPP_ArchiveContext;
    page->m_pEntries = &list;
    sheet.AddPage(page);
    sheet.show();
    EXPECT_EQ(page->totalText(), QStringLiteral("Total: 4 files, 2,148 bytes"));
    // A freshly opened page has every row selected, so both lines show the same numbers.
    EXPECT_EQ(page->selectedText(), QStringLiteral("Selected: 4 files, 2,148 bytes"));
    QTreeWidget *rows = page->list();
    ASSERT_EQ(rows->topLevelItemCount(), 4);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("zdir/")) << "folders first";
    // Sizes from one kilobyte up are shown with two decimals: 2048 / 1024 gives "2.00kB", while
    // 100 stays in bytes.
    EXPECT_EQ(rows->topLevelItem(1)->text(1), QStringLiteral("2.00kB"));
    EXPECT_EQ(rows->topLevelItem(2)->text(1), QStringLiteral("100 bytes"));
    EXPECT_EQ(rows->topLevelItem(3)->text(1), QStringLiteral("0 bytes"));
    for (int c : { 1, 3, 4, 5, 6 })
        EXPECT_TRUE(rows->topLevelItem(0)->text(c).isEmpty()) << "a folder row shows its type only: " << c;
    // Icons as the file manager shows the names.
    auto &icons = shell::FileIcons::instance();
    // The cache keys match only if both icons are the same one, so this checks that the page takes
    // its icons from the shared set.
    EXPECT_EQ(rows->topLevelItem(0)->icon(0).cacheKey(), icons.icon(icons.closedFolderIndex()).cacheKey());
    shell::FileInfo text;
    // With USEFILEATTRIBUTES the icon is chosen by the name alone, so no file "x.txt" has to
    // exist.
    icons.fileInfo(
        QStringLiteral("x.txt"), false, shell::shgfi::ICON | shell::shgfi::USEFILEATTRIBUTES, &text);
    EXPECT_EQ(rows->topLevelItem(1)->icon(0).cacheKey(), text.icon.cacheKey());
    EXPECT_FALSE(rows->topLevelItem(0)->text(2).isEmpty());
    // No title or text is cut.
    for (int c = 0; c < 7; ++c) {
        const QFontMetrics fm(rows->font());
        EXPECT_GE(rows->columnWidth(c), rows->header()->sectionSizeHint(c)) << c;
        for (int r = 0; r < rows->topLevelItemCount(); ++r)
            EXPECT_GE(rows->columnWidth(c), fm.horizontalAdvance(rows->topLevelItem(r)->text(c)))
                << c << ' ' << r;
    }
    // Column 1 sorts by the size as a number: after the folder come 0, 100 and 2048 bytes.
    page->SortBy(1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("zdir/"));
    EXPECT_EQ(rows->topLevelItem(1)->text(0), QStringLiteral("empty.txt"));
    EXPECT_EQ(rows->topLevelItem(3)->text(0), QStringLiteral("a.txt"));
    // Sorting by the same column again turns the order round. The rows are now a.txt, b.txt,
    // empty.txt and zdir/, and the steps below count on a.txt being row 0.
    page->SortBy(1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("a.txt"))
        << "descending reverses all, folders last";
    EXPECT_EQ(rows->topLevelItem(3)->text(0), QStringLiteral("zdir/"));

    // This command deselects every row. An empty selection also clears the marks in the entry list
    // and disables OK.
    page->OnCommand(40068);
    EXPECT_FALSE(sheet.button(ui::IDOK)->isEnabled());
    EXPECT_EQ(list.GetMarkedCount(), 0);
    // Selecting a row marks its entry in the list at once, without waiting for OK.
    rows->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(sheet.button(ui::IDOK)->isEnabled());
    EXPECT_EQ(list.GetMarkedCount(), 1);
    // This command inverts the selection: a.txt drops out and the other three come in, which
    // leaves 100 + 0 + 0 bytes.
    page->OnCommand(40069);
    EXPECT_EQ(list.GetMarkedCount(), 3);
    EXPECT_EQ(page->selectedText(), QStringLiteral("Selected: 3 files, 100 bytes"));
}

// Thousands of entries open and switch their selection in linear time: the
// rows were selected one by one, which grew with the square of the count
// (seconds for an archive of 5000 files).
TEST_F(Sheets, ContentPageOfThousandsOfEntriesGrowsLinearly)
{
    auto timeFor = [](int count) {
        ALEntryList list;
        for (int i = 0; i < count; ++i) {
            auto *s = new ALFile(QStringLiteral("dir/f%1.txt").arg(i).toUtf8().constData(), 4096);
            s->SetSize(100);
            new ALEntry(list, s, nullptr, nullptr);
        }
        // The clock starts only after the list is filled, so the creation of the entries is not
        // measured.
        QElapsedTimer timer;
        timer.start();
        ui::PropertySheet sheet { QString() };
        auto *page = new CPP_ArchiveContext;
        page->m_pEntries = &list;
        sheet.AddPage(page);
        sheet.show();
        // The page opens with everything selected. The first inversion clears all rows and the
        // second selects them again, so both directions are timed and the mark count must be back
        // at the full number.
        page->OnCommand(40069);
        page->OnCommand(40069);
        EXPECT_EQ(list.GetMarkedCount(), count);
        return timer.elapsed();
    };
    timeFor(200); // warm up
    // The lower bound of 5 ms keeps a very fast run from making the limit tiny: the large run is
    // always allowed at least 5 * 24 = 120 ms.
    const qint64 small = std::max<qint64>(timeFor(1000), 5);
    const qint64 large = timeFor(8000);
    // Eight times the entries should take about 8 times as long in linear time and about 64 times
    // in quadratic time. The factor 24 lies between them and leaves room for a noisy machine.
    EXPECT_LT(large, small * 24) << small << " ms for 1000 entries, " << large << " ms for 8000";
}

// The extension object through its interfaces, with data objects made here.
class Extension : public Sheets
{
protected:
    // Builds an extension object for a selection of files, creating those that do not exist yet.
    // The mime data is local and gone when the object is returned, so the object must have taken
    // what it needs during Initialize.
    ComPtr<CArchiveShellExt> make(const QStringList &files)
    {
        ComPtr<CArchiveShellExt> ext(new CArchiveShellExt(archiveUi));
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &f : files) {
            if (!QFileInfo::exists(f))
                vrtest::writeFileBytes(f, "x");
            urls << QUrl::fromLocalFile(f);
        }
        mime.setUrls(urls);
        dnd::IDataObject *data = dnd::dataObjectFor(&mime);
        EXPECT_EQ(ext->Initialize(nullptr, data, nullptr), S_OK);
        // The reference obtained from dataObjectFor belongs to this function and is given back
        // once Initialize has returned.
        if (data)
            data->Release();
        return ext;
    }
    // Flattens the menu into texts that can be compared: a submenu gives its title in brackets
    // followed by its items, and a separator gives "-".
    QStringList menuTexts(CArchiveShellExt *ext, ui::Menu *menu)
    {
        // The ids run from 100 to 200. The expected 9 is one more than the highest command offset,
        // 8 for the preferences, and is the same for every selection, even when some commands are
        // left out.
        EXPECT_EQ(ext->QueryContextMenu(menu, 0, 100, 200, 0), 9);
        QStringList texts;
        for (int i = 0; i < menu->count(); ++i) {
            const ui::Menu::Item *it = menu->itemAt(i);
            if (ui::Menu *sub = menu->subMenu(i)) {
                texts << QStringLiteral("[") + it->text + QStringLiteral("]");
                // Subtracting the first id gives the command's offset, the same number that
                // GetCommandString takes in the next test.
                for (int j = 0; j < sub->count(); ++j)
                    texts << QStringLiteral("%1 %2").arg(sub->itemAt(j)->id - 100).arg(sub->itemAt(j)->text);
            } else if (it->isSeparator()) {
                texts << QStringLiteral("-");
            }
        }
        return texts;
    }
};

TEST_F(Extension, MenusByWhatIsSelected)
{
    const QString zip = tmp.file(QStringLiteral("docs/a.zip"));
    struct Row
    {
        const char *name;
        QStringList files;
        QStringList menu;
    };
    // One zip can be extracted and converted, one rar only extracted. An lzh or text file is
    // offered for adding, with a ready name made from its own: "c.lzh" gives "c.zip". Two archives
    // together are also only offered for adding, and without command 2.
    const Row rows[] = {
        { "OneZip", { zip },
            { "-", "[Velunor Archive]", "4 &Extract to ....", "5 E&xtract here  ",
                QStringLiteral("6 Extract to &folder  ") + tmp.file(QStringLiteral("docs/a")),
                "7 &Convert to ...", "8 &Preferences...", "-" } },
        { "OneRar", { tmp.file(QStringLiteral("b.rar")) },
            { "-", "[Velunor Archive]", "4 &Extract to ....", "5 E&xtract here  ",
                QStringLiteral("6 Extract to &folder  ") + tmp.file(QStringLiteral("b")), "8 &Preferences...",
                "-" } },
        { "OneLzh", { tmp.file(QStringLiteral("c.lzh")) },
            { "-", "[Velunor Archive]", "1 &Add to archive ...", "2 A&dd to archive  c.zip",
                "8 &Preferences..." } },
        { "OneText", { tmp.file(QStringLiteral("report.txt")) },
            { "-", "[Velunor Archive]", "1 &Add to archive ...", "2 A&dd to archive  report.zip",
                "8 &Preferences..." } },
        { "TwoZips", { zip, tmp.file(QStringLiteral("e.zip")) },
            { "-", "[Velunor Archive]", "1 &Add to archive ...", "8 &Preferences..." } },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ComPtr<CArchiveShellExt> ext = make(r.files);
        ui::Menu menu;
        EXPECT_EQ(menuTexts(ext.get(), &menu), r.menu);
        // The same object is asked again with the same menu, and its result of 0 says that it used
        // no further ids.
        EXPECT_EQ(ext->QueryContextMenu(&menu, 0, 100, 200, 0), 0) << "a second call adds nothing";
    }
}

TEST_F(Extension, VerbsHelpTextsAndNames)
{
    // Only the last extension is removed from the name, so the texts below speak of "my.data".
    ComPtr<CArchiveShellExt> ext = make({ tmp.file(QStringLiteral("my.data.txt")) });
    QByteArray text;
    EXPECT_EQ(ext->GetCommandString(2, shell::gcs::VERBA, &text), S_OK);
    EXPECT_EQ(text, QByteArray("VelunorArchiveZIPName"));
    EXPECT_EQ(ext->GetCommandString(2, shell::gcs::HELPTEXTA, &text), S_OK);
    EXPECT_EQ(text, QByteArray("Adds selected files to archive my.data.zip"));
    // The help text is given for any known offset, even though extraction is not in the menu for a
    // text file.
    EXPECT_EQ(ext->GetCommandString(6, shell::gcs::HELPTEXTA, &text), S_OK);
    EXPECT_EQ(text,
        QByteArray("Creates folder my.data, and extracts all of the files in the archive to that folder."));
    // Offset 3 has no verb. Asking for it succeeds with an empty text, while invoking it below is
    // refused.
    EXPECT_EQ(ext->GetCommandString(3, shell::gcs::VERBA, &text), S_OK);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(ext->GetCommandString(1, shell::gcs::VALIDATEA, &text), E_NOTIMPL);
    EXPECT_EQ(ext->GetCommandString(1, 7, &text), E_INVALIDARG);
    shell::CmInvokeCommandInfo bad;
    bad.verbOffset = 3;
    EXPECT_EQ(ext->InvokeCommand(bad), E_INVALIDARG);
    // The verb is now given by name in lower case, and it has to be refused just as the unknown
    // offset was.
    bad.verb = "velunorarchivezip";
    EXPECT_EQ(ext->InvokeCommand(bad), E_INVALIDARG) << "verbs compare case-sensitively";

    EXPECT_EQ(
        CArchiveShellExt::ArchiveNameFor(QStringLiteral("/docs/report.txt")), QStringLiteral("report.zip"));
    EXPECT_EQ(
        CArchiveShellExt::ArchiveNameFor(QStringLiteral("/docs/my.data.txt")), QStringLiteral("my.data.zip"));
    // A name is cut at the colon and put in lower case, and it gets no extension. When just the
    // digit is left, as with "1:c.txt", the result is "unnamed".
    EXPECT_EQ(CArchiveShellExt::ArchiveNameFor(QStringLiteral("/docs/Ab:c.txt")), QStringLiteral("ab"));
    EXPECT_EQ(CArchiveShellExt::ArchiveNameFor(QStringLiteral("/docs/1:c.txt")), QStringLiteral("unnamed"));
    // A file that is already a zip yields no name, whatever the case of its extension.
    EXPECT_EQ(CArchiveShellExt::ArchiveNameFor(QStringLiteral("/docs/x.ZIP")), QString());
}

TEST_F(Extension, DropHandlerRefusesReadOnlyAndSpannedArchivesAndOffersTheRightDragMenu)
{
    // One tool call prepares x.zip and a copy of it without write permission. The file none.zip of
    // the table is deliberately not made.
    ASSERT_EQ(
        vrtest::runTool(QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"),
                QStringLiteral(
                    "cd '%1' && echo a > a.txt && zip -q x.zip a.txt && cp x.zip ro.zip && chmod a-w ro.zip")
                    .arg(tmp.path()) }),
        0);
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(tmp.file(QStringLiteral("a.txt"))) });
    dnd::IDataObject *data = dnd::dataObjectFor(&mime);
    struct Row
    {
        const char *file;
        u32 keys;
        u32 allowed;
        u32 effect;
    };
    // Allowed 3 is copy (1) and move (2) together. Shift asks for a move and gets 2, but when only
    // copy is allowed it falls back to 1. A target that cannot be written ends with 0.
    const Row rows[] = {
        { "x.zip", 0, 3, 1 }, // copy when allowed
        { "x.zip", 0x8, 3, 1 }, // Ctrl
        { "x.zip", 0x4, 3, 2 }, // Shift
        { "x.zip", 0x4, 1, 1 }, // Shift without move allowed
        { "ro.zip", 0, 3, 0 }, // read-only: no drop
        { "none.zip", 0, 3, 0 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.file);
        ComPtr<CArchiveShellExt> ext(new CArchiveShellExt(archiveUi));
        // Load succeeds even for the file that does not exist. The refusal shows only in
        // DragEnter, as an effect of 0.
        ASSERT_EQ(ext->Load(tmp.file(QLatin1String(r.file)), 0), S_OK);
        // The effect goes in as the set of allowed operations and comes out as the chosen one, so
        // it has to be set anew for each row.
        u32 effect = r.allowed;
        ASSERT_EQ(ext->DragEnter(data, r.keys, {}, &effect), S_OK);
        EXPECT_EQ(effect, r.effect);
        EXPECT_EQ(ext->DragLeave(), E_FAIL);
    }
    // A right drag shows menu 132; Cancel drops nothing.
    QStringList shown;
    // This function takes the place of the popup menu: it writes down the items and returns the id
    // of Cancel as the user's choice, so no real menu opens.
    ui::setPopupTracker([&shown](const ui::Menu &m, u32, int, int, QWidget *) -> u32 {
        for (int i = 0; i < m.count(); ++i)
            shown << QString::number(m.itemAt(i)->id) + QLatin1Char(' ') + m.itemAt(i)->text;
        return 1007;
    });
    ComPtr<CArchiveShellExt> ext(new CArchiveShellExt(archiveUi));
    ASSERT_EQ(ext->Load(tmp.file(QStringLiteral("x.zip")), 0), S_OK);
    u32 effect = 3;
    // 0x2 is the right mouse button. Drop below is called with no keys, since the button is up by
    // then, so the object has to remember the button from here.
    ASSERT_EQ(ext->DragEnter(data, 0x2, {}, &effect), S_OK);
    EXPECT_EQ(ext->Drop(data, 0, {}, &effect), S_FALSE);
    EXPECT_EQ(effect, 0u);
    // The function holds a reference to the local list, so it is removed before that list goes out
    // of scope.
    ui::setPopupTracker({});
    // The entry "0 " is the separator, which has neither an id nor a text.
    EXPECT_EQ(shown, QStringList({ "40025 &Move Here", "40026 &Copy Here", "0 ", "1007 Cancel" }));
    // The one data object served all the rows and the right drag, so it is released only here.
    data->Release();
}

TEST_F(Extension, PathHistoryKeepsTenEntriesNewestFirst)
{
    // The box starts with eleven entries, one more than the history keeps, and the edited text
    // comes on top of them.
    QComboBox box;
    box.setEditable(true);
    for (int i = 0; i < 10; ++i)
        box.addItem(QStringLiteral("/old/%1").arg(i));
    box.addItem(QStringLiteral("/NEW"));
    box.setEditText(QStringLiteral("/new"));
    // The edited text goes first and the list follows until ten entries are reached: "/new", then
    // "/old/0" to "/old/8". "/old/9" and "/NEW" are no longer among them.
    CArchiveShellExt::SavePathHistory(&box, 2);
    // A second, empty box is filled, so its entries can only come from what was stored.
    QComboBox again;
    again.setEditable(true);
    EXPECT_EQ(CArchiveShellExt::LoadPathHistory(&again, 2), 10);
    EXPECT_EQ(again.itemText(0), QStringLiteral("/new"));
    EXPECT_EQ(again.itemText(1), QStringLiteral("/old/0"));
    EXPECT_EQ(again.itemText(9), QStringLiteral("/old/8"));
    EXPECT_EQ(CArchiveShellExt::LoadPathHistory(&again, 3), 1) << "another kind does nothing";
    // Kind 1 has a history of its own. It is still empty here although kind 2 has ten entries, and
    // saving an empty text must leave it so.
    box.setEditText(QString());
    CArchiveShellExt::SavePathHistory(&box, 1);
    QComboBox compress;
    EXPECT_EQ(CArchiveShellExt::LoadPathHistory(&compress, 1), 0) << "an empty text writes nothing";
}

} // namespace
