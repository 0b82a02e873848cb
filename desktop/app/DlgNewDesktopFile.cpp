#include "desktop/app/DlgNewDesktopFile.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"
#include "strings/VrDesktop.h"

CDlgNewDesktopFile::CDlgNewDesktopFile(QWidget *parent, const QString &folder, const QString &name)
    // Replacing an existing file is asked at the New Desktop dialog's OK.
    : CFileDialogEx(
        false, QStringLiteral("zrd"), QString(), 0, pf::loadString(IDS_SW_DESKTOP_FILE_FILTER), parent)
{
    setObjectName(QStringLiteral("CZR_FileDialogNewDesktop"));
    setWindowTitle(pf::loadString(IDS_SAVE_DESKTOP_AS));
    setDirectory(folder);
    if (!name.isEmpty())
        selectFile(name);
}
