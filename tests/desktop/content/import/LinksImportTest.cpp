// The links-data import: the data-file check with and without the links
// library, the context the library talks to, and the wizard's pages run over
// a compound file with a fake links library (python3-olefile reads back what
// it wrote): paths, history keys, the empty tree, failures and Cancel.

#include "tests/desktop/content/import/ImportWizardDriver.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_LinkLibraryHost.h"
#include "desktop/content/import/ZR_LinksImportContext.h"
#include "desktop/helpers/RegistryHelpers.h"
#include "platform/registry/Registry.h"
#include "platform/storage/CompoundFile.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/LinksImport.h"
#include "strings/StartWizard.h"
#include "strings/VrDesktop.h"

#include <QDir>
#include <QFile>
#include <QWidget>

using namespace importtest;
using pf::ui::ModalRequest;

namespace {

// Registry root of the keys the tests seed and read back, inside the registry that SetUp puts in
// place.
constexpr auto kUser = pf::RegistryRoot::CurrentUser;

// ASSERT_TRUE needs a void function and leaves just this one: a file that won't open marks the
// test as failed, but the caller goes on. The file closes on return, so the bytes are on disk
// before a library or the wizard reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The whole file as bytes, to compare the desktop file before and after a run. A file that can't
// be opened reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives a test its own temporary folder, registry, data file, icon folder and desktop file, so
// history keys or a converted tree from one test can't show in another. The tests then talk to the
// import classes directly or go through run().
class LinksImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry that was in place is kept for TearDown. The new one starts with no history,
        // which the keyExists checks rely on.
        m_previous = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(m_dir.file(QStringLiteral("registry"))));
        m_valid = m_dir.file(QStringLiteral("Links.vrt"));
        // The first line makes the fake library accept the file; the second is there to be found
        // again in the converted "VR Data".
        writeFile(m_valid, "VRT valid\nthe tree\n");
        m_icons = m_dir.file(QStringLiteral("MyIcons"));
        QDir().mkpath(m_icons);
        writeFile(m_icons + QStringLiteral("/a.ico"), "a");
        writeFile(m_icons + QStringLiteral("/b.ico"), "b");
        // Not an icon, so a folder count of 2 and a list of two names show that files are picked
        // by extension.
        writeFile(m_icons + QStringLiteral("/note.txt"), "not an icon");
        m_desktop = m_dir.file(QStringLiteral("Desk.zrd"));
        pf::IStorage *root = nullptr;
        ASSERT_EQ(pf::createCompoundFile(m_desktop, 0x1012, &root), pf::S_OK);
        pf::IStream *s = nullptr;
        // A stream of the desktop's own gives the file some content before an import runs over it.
        ASSERT_EQ(root->CreateStream(QStringLiteral("ZR Desktop"), 0x1012, &s), pf::S_OK);
        s->Write("desk", 4, nullptr);
        s->Release();
        // Stream and storage are let go here because run() and the context test open the file
        // again by its path.
        root->Release();
    }
    // The assignment takes back the test registry and drops it, while m_dir, where it keeps its
    // data, still exists.
    void TearDown() override { pf::Registry::replaceProgram(std::move(m_previous)); }

    // Runs the wizard over the desktop file with the responder driving the
    // sheet; commits a good result and reverts the rest, as the application.
    int run(const std::function<void(Sheet *)> &drive, bool portable = false,
        const QString &library = kFakeLibrary)
    {
        // RunWizard blocks on a modal sheet, so the test's steps run from this responder. It
        // answers 0 for any dialog that isn't the wizard's sheet; for the sheet it runs the steps
        // and returns the result they left. The scope ends with run(), which keeps the captured
        // references valid.
        pf::ui::ModalResponderScope scope([&](const ModalRequest &r) {
            auto *sheet = dynamic_cast<Sheet *>(r.dialog);
            if (!sheet)
                return 0;
            drive(sheet);
            return sheet->result();
        });
        pf::IStorage *root = nullptr;
        // EXPECT and a plain return, as ASSERT can't be used in a function that returns a value.
        // The 1 returned without a root can't pass for the 0 of a successful import.
        EXPECT_EQ(pf::openCompoundFile(m_desktop, 0x12, &root), pf::S_OK);
        if (!root)
            return 1;
        // Counted by reference: the AddRef below is this function's own hold and the Release after
        // the wizard gives it up, so the context has to live on the heap.
        auto *context = new CZR_LinksImportContext;
        // Set before RunWizard, since both the data-file check and the conversion go to the
        // library named here.
        context->m_strLibrary = library;
        context->AddRef();
        const int result = context->RunWizard(root, portable);
        context->Release();
        // A failing library may already have written its stream into root, so what becomes of the
        // file is decided here by the result alone.
        if (result == 0)
            EXPECT_EQ(root->Commit(0), pf::S_OK);
        else
            root->Revert();
        root->Release();
        return result;
    }

    // Declared first and so destroyed last, after the members that refer to files in it.
    vrtest::TempDir m_dir;
    // A data file the fake library accepts.
    QString m_valid;
    // A folder with two icons and one other file.
    QString m_icons;
    // The compound file the wizard runs over.
    QString m_desktop;

