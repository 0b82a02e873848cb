// The previewer object: its viewer list, its extension table, the answers
// of its interfaces, and what ShowFile decides with viewers that answer as
// told.

#include "FakeViewers.h"
#include "platform/core/SystemError.h"
#include "platform/shell/IdList.h"
#include "view/previewer/ViewerWindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vrtest;

namespace {

// Position i of the result is the viewer at index i, so a comparison with an expected vector
// checks both the members and their order.
std::vector<int> listed(IPreviewer *p)
{
    std::vector<int> types;
    for (int i = 0; i < p->GetViewerCount(); ++i)
        types.push_back(p->GetViewerType(i));
    return types;
}

// A previewer with a frame that keeps its message.
struct Shown
{
    // The maker goes in before Create, so the previewer can get this object's own frame. The
    // lambda captures this, so a Shown must not be copied or moved while its maker is set.
    Shown()
    {
        ViewerWindowMakers makers;
        makers.frame = [this](CPreviewer *) -> IViewerFrame * { return &frame; };
        setViewerWindowMakers(makers);
        previewer = makePreviewer();
        window = query<IPreviewerWindow>(previewer.get(), IID_IPreviewerWindow);
        window->Create(0, 0x40000000, PreviewerRect { 0, 0, 100, 100 }, nullptr, 1);
    }
    // Both references go before the makers are cleared. The frame is a member, so it is destroyed
    // only after this body has run and is still there for whatever the releases do with it.
    ~Shown()
    {
        window.reset();
        previewer.reset();
        // Replaces the lambda that holds this; left in place, it would point to a dead object in
        // the next test.
        setViewerWindowMakers({});
    }
    // The buffer is read up to its null, so the call has to terminate it even when nothing is
    // shown; the address is then an empty string.
    QString address()
    {
        char buffer[4096];
        previewer->GetCurrentAddress(buffer, int(sizeof buffer));
        return QString::fromUtf8(buffer);
    }
    // The UTF-8 bytes are a temporary that lives until the call returns. The result pointer
    // receives the error number, and null leaves it out for tests that look only at the answer.
    int show(const QString &address, int *result = nullptr)
    {
        return window->ShowFile(address.toUtf8().constData(), result);
    }
    // Declared before the two pointers, and so destroyed after them.
    FakeFrame frame;
    pf::ComPtr<IPreviewer> previewer;
    pf::ComPtr<IPreviewerWindow> window;
};

} // namespace

TEST(PreviewerViewerList, AddAndRemoveKeepTheOrderAndTheCurrentViewer)
{
    // Each pair gives a type number and the script its fake follows; {} is the default script. The
    // fakes are declared before the previewer here and in the other tests, so they outlive it.
    FakeViewerTypes fakes({ { 1, {} }, { 4, {} }, { 64, {} } });
    auto p = makePreviewer();
    struct Case
    {
        std::vector<int> before;
        int type, position;
        // The index of the viewer after the call, or -1 when it was not added.
        int answer;
        std::vector<int> after;
    };
    const Case cases[] = {
        { { 1, 4 }, 64, 0, 0, { 64, 1, 4 } },
        { { 1, 4 }, 4, 0, 1, { 1, 4 } }, // already listed: its index, no change
        { { 1, 4 }, 64, -1, 2, { 1, 4, 64 } }, // below 0 appends
        { { 1, 4 }, 64, 9, 2, { 1, 4, 64 } }, // past the end appends
        { { 1 }, 0, 0, -1, { 1 } }, { { 1 }, 2, 0, -1, { 1 } }, // a retired type is never made
    };
    for (const Case &c : cases) {
        // One previewer serves all the cases, so the list must be emptied or viewers of the last
        // case would count as already listed.
        p->Reset();
        for (int t : c.before)
            p->AddViewer(t, -1);
        EXPECT_EQ(p->AddViewer(c.type, c.position), c.answer) << c.type << " at " << c.position;
        EXPECT_EQ(listed(p.get()), c.after);
    }
    p->Reset();
    for (int t : { 1, 4, 64 })
        p->AddViewer(t, -1);
    // Removal answers the index the viewer had, or -1 if the type is not in the list. Taking 4 out
    // of { 1, 4, 64 } answers 1, and 64 moves from index 2 to index 1.
    EXPECT_EQ(p->RemoveViewer(0), -1);
    EXPECT_EQ(p->RemoveViewer(32), -1);
    EXPECT_EQ(p->RemoveViewer(4), 1);
    EXPECT_EQ(listed(p.get()), (std::vector<int> { 1, 64 }));
    EXPECT_EQ(p->FindViewer(64), 1);
    EXPECT_EQ(p->FindViewer(0), -1);
    // An index outside the list answers 0, a number that AddViewer refuses as a type, so it cannot
    // be mistaken for a viewer.
    EXPECT_EQ(p->GetViewerType(-1), 0);
    EXPECT_EQ(p->GetViewerType(5), 0);
}

