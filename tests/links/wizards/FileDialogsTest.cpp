// The links library's file dialogs and folder replace question, answered as
// a user would through their controls: the export save dialog with and
// without its box, the import open dialog, the replace question's texts,
// icons and buttons, and both reached from the tree's copy and the views'
// export, whose file is read back.
// VR_SHOT_DIR=<dir> saves pictures of the dialogs.

#include "tests/links/core/FolderTestSupport.h"
#include "tests/links/views/LinksNamespace.h"
#include "tests/support/GTestQt.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WaitFor.h"

#include "links/wizards/FileDialogs.h"

#include "links/core/DataFile.h"
#include "links/core/IconFiles.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinksExchange.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/core/TreeOperations.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

using namespace linktest;

namespace {

// Controls carry their number as object name, so an id such as 3014 finds the widget named "3014".
// Null means that the dialog has no such control of type T.
template <typename T> T *control(QWidget *w, int id)
{
    return w->findChild<T *>(QString::number(id));
}

// Answers a file dialog: into `folder`, the name typed, then OK or Cancel.
struct FileAnswer
{
    // Left empty, the dialog stays in the folder it opened in, which lets a test check the
    // starting folder through the path that comes back.
    QString folder;
    QString name;
    bool ok = true;
    // Called before the folder and the name are changed, so it sees the dialog as it opened. It
    // may be left empty, and is then skipped.
    std::function<void(QFileDialog *)> look;
};

// The caller has to keep the returned scope in a variable for as long as dialogs should be
// answered. The lambda copies the answer, because callers pass a temporary that is gone once this
// call's statement ends.
pf::ui::ModalResponderScope answerFile(const FileAnswer &a)
{
    return pf::ui::ModalResponderScope([a](const pf::ui::ModalRequest &r) {
        auto *d = qobject_cast<QFileDialog *>(r.dialog);
        // An EXPECT with its own return is used since the ASSERT macros return nothing, while this
        // lambda has to return an int.
        EXPECT_TRUE(d);
        if (!d)
            return int(pf::ui::IDCANCEL);
        if (a.look)
            a.look(d);
        // The folder is set before the name, because a bare file name is taken relative to the
        // folder the dialog is in.
        if (!a.folder.isEmpty())
            d->setDirectory(a.folder);
        // "fileNameEdit" is the name Qt gives the input field of its own file dialog. A native
        // system dialog has no such child widget.
        if (!a.name.isEmpty())
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(a.name);
        // QFileDialog declares accept as protected, while QDialog has it public. The call through
        // the base still runs the file dialog's own version, with its checks of the name.
        if (a.ok)
            static_cast<QDialog *>(d)->accept();
        else
            d->reject();
        return d->result();
    });
}

} // namespace

// The box shows only when asked for, starts as preset, and comes back as
// ticked; without the box the answer is always 1. The folder the user
// looked at comes back whatever the answer.
TEST(ExportFileDialog, TheBoxAndTheFolderComeBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The dialog opens in the temporary folder and the user moves to this one, so the folder that
    // comes back can be told apart from the one that was set.
    QDir(dir.path()).mkdir(QStringLiteral("Other"));
    const QString other = dir.filePath(QStringLiteral("Other"));
    const struct
    {
        const char *name;
        bool showBox;
        int preset;
        bool tick; // the user's tick when the box shows
        bool ok;
        // Compared only when the dialog is accepted, so the 0 in the cancelled row is not checked.
        // A preset of 1 that the user clears gives 0; with no box, a preset of 0 still gives 1.
        int boxState;
    } rows[] = {
        { "box ticked", true, 0, true, true, 1 },
        { "box left clear", true, 0, false, true, 0 },
        { "box preset and cleared", true, 1, false, true, 0 },
        { "no box", false, 0, false, true, 1 },
        { "cancelled", true, 0, true, false, 0 },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // Stays false until the box has been looked at, so the later check also proves that the
        // dialog was answered and the box was found.
        bool presetSeen = false;
        auto scope
            = answerFile({ other, QStringLiteral("out"), r.ok, [&](QFileDialog *d) {
                              EXPECT_EQ(d->windowTitle(), QStringLiteral("Select a File"));
                              EXPECT_EQ(d->directory().absolutePath(), dir.path());
                              auto *box = control<QCheckBox>(d, 3014);
                              // A failed ASSERT leaves this inner lambda alone; the answer to the
                              // dialog still goes on, so DoModal can return.
                              ASSERT_EQ(box != nullptr, r.showBox);
                              if (!box)
                                  return;
                              EXPECT_EQ(box->text(), QStringLiteral("Include &Desktop Shortcuts (VFolders)"));
                              // The preset has to be read before the next line puts the user's
                              // tick over it.
                              presetSeen = box->isChecked() == (r.preset != 0);
                              box->setChecked(r.tick);
                          } });
        CExportFileDialog dialog(
            QStringLiteral("Work.vrx"), QStringLiteral("VR Exported Files (*.vrx)|*.vrx||"), r.showBox);
        // The folder and the box state are the dialog's starting values and are set before it
        // runs. The answers are read through currentFolder() and boxState() afterwards.
        dialog.m_strCurrentFolder = dir.path();
        dialog.m_nBoxState = r.preset;
        // 1 stands for OK and 2 for Cancel, as with the button ids.
        EXPECT_EQ(dialog.DoModal(), r.ok ? 1 : 2);
        if (r.showBox) {
            EXPECT_TRUE(presetSeen);
        }
        EXPECT_EQ(dialog.currentFolder(), other) << "the folder the user went to";
        if (r.ok) {
            EXPECT_EQ(dialog.boxState(), r.boxState);
            EXPECT_EQ(dialog.GetPathName(), other + QStringLiteral("/out.vrx")) << "the extension is added";
        }
    }
}

