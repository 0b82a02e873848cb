// The progress dialogs offscreen: hidden for a short job, shown by the first
// question, Cancel and the questions' own Cancel stopping the job, the
// confirm-replace dialog's lines and buttons. With VR_ARCHIVE_SHOTS set to a
// folder the dialogs are also grabbed there (for looking at them).

#include "tests/archive/shell/ArchiveFolderFixtures.h"
#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "archive/shell/ArchiveItemMenu.h"
#include "archive/shell/ArchiveOperation.h"
#include "archive/shell/DeleteOperation.h"
#include "archive/shell/ExtractOperation.h"
#include "archive/shell/ui/ArchiveDeleteDlg.h"
#include "archive/shell/ui/ArchiveNewFolderDlg.h"
#include "archive/shell/ui/ArchiveProgressDialog.h"
#include "archive/shell/ui/ArchiveUi.h"
#include "archive/shell/ui/Dlg_ConfirmReplace.h"
#include "platform/shell/IContextMenu.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs command through /bin/sh after a cd into dir, and gives true only when runTool returns 0.
// The && makes a failed cd count as a failure too, so the command never runs in another folder.
// Both parts go into one arg() call, so a %1 inside command would stay as it is.
bool sh(const QString &dir, const QString &command)
{
    return vrtest::runTool(QStringLiteral("/bin/sh"),
               { QStringLiteral("-c"), QStringLiteral("cd '%1' && %2").arg(dir, command) })
        == 0;
}

// Looks the dialog up by object name, since the operation makes it and the tests get no pointer to
// it. Hidden windows are passed over, so null can mean "made but not shown yet" as well as "not
// made".
QWidget *progressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if ((w->objectName() == QLatin1String("222") || w->objectName() == QLatin1String("133"))
            && w->isVisible())
            return w;
    return nullptr;
}

// Does nothing without VR_ARCHIVE_SHOTS or with a null widget, so callers can pass what
// progressDialog() or findChild gave them. With the variable set it writes two pictures, the whole
// screen as name-screen.png and the widget alone as name.png.
void shoot(QWidget *w, const char *name)
{
    const QString folder = qEnvironmentVariable("VR_ARCHIVE_SHOTS");
    if (folder.isEmpty() || !w)
        return;
    // Pending layout and paint events are handled first, or the picture could show a half-drawn
    // window.
    QApplication::processEvents();
    if (QScreen *s = QGuiApplication::primaryScreen())
        s->grabWindow(0).save(
            folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral("-screen.png"));
    w->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// Counts the dialogs that became visible.
class ShowCounter final : public QObject
{
public:
    // Counts Show events, not windows: a dialog hidden and shown again counts twice.
    int shown = 0;
    // A filter on the application object sees the events of windows the test has no pointer to,
    // including one that comes and goes while RunArchiveOperation blocks.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show
            && (o->objectName() == QLatin1String("222") || o->objectName() == QLatin1String("133")))
            ++shown;
        // False lets the event go on to its receiver; the counter only watches.
        return false;
    }
};

// Each test gets its own temporary folder with a small x.zip holding a.txt and the docs folder.
// Tests that need a job long enough to interrupt call bigMember() to add to that archive.
class ProgressDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallArchiveUi();
        // The delay is set through the class, not through one dialog, so the 0 set by the cancel
        // test would carry over to later tests without this line.
        CArchiveProgressDialog::setShowDelay(2000);
        src = dir.filePath(QStringLiteral("src"));
        QDir().mkpath(src + QStringLiteral("/docs"));
        vrtest::writeFileBytes(src + QStringLiteral("/a.txt"), "alpha\n");
        vrtest::writeFileBytes(src + QStringLiteral("/docs/readme.txt"), QByteArray(5000, 'r'));
        zip = dir.filePath(QStringLiteral("x.zip"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // missing archive.
        ASSERT_TRUE(sh(src, QStringLiteral("zip -qr '%1' a.txt docs").arg(zip)));
    }
    // Large enough that a job stopped at its first progress line cannot
    // have written it whole, even on a machine busy elsewhere.
    static constexpr int kBigMemberSize = 24000000;
    void bigMember()
    {
        QByteArray noise;
        noise.reserve(kBigMemberSize);
        // A linear congruential generator with a fixed start gives the same bytes on every run,
        // and noise hardly compresses, so the member stays large inside the zip too. The top byte
        // is taken because the low bits of such a generator repeat in short cycles. First step: 99
        // * 1103515245 + 12345 wraps to 1873839200 in 32 bits, and shifted right by 24 that is
        // 111, the byte 'o'.
        quint32 x = 99;
        for (int i = 0; i < kBigMemberSize; ++i) {
            x = x * 1103515245u + 12345u;
            noise.append(char(x >> 24));
        }
        vrtest::writeFileBytes(src + QStringLiteral("/big.bin"), noise);
        // x.zip exists already, so zip adds big.bin beside the entries from SetUp instead of
        // starting a new archive.
        ASSERT_TRUE(sh(src, QStringLiteral("zip -q '%1' big.bin").arg(zip)));
    }
    QTemporaryDir dir;
    QString src;
    QString zip;
    // What the operations made here tell the user through.
    CArchiveUi archiveUi;
};

} // namespace

