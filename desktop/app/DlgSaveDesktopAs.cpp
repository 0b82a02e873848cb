#include "desktop/app/DlgSaveDesktopAs.h"

#include "platform/ui/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>

CDlgSaveDesktopAs::CDlgSaveDesktopAs(QWidget *parent, const QString &folder, const QString &name)
    : QFileDialog(parent, pf::loadString(52026), folder)
{
    setObjectName(QStringLiteral("CZR_FileDialogSaveAs"));
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilter(QStringLiteral("Velunor Desktop Files (*.zrd)"));
    setDefaultSuffix(QStringLiteral("zrd"));
    selectFile(name);
    // The child template: whether the file is protected by a password.
    m_protect = new QCheckBox(QStringLiteral("&Protect desktop file with password"), this);
    m_protect->setObjectName(QStringLiteral("2305"));
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_protect, grid->rowCount(), 0, 1, -1);
}

bool CDlgSaveDesktopAs::protectWithPassword() const
{
    return m_protect->isChecked();
}
