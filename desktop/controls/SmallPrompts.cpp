/*
 * Builds four small windows in code. For the three modal ones, DoModal runs the dialog and narrows
 * the result to the ids of its buttons. In the folder and password prompts OK goes through
 * tryAccept, which ends the dialog only when the input passes and otherwise keeps it open for
 * another try. The notify window isn't modal: a direct call or a one-shot timer leads to showNow.
 */
#include "desktop/controls/SmallPrompts.h"

#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace pf::ui;

namespace {

QPushButton *addButton(QDialog *dlg, QHBoxLayout *row, const QString &text, int id)
{
    auto *b = new QPushButton(text, dlg);
    setControlId(b, id);
    row->addWidget(b);
    return b;
}

// The message comes first; then the whole text is selected and takes the focus, so that typing
// replaces the refused input.
void refuse(QWidget *parent, QLineEdit *edit, const QString &text, const QString &title, unsigned icon)
{
    messageBox(parent, text, title, MB_OK | icon);
    edit->selectAll();
    edit->setFocus();
}

} // namespace

CDlgCreateFolder::CDlgCreateFolder(QWidget *parent)
    : QDialog(parent)
{
    setControlId(this, 698);
    setWindowTitle(QStringLiteral("Create New Folder"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_edit = new QLineEdit(this);
    setControlId(m_edit, IDC_NAME);
    form->addRow(QStringLiteral("&Name:"), m_edit);
    layout->addLayout(form);
    m_where = new QLabel(this);
    m_where->setTextFormat(Qt::PlainText);
    layout->addWidget(m_where);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = addButton(this, row, QStringLiteral("OK"), IDOK);
    ok->setDefault(true);
    auto *cancel = addButton(this, row, QStringLiteral("Cancel"), IDCANCEL);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &CDlgCreateFolder::tryAccept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

// Tests the characters first and then the folder, so "a/b" is refused without looking at the disk.
// Static, so a name can be tested without a dialog.
QString CDlgCreateFolder::CheckName(const QString &name, const QString &parentFolder)
{
    for (const QChar c : QStringLiteral("\\/:\"<>|?*")) {
        if (name.contains(c))
            return QStringLiteral("A name string cannot contain any of the following characters:\n           "
                                  "                 \\  / : \" < > |.?*");
    }
    // Names are case-sensitive here, so only the very same name is taken.
    const QDir dir(parentFolder);
    // A parent folder that doesn't exist gives no clash, so only the characters count then. Hidden
    // and System bring in dot files and, on Unix, broken links, which occupy a name too.
    if (dir.exists()
        && dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
               .contains(name))
        return QStringLiteral(
            "File or folder with the name you specified already exist. Specify a different name.");
    return {};
}

void CDlgCreateFolder::tryAccept()
{
    // Stored before the check, so after a refusal and Cancel the member holds the last name tried;
    // it counts only with IDOK.
    m_strName = m_edit->text();
    const QString why = CheckName(m_strName, m_strParentFolder);
    if (!why.isEmpty()) {
        refuse(this, m_edit, why, QStringLiteral("Velunor Desktop Warning!"), MB_ICONEXCLAMATION);
        return;
    }
    done(IDOK);
}

int CDlgCreateFolder::DoModal()
{
    m_edit->setText(m_strName);
    m_where->setText(
        QStringLiteral("New folder will be created as subfolder of:\n\"%1\"").arg(m_strParentFolder));
    if (parentWidget() && !parentWidget()->window()->windowIcon().isNull())
        setWindowIcon(parentWidget()->window()->windowIcon());
    const int r = execModal(this);
    // Escape and the close box end a QDialog with 0, which becomes IDCANCEL.
    return r == IDOK ? IDOK : IDCANCEL;
}

CDlgConfirmReplace::CDlgConfirmReplace(QWidget *parent)
    : QDialog(parent)
{
    setControlId(this, 756);
    setWindowTitle(QStringLiteral("Confirm File Replace"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    top->addWidget(icon);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    top->addWidget(m_text, 1);
    layout->addLayout(top);
    auto *row = new QHBoxLayout;
    const struct
    {
        const char *text;
        int id;
    } buttons[] = { { "&Yes", IDOK }, { "Yes to &All", IDYESTOALL }, { "&No", IDNO },
        { "N&o to All", IDNOTOALL }, { "Cancel", IDCANCEL } };
    for (const auto &b : buttons) {
        auto *button = addButton(this, row, QString::fromLatin1(b.text), b.id);
        // The id is copied into the lambda, because the table is gone once the constructor
        // returns.
        connect(button, &QPushButton::clicked, this, [this, id = b.id] { done(id); });
    }
    layout->addLayout(row);
}

int CDlgConfirmReplace::DoModal()
{
    m_text->setText(
        QStringLiteral("The file: %1 already exists!\nWould you like to overwrite it?").arg(m_strFileName));
    const int r = execModal(this);
    // Anything but the four answers, such as the 0 of Escape, counts as Cancel.
    return r == IDOK || r == IDYESTOALL || r == IDNO || r == IDNOTOALL ? r : IDCANCEL;
}

CDlgNewPassword::CDlgNewPassword(QWidget *parent)
    : QDialog(parent)
{
    setControlId(this, 27102);
    setWindowTitle(QStringLiteral("Enter New Password"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Please enter a new password and retype it to prevent typing errors"), this));
    layout->addWidget(new QLabel(QStringLiteral("(Password needs to be at least 6 characters long)"), this));
    auto *form = new QFormLayout;
    m_password = new CCtrlPasswordEdit(this);
    setControlId(m_password, IDC_PASSWORD);
    m_confirm = new CCtrlPasswordEdit(this);
    setControlId(m_confirm, IDC_CONFIRM);
    form->addRow(QStringLiteral("&Enter Password"), m_password);
    form->addRow(QStringLiteral("&Confirm Password"), m_confirm);
    layout->addLayout(form);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *ok = addButton(this, row, QStringLiteral("OK"), IDOK);
    ok->setDefault(true);
    auto *cancel = addButton(this, row, QStringLiteral("Cancel"), IDCANCEL);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &CDlgNewPassword::tryAccept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

// The comparison comes before the length, so "abcde" against "abcdef" is reported as different,
// and "abcde" entered twice, 5 characters, as too short. Both members are overwritten on each try
// and count only after IDOK.
void CDlgNewPassword::tryAccept()
{
    m_strPassword = m_password->password();
    m_strConfirm = m_confirm->password();
    QString why;
    if (m_strPassword != m_strConfirm)
        why = QStringLiteral(
            "Entered and retyped passwords are different.\nPlease retype passwords correctly!");
    else if (m_strPassword.size() < 6)
        why = QStringLiteral("Password must contain at least 6 characters!");
    if (!why.isEmpty()) {
        messageBox(this, why, pf::loadString(IDS_VELUNOR_DESKTOP_ERROR), MB_OK | MB_ICONSTOP);
        // Both fields are selected so that typing replaces them, and the focus goes to the first,
        // where the retyping starts.
        m_confirm->selectAll();
        m_password->selectAll();
        m_password->setFocus();
        return;
    }
    done(IDOK);
}

int CDlgNewPassword::DoModal()
{
    const int r = execModal(this);
    return r == IDOK ? IDOK : IDCANCEL;
}

CDlgNotifyText::CDlgNotifyText(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setControlId(this, 823);
    // Without this, showing the window would take the focus from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without a title bar the window needs an edge of its own to stand out
    // over the main window.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    outer->addWidget(frame);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(16, 12, 20, 12);
    layout->setSpacing(12);
    auto *icon = new QLabel(frame);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    layout->addWidget(icon);
    m_label = new QLabel(QStringLiteral("<NOTIFY TEXT>"), frame);
    m_label->setTextFormat(Qt::PlainText);
    setControlId(m_label, IDC_TEXT);
    layout->addWidget(m_label, 1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CDlgNotifyText::showNow);
}

void CDlgNotifyText::CreateNotify(QWidget *mainWindow, int delayMs)
{
    m_label->setText(m_strText);
    // The size has to follow the new text first, as the centring uses it: with the main window's
    // centre at (500, 400) and a notice of 300 by 80, the corner goes to (350, 360).
    adjustSize();
    if (mainWindow)
        move(mainWindow->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    ShowNotify(delayMs);
}

// A delay of 0 or less shows the window inside this call. Otherwise the timer is started, or
// restarted if it already runs, and the window appears only once the event loop gets to it. A
// window already visible stays up meanwhile.
void CDlgNotifyText::ShowNotify(int delayMs)
{
    if (delayMs <= 0) {
        showNow();
        return;
    }
    m_bShown = false;
    m_timer.start(delayMs);
}

void CDlgNotifyText::showNow()
{
    // Drops a delayed showing still pending, so that a direct call isn't followed by a second one.
    m_timer.stop();
    show();
    // Paints at once, as a long step that follows may keep the event loop from doing it.
    repaint();
    // Hiding the window doesn't clear this; within the class only a delayed ShowNotify does.
    m_bShown = true;
}
