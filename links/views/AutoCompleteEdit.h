#pragma once
// CAutoCompleteEdit: the shell's completion bound to an edit box of the
// links library's pages and dialogs: the browser's typed-address history and
// recent entries (unless left out), file-system names, and the host's path
// placeholders with the contents of a folder reached through one. Without a
// host there are no placeholders.
//
// Threading: the GUI thread.

#include "desktop/controls/ShellAutoComplete.h"

class QLineEdit;

class CAutoCompleteEdit
{
public:
    CAutoCompleteEdit() = default;
    ~CAutoCompleteEdit() { Release(); }
    CAutoCompleteEdit(const CAutoCompleteEdit &) = delete;
    CAutoCompleteEdit &operator=(const CAutoCompleteEdit &) = delete;

    // Table 0 or 1 of the resolver's placeholders; false (nothing bound) for
    // no edit.
    bool Bind(QLineEdit *edit, bool noHistory, int tableSelector);
    void Release();
    QLineEdit *edit() const { return m_edit; }
    // Whether the suggestion list shows now.
    bool IsDropDownVisible() const;
    pf::shell::Completer *completer() const { return m_completion.completer(); }

private:
    CShellAutoComplete m_completion;
    QLineEdit *m_edit = nullptr;
};

// Closes an open suggestion list of the edit by taking the focus away and
// giving it back; true when one was open (the key or button that found it
// open is then swallowed).
bool CloseSuggestionList(QLineEdit *edit, const CAutoCompleteEdit &completion);
