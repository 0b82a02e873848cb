/*
 * Builds one mail text from a list of headlines and passes it to the desktop's mail sender; the
 * single-headline form wraps its arguments in a one-item list.
 */
#include "links/feeds/ui/SendHeadlines.h"

#include "desktop/controls/MailSender.h"
#include "links/core/LinkText.h"
#include "strings/VrLink.h"

bool SendHeadlinesByMail(
    const QString &introduction, const std::vector<CHeadlineMailItem> &items, bool includeDescriptions)
{
    QString body;
    BuildHeadlinesMailText(&introduction, items, &body, includeDescriptions);
    return SendMailAsync(HeadlinesMailSubject(), body, QString(),
        { links::linkString(IDS_MAIL_NOT_CONFIGURED), links::linkString(IDS_LINK_MAIL_WARNING) });
}

bool SendHeadlineByMail(
    const QString &introduction, const QString &title, const QString &link, const QString &description)
{
    // An empty description also switches descriptions off for the whole text.
    return SendHeadlinesByMail(introduction, { { title, link, description, true } }, !description.isEmpty());
}