TEST_F(ProgressDialog, ShortJobNeverShowsItsWindow)
{
    // Made before the run, because a dialog that flashes up and closes again would not be found by
    // looking for a visible window afterwards.
    ShowCounter counter;
    QStringList boxes;
    // Collects the text of each modal request and answers OK, so an unexpected error box fails the
    // test at the end instead of waiting for a user.
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &r) {
        boxes << r.text;
        return pf::ui::IDOK;
    });
    CDeleteOperation op(archiveUi);
    ASSERT_EQ(op.SetupDeleteByPaths(zip, { "a.txt" }), 1);
    EXPECT_EQ(RunArchiveOperation(nullptr, op), pf::ui::IDOK);
    EXPECT_EQ(counter.shown, 0);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ProgressDialog, FirstQuestionShowsTheDialogAboveIt)
{
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // A file of the same name with other contents forces the replace question as soon as a.txt is
    // extracted.
    vrtest::writeFileBytes(out + QStringLiteral("/a.txt"), "mine");
    bool progressVisible = false;
    QStringList lines;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &r) {
        if (!r.dialog)
            return pf::ui::IDOK;
        EXPECT_EQ(r.dialog->objectName(), QStringLiteral("125"));
        EXPECT_EQ(r.dialog->windowTitle(), QStringLiteral("Velunor Archive - Confirm File Replace"));
        // The show delay is still the 2000 from SetUp, so a progress window found here was brought
        // up by the question and not by the time passed.
        QWidget *progress = progressDialog();
        progressVisible = progress != nullptr;
        // The order of the ids is the order of the expected list below. A missing label adds
        // nothing, so the comparison fails on a shorter list rather than on a null pointer.
        for (const char *id : { "1194", "1191", "1192", "1198" })
            if (auto *l = r.dialog->findChild<QLabel *>(QLatin1String(id)))
                lines << l->text();
        shoot(r.dialog, "archive-confirm-replace");
        if (progress)
            shoot(progress, "archive-progress");
        auto *yesAll = r.dialog->findChild<QPushButton *>(QStringLiteral("1203"));
        // EXPECT with a check below, since ASSERT returns without a value and would not compile in
        // a lambda that has to return the answer.
        EXPECT_TRUE(yesAll);
        if (yesAll)
            yesAll->click();
        // The answer is the result the click left in the dialog, so the button's own handling is
        // tested and not a number chosen here.
        return r.dialog->result();
    });
    CExtractOperation op(archiveUi);
    ASSERT_EQ(op.SetupExtract(zip, nullptr, {}, 1, {}, out, false), 1);
    EXPECT_EQ(RunArchiveOperation(nullptr, op), pf::ui::IDOK);
    EXPECT_TRUE(progressVisible);
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("Would you like to replace the existing file:"),
            QStringLiteral("Folder: ") + out, QStringLiteral("already contains file called: a.txt"),
            QStringLiteral("with the one from archive:") }));
    EXPECT_EQ(vrtest::fileBytes(out + QStringLiteral("/a.txt")), QByteArray("alpha\n"));
}

