#pragma once
// The states' own dialogs: the "Invalid State" list, the name of a new
// option set, the box shown while a state is applied and "Panel Views".
// Their messages go through the context's IUserPrompts.
// The program implements it with the dialogs of desktop/states/ui; tests
// answer from a table. Pure virtual: a host that leaves one out does not
// build.
//
// Threading: the main thread only.

#include "platform/core/Types.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct CPanelViewList;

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
    // "Invalid State" listing the components.
    virtual InvalidChoice invalidState(const QString &list) = 0;
    // "Create New Option Set": the name the user gave, or none for Cancel.
    // `accept` is asked on OK; false keeps the dialog open.
    virtual std::optional<QString> optionSetName(const std::function<bool(const QString &)> &accept) = 0;
    // The execution box: shown at once with the title, or (quiet) only
    // after delayMs while it still lives. Gone with the returned object.
    virtual std::unique_ptr<IStateProgress> execution(const QString &title, bool quiet, int delayMs) = 0;
    // "Panel Views" over the views; true when the checked ones were closed.
    // `confirmSwitch` is the "Close selected Section Views" confirmation
    // (null: never asked), turned off by its do-not-show-again box.
    virtual bool panelViews(const CPanelViewList &list, pf::i32 *confirmSwitch) = 0;
    // Runs the event loop (user input left out) for the milliseconds.
    virtual void pause(int ms) = 0;
};
