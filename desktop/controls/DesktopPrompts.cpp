#include "desktop/controls/DesktopPrompts.h"

#include "desktop/controls/DlgMessageDontShow.h"
#include "desktop/controls/DlgWarningNotice.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/SmallPrompts.h"
#include "desktop/objects/MessageDialogs.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <memory>

using namespace pf::ui;
using namespace messagedialog;

namespace {

bool isYesNo(unsigned style)
{
    return (style & MB_TYPEMASK) == MB_YESNO;
}

// CDlgMessageDontShow's icon kind: the low byte picks the icon, a negative
// kind asks Yes/No.
pf::i32 dontShowKind(unsigned style)
{
    pf::i32 kind = 0;
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        kind = 1;
        break;
    case MB_ICONEXCLAMATION:
        kind = 2;
        break;
    case MB_ICONQUESTION:
        kind = 3;
        break;
    default:
        break;
    }
    return isYesNo(style) ? -kind : kind;
}

} // namespace

CDesktopPrompts::CDesktopPrompts(std::function<QWidget *()> defaultOwner)
    : MessageBoxPrompts(pf::loadString(IDS_VELUNOR_DESKTOP_ERROR), std::move(defaultOwner))
{
}

int CDesktopPrompts::runDialog(const pf::UserPrompt &prompt, bool hideCheck, bool *dontShowAgain)
{
    QWidget *owner = ownerOf(prompt);
    std::unique_ptr<MessageDialogBase> dialog;
    switch (prompt.dialogId) {
    case WarningQuestion: {
        auto *question = new CDlgWarningQuestion(owner);
        if (!isYesNo(prompt.style))
            question->SetOptions(hideCheck, (prompt.style & MB_ICONMASK) == MB_ICONHAND, prompt.caption);
        else {
            question->m_bHideCheck = hideCheck;
            question->m_strTitle = prompt.caption;
        }
        dialog.reset(question);
        break;
    }
    case WarningNotice:
        // Always shows its box: a notice without one is a plain box.
        dialog = std::make_unique<CDlgWarningNotice>(owner);
        break;
    default: {
        auto *message = new CDlgMessageDontShow(owner);
        message->SetOptions(dontShowKind(prompt.style), hideCheck, prompt.captionId);
        if (!prompt.captionId)
            message->m_strTitle = prompt.caption;
        dialog.reset(message);
        break;
    }
    }
    dialog->m_strMessage = prompt.text;
    dialog->m_bDontShow = false;
    const int answer = dialog->DoModal();
    if (answer != MessageDialogBase::IDOK && answer != MessageDialogBase::IDC_NO)
        return IDCANCEL;
    if (dontShowAgain)
        *dontShowAgain = dialog->m_bDontShow;
    if (answer == MessageDialogBase::IDC_NO)
        return IDNO;
    return isYesNo(prompt.style) ? IDYES : IDOK;
}

int CDesktopPrompts::messageBox(const pf::UserPrompt &prompt)
{
    if (prompt.dialogId == WarningQuestion || prompt.dialogId == MessageDontShow)
        return runDialog(prompt, true, nullptr);
    return MessageBoxPrompts::messageBox(prompt);
}

int CDesktopPrompts::askDontShow(const pf::UserPrompt &prompt, bool *dontShowAgain)
{
    if (prompt.dialogId == WarningQuestion || prompt.dialogId == WarningNotice
        || prompt.dialogId == MessageDontShow)
        return runDialog(prompt, false, dontShowAgain);
    return MessageBoxPrompts::askDontShow(prompt, dontShowAgain);
}

pf::ReplaceAnswer CDesktopPrompts::askReplace(const pf::UserPrompt &prompt)
{
    CDlgConfirmReplace dialog(ownerOf(prompt));
    dialog.m_strFileName = prompt.path;
    switch (dialog.DoModal()) {
    case IDOK:
        return pf::ReplaceAnswer::Yes;
    case CDlgConfirmReplace::IDYESTOALL:
        return pf::ReplaceAnswer::YesToAll;
    case IDNO:
        return pf::ReplaceAnswer::No;
    case CDlgConfirmReplace::IDNOTOALL:
        return pf::ReplaceAnswer::NoToAll;
    default:
        return pf::ReplaceAnswer::Cancel;
    }
}
