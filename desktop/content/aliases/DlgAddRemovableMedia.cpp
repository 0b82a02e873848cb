/*
 * Builds the dialog, keeps the label and serial in step with the chosen drive, and hands the
 * checked input to the manager. The constructor fills the combo and runs onDriveChosen once by
 * hand; later choices arrive through the activated signal. m_root carries the chosen drive from
 * there to accept. The dialog closes with success only when the manager has added the medium.
 */
#include "desktop/content/aliases/DlgAddRemovableMedia.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/aliases/AliasDialogHelpers.h"
#include "desktop/content/aliases/CtrlAliasEdit.h"
#include "platform/ui/ControlId.h"
#include "strings/VrDesktop.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

CDlgAddRemovableMedia::CDlgAddRemovableMedia(CZRO_AliasManager *manager, const QString &root, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
    , m_root(root)
{
    pf::ui::setControlId(this, IDD);
    setWindowTitle(QStringLiteral("Alias Manager - Add New Removable Media"));
    auto *layout = new QVBoxLayout(this);

    auto *driveBox = new QGroupBox(QStringLiteral("Select Removable Drive"), this);
    pf::ui::setControlId(driveBox, 6322);
    auto *driveForm = new QFormLayout(driveBox);
    m_drive = new QComboBox(driveBox);
    pf::ui::setControlId(m_drive, IDC_DRIVE);
    driveForm->addRow(QStringLiteral("&Drive:"), m_drive);
    layout->addWidget(driveBox);

    auto *infoBox = new QGroupBox(QStringLiteral("Removable Media Info"), this);
    pf::ui::setControlId(infoBox, 6323);
    auto *infoForm = new QFormLayout(infoBox);
    m_label = new QLabel(infoBox);
    pf::ui::setControlId(m_label, IDC_LABEL);
    infoForm->addRow(QStringLiteral("Label:"), m_label);
    m_serial = new QLabel(infoBox);
    pf::ui::setControlId(m_serial, IDC_SERIAL);
    infoForm->addRow(QStringLiteral("Serial Number:"), m_serial);
    layout->addWidget(infoBox);

    auto *aliasBox = new QGroupBox(QStringLiteral("Alias and Comment"), this);
    pf::ui::setControlId(aliasBox, 6324);
    auto *aliasForm = new QFormLayout(aliasBox);
    m_alias = new CCtrlAliasEdit(aliasBox);
    pf::ui::setControlId(m_alias, IDC_ALIAS);
    aliasForm->addRow(QStringLiteral("&Alias:"), m_alias);
    m_comment = new QLineEdit(aliasBox);
    pf::ui::setControlId(m_comment, IDC_COMMENT);
    aliasForm->addRow(QStringLiteral("&Comment:"), m_comment);
    layout->addWidget(aliasBox);
    layout->addWidget(aliasdlg::okCancel(this));

    m_alias->setText(m_manager->MakeAliasName(1));
    QStringList roots;
    m_manager->ListRemovableDrives(&roots);
    m_drive->addItems(roots);
    // The preselection ignores case and falls back to the first drive. With roots /media/a and
    // /media/b, a root of /MEDIA/B selects index 1, and an unknown root selects 0.
    int chosen = 0;
    for (int i = 0; i < roots.size(); ++i)
        if (roots[i].compare(root, Qt::CaseInsensitive) == 0)
            chosen = i;
    m_drive->setCurrentIndex(roots.isEmpty() ? -1 : chosen);
    // Setting the index from code does not emit activated, so the first drive's details are loaded
    // by this direct call.
    onDriveChosen(m_drive->currentIndex());
    connect(m_drive, &QComboBox::activated, this, &CDlgAddRemovableMedia::onDriveChosen);
    // With a drive given by the caller, the alias is the next thing to fill in; otherwise the user
    // starts at the drive.
    if (!root.isEmpty())
        m_alias->setFocus();
    else
        m_drive->setFocus();
}

void CDlgAddRemovableMedia::onDriveChosen(int index)
{
    // Picking the entry already shown does not query the medium again. In an empty list the index
    // is -1, which equals the initial m_nDrive, so m_root keeps the constructor's value.
    if (index == m_nDrive)
        return;
    m_nDrive = index;
    if (index < 0)
        return;
    // From here on the root has the spelling of the list, not that of the caller.
    m_root = m_drive->itemText(index);
    QString label, serialText;
    // A failed query blanks both fields, so details of the previously chosen drive do not stay on
    // show. The drive itself remains chosen.
    if (!m_manager->GetMediaInfo(m_root, &label, &serialText, nullptr)) {
        label.clear();
        serialText.clear();
    }
    m_label->setText(label);
    m_serial->setText(serialText);
}

void CDlgAddRemovableMedia::accept()
{
    // The normal form is both checked and stored, so the name that passes the check is the one
    // that is added.
    const QString name = CCtrlAliasEdit::normalForm(m_alias->text());
    if (!aliasdlg::checkName(this, m_alias, name, m_manager, nullptr, IDS_VELUNOR_DESKTOP_WARNING))
        return;
    // If adding fails, the dialog stays open with its input intact and the focus on the drive, so
    // another one can be tried.
    if (m_manager->AddRemovableMedia(this, name, m_root, m_comment->text()))
        QDialog::accept();
    else
        m_drive->setFocus();
}
