#pragma once
// The base of the self-extractor's dialogs: a fixed frame with caption and
// close box, the program's icon, and centred on the screen when shown.

#include <QDialog>

class CSfxDialog : public QDialog
{
public:
    explicit CSfxDialog(QWidget *parent, const QString &caption);

protected:
    void showEvent(QShowEvent *event) override;
};

// A text of the string table filled like printf: %s takes UTF-8, %d an int.
QString sfxText(int id);
QString sfxFormat(int id, const QString &a);
QString sfxFormat(int id, int a, int b);
QString sfxFormat(int id, const QString &a, const QString &b);
