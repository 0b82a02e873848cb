#pragma once
// The Save Error dialog (template 675): the file, the reason and the buttons
// Retry, Cancel and Save As.
//
// Threading: the main thread. Shown through pf::ui::execModal, so tests
// answer it by the buttons' object names.

class QString;
class QWidget;

// IDRETRY, IDCANCEL (also when closed) or IDOK for Save As.
int runSaveErrorDialog(QWidget *parent, const QString &file, const QString &reason);