TEST_F(ProgressDialog, CancelButtonStopsTheJobWithoutABox)
{
    bigMember();
    // Nothing asks a question in this job, so only the delay can bring up the window; at 0 it
    // comes early enough to be cancelled.
    CArchiveProgressDialog::setShowDelay(0);
    QStringList boxes;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &r) {
        boxes << r.text;
        return pf::ui::IDOK;
    });
    // The folder is not created beforehand, so no file in it can cause a replace question, which
    // would land in boxes.
    const QString out = dir.filePath(QStringLiteral("out"));
    CExtractOperation op(archiveUi);
    ASSERT_EQ(op.SetupExtract(zip, nullptr, {}, 1, {}, out, false), 1);
    bool clicked = false;
    // The first progress line arrives while the worker waits for it.
    QTimer poll;
    // RunArchiveOperation does not return until the job is over, so the click has to come from a
    // timer that fires while it handles events.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *d = progressDialog();
        // The timer goes on firing after the click; the flag keeps it from pressing Cancel again
        // while the job winds down.
        if (!d || clicked)
            return;
        if (auto *cancel = d->findChild<QPushButton *>(QStringLiteral("2"))) {
            shoot(d, "archive-progress-running");
            cancel->click();
            clicked = true;
        }
    });
    poll.start(1);
    RunArchiveOperation(nullptr, op);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(op.jobResult(), -1100);
    // QFileInfo gives size 0 for a file that does not exist, so this holds whether the partial
    // file is kept or removed.
    EXPECT_LT(QFileInfo(out + QStringLiteral("/big.bin")).size(), kBigMemberSize);
}

// The operation is set up but never run, and the dialog is never shown. QDialog turns Escape into
// reject(), so calling it directly checks that closing the dialog sets the cancel flag.
TEST_F(ProgressDialog, EscapeInTheDialogAsksTheJobToStop)
{
    CExtractOperation op(archiveUi);
    ASSERT_EQ(op.SetupExtract(zip, nullptr, {}, 1, {}, dir.filePath(QStringLiteral("o")), false), 1);
    CArchiveProgressDialog dialog(nullptr, op, false);
    dialog.reject();
    EXPECT_TRUE(op.cancelRequested());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ProgressDialog, ConfirmReplaceNamesTheEntryInTheArchive)
{
    ArchiveReplaceQuestion q;
    q.mode = 2;
    q.archiveName = zip;
    q.newEntryName = QStringLiteral("docs/readme.txt");
    q.hasExisting = true;
    // Size 0 together with hasExisting is a real empty file: it must read "0 bytes" and not be
    // taken for an unknown size. The new size, 5000 / 1024 = 4.88, is shown as 5 KB.
    q.existingSize = 0;
    q.newSize = 5000;
    CDlg_ConfirmReplace d(nullptr, q);
    auto text = [&](const char *id) { return d.findChild<QLabel *>(QLatin1String(id))->text(); };
    EXPECT_EQ(text("1194"), QStringLiteral("Would you like to replace file in archive:"));
    EXPECT_EQ(text("1191"), QStringLiteral("Archive: ") + zip);
    EXPECT_EQ(text("1193"), QStringLiteral("docs/readme.txt"));
    EXPECT_EQ(text("1196"), QStringLiteral("0 bytes"));
    EXPECT_EQ(text("1200"), QStringLiteral("5 KB"));
    EXPECT_EQ(text("1198"), QStringLiteral("with this one:"));
    for (const char *id : { "1202", "1203", "1204", "1205", "2" })
        EXPECT_TRUE(d.findChild<QPushButton *>(QLatin1String(id))) << id;
    d.reject();
    // QDialog's own Rejected is 0; this dialog must give 2 instead, the id of its "2" button, so
    // that closing it and pressing that button mean the same.
    EXPECT_EQ(d.result(), 2);
}