TEST(SelectFileDialog, OpensInTheInitialFolderAndAnswersTheChosenFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vrtest::writeFileBytes(dir.filePath(QStringLiteral("links.opml")), "<opml/>");
    // No folder is given, just a bare name. The full path expected at the end can therefore come
    // out right only if the dialog opened in the initial folder.
    auto scope = answerFile({ {}, QStringLiteral("links.opml"), true, [&](QFileDialog *d) {
                                 EXPECT_EQ(d->windowTitle(), QStringLiteral("Select a File"));
                                 EXPECT_EQ(d->directory().absolutePath(), dir.path());
                                 EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
                             } });
    CSelectFileDialog dialog(QStringLiteral("OPML Files (*.opml)|*.opml||"));
    dialog.m_strInitialFolder = dir.path();
    // Stops the test on a cancel, since the path is worth checking only after a file was chosen.
    ASSERT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.GetPathName(), dir.filePath(QStringLiteral("links.opml")));
}

// The question names the folder in quotes, dates both and shows each
// folder's icon: its own file from the icon cache, else its type's; a
// missing icon file leaves the place empty. Each button is its answer.
TEST(ConfirmFolderReplaceDialog, ShowsBothFoldersAndAnswersByButton)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Module module;
    // Points the icon cache at the temporary folder, where the test puts the one icon file it
    // needs.
    module.module.iconCacheFolder = dir.path();
    const pf::Guid own = pf::Guid::createNew();
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The file is named after the icon's key, which is how the dialog finds it. Writing it needs
    // Qt's ICO image plugin, and the assertion stops the test here if the save fails.
    ASSERT_TRUE(red.save(dir.filePath(IconKeyOf(own) + QStringLiteral(".ico")), "ICO"));

    FolderReplaceQuestion question;
    question.name = QStringLiteral("Reports");
    // The two dates differ, so labels filled the wrong way round would fail the checks below.
    question.existingModified = 46000.5;
    question.incomingModified = 46010.25;
    question.existingIcon = own;
    // The existing folder gets an icon of its own and the incoming one just a type, so a single
    // question covers both sources of an icon.
    question.incomingType = links::nodeContainer;
    const struct
    {
        const char *name;
        int button; // 0: Escape
        // The answer is the id of the pressed button, so "yes to all" gives 3059. Escape has no
        // button and gives the same 2 as Cancel.
        int answer;
    } rows[] = { { "yes", 3062, 3062 }, { "yes to all", 3059, 3059 }, { "no", 3060, 3060 },
        { "cancel", 2, 2 }, { "escape", 0, 2 } };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &req) {
            QDialog *d = req.dialog;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Velunor Bookmark - Confirm Folder Replace"));
            EXPECT_EQ(control<QLabel>(d, 3061)->text(), QStringLiteral("\"Reports\""));
            EXPECT_EQ(control<QLabel>(d, 3064)->text(), FormatDateTime(46000.5));
            EXPECT_EQ(control<QLabel>(d, 3065)->text(), FormatDateTime(46010.25));
            const QImage mine = control<QLabel>(d, 3066)->pixmap().toImage();
            // One pixel from the middle is enough: pure red can come only from the file written
            // above.
            EXPECT_EQ(mine.pixelColor(16, 16), QColor(Qt::red)) << "the folder's own icon";
            EXPECT_FALSE(control<QLabel>(d, 3067)->pixmap().isNull()) << "the container's icon";
            // Being the default button, "yes" is what Enter presses.
            EXPECT_TRUE(control<QPushButton>(d, 3062)->isDefault());
            if (r.button)
                control<QPushButton>(d, r.button)->click();
            else
                d->reject();
            return d->result();
        });
        CConfirmFolderReplaceDlg dialog;
        // The question is handed over before the dialog runs, because the responder already reads
        // the filled labels.
        dialog.SetFolders(question);
        EXPECT_EQ(dialog.DoModal(), r.answer);
    }
    // An icon file that is gone leaves its place empty.
    question.existingIcon = pf::Guid::createNew();
    // The scopes made in the loop ended with their passes, so this one answers the last dialog
    // alone.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &req) {
        EXPECT_TRUE(control<QLabel>(req.dialog, 3066)->pixmap().isNull());
        req.dialog->reject();
        return req.dialog->result();
    });
    CConfirmFolderReplaceDlg dialog;
    dialog.SetFolders(question);
    EXPECT_EQ(dialog.DoModal(), 2);
}

