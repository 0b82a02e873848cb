#include "tests/support/GTestQt.h"
#include "tests/support/TestFiles.h"

#include "desktop/controls/DesktopPrompts.h"
#include "desktop/controls/SmallEditHelpers.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/dnd/ui/ClipboardVerbs.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using pf::ui::findControl;

namespace {

struct FolderRow
{
    const char *name;
    const char *typed;
    bool accepted;
    const char *warning; // start of the refusal shown
};

void PrintTo(const FolderRow &r, std::ostream *os)
{
    *os << r.name;
}

class CreateFolder : public testing::TestWithParam<FolderRow>
{
};

TEST_P(CreateFolder, RefusesBadOrTakenNames)
{
    vrtest::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Reports")));
    QStringList warnings;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
            warnings.append(r.text);
            EXPECT_EQ(r.caption, QStringLiteral("Velunor Desktop Warning!"));
            return pf::ui::IDOK;
        }
        findControl<QLineEdit>(r.dialog, CDlgCreateFolder::IDC_NAME)
            ->setText(QString::fromUtf8(GetParam().typed));
        findControl<QPushButton>(r.dialog, pf::ui::IDOK)->click();
        if (r.dialog->isVisible() && r.dialog->result() == 0) {
            EXPECT_EQ(findControl<QLineEdit>(r.dialog, CDlgCreateFolder::IDC_NAME)->selectedText(),
                QString::fromUtf8(GetParam().typed));
            findControl<QPushButton>(r.dialog, pf::ui::IDCANCEL)->click();
        }
        return r.dialog->result();
    });
    CDlgCreateFolder dlg;
    dlg.m_strParentFolder = dir.path();
    const int result = dlg.DoModal();
    EXPECT_EQ(result, GetParam().accepted ? pf::ui::IDOK : pf::ui::IDCANCEL);
    if (GetParam().accepted) {
        EXPECT_TRUE(warnings.isEmpty());
        EXPECT_EQ(dlg.m_strName, QString::fromUtf8(GetParam().typed));
    } else {
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().startsWith(QString::fromLatin1(GetParam().warning)));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        == QStringList { QStringLiteral("Reports") });
}

const FolderRow kFolderRows[] = {
    { "NewName", "Letters", true, "" },
    { "OtherCaseIsAnotherName", "reports", true, "" },
    { "TakenName", "Reports", false, "File or folder with the name" },
    { "Slash", "a/b", false, "A name string cannot contain" },
    { "Star", "a*", false, "A name string cannot contain" },
    { "Colon", "a:b", false, "A name string cannot contain" },
};
INSTANTIATE_TEST_SUITE_P(Rows, CreateFolder, testing::ValuesIn(kFolderRows), vrtest::RowName());

struct ReplaceRow
{
    const char *name;
    int button;
};

void PrintTo(const ReplaceRow &r, std::ostream *os)
{
    *os << r.name;
}

class ConfirmReplace : public testing::TestWithParam<ReplaceRow>
{
};

TEST_P(ConfirmReplace, EachButtonItsResult)
{
    QString text;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        for (QLabel *l : r.dialog->findChildren<QLabel *>())
            text += l->text();
        findControl<QPushButton>(r.dialog, GetParam().button)->click();
        return r.dialog->result();
    });
    CDlgConfirmReplace dlg;
    dlg.m_strFileName = QStringLiteral("/tmp/a.txt");
    EXPECT_EQ(dlg.DoModal(), GetParam().button);
    EXPECT_TRUE(text.contains(
        QStringLiteral("The file: /tmp/a.txt already exists!\nWould you like to overwrite it?")));
}

const ReplaceRow kReplaceRows[]
    = { { "Yes", 1 }, { "YesToAll", 102 }, { "No", 7 }, { "NoToAll", 101 }, { "Cancel", 2 } };
INSTANTIATE_TEST_SUITE_P(Rows, ConfirmReplace, testing::ValuesIn(kReplaceRows), vrtest::RowName());

TEST(NewPassword, RefusesDifferentOrShortPasswords)
{
    QStringList errors;
    int round = 0;
    const char *const pairs[][2] = { { "secret1", "secret2" }, { "abc", "abc" }, { "secret1", "secret1" } };
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
            errors.append(r.text);
            return pf::ui::IDOK;
        }
        for (const auto &pair : pairs) {
            auto *p = findControl<CCtrlPasswordEdit>(r.dialog, CDlgNewPassword::IDC_PASSWORD);
            auto *c = findControl<CCtrlPasswordEdit>(r.dialog, CDlgNewPassword::IDC_CONFIRM);
            p->SetPassword(QString::fromLatin1(pair[0]));
            c->SetPassword(QString::fromLatin1(pair[1]));
            findControl<QPushButton>(r.dialog, pf::ui::IDOK)->click();
            ++round;
            if (r.dialog->result() != 0)
                break;
            EXPECT_EQ(p->selectedText().size(), p->text().size());
        }
        return r.dialog->result();
    });
    CDlgNewPassword dlg;
    EXPECT_EQ(dlg.DoModal(), pf::ui::IDOK);
    EXPECT_EQ(round, 3);
    EXPECT_EQ(dlg.m_strPassword, QStringLiteral("secret1"));
    EXPECT_EQ(errors,
        (QStringList {
            QStringLiteral(
                "Entered and retyped passwords are different.\nPlease retype passwords correctly!"),
            QStringLiteral("Password must contain at least 6 characters!") }));
}

