#pragma once
// Rules the option pages share with other dialogs: the check of a new
// desktop password and its confirmation (the options' Password page and
// the "Desktop Password" dialog), and the Load&Save page's four choices
// over the program's two save settings.
//
// Threading: the main thread only.

#include <QString>

class QWidget;

namespace pf {
class IUserPrompts;
}

// The first rule broken is told (an error box over the owner); true when
// the entry is acceptable. Lengths count characters, 5 to 20.
bool ValidatePasswordEntry(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &password, const QString &confirmation);

// Choice 0: no autosave, confirm saving; 1: no autosave, no question; 2 and
// 3: autosave modes 1 and 2. Any other mode reads as 0.
int GetSaveOption(int autosaveMode, bool confirmSaving);
void SplitSaveOption(int choice, int *autosaveMode, bool *confirmSaving);
