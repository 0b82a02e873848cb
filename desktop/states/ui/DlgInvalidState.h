#pragma once
// "Invalid State" (dialog 465): the components of a state that the desktop
// no longer has, and the choice to ignore them, remove them from the state
// or give up. Modal, one check long.
//
// Threading: the main thread only.

#include "desktop/states/IStateUi.h"

#include <QDialog>

class QPlainTextEdit;

class CDlgInvalidState : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgInvalidState(QWidget *parent = nullptr);

    void setList(const QString &list);
    QString list() const;
    IStateUi::InvalidChoice choice() const { return m_choice; }
    // The choice the user made; Cancel for Escape and the close box.
    IStateUi::InvalidChoice DoModal();

private:
    QPlainTextEdit *m_list;
    IStateUi::InvalidChoice m_choice = IStateUi::Cancel;
};
