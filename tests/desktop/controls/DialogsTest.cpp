/*
 * Drives the save-error dialog, the password edit, the file dialog and its picture variant without
 * a user. Where DoModal() would wait, a ModalResponderScope lambda plays the user: it reads or
 * sets the dialog's controls, accepts, clicks or rejects, and returns the dialog's result. The
 * password edit receives key events directly, and the picture dialog's selection handler is called
 * by hand, so its state can be checked without a modal run. The file dialog tests work in
 * temporary folders of their own.
 */
#include "tests/support/GTestQt.h"

#include "desktop/controls/DlgSaveError.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/controls/FileDialogPicture.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using pf::ui::findControl;

namespace {

struct SaveErrorRow
{
    const char *name;
    int button; // 0: the window is closed
    int result;
};

void PrintTo(const SaveErrorRow &r, std::ostream *os)
{
    *os << r.name;
}

class SaveError : public testing::TestWithParam<SaveErrorRow>
{
};

TEST_P(SaveError, AnswersByItsButtons)
{
    QString message;
    QString title;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        // Text and title are copied here, while the dialog is being answered, and compared after
        // DoModal() returns.
        message = findControl<QLabel>(r.dialog, CDlgSaveError::IDC_MESSAGE)->text();
        title = r.dialog->windowTitle();
        if (GetParam().button)
            findControl<QPushButton>(r.dialog, GetParam().button)->click();
        else
            r.dialog->reject();
        return r.dialog->result();
    });
    CDlgSaveError dlg(QStringLiteral("/home/u/My.vdk"), QStringLiteral("Permission denied"));
    EXPECT_EQ(dlg.DoModal(), GetParam().result);
    EXPECT_EQ(title, QStringLiteral("Velunor Desktop - Save Error"));
    EXPECT_EQ(message,
        QStringLiteral("Desktop file:\"/home/u/My.vdk\" or directory is not accessible.\nReason:Permission "
                       "denied.\nChoose:\t\t\"Retry\" to try it again.\n\t\t\"Cancel\" to abort the save "
                       "operation.\n\t\t\"Save As\" to save desktop at another location."));
}

// Each button's control id is also its result. Closing the window counts as Cancel, so button 0
// expects 2.
const SaveErrorRow kSaveErrorRows[] = {
    { "Retry", 4, 4 },
    { "Cancel", 2, 2 },
    { "SaveAs", 1, 1 },
    { "Closed", 0, 2 },
};
INSTANTIATE_TEST_SUITE_P(Rows, SaveError, testing::ValuesIn(kSaveErrorRows), vrtest::RowName());

TEST(SaveError, ValuesAreNotReadAsFormats)
{
    // Paths and reasons are inserted as plain text, so format marks in them come out unchanged.
    EXPECT_TRUE(CDlgSaveError::MessageText(QStringLiteral("%s%n"), QStringLiteral("x"))
                    .startsWith(QStringLiteral("Desktop file:\"%s%n\" or")));
}

class PasswordEdit : public testing::Test
{
protected:
    void SetUp() override
    {
        dialog.resize(200, 60);
        auto *e = new CCtrlPasswordEdit(&dialog);
        pf::ui::setControlId(e, 1040);
        dialog.show();
        edit = findControl<CCtrlPasswordEdit>(&dialog, 1040);
        edit->setFocus();
    }
    QDialog dialog;
    CCtrlPasswordEdit *edit = nullptr;
};