TEST(PreviewerViewerList, AViewerThatCannotBeMadeStaysOut)
{
    FakeViewerScript refuses;
    // The fake refuses to be created. The add must then answer -1 and leave no entry behind, or
    // the list would hold a viewer that does not exist.
    refuses.create = false;
    FakeViewerTypes fakes({ { 1, {} }, { 64, refuses } });
    auto p = makePreviewer();
    EXPECT_EQ(p->AddViewer(64, 0), -1);
    EXPECT_EQ(p->GetViewerCount(), 0);
}

TEST(PreviewerViewerList, RemovingAnEarlierViewerKeepsTheShownOne)
{
    QTemporaryDir dir;
    const QString file = writeTestFile(dir, QStringLiteral("a.txt"), "text");
    FakeViewerScript no;
    // The answer 2 declines the file, so it passes 1 and 4 and reaches 64, the last in the list.
    no.canShow = 2;
    FakeViewerTypes fakes({ { 1, no }, { 4, no }, { 64, {} } });
    Shown s;
    for (int t : { 1, 4, 64 })
        s.previewer->AddViewer(t, -1);
    ASSERT_EQ(s.show(file), show_result::Shown);
    EXPECT_EQ(s.previewer->GetActiveViewerType(), 64);
    // 64 slides from index 2 to index 1. The previewer must still name it as active and not
    // whatever its old index now points to.
    s.previewer->RemoveViewer(1);
    EXPECT_EQ(s.previewer->GetActiveViewerType(), 64);
    // Removing the active viewer itself leaves none active, which is answered as type 0.
    s.previewer->RemoveViewer(64);
    EXPECT_EQ(s.previewer->GetActiveViewerType(), 0);
}

TEST(PreviewerNames, TextsFollowTheLengthRules)
{
    FakeViewerTypes fakes({ { 64, FakeViewerScript() } });
    auto p = makePreviewer();
    char small[4];
    char big[256];
    // A null buffer asks for the size needed: 14 characters and the null make 15. A buffer that is
    // too small gets 0, not a shortened name.
    EXPECT_EQ(p->GetViewerName(64, nullptr, 0), 15); // "Velunor Viewer" + 1
    EXPECT_EQ(p->GetViewerName(64, small, 4), 0);
    EXPECT_EQ(p->GetViewerName(64, big, 256), 15);
    EXPECT_STREQ(big, "Velunor Viewer");
    EXPECT_EQ(p->GetViewerName(7, big, 256), 0);
    // The web page viewer goes by a name of the program's own.
    EXPECT_EQ(p->GetViewerName(1, big, 256), 16);
    EXPECT_STREQ(big, "Web Page Viewer");
    // This count leaves out the null: the text has 17 characters and the answer is 17, while
    // GetViewerName answers 15 for 14 characters.
    EXPECT_EQ(p->GetViewerFileMasks(4, big, 256), 17);
    EXPECT_STREQ(big, "*.doc, *.xls, ...");
    EXPECT_EQ(p->GetViewerFileMasks(4, small, 4), 0);
    // A null buffer is no question about the size here, whatever length comes with it; the answer
    // is 0.
    EXPECT_EQ(p->GetViewerFileMasks(4, nullptr, 256), 0);
    // With nothing shown the address is empty and needs one byte, for its null.
    EXPECT_EQ(p->GetCurrentAddress(nullptr, 0), 1);
    for (int t : { 1, 4, 64 })
        EXPECT_EQ(p->IsValidViewerType(t), pf::S_OK);
    for (int t : { 0, 2, 8, 16, 32, 101 })
        EXPECT_EQ(p->IsValidViewerType(t), pf::E_FAIL) << t;
}

