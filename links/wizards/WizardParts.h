#pragma once
// What the links library's wizards share: the progress pane a finish page
// shows while its operation runs, and the sheet's buttons by their ids.

class CProgressDlg;
class CWP_PropertySheetEx;
class QPushButton;
class QWidget;

// A new embedded progress pane on the page, shown: centred in the part of
// the page right of the side picture, its bottom on the picture's. It
// deletes itself when its window goes.
CProgressDlg *ShowEmbeddedProgress(QWidget *page);

// The sheet's button of that id (2 Cancel, 12323 to 12325), or null.
QPushButton *WizardButton(CWP_PropertySheetEx *sheet, int id);
