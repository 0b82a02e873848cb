#pragma once
// The one way headless code tells the user something or asks a question:
// errors, warnings, information, Yes/No and Yes/No/Cancel questions, a
// question with the "Don't show this dialog again" box, and the replace
// question (Yes, Yes to All, No, No to All, Cancel).
//
// The code that needs it is handed one by its host (the desktop's
// DesktopServices, the libraries' host hooks) and keeps a reference, never a
// pointer it may find null: a host that forgets to wire it does not build.
// The program installs pf::ui::MessageBoxPrompts (or a kind of it that shows
// the program's own dialogs); tests install one that answers from a table
// and records what was asked (tests/support/RecordingPrompts.h).
//
// Ownership: the host owns the implementation and keeps it alive as long as
// the code it handed it to.
// Threading: call on the user-interface thread, or from a worker: the
// program's implementation then shows the box on the user-interface thread
// and the worker waits for the answer.

#include "platform/core/Guid.h"
#include "platform/core/MessageBoxStyle.h"

#include <QString>

class QWidget;

namespace pf {

// The service id under which a host hands its channel to a library loaded
// by name (IHostBrowser::QueryService): *out gets an IUserPrompts pointer that
// the host owns and keeps alive while the library is attached; no reference
// is counted. {5C1E7A30-2B4D-4E8A-9F61-0D3B7C9A4E21}
inline constexpr Guid IID_IUserPrompts { 0x5C1E7A30, 0x2B4D, 0x4E8A, 0x9F, 0x61, 0x0D, 0x3B, 0x7C, 0x9A, 0x4E,
    0x21 };

// The five answers of a replace question.
enum class ReplaceAnswer { Yes, YesToAll, No, NoToAll, Cancel };

// One message as the user will see it, and where it came from.
struct UserPrompt
{
    // The text shown, its fields filled in.
    QString text {};
    // The string id the text was made from (0 when it has none): tests and
    // logs name the message by it.
    int textId = 0;
    // The caption shown; empty takes the implementation's own title.
    QString caption {};
    // The caption's string id (0 when none).
    int captionId = 0;
    // The message-box style bits the caller gives (pf::ui::MB_*: buttons,
    // icon, default button, top-most). The shapes below set the buttons and,
    // when the style names no icon, their icon.
    unsigned style = 0;
    // The window the box belongs to; null leaves the choice to the
    // implementation (the program's main window).
    QWidget *owner = nullptr;
    // The host's own message dialog that shows the prompt, by its template id
    // (the desktop's 335, 469, 27130), where one is named; 0 is the plain box.
    int dialogId = 0;
    // The file or item the prompt is about (the replace question's existing
    // file); empty when none.
    QString path {};
};

class IUserPrompts
{
public:
    virtual ~IUserPrompts() = default;

    // The box with the style's buttons and icon; the button pressed
    // (pf::ui::IDOK, IDYES, IDNO, IDCANCEL, ...). Escape answers IDCANCEL
    // where there is a Cancel button, IDOK in an OK-only box.
    virtual int messageBox(const UserPrompt &prompt) = 0;

    // The box with a "Don't show this dialog again" check box, unticked at
    // first: the button pressed (IDYES or IDNO for a Yes/No style, IDOK for
    // an OK-only one, IDCANCEL after Escape). *dontShowAgain gets the box's
    // state when the user pressed a button and stays as it was after Escape;
    // the caller keeps its own show flag and decides what the box means.
    virtual int askDontShow(const UserPrompt &prompt, bool *dontShowAgain) = 0;

    // Whether to replace prompt.path; "to all" answers hold for the rest of
    // the caller's operation (the caller keeps them).
    virtual ReplaceAnswer askReplace(const UserPrompt &prompt) = 0;

    // ---- the shapes callers use; each is one messageBox().
    void error(UserPrompt prompt) { messageBox(shaped(prompt, ui::MB_OK, ui::MB_ICONSTOP)); }
    void warning(UserPrompt prompt) { messageBox(shaped(prompt, ui::MB_OK, ui::MB_ICONEXCLAMATION)); }
    void information(UserPrompt prompt) { messageBox(shaped(prompt, ui::MB_OK, ui::MB_ICONINFORMATION)); }
    // True for Yes.
    bool askYesNo(UserPrompt prompt)
    {
        return messageBox(shaped(prompt, ui::MB_YESNO, ui::MB_ICONQUESTION)) == ui::IDYES;
    }
    // IDYES, IDNO or IDCANCEL.
    int askYesNoCancel(UserPrompt prompt)
    {
        return messageBox(shaped(prompt, ui::MB_YESNOCANCEL, ui::MB_ICONQUESTION));
    }

private:
    static UserPrompt &shaped(UserPrompt &prompt, unsigned buttons, unsigned icon)
    {
        prompt.style = (prompt.style & ~ui::MB_TYPEMASK) | buttons;
        if (!(prompt.style & ui::MB_ICONMASK))
            prompt.style |= icon;
        return prompt;
    }
};

} // namespace pf
