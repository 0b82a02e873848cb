#pragma once
// What the alias dialogs share: their message box (through the one testable
// message box), the name checks every dialog makes before OK, and the row
// of OK (1) and Cancel (2) buttons.
//
// Threading: the UI thread.

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLineEdit;
class QWidget;
class CZR_Alias;
class CZRO_AliasManager;

namespace aliasdlg {

// A box with the text of the id; the title id, pf::ui MB_* style.
int message(QWidget *owner, const QString &text, int titleId, unsigned style);
// The name checks of OK: empty or "%%" (52723), a predefined placeholder
// (52724), a name another alias holds (52722, under inUseTitleId). Shows the
// refusal and puts the focus into the edit; true when the name passes.
bool checkName(QWidget *owner, QLineEdit *edit, const QString &name, CZRO_AliasManager *manager,
    const CZR_Alias *self, int inUseTitleId);
// A folder chosen under the edit, starting at its text; empty when none.
QString chooseFolder(QWidget *owner, const QString &start);
// OK and Cancel with ids 1 and 2, wired to the dialog's accept and reject.
QDialogButtonBox *okCancel(QDialog *dialog, const QString &okText = {});

} // namespace aliasdlg