private:
    // The registry to put back in TearDown.
    std::unique_ptr<pf::Registry> m_previous;
};

} // namespace

// The rows follow the order of the check: an empty path, then a path that is no existing file (a
// folder counts as missing), and then the library, if it is to be asked. A library that can't be
// found and one without the export give the same text.
TEST_F(LinksImport, CheckLinksDataFile_GivesTheReasonOrNone)
{
    const QString old = m_dir.file(QStringLiteral("Old.vrt"));
    writeFile(old, "VRT old\n");
    const QString junk = m_dir.file(QStringLiteral("Junk.vrt"));
    // Neither of the two first lines the fake knows, so it answers -1 with its own message.
    writeFile(junk, "something else\n");
    const struct
    {
        const char *name;
        QString path;
        // With false the check ends at the file's existence, so even the junk file passes.
        bool ask;
        QString library;
        // The text expected afterwards; empty means the file is accepted.
        QString reason;
    } rows[] = {
        { "empty path", QString(), true, kFakeLibrary, pf::loadString(IDS_SW_FILE_NOT_SPECIFIED) },
        { "missing file", m_dir.file(QStringLiteral("No.vrt")), true, kFakeLibrary,
            pf::loadString(IDS_SW_FILE_DOES_NOT_EXIST) },
        { "a folder", m_icons, false, kFakeLibrary, pf::loadString(IDS_SW_FILE_DOES_NOT_EXIST) },
        { "not asking the library", junk, false, kFakeLibrary, QString() },
        { "valid", m_valid, true, kFakeLibrary, QString() },
        { "old version", old, true, kFakeLibrary, pf::loadString(IDS_VRC_OLD_VERSION_NOT_SUPPORTED) },
        { "invalid, the library's words", junk, true, kFakeLibrary,
            QStringLiteral("Not a Velunor Bookmark data file") },
        { "no library", m_valid, true, QStringLiteral("VrNoSuchLinks.dll"),
            pf::loadString(IDS_VRC_INCORRECT_LIBRARY_VERSION) },
        { "library without the export", m_valid, true, QStringLiteral("VrTestModule.dll"),
            pf::loadString(IDS_VRC_INCORRECT_LIBRARY_VERSION) },
    };
    for (const auto &row : rows) {
        // Filled beforehand so that a check which leaves the text alone fails the rows that expect
        // it empty.
        QString text = QStringLiteral("stale");
        CheckLinksDataFile(&text, row.path, row.ask, row.library);
        EXPECT_EQ(text, row.reason) << row.name;
    }
}

