#pragma once
// The program's IUserPrompts over pf::ui::messageBox: plain boxes are that
// box (tests answer them through ModalResponder.h as message boxes); the
// don't-show question and the replace question are message boxes of their
// own, run through execModal (tests answer them as dialogs: the check box's
// objectName is "dontShowAgain", the buttons are QMessageBox's standard
// buttons). A program with dialogs of its own for these derives and
// overrides them.
//
// Threading: any thread; from a worker the box runs on the user-interface
// thread and the worker waits.

#include "platform/core/IUserPrompts.h"

#include <functional>

namespace pf::ui {

class MessageBoxPrompts : public IUserPrompts
{
public:
    // `defaultOwner` names the window of a prompt without an owner (none:
    // the active window); `defaultCaption` is the title of a prompt without
    // a caption.
    explicit MessageBoxPrompts(QString defaultCaption = {}, std::function<QWidget *()> defaultOwner = {});

    int messageBox(const UserPrompt &prompt) override;
    int askDontShow(const UserPrompt &prompt, bool *dontShowAgain) override;
    ReplaceAnswer askReplace(const UserPrompt &prompt) override;

protected:
    // The prompt's window and caption after the defaults.
    QWidget *ownerOf(const UserPrompt &prompt) const;
    QString captionOf(const UserPrompt &prompt) const;

private:
    QString m_defaultCaption;
    std::function<QWidget *()> m_defaultOwner;
};

} // namespace pf::ui
