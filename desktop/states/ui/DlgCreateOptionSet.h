#pragma once
// "Create New Option Set" (dialog 461): a name for the set. OK asks the
// check it was given; a refused name keeps the dialog open with the whole
// text selected. The text is taken as typed (not trimmed).
//
// Threading: the main thread only.

#include <QDialog>

#include <functional>

class QLineEdit;

class CDlgCreateOptionSet : public QDialog
{
    Q_OBJECT
public:
    CDlgCreateOptionSet(QWidget *parent, std::function<bool(const QString &)> accept);

    QString name() const;
    // 1 for OK, 2 for Cancel.
    int DoModal();

private:
    void onOk();

    std::function<bool(const QString &)> m_accept;
    QLineEdit *m_name;
};
