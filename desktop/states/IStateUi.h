#pragma once
// How the states reach the user: their messages, the "Invalid State" list,
// the name of a new option set and the box shown while a state is applied.
// The program implements it with the dialogs of desktop/states/ui; tests
// answer from a table. Pure virtual: a host that leaves one out does not
// build.
//
// Threading: the main thread only.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class IStateProgress
{
public:
    virtual ~IStateProgress() = default;
};

class IStateUi
{
public:
    enum InvalidChoice { IgnoreAndContinue, RemoveAndContinue, Cancel };

    virtual ~IStateUi() = default;
    // An exclamation box with OK.
    virtual void warning(const QString &text, const QString &caption) = 0;
    // A notice with OK and "Don't show this dialog again"; the tick comes
    // back in dontShowAgain.
    virtual void notice(const QString &text, bool *dontShowAgain) = 0;
    // A Yes/No question with the tick box; true for Yes.
    virtual bool question(const QString &text, bool *dontShowAgain) = 0;
    // A warning with OK, Cancel and the tick box; true for OK.
    virtual bool confirm(const QString &text, const QString &caption, bool *dontShowAgain) = 0;
    // "Invalid State" listing the components.
    virtual InvalidChoice invalidState(const QString &list) = 0;
    // "Create New Option Set": the name the user gave, or none for Cancel.
    // `accept` is asked on OK; false keeps the dialog open.
    virtual std::optional<QString> optionSetName(const std::function<bool(const QString &)> &accept) = 0;
    // The execution box: shown at once with the title, or (quiet) only
    // after delayMs while it still lives. Gone with the returned object.
    virtual std::unique_ptr<IStateProgress> execution(const QString &title, bool quiet, int delayMs) = 0;
    // Runs the event loop (user input left out) for the milliseconds.
    virtual void pause(int ms) = 0;
};