TEST(NotifyText, ShowsAtOnceOrAfterItsDelay)
{
    QWidget main;
    main.resize(400, 300);
    CDlgNotifyText now;
    now.m_strText = QStringLiteral("Switching to\n\nWork\n\nCabinet. Please wait...");
    now.CreateNotify(&main, 0);
    EXPECT_TRUE(now.m_bShown);
    EXPECT_TRUE(now.isVisible());
    EXPECT_EQ(findControl<QLabel>(&now, CDlgNotifyText::IDC_TEXT)->text(), now.m_strText);
    CDlgNotifyText later;
    later.m_strText = QStringLiteral("x");
    later.CreateNotify(&main, 30);
    EXPECT_FALSE(later.m_bShown);
    EXPECT_TRUE(later.isWaiting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.m_bShown; }, 2000));
    EXPECT_TRUE(later.isVisible());
}

TEST(DeleteWarning, FocusOnNoAndBothButtonsKeepTheCheckBox)
{
    for (const int button : { 1, 1324 }) {
        QWidget *focused = nullptr;
        QString item;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            focused = r.dialog->focusWidget();
            item = findControl<QLabel>(r.dialog, CDlgDeleteWarning::IDC_ITEM)->text();
            findControl<QCheckBox>(r.dialog, CDlgDeleteWarning::IDC_DONTSHOW)->setChecked(true);
            findControl<QPushButton>(r.dialog, button)->click();
            return r.dialog->result();
        });
        CDlgDeleteWarning dlg;
        dlg.m_strItem = QStringLiteral("Drawer \"Work\"");
        EXPECT_EQ(dlg.DoModal(), button == 1 ? 1 : 2);
        EXPECT_TRUE(dlg.m_bDontShowAgain);
        EXPECT_EQ(item, QStringLiteral("Drawer \"Work\""));
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(pf::ui::controlId(focused), 1324);
    }
}

TEST(EditHelpers, NotifyEditAndEditDoneCombo)
{
    QWidget page;
    auto *edit = new CCtrlNotifyEdit(&page);
    auto *other = new QLineEdit(&page);
    auto *combo = new CCtrlEditDoneCombo(&page);
    page.show();
    QWidget *told = nullptr;
    edit->onKillFocus = [&](CCtrlNotifyEdit *, QWidget *to) { told = to; };
    QList<int> done;
    combo->SetEditDone(
        [&](quintptr a, quintptr b, int code, int item, int z) {
            EXPECT_EQ(a, quintptr(7));
            EXPECT_EQ(b, quintptr(7));
            EXPECT_EQ(item, -1);
            EXPECT_EQ(z, 0);
            done.append(code);
        },
        7);
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    edit->setFocus();
    other->setFocus();
    EXPECT_EQ(told, other);
    combo->setFocus();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(done, QList<int> { 3 });
    other->setFocus();
    EXPECT_EQ(done, (QList<int> { 3, 3 }));
}

} // namespace

namespace {

struct PasteRow
{
    const char *name;
    int button;
    const char *after; // the target file's bytes after the paste
};

void PrintTo(const PasteRow &r, std::ostream *os)
{
    *os << r.name;
}

class PasteOntoExisting : public testing::TestWithParam<PasteRow>
{
};

TEST_P(PasteOntoExisting, AsksAndKeepsOrReplacesAsAnswered)
{
    vrtest::TempDir dir;
    const QString from = dir.file(QStringLiteral("from")), to = dir.file(QStringLiteral("to"));
    QDir().mkpath(from);
    QDir().mkpath(to);
    vrtest::writeFileBytes(from + QStringLiteral("/note.txt"), "new");
    vrtest::writeFileBytes(to + QStringLiteral("/note.txt"), "old");
    CDesktopPrompts prompts;
    QString asked;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (qobject_cast<CDlgConfirmReplace *>(r.dialog))
            asked = static_cast<CDlgConfirmReplace *>(r.dialog)->m_strFileName;
        findControl<QPushButton>(r.dialog, GetParam().button)->click();
        return r.dialog->result();
    });
    ASSERT_TRUE(pf::dnd::putFilesOnClipboard(from, { QByteArrayLiteral("note.txt") }, false));
    const pf::HResult r = pf::dnd::pasteFiles(nullptr, to, prompts);
    EXPECT_EQ(asked, to + QStringLiteral("/note.txt"));
    EXPECT_EQ(r,
        GetParam().button == pf::ui::IDCANCEL ? pf::hresultFromWin32(pf::win32::ERROR_CANCELLED) : pf::S_OK);
    EXPECT_EQ(vrtest::fileBytes(to + QStringLiteral("/note.txt")), GetParam().after);
}

const PasteRow kPasteRows[] = {
    { "Yes", pf::ui::IDOK, "new" },
    { "YesToAll", CDlgConfirmReplace::IDYESTOALL, "new" },
    { "No", pf::ui::IDNO, "old" },
    { "NoToAll", CDlgConfirmReplace::IDNOTOALL, "old" },
    { "Cancel", pf::ui::IDCANCEL, "old" },
};
INSTANTIATE_TEST_SUITE_P(Rows, PasteOntoExisting, testing::ValuesIn(kPasteRows), vrtest::RowName());

} // namespace
