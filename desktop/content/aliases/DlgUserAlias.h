#pragma once
// "Alias Manager - New User Alias" (dialog 27050), in its edit mode "Alias
// Manager - User Alias Properties": the alias name (6344), the folder path
// (6342, a drop edit whose button chooses a folder), the comment (6347) and,
// when editing, the usage count (6349). OK checks the name and the path; in
// the new mode it adds the alias through the manager, in the edit mode the
// manager applies the result.
//
// Paths are POSIX paths: full means beginning with "/", and "/" is no
// forbidden character.
//
// Threading: the UI thread. Shown through pf::ui::execModal.

#include <QDialog>

class QLabel;
class QLineEdit;
class CCtrlAliasEdit;
class CCtrlXPDropEditWithIcon;
class CZR_UserAlias;
class CZRO_AliasManager;

class CDlgUserAlias : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 27050,
        IDC_PATH = 6342,
        IDC_ALIAS = 6344,
        IDC_COMMENT = 6347,
        IDC_USAGE_LABEL = 6348,
        IDC_USAGE = 6349
    };
    // alias null: the new mode.
    CDlgUserAlias(CZRO_AliasManager *manager, CZR_UserAlias *alias, QWidget *parent = nullptr);

    void accept() override;

    QString m_strName;
    QString m_strPath;
    QString m_strComment;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateIcon();
    bool refusePath(int textId);

    CZRO_AliasManager *m_manager;
    CZR_UserAlias *m_alias;
    CCtrlAliasEdit *m_name;
    CCtrlXPDropEditWithIcon *m_path;
    QLineEdit *m_comment;
    QString m_lastPath;
};
