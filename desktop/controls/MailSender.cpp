/*
 * Passes mail and Favorites requests to the platform layer and adds the program's own failure box,
 * whose owner comes from a callback kept for the whole run.
 */
#include "desktop/controls/MailSender.h"

#include "platform/shell/Mail.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QLoggingCategory>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcMail, "vr.desktop.mail")
}

namespace {

std::function<QWidget *()> &ownerWindow()
{
    static std::function<QWidget *()> owner;
    return owner;
}

} // namespace

bool SendMailAsync(const QString &subject, const QString &note, const QString &attachment)
{
    return SendMailAsync(subject, note, attachment,
        { pf::loadString(IDS_MAIL_CLIENT_MISSING), pf::loadString(IDS_VELUNOR_DESKTOP_WARNING) });
}

bool SendMailAsync(
    const QString &subject, const QString &note, const QString &attachment, const MailFailureTexts &failure)
{
    // The texts are captured by value because a failure may be reported after this call has
    // returned. The owner is asked for only then, so a window set or replaced in the meantime is
    // used; without a callback the box has no owner.
    return pf::shell::sendMailAsync({ subject, note, attachment }, [failure] {
        QWidget *owner = ownerWindow() ? ownerWindow()() : nullptr;
        pf::ui::messageBox(owner, failure.text, failure.caption, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
    });
}

void SetMailOwnerWindow(std::function<QWidget *()> owner)
{
    ownerWindow() = std::move(owner);
}

void WaitForMailWorkers()
{
    pf::shell::waitForMailWorkers();
}

QString GetFavoritesFolder()
{
    return pf::shell::specialFolderPath(pf::shell::csidl::FAVORITES, true);
}

void OrganizeFavorites(QWidget *)
{
    const QString folder = GetFavoritesFolder();
    // Creates the folder if needed, so the file manager has something to open; a failed opening is
    // only logged.
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCWarning(lcMail).noquote() << "no file manager opened" << folder;
}
