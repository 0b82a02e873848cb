#pragma once
// "Path/Alias Conversion" (dialog 780): the source (2282) and the target
// (2283) of a link conversion, a path or an alias token each. A fixed text
// is read-only and has no drop button. "&Convert" (1) checks that both are
// given and that the target is an alias with a value, or a full, valid
// folder path; refusals are error notices (CDlgWarningQuestion without its
// box), after which the named edit is selected.
//
// Threading: the UI thread. Shown through pf::ui::execModal.

#include <QDialog>

#include <memory>

class QPushButton;
class CCtrlXPDropEditWithIcon;
class CShellAutoComplete;
class CZRO_AliasManager;

class CDlgPathAliasConversion : public QDialog
{
    Q_OBJECT
public:
    enum { IDD = 780, IDC_SOURCE = 2282, IDC_TARGET = 2283, IDC_SEPARATOR = 2284 };
    CDlgPathAliasConversion(CZRO_AliasManager *manager, const QString &source, const QString &target,
        bool sourceFixed, bool targetFixed, QWidget *parent = nullptr);
    ~CDlgPathAliasConversion() override;

    void accept() override;

    QString m_strSource;
    QString m_strTarget;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CCtrlXPDropEditWithIcon *makeEdit(const QString &text, bool fixed, int id);
    void refuse(CCtrlXPDropEditWithIcon *edit, int textId);

    CZRO_AliasManager *m_manager;
    CCtrlXPDropEditWithIcon *m_source;
    CCtrlXPDropEditWithIcon *m_target;
    QPushButton *m_convert = nullptr;
    std::unique_ptr<CShellAutoComplete> m_sourceCompletion;
    std::unique_ptr<CShellAutoComplete> m_targetCompletion;
};