TEST(PreviewerInterfaces, QueryAnswersTheSevenAndOneIdentity)
{
    auto p = makePreviewer();
    const pf::Guid answered[]
        = { pf::IID_IUnknown, IID_IPreviewer, IID_IPreviewerWindow, IID_IPreviewerCommands,
              IID_IPreviewerOptions, IID_IPreviewerAssociations, IID_IPreviewerBrowser, IID_IPreviewerMenus };
    // By the rules of COM, asking any interface of an object for IUnknown gives the same pointer.
    // This first one is what the loop compares with, and its reference is held until the loop is
    // done.
    void *identity = nullptr;
    p->QueryInterface(pf::IID_IUnknown, &identity);
    for (const pf::Guid &iid : answered) {
        void *out = nullptr;
        ASSERT_EQ(p->QueryInterface(iid, &out), pf::S_OK) << iid.toRegistryString().toStdString();
        // A COM interface begins with the three methods of IUnknown, so the untyped pointer can be
        // used as one whichever interface was asked for.
        auto *unknown = static_cast<pf::IUnknown *>(out);
        void *back = nullptr;
        unknown->QueryInterface(pf::IID_IUnknown, &back);
        EXPECT_EQ(back, identity);
        // Each query that succeeds adds a reference, so both pointers of the round are released.
        static_cast<pf::IUnknown *>(back)->Release();
        unknown->Release();
    }
    static_cast<pf::IUnknown *>(identity)->Release();
    for (const pf::Guid &iid : { IID_IPreviewerSite, IID_IRecorderService, previewerIid(0x545B3889) }) {
        // Starts as a non-null value, so the check for null below proves that the refusing call
        // clears the pointer itself.
        void *out = reinterpret_cast<void *>(1);
        EXPECT_EQ(p->QueryInterface(iid, &out), pf::E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    auto browser = query<IPreviewerBrowser>(p.get(), IID_IPreviewerBrowser);
    // Without a web viewer a web command does nothing and succeeds.
    EXPECT_EQ(browser->ExecWebCommand(web_command::ReadyState, 0), pf::S_OK);
}

TEST(PreviewerAssociations, ExtensionsCompareWithCase)
{
    auto p = makePreviewer();
    auto a = query<IPreviewerAssociations>(p.get(), IID_IPreviewerAssociations);
    // A null extension and the type 0 are both refused, and neither leaves a row: the count below
    // is 2.
    EXPECT_EQ(a->SetAssociation(nullptr, 64), pf::E_INVALIDARG);
    EXPECT_EQ(a->SetAssociation("jpg", 0), pf::E_INVALIDARG);
    // Two rows result from three calls: "jpg" and "JPG" differ in their bytes, and the third call
    // only changes the type of the first row from 1 to 4.
    a->SetAssociation("jpg", 1);
    a->SetAssociation("JPG", 64);
    a->SetAssociation("jpg", 4); // the same bytes: changed in place
    EXPECT_EQ(a->GetAssociationCount(), 2);
    char ext[8];
    int type = 0;
    // The table keeps a reading position between calls to NextAssociation; this puts it back to
    // the first row.
    a->ResetEnumeration();
    ASSERT_EQ(a->NextAssociation(ext, 8, &type), pf::S_OK);
    EXPECT_STREQ(ext, "jpg");
    EXPECT_EQ(type, 4);
    // The refused row is not offered again: the next call has room enough and still finds the end
    // of the table.
    ASSERT_EQ(a->NextAssociation(ext, 3, &type), pf::E_INVALIDARG); // "JPG" needs 4 bytes
    EXPECT_EQ(a->NextAssociation(ext, 8, &type), pf::S_FALSE);
    // "Jpg" has the bytes of neither row, so nothing is removed.
    EXPECT_EQ(a->RemoveAssociation("Jpg"), pf::E_FAIL);
    EXPECT_EQ(a->RemoveAssociation("JPG"), pf::S_OK);
    EXPECT_EQ(a->GetAssociationCount(), 1);
}

TEST(PreviewerAssociations, ExtensionsOfATypeJoinBySeparator)
{
    auto p = makePreviewer();
    auto a = query<IPreviewerAssociations>(p.get(), IID_IPreviewerAssociations);
    // Starts as a non-null value, to show that the call sets it to null when there is nothing to
    // return.
    char *out = reinterpret_cast<char *>(1);
    int length = -1;
    EXPECT_EQ(a->GetExtensionsOfType(64, &out, &length, ';'), pf::S_FALSE); // empty table
    EXPECT_EQ(out, nullptr);
    a->SetAssociation("jpg", 64);
    a->SetAssociation("doc", 1);
    a->SetAssociation("png", 64);
    struct Case
    {
        int type;
        char separator;
        QByteArray text;
    };
    // Matches come in the order of the table. Two of them have the separator only between them,
    // but a single one is followed by it: "doc;". With 0 as the separator the last extension gets
    // its own null, so the length is 8 and must be given to QByteArray, which would otherwise stop
    // at the first null. The type 101 takes the rows of all types.
    const Case cases[] = {
        { 64, ';', QByteArray("jpg;png") },
        { 64, 0, QByteArray("jpg\0png\0", 8) },
        { 101, ',', QByteArray("jpg,doc,png") },
        { 1, ';', QByteArray("doc;") },
    };
    for (const Case &c : cases) {
        ASSERT_EQ(a->GetExtensionsOfType(c.type, &out, &length, c.separator), pf::S_OK);
        EXPECT_EQ(length, c.text.size()) << c.type;
        EXPECT_EQ(QByteArray(out, length), c.text) << c.type;
        // One more null follows the text and is not part of the length.
        EXPECT_EQ(out[length], 0);
        // The text is allocated by the call and belongs to the caller, who frees it with
        // shellFree.
        pf::shell::shellFree(out);
    }
    // A valid type without rows gets the same answer as an empty table, while 0 is an invalid
    // argument.
    EXPECT_EQ(a->GetExtensionsOfType(4, &out, &length, ';'), pf::S_FALSE);
    EXPECT_EQ(a->GetExtensionsOfType(0, &out, &length, ';'), pf::E_INVALIDARG);
}

TEST(PreviewerAssociations, DefaultExtensionsNeedTheirWholeLength)
{
    auto p = makePreviewer();
    auto a = query<IPreviewerAssociations>(p.get(), IID_IPreviewerAssociations);
    char buffer[200];
    // The text has 11 characters, 12 bytes with its null, yet 12 is refused and 13 accepted: the
    // call wants one byte more than it fills with text and null.
    EXPECT_EQ(a->GetDefaultExtensions(4, buffer, 12, ';'), pf::E_INVALIDARG);
    ASSERT_EQ(a->GetDefaultExtensions(4, buffer, 13, ';'), pf::S_OK);
    EXPECT_STREQ(buffer, "doc;xls;ppt");
    ASSERT_EQ(a->GetDefaultExtensions(64, buffer, 200, '|'), pf::S_OK);
    EXPECT_STREQ(buffer, "bmp|emf|gif|ico|jpg|jpeg|pcx|png|tif|tiff|tga|txt|wbmp|wmf");
    EXPECT_EQ(a->GetDefaultExtensions(7, buffer, 200, ';'), pf::E_INVALIDARG);
    // The extension is looked for as a part of the joined text, not as a whole entry.
    EXPECT_EQ(a->IsDefaultExtension(64, "if"), pf::S_OK); // inside "gif"
    EXPECT_EQ(a->IsDefaultExtension(64, "doc"), pf::E_FAIL);
    // A type without default extensions accepts any extension here, though GetDefaultExtensions
    // refuses the same type.
    EXPECT_EQ(a->IsDefaultExtension(7, "anything"), pf::S_OK);
}

TEST(PreviewerShowFile, ArchivesLockedFilesAndEmptyListsBecomeMessages)
{
    QTemporaryDir dir;
    const QString zip = writeTestFile(dir, QStringLiteral("a.ZIP"), "PK");
    const QString locked = writeTestFile(dir, QStringLiteral("locked.txt"), "text");
    QStringList calls;
    FakeViewerScript all;
    all.calls = &calls;
    FakeViewerTypes fakes({ { 64, all } });
    Shown s;
    // The empty list is noticed before the archive: the same file gets a different answer once a
    // viewer is added.
    EXPECT_EQ(s.show(zip), show_result::NoViewers);
    EXPECT_EQ(s.frame.message,
        QStringLiteral("There are no viewers registered. Please register viewers using Zarivaz Uraviv."));
    s.previewer->AddViewer(64, 0);
    // Starts at -1, a value not expected from any call, so a result that was not written would
    // show.
    int result = -1;
    EXPECT_EQ(s.show(zip, &result), show_result::MessageShown);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(s.frame.message,
        QStringLiteral("Cannot display contents of \"%1\". File format not supported.").arg(zip));
    EXPECT_TRUE(s.frame.icon);
    // Another process holds the file exclusively.
    const int fd = ::open(QFile::encodeName(locked).constData(), O_RDONLY);
    // The lock belongs to the open file, which the child shares after the fork. The parent can
    // close its own descriptor and the lock stays until the child is killed.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::sleep(30); // holds the inherited lock until killed
        ::_exit(0);
    }
    ::close(fd);
    // The refusal comes as an answer and not as a wait: ShowFile returns while the child still
    // holds the lock.
    EXPECT_EQ(s.show(locked, &result), show_result::MessageShown);
    EXPECT_EQ(result, 32);
    EXPECT_EQ(s.frame.message,
        QStringLiteral("Cannot display contents of \"%1\".\n%2")
            .arg(locked, pf::systemErrorText(32).trimmed()));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Neither the archive nor the locked file reached a viewer, not even with CanShow. This is
    // checked before the missing file is tried, so it says nothing about that one.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(s.show(dir.filePath(QStringLiteral("missing.txt")), &result), show_result::MessageShown);
    EXPECT_EQ(result, 2); // ERROR_FILE_NOT_FOUND
}

TEST(PreviewerShowFile, AssociationsAskTheirViewerFirst)
{
    QTemporaryDir dir;
    // The upper-case ending finds the row "jpg" set below, although the table itself compares with
    // case; the association must therefore be stored in lower case to match.
    const QString jpg = writeTestFile(dir, QStringLiteral("p.JPG"), "x");
    QStringList calls;
    FakeViewerScript web;
    web.calls = &calls;
    FakeViewerScript image;
    image.calls = &calls;
    image.show = 2; // "let another viewer try"
    FakeViewerTypes fakes({ { 1, web }, { 64, image } });
    Shown s;
    s.previewer->AddViewer(1, -1);
    s.previewer->AddViewer(64, -1);
    // The association outranks the list: viewer 1 stands first there, but 64 is asked first.
    query<IPreviewerAssociations>(s.previewer.get(), IID_IPreviewerAssociations)->SetAssociation("jpg", 64);
    EXPECT_EQ(s.show(jpg), show_result::Shown);
    // Viewer 64 accepts in CanShow and then passes the file on in ShowFile, so the list is tried
    // next. 64 is not asked a second time, and 1 shows the file.
    const QStringList expected { QStringLiteral("64 CanShow ") + jpg, QStringLiteral("64 ShowFile ") + jpg,
        QStringLiteral("1 CanShow ") + jpg, QStringLiteral("1 ShowFile ") + jpg };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(s.previewer->GetActiveViewerType(), 1);
    EXPECT_EQ(s.address(), jpg);
}

TEST(PreviewerShowFile, ViewerAnswersDecideTheResult)
{
    QTemporaryDir dir;
    const QString file = writeTestFile(dir, QStringLiteral("f.dat"), "x");
    struct Case
    {
        // What the single viewer answers, followed by what ShowFile must return, the error number
        // it must write and whether the frame must end up with a message.
        FakeViewerScript script;
        int result;
        int error;
        bool message;
    };
    FakeViewerScript canShowFails;
    // The answer 1 is a failure and carries its error number, from CanShow and ShowFile alike. The
    // answer 2 only declines; with no other viewer left that becomes NotSupported with error 0.
    canShowFails.canShow = 1;
    canShowFails.error = 5;
    FakeViewerScript declines;
    declines.canShow = 2;
    FakeViewerScript showFails;
    showFails.show = 1;
    showFails.error = 13;
    const Case cases[] = {
        { {}, show_result::Shown, 0, false },
        { canShowFails, show_result::MessageShown, 5, true },
        { declines, show_result::NotSupported, 0, true },
        { showFails, show_result::MessageShown, 13, true },
    };
    for (const Case &c : cases) {
        // Made anew for each case, before the Shown that uses it, so it is also destroyed after
        // it.
        FakeViewerTypes fakes({ { 64, c.script } });
        Shown s;
        s.previewer->AddViewer(64, 0);
        int error = -1;
        EXPECT_EQ(s.show(file, &error), c.result);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.frame.HasMessage(), c.message) << s.frame.message.toStdString();
        // A message counts as content just as a shown file does, so HasContent alone does not tell
        // that a viewer is active.
        EXPECT_EQ(s.previewer->HasContent(), c.result == show_result::Shown || c.message);
    }
}

