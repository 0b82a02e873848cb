/*
 * Extends the save form of CFileDialogEx with a password check box, whose state the caller reads
 * through protectWithPassword() once the dialog has ended.
 */
#include "desktop/app/DlgSaveDesktopAs.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"
#include "strings/VrDesktop.h"

#include <QCheckBox>
#include <QGridLayout>

CDlgSaveDesktopAs::CDlgSaveDesktopAs(QWidget *parent, const QString &folder, const QString &name)
    : CFileDialogEx(
        false, QStringLiteral("zrd"), QString(), 0, pf::loadString(IDS_SW_DESKTOP_FILE_FILTER), parent)
{
    setObjectName(QStringLiteral("CZR_FileDialogSaveAs"));
    setWindowTitle(pf::loadString(IDS_SAVE_DESKTOP_AS));
    setDirectory(folder);
    selectFile(name);
    // The child template: whether the file is protected by a password.
    m_protect = new QCheckBox(QStringLiteral("&Protect desktop file with password"), this);
    m_protect->setObjectName(QStringLiteral("2305"));
    // Adds a row below the last one, spanning all columns (-1). With a layout other than a grid
    // the box remains a child but is not placed.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_protect, grid->rowCount(), 0, 1, -1);
}

bool CDlgSaveDesktopAs::protectWithPassword() const
{
    return m_protect->isChecked();
}
