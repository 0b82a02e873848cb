#pragma once
// The links library's small file dialogs and the folder replace question:
// CExportFileDialog, the save dialog of exports with the optional box
// "Include &Desktop Shortcuts (VFolders)" (control 3014 of template 28014);
// CSelectFileDialog, the open dialog of imports; CConfirmFolderReplaceDlg
// (3014), whether a folder of the same name is replaced, with both folders'
// icons and modified dates. Each only asks; the caller acts on the answer.
//
// Threading: the GUI thread; every dialog runs through pf::ui::execModal, so
// tests answer it.

#include "desktop/controls/FileDialogEx.h"
#include "links/core/ILinkFileDialogs.h"
#include "links/core/TreeOperations.h"

#include <QDialog>

class QCheckBox;
class QLabel;

class CExportFileDialog : public CFileDialogEx
{
    Q_OBJECT

public:
    enum Control { IDC_INCLUDE_VFOLDERS = 3014 };

    CExportFileDialog(const QString &fileName, const QString &filter, bool showBox, QWidget *owner = nullptr);

    // Set before running: the folder it opens in and the box's state.
    QString m_strCurrentFolder;
    int m_nBoxState = 0;

    int DoModal();
    // The folder the user last looked at, whatever the answer.
    QString currentFolder() const { return m_strCurrentFolder; }
    // After OK: the box's state, 1 when the box is not shown.
    int boxState() const { return m_nBoxState; }

protected:
    void accept() override;

private:
    void followFolder(const QString &path);

    bool m_bShowBox;
    QCheckBox *m_box = nullptr;
};

class CSelectFileDialog : public CFileDialogEx
{
    Q_OBJECT

public:
    explicit CSelectFileDialog(const QString &filter, QWidget *owner = nullptr);
    QString m_strInitialFolder;
    int DoModal();
};

class CConfirmFolderReplaceDlg : public QDialog
{
public:
    enum { IDD = 3014 };
    enum Control {
        IDC_NAME = 3061,
        IDC_EXISTING_DATE = 3064,
        IDC_INCOMING_DATE = 3065,
        IDC_EXISTING_ICON = 3066,
        IDC_INCOMING_ICON = 3067,
        IDC_PICTURE = 3015,
        IDC_YES_TO_ALL = 3059,
        IDC_NO = 3060,
        IDC_YES = 3062
    };

    explicit CConfirmFolderReplaceDlg(QWidget *owner = nullptr);
    void SetFolders(const FolderReplaceQuestion &question);
    // 3062 Yes, 3059 Yes to all, 3060 No, 2 Cancel (also Escape).
    int DoModal();

    // The icon slot of a node without an icon of its own; -1 for none.
    static int DefaultIconKind(pf::u16 type, const QString &location);

private:
    QLabel *m_name = nullptr;
    QLabel *m_dates[2] = {};
    QLabel *m_icons[2] = {};
};

// The dialogs behind the tree's replace question and the views' export; the
// module hands them to the library (SetLinkServices).
class CLinkFileDialogs final : public ILinkFileDialogs
{
public:
    int askFolderReplace(QWidget *owner, const FolderReplaceQuestion &question) override;
    bool askExportFile(
        QWidget *owner, ExportFileRequest &request, QString *path, bool *includeVirtualFolders) override;
};
