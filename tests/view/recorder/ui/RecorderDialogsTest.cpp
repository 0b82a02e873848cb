// The recorder's password dialogs and start sheet, driven by their control
// ids.

#include "view/recorder/ui/RecorderDialogs.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/core/MessageBoxStyle.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrRecorder.h"
#include "tests/support/GTestQt.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// The dialogs name their controls by id, so the number as text finds them. A wrong id or a wrong
// type gives null, which the callers below use without a check.
template <class T> T *child(QWidget *parent, int id)
{
    return parent->findChild<T *>(QString::number(id));
}

} // namespace

TEST(RecorderPasswordDialogs, ANewPasswordMustMatchAndHaveSixCharacters)
{
    // "Abc" and "Abd" are both too short and unequal. The expected message is the one about the
    // difference, so equality is checked before length.
    const struct
    {
        const char *entry, *confirm;
        bool accepted;
        int message; // the message shown first, 0 none
    } cases[] = {
        { "Secret", "Secret", true, 0 },
        { "Short", "Short", false, IDS_REC_PASSWORD_SHORT },
        { "Abc", "Abd", false, IDS_REC_PASSWORD_DIFFERENT },
        { "secret1", "Secret1", false, IDS_REC_PASSWORD_DIFFERENT },
    };
    for (const auto &c : cases) {
        QStringList messages;
        // Message boxes come to the same responder as the password dialog, so they are told apart
        // first; the lines after that need the dialog's controls.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
                messages.append(r.text);
                return int(pf::ui::IDOK);
            }
            child<CCtrlPasswordEdit>(r.dialog, 1033)->setText(QString::fromLatin1(c.entry));
            child<CCtrlPasswordEdit>(r.dialog, 1034)->setText(QString::fromLatin1(c.confirm));
            r.dialog->accept();
            const int result = r.dialog->result();
            // A refused entry leaves the dialog open and not accepted. It is then rejected here,
            // as a user giving up would do, so that the call can return without a password.
            if (!r.dialog->isVisible() || result == QDialog::Accepted)
                return result;
            r.dialog->reject();
            return int(QDialog::Rejected);
        });
        CRecorderWindows windows;
        const auto password = windows.askNewPassword(nullptr, IDS_REC_ENCRYPT_PROMPT);
        EXPECT_EQ(password.has_value(), c.accepted) << c.entry;
        if (c.accepted) {
            EXPECT_EQ(*password, QByteArray(c.entry));
        }
        if (c.message) {
            // Exactly one message may appear, even where both rules are broken.
            ASSERT_EQ(messages.size(), 1) << c.entry;
            // Just the start is compared, because the stored text of the length message has a
            // placeholder that is filled in before it is shown.
            EXPECT_TRUE(messages[0].startsWith(pf::loadString(c.message).left(20))) << c.entry;
        } else {
            EXPECT_TRUE(messages.isEmpty()) << c.entry;
        }
    }
}

TEST(RecorderPasswordDialogs, ThePasswordDialogKeepsItsBoxAndShowsMarks)
{
    QString shown;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *edit = child<CCtrlPasswordEdit>(r.dialog, 1033);
        // Read before the new text is set, so this is what the dialog displays for the old
        // password.
        shown = edit->shownText();
        EXPECT_TRUE(child<QCheckBox>(r.dialog, 1072)->isChecked());
        // Clearing the box must come back through the remember pointer, which starts out true.
        child<QCheckBox>(r.dialog, 1072)->setChecked(false);
        edit->setText(QStringLiteral("Other1"));
        r.dialog->accept();
        return r.dialog->result();
    });
    CRecorderWindows windows;
    bool remember = true;
    const auto password = windows.askPassword(nullptr, QStringLiteral("?"), "Old123", &remember);
    ASSERT_TRUE(password);
    EXPECT_EQ(*password, "Other1");
    EXPECT_FALSE(remember);
    // "Old123" has six characters, so six marks are expected and none of its letters.
    EXPECT_EQ(shown, QString(6, QChar(CCtrlPasswordEdit::kMask)));
}

TEST(RecorderStartSheet, TheBoxCountsWhicheverButtonClosesIt)
{
    // Runs once with the start button and once with the button of id 2, which closes the sheet
    // without starting.
    for (const int button : { CRecPropSheetStart::kStartButton, 2 }) {
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            EXPECT_TRUE(child<QPushButton>(r.dialog, CRecPropSheetStart::kBackButton)->isHidden());
            EXPECT_EQ(child<QPushButton>(r.dialog, CRecPropSheetStart::kStartButton)->text(),
                QStringLiteral("Start"));
            // Ticked before the click, since the click closes the sheet.
            child<QCheckBox>(r.dialog, 1036)->setChecked(true);
            child<QPushButton>(r.dialog, button)->click();
            return r.dialog->result();
        });
        CRecorderWindows windows;
        // Starts at 0, so the 1 found afterwards can only have come from the ticked box.
        int hide = 0;
        EXPECT_EQ(windows.runStartSheet(nullptr, &hide), button == CRecPropSheetStart::kStartButton);
        // The choice is handed back for both buttons, although the return value is true just for
        // the start button.
        EXPECT_EQ(hide, 1);
    }
}
