#pragma once
// Completion for the program's path and address fields: the shell's sources
// (typed-URL history and recent entries unless left out, the file system)
// and the path resolver's placeholders, with the items of a placeholder
// folder once its name is followed by a separator. And StripNumberSuffix,
// which takes a trailing "(n)" off a name.

#include "interfaces/IPathResolver.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/completer/Completer.h"

#include <QPointer>

class QLineEdit;

class CShellAutoComplete
{
public:
    CShellAutoComplete() = default;
    virtual ~CShellAutoComplete();
    CShellAutoComplete(const CShellAutoComplete &) = delete;
    CShellAutoComplete &operator=(const CShellAutoComplete &) = delete;

    // The lists the history sources read; the owner sets them (the address
    // bar's boxes: the typed-URL history).
    std::function<QStringList()> history;
    std::function<QStringList()> recent;

    // False (and nothing held) for no edit. `contractionTable` chooses which
    // of the resolver's two placeholder tables is offered.
    bool Attach(QLineEdit *edit, bool noHistory, IPathResolver *resolver, bool contractionTable = false);
    void Detach();
    pf::shell::Completer *completer() const { return m_completer.data(); }

private:
    QPointer<pf::shell::Completer> m_completer;
    pf::ComPtr<IPathResolver> m_resolver;
};

// Removes a trailing "(digits)" (a blank before it stays); true when the
// text got shorter.
bool StripNumberSuffix(QString &text);
