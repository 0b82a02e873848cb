#pragma once
// The save-error prompt (dialog 675, "Velunor Desktop - Save Error"): the
// desktop file or folder could not be written; Retry (4), Cancel (2) or
// Save As (1). The message is string 52521 with the path and the reason.
// Shown through pf::ui::execModal, so tests answer it by control id.

#include <QDialog>

class CDlgSaveError : public QDialog
{
    Q_OBJECT
public:
    enum { IDC_MESSAGE = 1707, IDRETRY_ = 4, IDCANCEL_ = 2, IDSAVEAS_ = 1 };
    CDlgSaveError(const QString &path, const QString &reason, QWidget *parent = nullptr);
    // 4, 2 (also when closed) or 1.
    int DoModal();
    // String 52521 with its two "%s" filled in order.
    static QString MessageText(const QString &path, const QString &reason);
};
