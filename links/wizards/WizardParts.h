#pragma once
// What the links library's wizards share: the sheet's button flags, the
// progress pane a finish page shows while its operation runs, the sheet's
// buttons by their ids, the middle pages' header band and the folder
// chooser of the links tree.

#include "desktop/controls/WP_PropertySheetEx.h"

#include <Qt>

class CProgressDlg;
class CShellTreeCtrl;
class QIcon;
class QPushButton;
class QVBoxLayout;
class QWidget;
class WizardPage;

// The buttons a page enables (SetWizardButtons) and the sheet's Cancel id,
// by the short names the pages use.
namespace wizard_buttons {
inline constexpr unsigned kBack = CWP_PropertySheetEx::PSWIZB_BACK;
inline constexpr unsigned kNext = CWP_PropertySheetEx::PSWIZB_NEXT;
inline constexpr unsigned kFinish = CWP_PropertySheetEx::PSWIZB_FINISH;
inline constexpr int idCancelButton = CWP_PropertySheetEx::IDCANCEL;
} // namespace wizard_buttons

// A new embedded progress pane on the page, shown: centred in the part of
// the page right of the side picture, its bottom on the picture's. It
// deletes itself when its window goes.
CProgressDlg *ShowEmbeddedProgress(QWidget *page);

// The sheet's button of that id (2 Cancel, 12323 to 12325), or null.
QPushButton *WizardButton(CWP_PropertySheetEx *sheet, int id);

// A middle page's header band (control 3065) with the icon and the text
// ("title\ninfo") over a column that the page fills; the page takes its id.
// The column.
QVBoxLayout *PageWithHeaderBand(
    WizardPage *page, int pageId, const QIcon &icon, const QString &text, int minHeight);

// Leaves out of a links tree every item that is no node of the namespace
// and the virtual folders, which hold neither feeds nor headlines.
void ShowLinkFoldersOnly(CShellTreeCtrl *tree);

// A folder chooser below a page's header: the links tree (3057) and
// "&New Folder" (3194) under it at the given side.
struct FolderChooser
{
    CShellTreeCtrl *tree = nullptr;
    QPushButton *newFolder = nullptr;
};
FolderChooser AddFolderChooser(QWidget *page, QVBoxLayout *column, int margin, Qt::Alignment buttonSide);
