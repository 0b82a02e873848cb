#pragma once
// The user-name-and-password dialog a site or proxy that answers 401 or 407
// gets, run through the modal door so tests answer it.

#include <QString>
#include <QUrl>

class QWidget;

namespace pf::web {

struct SignInRequest
{
    QUrl site; // the page's address, or the proxy's
    QString realm;
    bool proxy = false;
    // The last name and password given for this site and realm were refused.
    bool refused = false;
    QString user; // offered again after a refusal
};

// True with the name and password the user gave; false when cancelled.
bool askSignIn(QWidget *parent, const SignInRequest &request, QString *user, QString *password);

} // namespace pf::web