TEST(ConfirmFolderReplaceDialog, TheDefaultIconFollowsTheTypeAndTheLocation)
{
    const struct
    {
        pf::u16 type;
        const char *location;
        // The type decides first: 1 and 10 share slot 6, 3 and 6 share slot 4, while 8 and 66 have
        // no slot and give -1. For type 0 the location matters too: an empty one or "ab" gives 1,
        // a web address gives 2.
        int slot;
    } rows[] = {
        { 0, "", 1 },
        { 0, "ab", 1 },
        { 0, "http://x/", 2 },
        { 9, "/tmp/a.txt", 3 },
        { 1, "", 6 },
        { 10, "", 6 },
        { 2, "", 7 },
        { 3, "", 4 },
        { 6, "", 4 },
        { 7, "", 5 },
        { 8, "", -1 },
        { 66, "", -1 },
    };
    for (const auto &r : rows)
        EXPECT_EQ(CConfirmFolderReplaceDlg::DefaultIconKind(r.type, QString::fromLatin1(r.location)), r.slot)
            << r.type << " " << r.location;
}

namespace {

// Members are destroyed in reverse order, so the library goes before the file dialogs it was
// handed, and the temporary folder goes last. Keep this order when adding members.
class LinkFileDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        desktop.attach(dir.path());
        library.handIn(fileDialogs);
    }
    // Runs before the members are destroyed, so the desktop is detached while the folder it was
    // attached to still exists.
    void TearDown() override { desktop.detach(); }

    QTemporaryDir dir;
    LinksNamespace names;
    CLinkFileDialogs fileDialogs;
    Library library;
    AttachedDesktop desktop;
};

} // namespace

// Copying a folder onto one of the same name asks the replace question;
// its answer decides.
TEST_F(LinkFileDialogs, ACopyOntoAFolderOfTheSameNameAsksTheReplaceQuestion)
{
    CSF_Node *from = makeChild(library.root(), 0, QStringLiteral("From"));
    CSF_Node *to = makeChild(library.root(), 0, QStringLiteral("To"));
    // The two folders share a name but not a location, so the location tells afterwards which of
    // them is in place.
    makeChild(from, 0, QStringLiteral("Reports"), QStringLiteral("http://new.test/"));
    makeChild(to, 0, QStringLiteral("Reports"), QStringLiteral("http://old.test/"));
    // The rows share one tree, so their order matters. "No" and "cancel" leave the old folder for
    // the next row; "yes" replaces it for good and has to come last.
    const struct
    {
        const char *name;
        int button;
        const char *location;
    } rows[] = { { "no", 3060, "http://old.test/" }, { "cancel", 2, "http://old.test/" },
        { "yes", 3062, "http://new.test/" } };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        QStringList asked;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &req) {
            asked << control<QLabel>(req.dialog, 3061)->text();
            control<QPushButton>(req.dialog, r.button)->click();
            return req.dialog->result();
        });
        QString name = QStringLiteral("Reports");
        // Starts as yes, so the "no" and "cancel" rows can pass only if the dialog's answer is
        // written over it.
        int decision = replaceanswer::yes;
        CopyNodeToFolder(QStringLiteral("Velunor Bookmark\\From\\Reports"),
            QStringLiteral("Velunor Bookmark\\To"), &name, nullptr, false, nullptr, &decision, nullptr);
        // One entry means that the question was asked once for the copy, and with the right folder
        // name.
        EXPECT_EQ(asked, QStringList { QStringLiteral("\"Reports\"") });
        EXPECT_EQ(decision, r.button);
        // There is one folder whatever the answer: a "yes" replaces the old one and does not add a
        // second beside it.
        ASSERT_EQ(to->children().size(), 1u);
        EXPECT_EQ(to->children().front()->m_strLocation, QString::fromLatin1(r.location));
    }
}

