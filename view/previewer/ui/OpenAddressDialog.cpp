/*
 * Runs the Open dialog and supplies the same completion to edits outside it. The constructor fills
 * the box from the address history, attaches a completer to its line edit and keeps OK disabled
 * while the box is empty. Browsing only puts a path in the box; what the user typed or picked is
 * judged in accept, which stores the address or shows a message and leaves the dialog open. run
 * wraps all this in one modal call that returns the address or an empty string.
 */
#include "view/previewer/ui/OpenAddressDialog.h"

#include "platform/shell/completer/Completer.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "view/previewer/OpenAddress.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// Auto-suggest, auto-append, search, prefix filtering and the Tab key.
constexpr unsigned kDialogOptions = 31;

pf::shell::Completer::Sources completionSources(bool withHistory)
{
    pf::shell::Completer::Sources sources;
    // Without history the member keeps its default; both callers here ask for it.
    if (withHistory)
        sources.history = &open_address::urlHistory;
    sources.fileSystem = true;
    sources.placeholders = &open_address::placeholderNames;
    sources.expand = &open_address::placeholderFolder;
    return sources;
}

QIcon iconOf(const QString &address)
{
    // Made on the first call and shared by later ones. An address that exists as a path gets the
    // icon of that file or folder; a URL or a missing path gets the network drive icon.
    static const QFileIconProvider provider;
    const QFileInfo info(address);
    return info.exists() ? provider.icon(info) : QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon);
}

} // namespace

COpenAddressDialog::COpenAddressDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OpenAddress"));
    setWindowTitle(QStringLiteral("Open"));
    auto *grid = new QGridLayout(this);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("1007"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(
        new QLabel(QStringLiteral(
            "Type the Internet address of a document,\n and Velunor Viewer will open it for you.")),
        0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Open:")), 1, 1);
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("1006"));
    m_box->setEditable(true);
    // Otherwise pressing Enter in the editable box would add the typed text to the list.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setMinimumWidth(360);
    m_box->setMaxVisibleItems(25);
    for (const QString &a : open_address::urlHistory())
        m_box->addItem(iconOf(a), a);
    // Adding the first item to an empty combo box selects it, so the selection and the text are
    // cleared to open the dialog with an empty box.
    m_box->setCurrentIndex(-1);
    m_box->setEditText(QString());
    grid->addWidget(m_box, 1, 2, 1, 2);
    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("1"));
    // Matches the empty box; the two connections to m_box below enable it later.
    m_ok->setEnabled(false);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QPushButton *browse = buttons->addButton(QStringLiteral("&Browse..."), QDialogButtonBox::ActionRole);
    browse->setObjectName(QStringLiteral("Browse"));
    grid->addWidget(buttons, 2, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &COpenAddressDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COpenAddressDialog::reject);
    connect(browse, &QPushButton::clicked, this, &COpenAddressDialog::browse);
    // Tests only for some text, so a single space enables OK too. Whether the text is usable is
    // decided in accept.
    connect(m_box, &QComboBox::editTextChanged, this,
        [this](const QString &t) { m_ok->setEnabled(!t.isEmpty()); });
    // Picking the entry that is already current does not change the text, but it still sends
    // activated.
    connect(m_box, &QComboBox::activated, this, [this](int index) { m_ok->setEnabled(index >= 0); });
    m_completer = new pf::shell::Completer(completionSources(true), this);
    // The line edit exists only because the box was made editable above; attaching has to come
    // after that.
    m_completer->attach(m_box->lineEdit(), kDialogOptions);
    m_box->setFocus();
}

void COpenAddressDialog::browse()
{
    const QString path = pf::ui::openFileName(this, QString::fromLatin1(open_address::kCaption), QString(),
        QStringLiteral(
            "HTML Files (*.htm *.html);;Text Files (*.txt);;GIF Files (*.gif);;JPEG Files (*.jpg "
            "*.jpeg);;AU Files (*.au);;AIFF Files (*.aif *.aiff);;XBM Files (*.xbm);;All Files (*)"));
    // The user cancelled the file dialog, so the box keeps its text.
    if (path.isEmpty())
        return;
    m_box->addItem(iconOf(path), path);
    // Selecting the new last entry also copies the path into the edit field, where accept reads
    // it.
    m_box->setCurrentIndex(m_box->count() - 1);
    m_ok->setEnabled(true);
}

void COpenAddressDialog::accept()
{
    // acceptedAddress returns the address to use, which is what gets stored, not the raw text of
    // the box. An empty result means refusal.
    const QString address = open_address::acceptedAddress(m_box->currentText());
    if (address.isEmpty()) {
        // The dialog stays open behind the message.
        pf::ui::messageBox(this, QString::fromLatin1(open_address::kInvalidAddress),
            QString::fromLatin1(open_address::kCaption), pf::ui::MB_OK | pf::ui::MB_ICONHAND);
        return;
    }
    // Set only on success and before the dialog closes, so run can read it as soon as the modal
    // call returns.
    m_address = address;
    QDialog::accept();
}

bool COpenAddressDialog::attachCompletion(QWidget *edit, unsigned options)
{
    auto *line = qobject_cast<QLineEdit *>(edit);
    if (!line) {
        // A combo box that is not editable has no line edit, so line stays null and the function
        // returns false.
        if (auto *box = qobject_cast<QComboBox *>(edit))
            line = box->lineEdit();
    }
    if (!line)
        return false;
    // The line edit is the parent, so the completer is deleted along with it and the caller has
    // nothing to free.
    auto *completer = new pf::shell::Completer(completionSources(true), line);
    completer->attach(line, options);
    return true;
}

QString COpenAddressDialog::run(QWidget *parent)
{
    COpenAddressDialog dialog(parent);
    return pf::ui::execModal(&dialog) == QDialog::Accepted ? dialog.address() : QString();
}
