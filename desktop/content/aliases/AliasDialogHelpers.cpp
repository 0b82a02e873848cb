/*
 * Gives the alias dialogs their shared steps: showing a message, refusing a bad name, picking a
 * folder and building the button row. A refusal in checkName goes out through message, so it
 * appears in the same box as the dialogs' other messages. Nothing is kept between calls; the
 * widgets, the manager and the alias belong to the caller.
 */
#include "desktop/content/aliases/AliasDialogHelpers.h"

#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZR_PathResolver.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/shell/views/BrowseForFolder.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

namespace aliasdlg {

int message(QWidget *owner, const QString &text, int titleId, unsigned style)
{
    return pf::ui::messageBox(owner, text, pf::loadString(titleId), style);
}

// The first failing test decides the text, and textId 0 means the name passed. With self set, an
// alias may keep its own name: FindAlias gives back self, and the result is true. With self null,
// whoever holds the name blocks it.
bool checkName(QWidget *owner, QLineEdit *edit, const QString &name, CZRO_AliasManager *manager,
    const CZR_Alias *self, int inUseTitleId)
{
    int textId = 0;
    int titleId = IDS_VELUNOR_DESKTOP_ERROR;
    // "%%" counts as empty because CCtrlAliasEdit::normalForm turns an empty text into it.
    if (name.isEmpty() || name == QLatin1String("%%")) {
        textId = IDS_ALIAS_NAME_EMPTY;
    } else if (IsPredefinedPlaceholder(name)) {
        textId = IDS_ALIAS_NAME_PREDEFINED;
    } else if (CZR_Alias *holder = manager->FindAlias(name); holder && holder != self) {
        textId = IDS_ALIAS_NAME_IN_USE;
        titleId = inUseTitleId;
    }
    if (!textId)
        return true;
    message(owner, pf::loadString(textId), titleId, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
    edit->setFocus();
    return false;
}

QString chooseFolder(QWidget *owner, const QString &start)
{
    using namespace pf::shell;
    BrowseInfo info;
    info.owner = owner;
    info.flags = bif::RETURNONLYFSDIRS | bif::NEWDIALOGSTYLE;
    // The callback holds start by reference, so it must not outlive this call.
    info.callback = [&start](IBrowseControl &dialog, pf::u32 msg, const pf::u8 *) {
        if (msg != bffm::INITIALIZED)
            return;
        // The chooser is a narrow drop-down below the path edit.
        if (QWidget *w = dialog.window())
            w->resize(270, w->height());
        if (!start.isEmpty())
            dialog.setSelectionPath(start);
    };
    const IdList chosen = browseForFolder(info);
    if (chosen.isNull())
        return {};
    const QString path = GetPidlPath(chosen.data());
    // Choosing the start folder again gives an empty result, just like a cancel: start "/data" and
    // choice "/data" return "". A longer path is cut to 2048 characters.
    return path.isEmpty() || path == start ? QString() : path.left(2048);
}

QDialogButtonBox *okCancel(QDialog *dialog, const QString &okText)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton *ok = box->button(QDialogButtonBox::Ok);
    pf::ui::setControlId(ok, 1);
    if (!okText.isEmpty())
        ok->setText(okText);
    pf::ui::setControlId(box->button(QDialogButtonBox::Cancel), 2);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace aliasdlg
