#pragma once
// The password prompt (204) that TestPassword shows: OK only with a
// password; the field is masked.

#include <QDialog>

class QLineEdit;

class CPasswordPrompt final : public QDialog
{
public:
    explicit CPasswordPrompt(QWidget *parent = nullptr);
    QString password() const;

private:
    QLineEdit *m_edit;
};
