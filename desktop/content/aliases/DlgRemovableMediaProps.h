#pragma once
// "Alias Manager - Removable Media Properties" (dialog 27048): shows a
// medium's label (6361), serial (6362, "%u"), where it is mounted (6365),
// how many links use it (6368), and edits its name (6367) and comment
// (6369). OK checks the name; the manager applies the result.
//
// Threading: the UI thread. Shown through pf::ui::execModal.

#include <QDialog>

class QLineEdit;
class CCtrlAliasEdit;
class CZR_RemovableMediaAlias;
class CZRO_AliasManager;

class CDlgRemovableMediaProps : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 27048,
        IDC_LABEL = 6361,
        IDC_SERIAL = 6362,
        IDC_MOUNTED = 6365,
        IDC_ALIAS = 6367,
        IDC_USAGE = 6368,
        IDC_COMMENT = 6369
    };
    CDlgRemovableMediaProps(
        CZRO_AliasManager *manager, CZR_RemovableMediaAlias *alias, QWidget *parent = nullptr);

    void accept() override;

    QString m_strName;
    QString m_strComment;

private:
    CZRO_AliasManager *m_manager;
    CZR_RemovableMediaAlias *m_alias;
    CCtrlAliasEdit *m_name;
    QLineEdit *m_comment;
};