// Goes through the context without a wizard: interface identity, the members that aren't
// implemented, the URL history, and the links host it hands out once it has a storage.
TEST_F(LinksImport, Context_AnswersTheHostTableAndHandsOutAHostOnTheStorage)
{
    auto *context = new CZR_LinksImportContext;
    context->AddRef();
    void *a = nullptr, *b = nullptr, *unknown = nullptr, *none = nullptr;
    // The three queries that succeed here add a reference apiece; the loop at the end gives them
    // back.
    EXPECT_EQ(context->QueryInterface(IID_IHostBrowser, &a), pf::S_OK);
    EXPECT_EQ(context->QueryInterface(IID_IHostBrowser2, &b), pf::S_OK);
    EXPECT_EQ(context->QueryInterface(pf::IID_IUnknown, &unknown), pf::S_OK);
    // The links host is a service, reached through QueryService below, and not an interface of the
    // context itself.
    EXPECT_EQ(context->QueryInterface(IID_ILinkLibraryHost, &none), pf::E_NOINTERFACE);
    // Both browser interfaces share one pointer, and the IUnknown answer has to be the context's
    // own, as COM identity asks.
    EXPECT_EQ(a, b);
    EXPECT_EQ(static_cast<pf::IUnknown *>(unknown), static_cast<pf::IUnknown *>(context));
    IHostBrowser *host = context;
    EXPECT_EQ(host->Reserved(), pf::E_NOTIMPL);
    EXPECT_EQ(host->OpenItem(nullptr, nullptr, nullptr), pf::E_NOTIMPL);
    EXPECT_EQ(host->HasSection(QStringLiteral("VD_Sections"), QStringLiteral("00")), pf::E_NOTIMPL);
    EXPECT_EQ(context->ReservedLast(), pf::E_NOTIMPL);
    char buffer[8] = "x";
    // No window is E_FAIL, told apart from a window without a history, which is E_NOTIMPL below.
    EXPECT_EQ(context->ShowAddressHistory(nullptr, buffer, sizeof buffer), pf::E_FAIL);
    {
        // The typed-URL history under the window: the address as UTF-8, cut
        // at a whole character; nothing chosen: S_FALSE; no history:
        // E_NOTIMPL.
        QWidget window;
        context->m_app.urlHistory = nullptr;
        EXPECT_EQ(context->ShowAddressHistory(&window, buffer, sizeof buffer), pf::E_NOTIMPL);
        QString answer = QStringLiteral("http://\u00e4b");
        // Captures answer by reference, so a later assignment to it changes what the next call
        // gets.
        context->m_app.urlHistory = [&](QWidget *) { return answer; };
        EXPECT_EQ(context->ShowAddressHistory(&window, buffer, sizeof buffer), pf::S_OK);
        EXPECT_STREQ(buffer, "http://"); // "ä" takes two bytes, one is left
        answer = QStringLiteral("ab");
        EXPECT_EQ(context->ShowAddressHistory(&window, buffer, sizeof buffer), pf::S_OK);
        EXPECT_STREQ(buffer, "ab");
        answer.clear();
        EXPECT_EQ(context->ShowAddressHistory(&window, buffer, sizeof buffer), pf::S_FALSE);
        // The "ab" of the call before must not stay behind when nothing is chosen.
        EXPECT_STREQ(buffer, "");
        // The callback refers to answer, which ends with this block, so it is taken out first.
        context->m_app.urlHistory = nullptr;
    }
    // Not portable until the wizard says so.
    EXPECT_EQ(host->IsLocalInstall(), 1);

    EXPECT_EQ(host->QueryService(IID_ILinkLibraryHost, nullptr), pf::E_INVALIDARG);
    // Starts as a non-null pointer so that the refused query can be seen to clear it.
    void *out = &buffer;
    EXPECT_EQ(host->QueryService(IID_IHostBrowser, &out), pf::E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    pf::IStorage *root = nullptr;
    ASSERT_EQ(pf::openCompoundFile(m_desktop, 0x12, &root), pf::S_OK);
    // The links host works on this storage, so it is set before the service is asked for.
    context->m_pRoot = pf::ComPtr<pf::IStorage>(root);
    ASSERT_EQ(host->QueryService(IID_ILinkLibraryHost, &out), pf::S_OK);
    auto *links = static_cast<ILinkLibraryHost *>(out);
    pf::IStream *stream = nullptr;
    ASSERT_EQ(links->OpenDataStream(1, &stream), pf::S_OK);
    stream->Write("tree", 4, nullptr);
    stream->Release();
    links->Release();
    // Stream, host and both holds on the storage go before python3-olefile opens the file. The
    // test makes no Commit of its own: "tree" is expected after the releases.
    context->m_pRoot.reset();
    root->Release();
    EXPECT_EQ(readLinksData(m_desktop).data.toString(), QStringLiteral("tree"));
    for (int i = 0; i < 3; ++i)
        context->Release();
    // Balances the AddRef at the top, after the loop has returned the three from QueryInterface.
    context->Release();
}

// The full path through the four pages, indexes 0 to 3: start, data file, icons and finish. It
// then checks the file and the history keys.
TEST_F(LinksImport, ExistingFileAndIconFolder_AreConvertedAndRememberedOnFinish)
{
    const QString typed = m_dir.file(QStringLiteral("Links")); // ".vrt" comes with the check
    const int result = run([&](Sheet *sheet) {
        shoot(sheet, QStringLiteral("1-start"));
        sheet->PressButton(Sheet::ID_WIZNEXT);
        click(sheet, Data::IDC_EXISTING_FILE);
        type(sheet, Data::IDC_DATA_FILE, typed + QStringLiteral(".vrt"));
        shoot(sheet, QStringLiteral("2-data-file"));
        // As it is typed the name is taken as it stands.
        type(sheet, Data::IDC_DATA_FILE, typed);
        // Only Links.vrt exists, so the bare name "Links" is a missing file while it is being
        // typed, and Next stays off.
        EXPECT_EQ(label(sheet, Data::IDC_STATUS), pf::loadString(IDS_SW_FILE_DOES_NOT_EXIST));
        EXPECT_FALSE(enabled(sheet, Sheet::ID_WIZNEXT));
        // A choice checks it with the extension.
        click(sheet, Data::IDC_EXISTING_FILE);
        EXPECT_EQ(label(sheet, Data::IDC_STATUS), pf::loadString(IDS_VRC_DATA_FILE_VALID));
        sheet->PressButton(Sheet::ID_WIZNEXT);
        // The box now holds the name with its extension, the form that is converted and stored.
        EXPECT_EQ(control<QComboBox>(sheet, Data::IDC_DATA_FILE)->currentText(), m_valid);
        // An ASSERT in here leaves the lambda, not the test; run() still returns the sheet's
        // result.
        ASSERT_EQ(sheet->GetActiveIndex(), 2);
        click(sheet, Icons::IDC_USE_ICONS);
        type(sheet, Icons::IDC_FOLDER, m_icons);
        // a.ico and b.ico make 2; note.txt isn't counted.
        EXPECT_EQ(label(sheet, Icons::IDC_STATUS),
            pf::loadString(IDS_VRC_FOLDER_CONTAINS_ICONS).replace(QLatin1String("%d"), QLatin1String("2")));
        shoot(sheet, QStringLiteral("3-icon-folder"));
        sheet->PressButton(Sheet::ID_WIZNEXT);
        ASSERT_EQ(sheet->GetActiveIndex(), 3);
        shoot(sheet, QStringLiteral("4-finish"));
        // The conversion is posted, so the text below is right only after the posted events have
        // run.
        pressFinish(sheet);
        EXPECT_EQ(label(sheet, Finish::IDC_TEXT), pf::loadString(IDS_VRC_CONVERTED));
        shoot(sheet, QStringLiteral("5-converted"));
        // Nothing but Close now: Cancel is refused.
        sheet->PressButton(Sheet::IDCANCEL);
        EXPECT_TRUE(sheet->isVisible());
        // After a conversion the same button closes the sheet, with result 0.
        sheet->PressButton(Sheet::ID_WIZFINISH);
    });
    EXPECT_EQ(result, 0);
    const LinksData links = readLinksData(m_desktop);
    // The fake writes down the paths it was given and then the file's bytes, so this shows both
    // the arguments and the content.
    EXPECT_EQ(links.data.toString(),
        QStringLiteral("data=%1\nicons=%2\nVRT valid\nthe tree\n").arg(m_valid, m_icons));
    // Sorted by the reading script, so the order the icons were written in doesn't matter.
    EXPECT_EQ(links.icons, (QStringList { QStringLiteral("a.ico"), QStringLiteral("b.ico") }));
    const QString base = QStringLiteral("Software\\Corvana\\Velunor Link\\");
    EXPECT_EQ(
        RegGetString(kUser, base + QStringLiteral("Recent Data File"), QStringLiteral("0"), {}), m_valid);
    EXPECT_EQ(RegGetString(kUser, base + QStringLiteral("Recent Icons Directory"), QStringLiteral("0"), {}),
        m_icons);
    // The 7 is neither 0 nor 1, so reading 0 means the value was really written.
    EXPECT_EQ(
        RegReadDword(kUser, base + QStringLiteral("Settings"), QStringLiteral("Use Data Folder"), 7), 0u);
}

// A stored data file is offered but must not reach the library once the empty tree is chosen.
TEST_F(LinksImport, EmptyTree_SkipsTheIconPageAndPassesNoPaths)
{
    // Value "0" of the key is the first history entry.
    RegWriteString(kUser, QStringLiteral("Software\\Corvana\\Velunor Link\\Recent Data File"),
        QStringLiteral("0"), m_valid, pf::REG_SZ);
    const int result = run([&](Sheet *sheet) {
        sheet->PressButton(Sheet::ID_WIZNEXT);
        // The stored file comes first; the history lists it.
        EXPECT_EQ(control<QComboBox>(sheet, Data::IDC_DATA_FILE)->currentText(), m_valid);
        click(sheet, Data::IDC_EMPTY_TREE);
        EXPECT_FALSE(enabled(sheet, Data::IDC_DATA_FILE));
        sheet->PressButton(Sheet::ID_WIZNEXT);
        // From page 1 straight to 3; Back below skips the icon page the same way.
        EXPECT_EQ(sheet->GetActiveIndex(), 3);
        sheet->PressButton(Sheet::ID_WIZBACK);
        EXPECT_EQ(sheet->GetActiveIndex(), 1);
        sheet->PressButton(Sheet::ID_WIZNEXT);
        pressFinish(sheet);
        sheet->PressButton(Sheet::ID_WIZFINISH);
    });
    EXPECT_EQ(result, 0);
    // The fake writes "-" for a null path, and without a file no bytes follow the two lines.
    EXPECT_EQ(readLinksData(m_desktop).data.toString(), QStringLiteral("data=-\nicons=-\n"));
}

// Next must not leave page 1 for any row, and cancelling leaves the desktop file byte for byte as
// it was.
TEST_F(LinksImport, RefusedDataFiles_KeepThePageWithTheirReasonInRed)
{
    const QString old = m_dir.file(QStringLiteral("Old.vrt"));
    writeFile(old, "VRT old\n");
    const struct
    {
        const char *name;
        QString path;
        QString library;
        QString reason;
    } rows[] = {
        { "old version", old, kFakeLibrary, pf::loadString(IDS_VRC_OLD_VERSION_NOT_SUPPORTED) },
        { "no library", m_valid, QStringLiteral("VrNoSuchLinks.dll"),
            pf::loadString(IDS_VRC_INCORRECT_LIBRARY_VERSION) },
        { "missing", m_dir.file(QStringLiteral("Gone.vrt")), kFakeLibrary,
            pf::loadString(IDS_SW_FILE_DOES_NOT_EXIST) },
    };
    for (const auto &row : rows) {
        // Read anew for each row, since the rows share one desktop file.
        const QByteArray before = readAll(m_desktop);
        const int result = run(
            [&](Sheet *sheet) {
                sheet->PressButton(Sheet::ID_WIZNEXT);
                click(sheet, Data::IDC_EXISTING_FILE);
                type(sheet, Data::IDC_DATA_FILE, row.path);
                sheet->PressButton(Sheet::ID_WIZNEXT);
                EXPECT_EQ(sheet->GetActiveIndex(), 1) << row.name;
                EXPECT_EQ(label(sheet, Data::IDC_STATUS), row.reason) << row.name;
                // One row is enough for the picture, as its name is fixed.
                if (row.library == kFakeLibrary && row.path.endsWith(QLatin1String("Old.vrt")))
                    shoot(sheet, QStringLiteral("7-refused"));
                // The reason's colour is the label's own text colour, compared with the pages'
                // shared red.
                EXPECT_EQ(control<QLabel>(sheet, Data::IDC_STATUS)->palette().color(QPalette::WindowText),
                    CWP_VRC_Common::kRed)
                    << row.name;
                sheet->PressButton(Sheet::IDCANCEL);
            },
            false, row.library);
        EXPECT_EQ(result, CZR_LinksImportContext::kCancelled) << row.name;
        EXPECT_EQ(readAll(m_desktop), before) << row.name;
    }
}

// The first line passes the data-file page, while "FAIL" makes the fake write its streams and then
// report failure. So there is something to undo, and unchanged bytes prove that it was undone.
TEST_F(LinksImport, FailedConversion_ShowsTheReasonAndCancelLeavesTheFileAsItWas)
{
    const QString failing = m_dir.file(QStringLiteral("Failing.vrt"));
    writeFile(failing, "VRT valid\nFAIL\n");
    const QByteArray before = readAll(m_desktop);
    const int result = run([&](Sheet *sheet) {
        sheet->PressButton(Sheet::ID_WIZNEXT);
        click(sheet, Data::IDC_EXISTING_FILE);
        type(sheet, Data::IDC_DATA_FILE, failing);
        sheet->PressButton(Sheet::ID_WIZNEXT);
        // Leaves the icon page with nothing chosen on it.
        sheet->PressButton(Sheet::ID_WIZNEXT);
        pressFinish(sheet);
        // The outer text takes the reason in place of its %s.
        EXPECT_EQ(label(sheet, Finish::IDC_TEXT),
            pf::loadString(IDS_VRC_CONVERT_FAILED)
                .replace(QLatin1String("%s"), pf::loadString(IDS_VELUNOR_BOOKMARK_DATA_CONVERSION_FAILED)));
        EXPECT_EQ(label(sheet, Finish::IDC_TEXT2), pf::loadString(IDS_VRC_BACK_OR_CANCEL));
        shoot(sheet, QStringLiteral("6-failed"));
        // Back stays open for another try, but Finish is off until then.
        EXPECT_TRUE(enabled(sheet, Sheet::ID_WIZBACK));
        EXPECT_FALSE(enabled(sheet, Sheet::ID_WIZFINISH));
        sheet->PressButton(Sheet::IDCANCEL);
    });
    // Cancel closed the sheet, yet the result is the failure the library reported and not a plain
    // cancel.
    EXPECT_EQ(result, CZR_LinksImportContext::kFailed);
    EXPECT_EQ(readAll(m_desktop), before);
    // Cancel writes no history.
    EXPECT_FALSE(pf::Registry::program().keyExists(kUser, QStringLiteral("Software\\Corvana\\Velunor Link")));
}

// The empty tree needs no data-file check, so a missing library first shows when the conversion
// runs. With a data file chosen it would already have stopped at page 1.
TEST_F(LinksImport, MissingLibraryAtTheFinish_Says52928AndTheFileStays)
{
    const QByteArray before = readAll(m_desktop);
    const int result = run(
        [&](Sheet *sheet) {
            sheet->PressButton(Sheet::ID_WIZNEXT);
            click(sheet, Data::IDC_EMPTY_TREE);
            sheet->PressButton(Sheet::ID_WIZNEXT);
            pressFinish(sheet);
            EXPECT_EQ(label(sheet, Finish::IDC_TEXT),
                pf::loadString(IDS_VRC_CONVERT_FAILED)
                    .replace(QLatin1String("%s"), pf::loadString(IDS_VRC_INVALID_LIBRARY)));
            sheet->PressButton(Sheet::IDCANCEL);
        },
        false, QStringLiteral("VrNoSuchLinks.dll"));
    // The library never reported a failure: a cancelled wizard.
    EXPECT_EQ(result, CZR_LinksImportContext::kCancelled);
    EXPECT_EQ(readAll(m_desktop), before);
}

// A portable run with "Use Data Folder" stored as 1: the icon page starts on the "Icons" folder
// beside the data file, which doesn't exist yet.
TEST_F(LinksImport, IconSubfolder_IsTheDataFoldersIconsAndCanBeMade)
{
    // The flag and the data file are seeded under the Roamix key, where a portable run looks for
    // its settings.
    RegWriteDword(kUser, QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\Settings"),
        QStringLiteral("Use Data Folder"), 1);
    RegWriteString(kUser, QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\Recent Data File"),
        QStringLiteral("0"), m_valid, pf::REG_SZ);
    // The history on the pages comes from the program's own key.
    RegWriteString(kUser, QStringLiteral("Software\\Corvana\\Velunor Link\\Recent Icons Directory"),
        QStringLiteral("0"), m_icons, pf::REG_SZ);
    // m_valid lies directly in m_dir, so its icon folder is m_dir's "Icons".
    const QString subfolder = m_dir.file(QStringLiteral("Icons"));
    const int result = run(
        [&](Sheet *sheet) {
            sheet->PressButton(Sheet::ID_WIZNEXT);
            // The stored data file is valid as it stands, so the page is left without touching it.
            sheet->PressButton(Sheet::ID_WIZNEXT);
            ASSERT_EQ(sheet->GetActiveIndex(), 2);
            // While the subfolder is in use its path is fixed: neither the button nor the box can
            // change it.
            EXPECT_FALSE(enabled(sheet, Icons::ID_SELECT_FOLDER));
            EXPECT_FALSE(enabled(sheet, Icons::IDC_FOLDER));
            EXPECT_EQ(control<QComboBox>(sheet, Icons::IDC_FOLDER)->currentText(), subfolder);
            EXPECT_EQ(label(sheet, Icons::IDC_STATUS),
                pf::loadString(IDS_SW_FOLDER_DOES_NOT_EXIST) + QLatin1Char(' ')
                    + pf::loadString(IDS_VRC_PRESS_CREATE_NEW_FOLDER));
            EXPECT_FALSE(enabled(sheet, Sheet::ID_WIZNEXT));
            // The new folder is empty, and that is enough for Next.
            click(sheet, Icons::ID_CREATE_FOLDER);
            EXPECT_TRUE(QFileInfo(subfolder).isDir());
            EXPECT_TRUE(enabled(sheet, Sheet::ID_WIZNEXT));
            // Unchecked, the folder of the combo box is the one examined.
            click(sheet, Icons::IDC_USE_SUBFOLDER);
            EXPECT_TRUE(enabled(sheet, Icons::ID_SELECT_FOLDER));
            EXPECT_EQ(control<QComboBox>(sheet, Icons::IDC_FOLDER)->itemText(0), m_icons);
            type(sheet, Icons::IDC_FOLDER, m_icons);
            sheet->PressButton(Sheet::ID_WIZNEXT);
            pressFinish(sheet);
            sheet->PressButton(Sheet::ID_WIZFINISH);
        },
        true);
    EXPECT_EQ(result, 0);
    // The icons come from MyIcons, the folder typed after the box was unchecked, and not from the
    // empty subfolder.
    EXPECT_EQ(
        readLinksData(m_desktop).icons, (QStringList { QStringLiteral("a.ico"), QStringLiteral("b.ico") }));
    // Portable: the history goes to the Roamix keys, not to the program's.
    const QString roamix = QStringLiteral("Software\\Corvana\\Velunor Link Roamix\\");
    // The 1 seeded above has become 0 because the box was unchecked.
    EXPECT_EQ(
        RegReadDword(kUser, roamix + QStringLiteral("Settings"), QStringLiteral("Use Data Folder"), 7), 0u);
    EXPECT_EQ(RegGetString(kUser, roamix + QStringLiteral("Recent Icons Directory"), QStringLiteral("0"), {}),
        m_icons);
    // Checks the Settings key and not the whole program key, which exists through the icon folder
    // seeded above.
    EXPECT_FALSE(pf::Registry::program().keyExists(
        kUser, QStringLiteral("Software\\Corvana\\Velunor Link\\Settings")));
}
