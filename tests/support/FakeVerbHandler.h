#pragma once
// The tests' verb handler for the folders' menus: each verb runs the function
// a test sets, and a verb whose function is unset fails as a menu bound
// without a handler does (open answers 0, properties and rename E_FAIL).
// Cut, copy and paste are offered when either clipboard function is set.
// The question before deleting for good goes to `recorder` unless a test
// hands in other prompts.

#include "tests/support/RecordingPrompts.h"

#include "platform/shell/IVerbHandler.h"

#include <functional>

class FakeVerbHandler final : public pf::shell::IVerbHandler
{
public:
    std::function<int(const QString &target, const QString &verb, const QString &args, const QString &dir)>
        onExecute;
    std::function<void(QWidget *owner, const QStringList &paths)> onProperties;
    // The new name, or empty for none.
    std::function<QString(QWidget *owner, const QString &path)> onRename;
    std::function<bool(const QString &folder, const QList<QByteArray> &names, bool cut)> onPutOnClipboard;
    std::function<pf::HResult(QWidget *owner, const QString &folder)> onPaste;
    // Unset: Paste is offered as it is.
    std::function<bool()> onCanPaste;
    RecordingPrompts recorder;
    pf::IUserPrompts *promptsInUse = &recorder;

    int execute(const QString &target, const QString &verb, const QString &args, const QString &dir) override
    {
        return onExecute ? onExecute(target, verb, args, dir) : 0;
    }
    pf::IUserPrompts &prompts() override { return *promptsInUse; }
    pf::HResult showProperties(QWidget *owner, const QStringList &paths) override
    {
        if (!onProperties)
            return pf::E_FAIL;
        onProperties(owner, paths);
        return pf::S_OK;
    }
    pf::HResult rename(QWidget *owner, const QString &path, QString *newName) override
    {
        if (!onRename)
            return pf::E_FAIL;
        *newName = onRename(owner, path);
        return pf::S_OK;
    }
    bool offersClipboard() override { return onPutOnClipboard || onPaste; }
    bool putOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut) override
    {
        return onPutOnClipboard && onPutOnClipboard(folder, names, cut);
    }
    pf::HResult paste(QWidget *owner, const QString &folder) override
    {
        return onPaste ? onPaste(owner, folder) : pf::E_FAIL;
    }
    bool canPaste() override { return !onCanPaste || onCanPaste(); }
};
