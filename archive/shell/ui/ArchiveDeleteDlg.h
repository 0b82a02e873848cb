#pragma once
// The question before items leave an archive (134): the question line
// (1043), the first item's path or the count question (1042), "from Archive
// file:" and the archive (1006); "&Yes" (1) deletes, "&No" (2) does not.

#include <QDialog>

class CArchiveDeleteDlg final : public QDialog
{
public:
    CArchiveDeleteDlg(
        QWidget *parent, const QString &archivePath, const QString &itemText, int count, bool folder);
};
