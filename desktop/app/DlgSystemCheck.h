#pragma once
// "Velunor Desktop System Check" (dialog 615): the system (1492), the web
// engine line (1493), the libraries with their versions (1351), the sibling
// extensions (1352) and the result (1494), with "Close".
//
// Threading: the UI thread. DoModal runs through pf::ui::execModal.

#include <QDialog>

class CSystemCheck;

class CDlgSystemCheck : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 615,
        IDC_SYSTEM = 1492,
        IDC_BROWSER = 1493,
        IDC_RESULT = 1494,
        IDC_LIBRARIES = 1351,
        IDC_EXTENSIONS = 1352
    };
    CDlgSystemCheck(const CSystemCheck &check, QWidget *parent = nullptr);
    int DoModal();
};