TEST_F(PasswordEdit, TypingDeletingSelectingAndPastingKeepTheClearText)
{
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->password(), QStringLiteral("abc"));
    // The edit shows one U+00D7 for each character, so the shown text gives away only the length.
    EXPECT_EQ(edit->displayText(), QString(3, QChar(0xD7)));
    EXPECT_EQ(edit->cursorPosition(), 3);

    // Backspace at 3 and Delete at 2 both remove the "c" of "abcdef", so the edit has to apply
    // cursor positions to the hidden text as well.
    edit->SetPassword(QStringLiteral("abcdef"));
    edit->setCursorPosition(3);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->password(), QStringLiteral("abdef"));
    edit->SetPassword(QStringLiteral("abcdef"));
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->password(), QStringLiteral("abdef"));

    edit->SetPassword(QStringLiteral("abcdef"));
    // Start 2 and length 2 select "cd", which the typed X replaces.
    edit->setSelection(2, 2);
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_EQ(edit->password(), QStringLiteral("abXef"));

    edit->SetPassword(QStringLiteral("wxyz"));
    QApplication::clipboard()->setText(QStringLiteral("12"));
    // Selects "xy", so pasting "12" gives "w12z" and the length stays 4.
    edit->setSelection(1, 2);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->password(), QStringLiteral("w12z"));
    EXPECT_EQ(edit->displayText().size(), 4);

    // A typed mark character stays in the password.
    edit->SetPassword(QString());
    // A null string leaves the password as it was, unlike the empty one set next, which clears it.
    EXPECT_EQ(edit->password(), QStringLiteral("w12z"));
    edit->SetPassword(QStringLiteral(""));
    EXPECT_TRUE(edit->password().isEmpty());
    // The mark itself is a legal character: when typed it must be stored as such and not be taken
    // for the masking of another.
    QTest::keyClicks(edit, QString(QChar(0xD7)));
    EXPECT_EQ(edit->password(), QString(QChar(0xD7)));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_TRUE(edit->password().isEmpty());
}

TEST(FileDialogEx, FiltersPlacesAndResults)
{
    // MFC filters are pairs of label and patterns, ended by a double bar. A label that already
    // shows its pattern is kept, *.* becomes Qt's *, semicolons become spaces, and whatever
    // follows the double bar is dropped.
    EXPECT_EQ(
        CFileDialogEx::NameFiltersFromMfc(QStringLiteral("Desktop Files (*.vdk)|*.vdk|All Files|*.*||")),
        (QStringList { QStringLiteral("Desktop Files (*.vdk)"), QStringLiteral("All Files (*)") }));
    EXPECT_EQ(CFileDialogEx::NameFiltersFromMfc(QStringLiteral("Pictures|*.png;*.jpg||ignored|*.x")),
        QStringList { QStringLiteral("Pictures (*.png *.jpg)") });

    vrtest::TempDir dir;
    // This file does not exist, so the overwrite check has nothing to ask about.
    const QString chosen = dir.path() + QStringLiteral("/new.vdk");
    {
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            auto *d = static_cast<QFileDialog *>(r.dialog);
            EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
            EXPECT_FALSE(d->sidebarUrls().isEmpty());
            EXPECT_EQ(d->nameFilters().size(), 2);
            d->selectFile(chosen);
            // QFileDialog::accept() is protected, so it is reached through the public one in
            // QDialog.
            static_cast<QDialog *>(d)->accept();
            return d->result();
        });
        CFileDialogEx save(false, QStringLiteral("vdk"), QString(), CFileDialogEx::OFN_OVERWRITEPROMPT,
            QStringLiteral("Desktop Files (*.vdk)|*.vdk|All Files|*.*||"));
        save.setDirectory(dir.path());
        EXPECT_EQ(save.DoModal(), 1);
        EXPECT_EQ(save.GetPathName(), chosen);
    }
    // The first responder ended with its block; this one cancels, and DoModal() gives 2.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        r.dialog->reject();
        return r.dialog->result();
    });
    CFileDialogEx open(true);
    EXPECT_EQ(open.DoModal(), 2);
}

