#pragma once
// The Save As dialog of desktops: the file dialog for ".zrd" files with the
// check box "Protect desktop file with password" (2305). The caller asks
// before an existing file is replaced.
//
// Threading: the main thread. Shown through pf::ui::execModal, so tests
// answer it by its object name.

#include "desktop/controls/FileDialogEx.h"

class QCheckBox;

class CDlgSaveDesktopAs : public CFileDialogEx
{
public:
    CDlgSaveDesktopAs(QWidget *parent, const QString &folder, const QString &name);
    bool protectWithPassword() const;

private:
    QCheckBox *m_protect = nullptr;
};