// The views' export goes through the save dialog: the box decides whether
// virtual folders go out, the file is a valid links file that reads back,
// and the next export opens where the user last looked.
TEST_F(LinkFileDialogs, ExportGoesThroughTheSaveDialogAndItsBox)
{
    CSF_Node *work = makeChild(library.root(), 0, QStringLiteral("Work"));
    makeChild(work, 0, QStringLiteral("Page"), QStringLiteral("https://page.test/"));
    CSF_Node *shelf = makeChild(work, links::nodeVirtualFolder, QStringLiteral("Shelf"));
    QDir(dir.path()).mkdir(QStringLiteral("Out"));
    const QString out = dir.filePath(QStringLiteral("Out"));
    const std::vector<pf::shell::IdList> items { work->GetAbsoluteIdList() };
    // The unticked export comes first. The remembered folder can be checked only in the second
    // pass, because by then an earlier export has moved to Out.
    for (bool tick : { false, true }) {
        SCOPED_TRACE(tick);
        QString openedIn;
        auto scope = answerFile({ out, QStringLiteral("work"), true, [&](QFileDialog *d) {
                                     openedIn = d->directory().absolutePath();
                                     auto *box = control<QCheckBox>(d, 3014);
                                     // On a failure this leaves the look function before the null
                                     // box is used; the dialog is still answered.
                                     ASSERT_TRUE(box) << "a folder that is not virtual is offered the box";
                                     box->setChecked(tick);
                                 } });
        ASSERT_EQ(ExportItemsToFile(library.root(), items, nullptr), 0);
        if (tick) {
            EXPECT_EQ(openedIn, out) << "the last folder is kept";
        }
        const QString path = out + QStringLiteral("/work.vrx");
        // 0 means that the file is valid, which is settled before anything is imported from it.
        EXPECT_EQ(ValidateDataFile(path, nullptr), 0u);
        // Each pass imports into a new folder of its own, so a Shelf found there must come from
        // this pass's file.
        CSF_Node *into
            = makeChild(library.root(), 0, tick ? QStringLiteral("Ticked") : QStringLiteral("Clear"));
        ASSERT_EQ(ImportLinksFile(into, path, nullptr, nullptr), 0);
        NodeData *back = into->FindChildByName(QStringLiteral("Work"));
        ASSERT_TRUE(back);
        // Page is expected in both passes. It shows that the folder's content was exported, so an
        // absent Shelf is due to the box and not to an empty export.
        EXPECT_TRUE(back->FindChildByName(QStringLiteral("Page")));
        EXPECT_EQ(back->FindChildByName(QStringLiteral("Shelf")) != nullptr, tick);
        // Clears the way for the next pass, which writes the same name, and for the last check,
        // which expects no such file after a cancel.
        QFile::remove(path);
    }
    (void)shelf;
    // Cancelled: nothing is written.
    auto scope = answerFile({ out, QStringLiteral("work"), false, {} });
    // 2 is the cancel answer handed on by the export, distinct from the 0 of a successful one.
    EXPECT_EQ(ExportItemsToFile(library.root(), items, nullptr), 2);
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/work.vrx")));
}

TEST_F(LinkFileDialogs, Pictures)
{
    CConfirmFolderReplaceDlg replace;
    // No icon is set for the existing folder here, just a type for the incoming one.
    FolderReplaceQuestion question;
    question.name = QStringLiteral("Reports");
    question.existingModified = 46000.5;
    question.incomingModified = 46010.25;
    question.incomingType = links::nodeContainer;
    replace.SetFolders(question);
    // Shown without DoModal, so the call returns at once and the test can take the picture without
    // a responder.
    replace.show();
    vrtest::waitUntil([&] { return replace.windowHandle() && replace.windowHandle()->isExposed(); });
    vrtest::saveScreenshot(replace, QStringLiteral("confirm-folder-replace-3014.png"));
    CExportFileDialog save(
        QStringLiteral("Work.vrx"), QStringLiteral("VR Exported Files (*.vrx)|*.vrx||"), true);
    save.m_strCurrentFolder = dir.path();
    // DoModal is not run here, so the title it is seen with in the tests above is set by hand.
    save.setWindowTitle(QStringLiteral("Select a File"));
    save.show();
    vrtest::waitUntil([&] { return save.windowHandle() && save.windowHandle()->isExposed(); });
    vrtest::saveScreenshot(save, QStringLiteral("export-save-28014.png"));
}
