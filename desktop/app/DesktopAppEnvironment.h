#pragma once
// What the application takes from its surroundings, handed in once at
// construction: the program gives the maker of its document (the Desktop
// Manager) and otherwise runs with the defaults; tests shorten the autosave
// minute, keep the splash away, stop a save at a step, give the keyboard
// state, answer the program's prompts and answer the start wizard and the default-browser question in
// place of their windows.

#include <QString>
#include <Qt>

#include <functional>
#include <memory>

class CDesktopApp;
class CStartWizard;
class CZR_MainFrame;
class IDesktopDocument;

namespace pf {
class IUserPrompts;
namespace shell {
class IVerbHandler;
}
} // namespace pf

struct DesktopAppEnvironment
{
    // Makes the document (the Desktop Manager) when the desktop is built,
    // for an application made without one; without it the desktop is empty.
    std::function<std::unique_ptr<IDesktopDocument>(CDesktopApp *app, CZR_MainFrame *frame)> documentFactory;
    // How long an autosave "minute" lasts.
    int autosaveMinuteMs = 60000;
    // Whether the start-up shows the splash.
    bool splashAllowed = true;
    // Called with the save step reached (crash tests stop there).
    std::function<void(const char *step)> saveStepHook;
    // The keyboard state seen at start (Shift shows the start wizard); the
    // system's when empty.
    std::function<Qt::KeyboardModifiers()> modifierQuery;
    // Runs the start wizard in place of the sheet; answers as
    // CStartWizard::Run does.
    std::function<bool(
        CStartWizard &wizard, const QString &proposed, int reasonFlags, const QString &reasonText)>
        startWizardRunner;
    // Answers the default-browser question (1 Yes, 7 No, else closed) in
    // place of the dialog; *alwaysCheck is its check box.
    std::function<int(bool *alwaysCheck)> defaultBrowserQuestion;
    // Runs the wizards a first start offers in place of the document's own
    // (IDesktopDocument::RunFirstStartWizards).
    std::function<void(IDesktopDocument &document)> firstStartWizardRunner;
    // Whether the start registers the file types in the user's XDG folders
    // (tests that are not about it leave them alone).
    bool systemIntegration = true;
    // The links library that converts a desktop file's links data, by its
    // plain name ("VrLink.dll" when empty); tests name a fake one.
    QString linksLibrary;
    // The folder whose "UserReg.dat", "Cookies" and "Favorites" a portable
    // run uses; empty: the program's own folder.
    QString portableFolder;
    // Where the single-instance channel lives; empty is the user's own, "-"
    // runs without an instance manager.
    QString instanceChannel;
    // How the program tells and asks the user (not owned); its own dialogs
    // when null. Tests answer from a table and see what was asked.
    pf::IUserPrompts *prompts = nullptr;
    // What the verbs of the folders' menus do (not owned): the program's
    // main makes it; without one those verbs fail.
    pf::shell::IVerbHandler *verbs = nullptr;
};
