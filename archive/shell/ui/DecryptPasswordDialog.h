#pragma once
// The question the archive monitor asks for an encrypted member (127): the
// member and archive, the prompt (first try or wrong password), the masked
// password and whether it serves all other members. Ends with IDOK, IDCANCEL,
// 1031 (skip this member) or 1032 (skip all encrypted members).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CDecryptPasswordDialog final : public QDialog
{
public:
    enum { Skip = 1031, SkipAll = 1032 };

    explicit CDecryptPasswordDialog(QWidget *parent = nullptr);

    // Set before the run; read after it.
    QString archive;
    QString file;
    QString password;
    int choice = -1; // 0 ask for every file, 1 use for all; -1 none chosen
    bool firstTry = false;

    // Moves the fields into the controls (the dialog's initialisation).
    void prepare();

private:
    void finishWith(int code);

    QLabel *m_file;
    QLabel *m_archive;
    QLabel *m_prompt;
    QLineEdit *m_edit;
    QRadioButton *m_every;
    QRadioButton *m_all;
    QPushButton *m_ok;
};
