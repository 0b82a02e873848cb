#pragma once
// The desktop program's IUserPrompts: the plain boxes of pf::ui (captioned
// "Velunor Desktop Error!" when the caller gives no caption), the program's
// own message dialogs where a prompt names one (dialogId 335
// CDlgWarningQuestion, 469 CDlgWarningNotice, 27130 CDlgMessageDontShow, as
// desktop/objects/MessageDialogs.h names them; a
// plain box shows one with its check box hidden) and the confirm-replace
// dialog (756) for the replace question.
//
// Threading: the user-interface thread (the dialogs are widgets); the plain
// boxes also from a worker.

#include "platform/ui/MessageBoxPrompts.h"

class CDesktopPrompts : public pf::ui::MessageBoxPrompts
{
public:
    // `defaultOwner` names the window of a prompt without one (none: the
    // active window).
    explicit CDesktopPrompts(std::function<QWidget *()> defaultOwner = {});

    int messageBox(const pf::UserPrompt &prompt) override;
    int askDontShow(const pf::UserPrompt &prompt, bool *dontShowAgain) override;
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &prompt) override;

private:
    int runDialog(const pf::UserPrompt &prompt, bool hideCheck, bool *dontShowAgain);
};
