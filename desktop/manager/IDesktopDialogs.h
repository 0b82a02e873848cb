#pragma once
// The program's dialogs the Desktop Manager's commands open: the mail
// dialogs and the mail sender, About, the tip of the day, the open-location
// dialog and the folder drop-down. The program implements it (desktop/app);
// tests give recording fakes.
//
// Ownership: the program owns the implementation and keeps it alive as long
// as the Desktop Manager it handed it to.
// Threading: the main thread only; each call returns when its dialog closed.

#include <QString>

#include <functional>

class QWidget;
struct DialUpChoice;
struct MailLinkNode;

class IDesktopDialogs
{
public:
    virtual ~IDesktopDialogs() = default;

    // The mail dialogs (799 one section, 800 a tree) over the records,
    // whose choices they mark, started with the include-comment choice:
    // the choice taken, -1 when cancelled.
    virtual int mailLinksDialog(MailLinkNode &root, int dialog, int includeComment) = 0;
    // The program's mail sender (subject and text, no attachment), and
    // whether it and the mail dialogs can show (not without the windows).
    virtual bool sendMail(const QString &subject, const QString &text) = 0;
    virtual bool canSendMail() const = 0;
    // The About dialog's result (9: its web-site link was used).
    virtual int aboutDialog() = 0;
    virtual void tipOfTheDay(bool forced) = 0;
    // The open-location dialog: the address, empty when cancelled.
    virtual QString openLocation() = 0;
    // The folder drop-down: the folders from `root` (empty: the shell
    // desktop) with `current` chosen, hanging from the anchor at the size
    // given, which comes back as the user left it; the chosen folder, empty
    // when none.
    virtual QString folderDropDown(
        QWidget *anchor, const QString &root, const QString &current, int *width, int *height)
        = 0;
    // The shell engine's folder tree under the anchor, `height` high, with
    // the engine's folder-kind flags, `current` chosen: the chosen folder,
    // empty when none (and where the program has no windows).
    virtual QString folderTreeDropDown(QWidget *anchor, const QString &current, int height, unsigned flags)
    {
        return {};
    }
    // The dial-up connect dialog (IDialUpDialogs::connectDialog); false
    // (nothing dialled) where the program has no windows.
    virtual bool dialUpConnect(DialUpChoice &, const std::function<bool(const QString &)> &) { return false; }
};
