#pragma once
// The file dialog that names a new desktop (".zrd").
//
// Threading: the main thread. Shown through pf::ui::execModal, so tests
// answer it by its object name.

#include "desktop/controls/FileDialogEx.h"

class CDlgNewDesktopFile : public CFileDialogEx
{
public:
    // An empty name proposes none.
    CDlgNewDesktopFile(QWidget *parent, const QString &folder, const QString &name);
};
