#pragma once
// Rules the option pages share with other dialogs: the check of a new
// desktop password and its confirmation (the options' Password page and
// the "Desktop Password" dialog), the Load&Save page's four choices over
// the program's two save settings, and the extensions a viewer takes.
//
// Threading: the main thread only.

#include <QString>

class QWidget;

namespace pf {
class IUserPrompts;
}

// The string id of the first rule the entry breaks (the texts differ, no
// password, no confirmation, fewer than 5 or more than 20 characters), 0
// when it is acceptable.
int PasswordEntryError(const QString &password, const QString &confirmation);
// The first rule broken is told (an error box over the owner); true when
// the entry is acceptable.
bool ValidatePasswordEntry(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &password, const QString &confirmation);

// Choice 0: no autosave, confirm saving; 1: no autosave, no question; 2 and
// 3: autosave modes 1 and 2. Any other mode reads as 0.
int GetSaveOption(int autosaveMode, bool confirmSaving);
void SplitSaveOption(int choice, int *autosaveMode, bool *confirmSaving);

// An extension as typed, trimmed; empty when it holds a character no
// extension may hold (\\ / : " < > | . ? *), which *refused tells.
QString AcceptedExtension(const QString &typed, bool *refused);