// The item context menu as the user sees it: the member's commands in their
// order, Open in bold as the default when "Preview on DblClk" is off (Extract
// otherwise), greyed Paste removed without files on the clipboard.
TEST_F(ProgressDialog, ItemContextMenuShowsTheMemberCommands)
{
    using namespace pf;
    pf::ComPtr<CArchiveFolder> root = archivetest::openFolder(zip);
    ASSERT_TRUE(root);
    const pf::shell::IdList a = archivetest::itemNamed(root.get(), "a.txt");
    ASSERT_FALSE(a.isNull());
    // The array holds a bare pointer into a, so a has to stay alive while the folder reads it.
    const u8 *lists[] = { a.data() };
    void *out = nullptr;
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    ASSERT_EQ(root->GetUIObjectOf(&owner, 1, lists, pf::shell::IID_IContextMenu, &out), S_OK);
    auto *menu = static_cast<pf::shell::IContextMenu *>(out);
    ui::Menu model;
    ASSERT_TRUE(succeeded(menu->QueryContextMenu(&model, 0, 1, 0x7FFF, 0)));
    ui::installMenuTracker();
    QStringList shown;
    QString bold;
    // Started before trackPopupMenu, which returns only when the menu has closed. The timer fires
    // while the menu is open, reads its actions and closes it.
    QTimer::singleShot(300, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup);
        for (QAction *act : popup->actions()) {
            shown << (act->isSeparator() ? QStringLiteral("-") : act->text());
            if (act->font().bold())
                bold = act->text();
        }
        shoot(popup, "archive-item-menu");
        popup->close();
    });
    // Closed without a choice, the menu gives 0. The command ids were handed out from 1 up, so 0
    // cannot be one of them.
    EXPECT_EQ(ui::trackPopupMenu(model, ui::tpm::RETURNCMD, 60, 60, &owner), 0u);
    // Takes the tracker away again so that it is not left set for the tests that follow.
    ui::setPopupTracker(nullptr);
    // Gives back the reference that GetUIObjectOf handed out through the plain pointer; no ComPtr
    // holds it.
    menu->Release();
    EXPECT_EQ(shown.join(QLatin1Char(',')),
        QStringLiteral("E&xtract,&Open,-,Cu&t,&Copy,-,&Delete,Rena&me,-,P&roperties"));
    EXPECT_FALSE(bold.isEmpty());
}

TEST(ArchiveViewDialogs, DeleteQuestionNamesTheItemOrTheCount)
{
    struct Row
    {
        const char *item;
        int count;
        bool folder;
        const char *question;
        const char *name;
    } rows[] = {
        { "docs/a.txt", 1, false, "Are you sure you want to delete file:", "docs/a.txt" },
        { "docs/a.txt", 3, false, "", "Are you sure you want to delete this 3 items?" },
        { "docs/", 1, true, "Are you sure you want to delete folder:", "docs/" },
    };
    // The two labels change roles with the count. For one item 1043 asks and 1042 names it; for 3
    // items 1043 is empty and 1042 holds the whole question, so the item's name does not appear.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        CArchiveDeleteDlg dialog(
            nullptr, QStringLiteral("/tmp/x.zip"), QString::fromUtf8(r.item), r.count, r.folder);
        auto text = [&](const char *id) {
            auto *l = dialog.findChild<QLabel *>(QLatin1String(id));
            // A missing label must differ from an empty one, because the row with 3 items expects
            // an empty text.
            return l ? l->text() : QStringLiteral("<none>");
        };
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Velunor Archive - Confirm file delete"));
        EXPECT_EQ(text("1043"), QString::fromUtf8(r.question));
        EXPECT_EQ(text("1042"), QString::fromUtf8(r.name));
        EXPECT_EQ(text("1006"), QStringLiteral("/tmp/x.zip"));
    }
}

TEST_F(ProgressDialog, NewFolderNameKeepsOnlyFileNameCharactersAndRefusesATakenName)
{
    pf::ComPtr<CArchiveFolder> root = archivetest::openFolder(zip);
    ASSERT_TRUE(root);
    ASSERT_FALSE(archivetest::items(root.get()).empty()); // the view has read the archive
    QStringList boxes;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &r) {
        boxes << r.text;
        return pf::ui::IDOK;
    });
    CArchiveNewFolderDlg dialog(nullptr, root.get());
    dialog.show();
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("1046"));
    auto *create = dialog.findChild<QPushButton *>(QStringLiteral("1"));
    ASSERT_TRUE(edit && create);
    EXPECT_FALSE(create->isEnabled()) << "no name yet";
    QTest::keyClicks(edit, QStringLiteral("a:b"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab")) << "the colon went as it was typed";
    EXPECT_TRUE(create->isEnabled());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(create->isEnabled());
    // docs is a folder in the archive from SetUp, so this name is taken.
    QTest::keyClicks(edit, QStringLiteral("docs"));
    create->click();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(dialog.isVisible()) << "a taken name keeps the dialog open";
    EXPECT_EQ(dialog.result(), 0);
    // With the old text selected the typed name replaces it; otherwise the field would hold
    // "docsnew".
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("new"));
    create->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.name(), QStringLiteral("new"));
}
