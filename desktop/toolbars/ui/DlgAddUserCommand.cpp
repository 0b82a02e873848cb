/*
 * Asks the user for the name and options of a new toolbar command and carries the answers back in
 * the request it was given. DoModal loads the request into the controls, runs the dialog and
 * copies the results out, while accept stands between the OK button and the end of the dialog.
 * InstallUserCommandUi registers a callback that builds such a dialog for a request, and a
 * fallback that supplies file and folder icons.
 */
#include "desktop/toolbars/ui/DlgAddUserCommand.h"

#include "desktop/toolbars/QXHUserTool.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using pf::loadString;

CDlgAddUserCommand::CDlgAddUserCommand(QWidget *parent)
    : QDialog(parent)
    , m_command(new QLabel(this))
    , m_name(new QLineEdit(this))
    , m_icon(new QLabel(this))
    , m_shiftOnly(new QCheckBox(tr("&Show this dialog only if SHIFT key is pressed"), this))
    , m_dropDown(new QCheckBox(tr("Show as &drop-down button"), this))
{
    setObjectName(QStringLiteral("588"));
    setWindowTitle(loadString(IDS_ADD_USER_COMMAND));
    pf::ui::setControlId(m_command, idCommandText);
    pf::ui::setControlId(m_name, idName);
    pf::ui::setControlId(m_icon, idIcon);
    pf::ui::setControlId(m_shiftOnly, idShiftOnly);
    pf::ui::setControlId(m_dropDown, idDropDown);
    m_command->setWordWrap(true);
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_icon->setFixedSize(40, 40);
    m_icon->setAlignment(Qt::AlignCenter);
    auto *nameLabel = new QLabel(tr("&Name:"), this);
    nameLabel->setBuddy(m_name);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // These numbers match what DoModal returns: 1 for OK and 2 for Cancel.
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAddUserCommand::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The box is a setting of its own: it counts even when the dialog is
    // cancelled.
    connect(m_shiftOnly, &QCheckBox::toggled, this, [this](bool on) { m_shiftOnlyValue = on; });
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_command, 0, 1, 1, 2);
    grid->addWidget(nameLabel, 1, 1);
    grid->addWidget(m_name, 1, 2);
    grid->addWidget(m_dropDown, 2, 1, 1, 2);
    grid->addWidget(m_shiftOnly, 3, 1, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    resize(420, sizeHint().height());
}

int CDlgAddUserCommand::DoModal(CZRO_ToolbarManager::AddUserCommandRequest &request)
{
    m_command->setText(request.commandText);
    m_name->setText(request.name);
    m_name->selectAll();
    if (!request.icon.isNull())
        m_icon->setPixmap(request.icon.pixmap(32, 32));
    m_dropDown->setEnabled(request.dropDownAllowed);
    // When a drop-down is not allowed the box is greyed and also unticked, whatever
    // request.dropDown says.
    m_dropDown->setChecked(request.dropDownAllowed && request.dropDown);
    m_shiftOnly->setChecked(request.showOnlyWithShift);
    // toggled fires only on a change, so a box already in the requested state would not update the
    // member; it is set directly.
    m_shiftOnlyValue = request.showOnlyWithShift;
    const int result = pf::ui::execModal(this) == QDialog::Accepted ? 1 : 2;
    request.showOnlyWithShift = m_shiftOnlyValue;
    if (result == 1) {
        request.name = m_name->text();
        request.dropDown = m_dropDown->isEnabled() && m_dropDown->isChecked();
    }
    return result;
}

void CDlgAddUserCommand::accept()
{
    // Strips leading white space only: "  My tool " becomes "My tool ", and a name made of blanks
    // ends up empty and keeps the dialog open.
    QString name = m_name->text();
    while (!name.isEmpty() && name.at(0).isSpace())
        name.remove(0, 1);
    if (name.isEmpty()) {
        pf::ui::messageBox(this, loadString(IDS_PLEASE_ENTER_TEXT), windowTitle(),
            pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        m_name->setFocus();
        return;
    }
    // The stripped name goes back into the field because DoModal reads it from there once the
    // dialog has closed.
    m_name->setText(name);
    QDialog::accept();
}

void InstallUserCommandUi(QWidget *owner)
{
    // Without an icon theme the commands show the style's file icons.
    SetItemIconFallback([](const QString &path, bool folder) {
        // Built on the first call and kept for later ones, so the provider is not constructed
        // again for each icon.
        static QFileIconProvider provider;
        if (folder)
            return provider.icon(QFileIconProvider::Folder);
        const QFileInfo info(path);
        return !path.isEmpty() && info.exists() ? provider.icon(info)
                                                : provider.icon(QFileIconProvider::File);
    });
    // The callback is kept after this function returns. Through the QPointer, a window destroyed
    // in the meantime reads as null and the dialog opens without a parent.
    QPointer<QWidget> window(owner);
    CZRO_ToolbarManager::UserCommandUi ui;
    ui.addUserCommand = [window](CZRO_ToolbarManager::AddUserCommandRequest &request) {
        CDlgAddUserCommand dialog(window);
        return dialog.DoModal(request) == 1;
    };
    CToolbarHooks::setUserCommandUi(std::move(ui));
}
