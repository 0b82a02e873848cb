/*
 * Asks for the name of a new folder in the archive and refuses one that is already taken. m_name
 * keeps the last text that passed the check in onEdited; it restores the field after a bad edit,
 * decides whether Create is enabled, and is what accept looks up.
 */
#include "archive/shell/ArchiveNewFolderDlg.h"

#include "archive/engine/ALPathHelpers.h"
#include "archive/shell/ArchiveFolder.h"
#include "archive/shell/ArchiveUiHooks.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrArchive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using pf::loadString;

CArchiveNewFolderDlg::CArchiveNewFolderDlg(QWidget *parent, CArchiveFolder *folder)
    : QDialog(parent)
    , m_folder(folder)
{
    setObjectName(QStringLiteral("135"));
    setWindowTitle(loadString(IDS_NEWFOLDER_TITLE));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(loadString(IDS_NEWFOLDER_PROMPT), this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("1046"));
    layout->addWidget(m_edit);
    auto *buttons = new QHBoxLayout();
    m_create = new QPushButton(loadString(IDS_NEWFOLDER_CREATE), this);
    m_create->setObjectName(QStringLiteral("1"));
    m_create->setDefault(true);
    m_create->setEnabled(false);
    auto *cancel = new QPushButton(loadString(IDS_BUTTON_CANCEL), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addStretch();
    buttons->addWidget(m_create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_create, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited is not emitted for setText, so the correction in onEdited does not call onEdited
    // again.
    connect(m_edit, &QLineEdit::textEdited, this, &CArchiveNewFolderDlg::onEdited);
}

void CArchiveNewFolderDlg::onEdited(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Empty text passes so the field can be cleared, but it disables Create.
    if (text.isEmpty() || (Path_IsValidFileName(bytes.constData()) && !text.contains(QLatin1Char('/')))) {
        m_name = text;
        m_create->setEnabled(!m_name.isEmpty());
        return;
    }
    // A character a file name cannot hold goes at once.
    const int caret = m_edit->cursorPosition();
    // The whole edit is undone, not one character: pasting x/y into ab brings back ab. The caret
    // was read beforehand because setText moves it to the end; a slash typed between a and b
    // leaves it at 2, and it returns to 1.
    m_edit->setText(m_name);
    m_edit->setCursorPosition(qMax(0, caret - 1));
}

// Create's clicked signal ends here although it is connected to QDialog::accept, as that slot is
// virtual. Returning early keeps the dialog open; a null folder skips the lookup.
void CArchiveNewFolderDlg::accept()
{
    if (m_name.isEmpty())
        return;
    if (m_folder && m_folder->FindItemByName(m_name.toUtf8())) {
        archivePrompts().messageBox({ .text = loadString(IDS_FOLDER_EXISTS),
            .textId = IDS_FOLDER_EXISTS,
            .caption = loadString(IDS_TITLE_WARNING),
            .captionId = IDS_TITLE_WARNING,
            .style = pf::ui::MB_OK | pf::ui::MB_ICONWARNING,
            .owner = this });
        m_edit->selectAll();
        m_edit->setFocus();
        return;
    }
    QDialog::accept();
}
