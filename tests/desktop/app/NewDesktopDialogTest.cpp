// The New Desktop dialog offscreen: the forbidden characters, the space a new
// desktop needs (fake free space), the overwrite question that keeps the old
// file, and the view mode kept in the profile.

#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/app/DlgNewDesktop.h"
#include "desktop/controls/CtrlDropEdits.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using pf::ui::findControl;

// Drives the New Desktop dialog offscreen in a temporary folder, with its own registry and a free
// space the test sets. Boxes answers message boxes for as long as it lives and keeps their texts,
// so a test opens one in a block, acts and then reads what was asked. The fixture fills in folder,
// name, templates and profile before showing the dialog. The tests then change the name, the space
// or the answer and check the messages, the files and the dialog's state.
struct Boxes
{
    QStringList texts;
    int answer = pf::ui::IDOK;
    // Reads answer at each request, so a test may set it after construction. It holds this, so a
    // Boxes must not be copied or moved; being last, it ends before texts does.
    pf::ui::ModalResponderScope scope { [this](const pf::ui::ModalRequest &r) {
        texts << r.text;
        return answer;
    } };
};

class NewDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        templates = dir.file(QStringLiteral("Templates"));
        QDir().mkpath(templates);
        dialog = std::make_unique<CDlgNewDesktop>();
        dialog->m_strFolder = dir.path();
        dialog->m_strName = QStringLiteral("Mine");
        dialog->m_strTemplate = templates;
        dialog->m_profile = &profile;
        // Reads the field on each call, so a test changes the free space by assigning free.
        dialog->freeSpace = [this](const QString &) { return free; };
        dialog->show();
    }
    QLineEdit *name() const { return findControl<QLineEdit>(dialog.get(), CDlgNewDesktop::IDC_NAME); }
    bool nameSelected() const
    {
        // An empty name equals its empty selection, so emptiness is ruled out separately.
        return name()->selectedText() == name()->text() && !name()->text().isEmpty();
    }

    // The order matters: registry needs dir and profile needs registry. The dialog is declared
    // last, so it is destroyed while the profile it points to still exists.
    vrtest::TempDir dir;
    pf::Registry registry { dir.file(QStringLiteral("registry")) };
    pf::Profile profile { registry, QStringLiteral("Corvana"), QStringLiteral("Velunor Desktop") };
    QString templates;
    qint64 free = 1 << 30;
    std::unique_ptr<CDlgNewDesktop> dialog;
};

TEST_F(NewDesktop, Name_EveryForbiddenCharacterIsRefused)
{
    // Ten characters, each between valid letters, so the character is the only cause of refusal.
    // The dot is among them, so no extension can be typed.
    for (QChar c : QStringLiteral("\\/:\"<>|.?*")) {
        Boxes boxes;
        name()->setText(QStringLiteral("My") + c + QStringLiteral("Desk"));
        dialog->accept();
        ASSERT_EQ(boxes.texts.size(), 1) << qPrintable(QString(c));
        EXPECT_EQ(boxes.texts[0], pf::loadString(IDS_NEW_DESKTOP_BAD_NAME)) << qPrintable(QString(c));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(nameSelected());
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("My.Desk.zrd"))));
}

