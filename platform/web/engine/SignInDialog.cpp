/*
 * Asks for a user name and password in a modal dialog and hands both back through two
 * out-pointers. The request only shapes the wording: site or proxy, the realm if one was sent, a
 * note for plain http, and a line after a refusal. The call blocks until the dialog closes, so the
 * caller has its answer on return.
 */
#include "platform/web/engine/SignInDialog_p.h"

#include "platform/ui/ModalResponder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pf::web {

// Both out-pointers are written without a check on acceptance, so neither may be null; a cancel
// leaves them untouched.
bool askSignIn(QWidget *parent, const SignInRequest &request, QString *user, QString *password)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("signIn"));
    dialog.setWindowTitle(QStringLiteral("Sign In"));
    auto *layout = new QVBoxLayout(&dialog);

    // Leaves scheme, host and port, so a user name, path or query in the address is not shown.
    const QString where
        = request.site
              .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
              .toDisplayString();
    QString text = request.proxy
        ? QStringLiteral("The proxy %1 asks for a user name and password.").arg(where)
        : QStringLiteral("%1 asks for a user name and password.").arg(where);
    // The realm is text the server chose, so it stands on its own line, quoted as the site's
    // words.
    if (!request.realm.isEmpty())
        text += QLatin1Char('\n') + QStringLiteral("The site says: \"%1\"").arg(request.realm);
    auto *message = new QLabel(text, &dialog);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    // Plain text keeps markup within a realm from being rendered as part of the dialog.
    message->setTextFormat(Qt::PlainText);
    layout->addWidget(message);
    if (request.site.scheme() == QLatin1String("http") && !request.proxy) {
        auto *plain
            = new QLabel(QStringLiteral("The connection is not private: the password is sent unencrypted."));
        plain->setWordWrap(true);
        layout->addWidget(plain);
    }
    if (request.refused) {
        auto *refused = new QLabel(QStringLiteral("The user name or password was not accepted. Try again."));
        refused->setObjectName(QStringLiteral("refused"));
        refused->setWordWrap(true);
        layout->addWidget(refused);
    }

    auto *form = new QFormLayout;
    auto *name = new QLineEdit(request.user, &dialog);
    name->setObjectName(QStringLiteral("user"));
    auto *secret = new QLineEdit(&dialog);
    secret->setObjectName(QStringLiteral("password"));
    secret->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&User name:"), name);
    form->addRow(QStringLiteral("&Password:"), secret);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Sign In"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    (request.user.isEmpty() ? name : secret)->setFocus();
    dialog.setMinimumWidth(380);

    // The line edits belong to the dialog, which lives on this stack, so their text is copied out
    // before returning.
    if (pf::ui::execModal(&dialog) != QDialog::Accepted)
        return false;
    *user = name->text();
    *password = secret->text();
    return true;
}

} // namespace pf::web