TEST(PreviewerShowFile, AShortcutShowsItsTargetAndKeepsItsOwnAddress)
{
    QTemporaryDir dir;
    const QString target = writeTestFile(dir, QStringLiteral("t.txt"), "text");
    // The target is a plain path, not an address with a scheme. This shortcut ends its lines with
    // CR LF and the one below with LF alone; both forms must be read.
    const QString url = writeTestFile(
        dir, QStringLiteral("link.url"), "[InternetShortcut]\r\nURL=" + QFile::encodeName(target) + "\r\n");
    QStringList calls;
    FakeViewerScript viewer;
    viewer.calls = &calls;
    FakeViewerTypes fakes({ { 64, viewer } });
    Shown s;
    s.previewer->AddViewer(64, 0);
    EXPECT_EQ(s.show(url), show_result::Shown);
    EXPECT_EQ(calls.last(), QStringLiteral("64 ShowFile ") + target);
    // The viewer gets the path of the target, but the address stays that of the shortcut the
    // caller asked for.
    EXPECT_EQ(s.address(), url);
    // A shortcut to itself ends.
    const QString self = writeTestFile(dir, QStringLiteral("self.url"),
        "[InternetShortcut]\nURL=" + QFile::encodeName(dir.filePath(QStringLiteral("self.url"))) + "\n");
    // Following this shortcut leads back to itself, so the call must give up after some step and
    // return without having shown anything.
    EXPECT_NE(s.show(self), show_result::Shown);
}