TEST_F(NewDesktop, Space_BlankNeeds204800_ATemplateTwiceItsSizeMore)
{
    const QString templ = QDir(templates).filePath(QStringLiteral("Work.zrd"));
    QFile file(templ);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100000, 'x'));
    file.close();
    EXPECT_EQ(CDlgNewDesktop::RequiredSpace(QString()), 204800);
    // 204800 for any desktop plus twice the template's 100000 bytes: 204800 + 200000 = 404800.
    EXPECT_EQ(CDlgNewDesktop::RequiredSpace(templ), 404800);

    // Exactly the space needed, which must be enough; the same 204800 is then too little for the
    // template.
    free = 204800;
    {
        Boxes boxes;
        EXPECT_TRUE(dialog->ValidateNewDesktop(dir.path(), QStringLiteral("Blank"), QString()));
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("Blank.zrd")))) << "the test file is gone";
    }
    {
        Boxes boxes;
        EXPECT_FALSE(dialog->ValidateNewDesktop(dir.path(), QStringLiteral("Big"), templ));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("There is not enough space on drive")));
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("free space is required")))
            << qPrintable(boxes.texts[0]);
    }
    free = 404800;
    Boxes boxes;
    EXPECT_TRUE(dialog->ValidateNewDesktop(dir.path(), QStringLiteral("Big"), templ));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(NewDesktop, Existing_NoKeepsTheDialog_YesKeepsTheOldFileUntilTheSave)
{
    const QString old = dir.file(QStringLiteral("Mine.zrd"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the old desktop");
    file.close();
    {
        Boxes boxes;
        boxes.answer = pf::ui::IDNO;
        name()->setText(QStringLiteral("Mine"));
        dialog->accept();
        ASSERT_EQ(boxes.texts.size(), 1) << "No shows nothing else";
        EXPECT_EQ(boxes.texts[0],
            pf::loadString(IDS_NEW_DESKTOP_EXISTS_OVERWRITE, { QStringLiteral("Mine"), dir.path() }));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(nameSelected());
    }
    Boxes boxes;
    boxes.answer = pf::ui::IDYES;
    // Nothing but the answer has changed since the refused attempt.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetNewDesktopPath(), old);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the old desktop"));
    // Hidden files are counted too, so a leftover under a hidden name would show. The Templates
    // folder is not counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no test file left";
}

TEST_F(NewDesktop, Templates_BlankFirst_OkNeedsANameAndTheViewModePersists)
{
    QListWidget *list = dialog->templateList();
    ASSERT_GE(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Blank Desktop"));
    auto *ok = findControl<QPushButton>(dialog.get(), 1);
    EXPECT_TRUE(ok->isEnabled());
    name()->clear();
    EXPECT_FALSE(ok->isEnabled());
    name()->setText(QStringLiteral("x"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(list->viewMode(), QListView::IconMode);

    dialog->findChild<QAction *>(QStringLiteral("51141"))->trigger();
    EXPECT_EQ(list->viewMode(), QListView::ListMode);
    // Destroyed before the second dialog is made, so the view mode can only reach that one through
    // the profile.
    dialog.reset();

    CDlgNewDesktop again;
    again.m_profile = &profile;
    again.show();
    EXPECT_EQ(again.templateList()->viewMode(), QListView::ListMode);
    EXPECT_TRUE(again.findChild<QAction *>(QStringLiteral("51141"))->isChecked());
    EXPECT_FALSE(again.findChild<QAction *>(QStringLiteral("51140"))->isChecked());
    if (const QByteArray shots = qgetenv("VR_SHOTS"); !shots.isEmpty()) {
        again.m_strFolder = dir.path();
        again.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/new-desktop.png"));
    }
}

} // namespace

// The name's button picks a place and a name; whether an existing file may
// be replaced is asked once, at OK, never in the file dialog.
TEST_F(NewDesktop, TheNamesButtonTakesAFileAndAsksNothingAboutIt)
{
    QDir().mkpath(dir.file(QStringLiteral("elsewhere")));
    const QString existing = dir.file(QStringLiteral("elsewhere/Old.zrd"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Starts at the failing value: if no file dialog comes up, the check below fails instead of
    // passing by default.
    bool asksOverwrite = true;
    QString title;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *files = qobject_cast<QFileDialog *>(r.dialog);
        if (!files)
            return int(QDialog::Rejected);
        asksOverwrite = !files->testOption(QFileDialog::DontConfirmOverwrite);
        title = files->windowTitle();
        files->selectFile(existing);
        return int(QDialog::Accepted);
    });
    emit findControl<CCtrlXPDropEditWithIcon>(dialog.get(), CDlgNewDesktop::IDC_NAME)
        ->buttonCommand(CDlgNewDesktop::IDC_NAME);
    EXPECT_FALSE(asksOverwrite);
    EXPECT_EQ(title, pf::loadString(IDS_SAVE_DESKTOP_AS));
    // The chosen path is split: the folder goes to m_strFolder and the name loses its .zrd.
    EXPECT_EQ(name()->text(), QStringLiteral("Old"));
    EXPECT_EQ(dialog->m_strFolder, dir.file(QStringLiteral("elsewhere")));
}