// The details show a file's size, type and date whole, not cut short.
TEST(FileDialogEx, DetailsColumnsFitTheirTexts)
{
    vrtest::TempDir dir;
    QFile file(dir.path() + QStringLiteral("/A desktop with a long name.zrd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 59392 bytes are 58 times 1024, so the size column gets a real text to fit.
    file.write(QByteArray(59392, 'x'));
    file.close();
    CFileDialogEx dialog(
        true, QString(), QString(), 0, QStringLiteral("Velunor Desktop Files (*.zrd)|*.zrd||"));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(dir.path());
    dialog.show();
    auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(details, nullptr);
    // The file model loads folders in the background, so a row is awaited before index(0, 0) is
    // used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) > 0; }, 10000));
    QCoreApplication::processEvents();
    QHeaderView *header = details->header();
    ASSERT_GE(header->count(), 4);
    const QModelIndex row = details->model()->index(0, 0, details->rootIndex());
    // Columns 1 to 3 are size, type and date, and each must be at least as wide as its text asks.
    // The name column is left out, so a long name may still be cut.
    for (int column = 1; column < 4; ++column)
        EXPECT_GE(header->sectionSize(column), details->sizeHintForIndex(row.siblingAtColumn(column)).width())
            << column;
    EXPECT_GT(header->sectionSize(0), header->sectionSize(1)) << "the name keeps the most room";
}

TEST(FileDialogPicture, ModesPreviewAndHandOver)
{
    vrtest::TempDir dir;
    const QString good = dir.path() + QStringLiteral("/sky.bmp");
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(good, "BMP"));
    const QString broken = dir.path() + QStringLiteral("/broken.jpg");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    QStringList handed;
    // Records file name, picture width and mode, so handing over the 8 by 6 picture reads "sky.bmp
    // 8 1".
    CFileDialogPicture add(
        [&](const QString &p, const QImage &pic, int mode) {
            handed.append(QStringLiteral("%1 %2 %3").arg(QFileInfo(p).fileName()).arg(pic.width()).arg(mode));
        },
        CFileDialogPicture::ModeAdd);
    auto *addButton = findControl<QPushButton>(&add, CFileDialogPicture::IDC_ADD);
    ASSERT_NE(addButton, nullptr);
    EXPECT_FALSE(addButton->isHidden());
    EXPECT_EQ(add.previewMode(), 4);
    add.OnSelectionChanged(good);
    EXPECT_EQ(add.picture().size(), QSize(8, 6));
    EXPECT_TRUE(addButton->isEnabled());
    addButton->click();
    EXPECT_EQ(handed, QStringList { QStringLiteral("sky.bmp 8 1") });
    // An unreadable picture gives a null image yet leaves Add enabled. Selecting a folder instead
    // clears the path and disables the button.
    add.OnSelectionChanged(broken);
    EXPECT_TRUE(add.picture().isNull());
    EXPECT_TRUE(addButton->isEnabled());
    add.OnSelectionChanged(dir.path());
    EXPECT_TRUE(add.currentPath().isEmpty());
    EXPECT_FALSE(addButton->isEnabled());
    EXPECT_EQ(CFileDialogPicture::lastFolder(), dir.path());
    // The placement box sets the preview mode: index 3 turns the initial 4 into 8.
    findControl<QComboBox>(&add, CFileDialogPicture::IDC_PLACEMENT)->setCurrentIndex(3);
    EXPECT_EQ(add.previewMode(), 8);

    // In this mode Add is hidden, and accepting the dialog hands the picture over, with mode 2.
    CFileDialogPicture replace(
        [&](const QString &p, const QImage &, int mode) {
            handed.append(QStringLiteral("%1 %2").arg(QFileInfo(p).fileName()).arg(mode));
        },
        CFileDialogPicture::ModeReplace);
    EXPECT_TRUE(findControl<QPushButton>(&replace, CFileDialogPicture::IDC_ADD)->isHidden());
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *d = static_cast<QFileDialog *>(r.dialog);
        d->setDirectory(dir.path());
        d->selectFile(good);
        static_cast<QDialog *>(d)->accept();
        return d->result();
    });
    EXPECT_EQ(replace.DoModal(), 1);
    EXPECT_EQ(handed.last(), QStringLiteral("sky.bmp 2"));
}

} // namespace