TEST(PreviewerShowFile, AnHttpsAddressIsNotOpenedAsAFile)
{
    QStringList calls;
    FakeViewerScript viewer;
    viewer.calls = &calls;
    FakeViewerTypes fakes({ { 1, viewer } });
    Shown s;
    s.previewer->AddViewer(1, 0);
    int error = -1;
    // No file of this name exists, so treating the address as a path would end in a message with
    // an error number. It must reach the viewer unchanged instead, with error 0.
    EXPECT_EQ(s.show(QStringLiteral("https://127.0.0.1/page"), &error), show_result::Shown);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(calls.last(), QStringLiteral("1 ShowFile https://127.0.0.1/page"));
}

TEST(PreviewerShowItem, AFolderItemShowsNothingAndTheSameItemIsNotShownAgain)
{
    QTemporaryDir dir;
    FakeViewerTypes fakes({ { 64, FakeViewerScript() } });
    Shown s;
    s.previewer->AddViewer(64, 0);
    const QString file = writeTestFile(dir, QStringLiteral("x.txt"), "x");
    // Something has to be on show first, or the checks for an empty address and no active viewer
    // would hold even if ShowItem cleared nothing.
    ASSERT_EQ(s.show(file), show_result::Shown);
    const pf::u8 empty[2] = { 0, 0 }; // the desktop: not a file-system file
    EXPECT_EQ(s.window->ShowItem(empty, nullptr), show_result::NotSupported);
    EXPECT_EQ(s.address(), QString());
    EXPECT_EQ(s.previewer->GetActiveViewerType(), 0);
    // Shown here means only that there was nothing to change: no viewer is active after the first
    // call.
    EXPECT_EQ(s.window->ShowItem(empty, nullptr), show_result::Shown); // the same item: nothing happens
}

