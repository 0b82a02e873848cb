#include "desktop/app/DlgNewDesktopFile.h"

#include "platform/ui/StringTable.h"

CDlgNewDesktopFile::CDlgNewDesktopFile(QWidget *parent, const QString &folder, const QString &name)
    : QFileDialog(parent, pf::loadString(52026), folder)
{
    setObjectName(QStringLiteral("CZR_FileDialogNewDesktop"));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilter(QStringLiteral("Velunor Desktop Files (*.zrd)"));
    setDefaultSuffix(QStringLiteral("zrd"));
    if (!name.isEmpty())
        selectFile(name);
}
