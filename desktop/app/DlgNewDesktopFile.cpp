#include "desktop/app/DlgNewDesktopFile.h"

#include "desktop/controls/FileDialogEx.h"
#include "platform/ui/StringTable.h"
#include "strings/StartWizard.h"
#include "strings/VrDesktop.h"

CDlgNewDesktopFile::CDlgNewDesktopFile(QWidget *parent, const QString &folder, const QString &name)
    : QFileDialog(parent, pf::loadString(IDS_SAVE_DESKTOP_AS), folder)
{
    setObjectName(QStringLiteral("CZR_FileDialogNewDesktop"));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilters(CFileDialogEx::NameFiltersFromMfc(pf::loadString(IDS_SW_DESKTOP_FILE_FILTER)));
    setDefaultSuffix(QStringLiteral("zrd"));
    if (!name.isEmpty())
        selectFile(name);
}