TEST(PreviewerCommands, PromptsAreCutAtTheLineBreakAndToTheBuffer)
{
    auto p = makePreviewer();
    auto c = query<IPreviewerCommands>(p.get(), IID_IPreviewerCommands);
    char buffer[64];
    ASSERT_TRUE(c->GetCommandPrompt(12, buffer, 64));
    EXPECT_STREQ(buffer, "Zoom In");
    // Five bytes hold four characters and the null. Unlike GetViewerName, this call shortens the
    // text and still succeeds.
    ASSERT_TRUE(c->GetCommandPrompt(0, buffer, 5));
    EXPECT_STREQ(buffer, "Goes");
    // A number without a prompt answers false.
    EXPECT_FALSE(c->GetCommandPrompt(9, buffer, 64));
}

TEST(PreviewerOptions, OptionsCopyBetweenPreviewers)
{
    FakeViewerTypes fakes({ { 1, {} }, { 4, {} }, { 64, {} } });
    auto a = makePreviewer();
    // The order 64, 1 is not that of the numbers, so the copy is seen to keep the order of the
    // list.
    a->AddViewer(64, -1);
    a->AddViewer(1, -1);
    query<IPreviewerAssociations>(a.get(), IID_IPreviewerAssociations)->SetAssociation("txt", 64);
    auto options = query<IPreviewerOptions>(a.get(), IID_IPreviewerOptions);
    int types[2] = {};
    PreviewerOptionsRecord record;
    record.optionBits = previewer_option::SuppressScriptErrors;
    record.showShortcutsAsFiles = 1;
    options->SetOptions(&record);
    auto b = makePreviewer();
    // The viewers, the option values and the associations are all copied by this one call; each is
    // checked below.
    ASSERT_EQ(query<IPreviewerOptions>(b.get(), IID_IPreviewerOptions)->CopyOptionsFrom(a.get()), pf::S_OK);
    EXPECT_EQ(listed(b.get()), (std::vector<int> { 64, 1 }));
    PreviewerOptionsRecord read;
    // The caller provides the array and says in viewerCount how many types fit. GetOptions fills
    // it and answers the number of viewers, here 2.
    read.viewerCount = 2;
    read.viewerTypes = types;
    EXPECT_EQ(query<IPreviewerOptions>(b.get(), IID_IPreviewerOptions)->GetOptions(&read), 2);
    EXPECT_EQ(read.optionBits, previewer_option::SuppressScriptErrors);
    EXPECT_EQ(read.showShortcutsAsFiles, 1);
    EXPECT_EQ(types[0], 64);
    EXPECT_EQ(query<IPreviewerAssociations>(b.get(), IID_IPreviewerAssociations)->GetAssociationCount(), 1);
}

TEST(PreviewerSite, ANullSiteDropsTheOldOne)
{
    auto p = makePreviewer();
    // The null is reported as an invalid argument even though passing it is how a site is dropped.
    EXPECT_EQ(p->SetSite(nullptr), pf::E_INVALIDARG);
    // The 4 in the second argument turns on a flag that is read without a previewer, so it is
    // shared by the module. The call with 0 turns it off again and keeps it from leaking into
    // later tests.
    EXPECT_EQ(p->SetHostFeatures(0, 4), pf::S_OK);
    EXPECT_TRUE(previewer_module::loginItems());
    p->SetHostFeatures(0, 0);
    EXPECT_FALSE(previewer_module::loginItems());
}
