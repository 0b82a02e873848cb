/*
 * Turns headlines into mail items, lets the user confirm or pick them in a dialog and passes the
 * result to the mail senders. MailNodeHeadlines gathers a feed's items under the node's lock and
 * hands them to MailHeadlineItems, which shows the single dialog for one item and the list dialog
 * for more. Both dialogs start from one shared flag for descriptions, which an accepted dialog can
 * change for the next mail.
 */
#include "links/views/HeadlineMailDialogs.h"

#include "desktop/controls/DlgSendLinks.h"
#include "desktop/helpers/FeedTextDecoding.h"
#include "desktop/web/mail/MailLinks.h"
#include "links/core/LinkUtilities.h"
#include "links/core/SF_Node.h"
#include "links/feeds/HeadlinePage.h"
#include "links/feeds/RSS_Feed.h"
#include "links/feeds/ui/SendHeadlines.h"
#include "strings/VrLink.h"

#include <QDialog>
#include <QMutexLocker>

namespace {

// The library's dialog templates and texts.
constexpr int idOneHeadline = 799;
constexpr int idHeadlineList = 800;
constexpr int idTitle = 2426;
constexpr int idLink = 2428;
constexpr int idInclude = 2305;
constexpr int idList = 2220;
constexpr int idBanner = 2429;
constexpr int idCaption = 2430;
constexpr int idSelectAll = 32823;
constexpr int idDeselectAll = 32824;
constexpr int idsTitleColumn = IDS_HEADLINE_TITLE_COLUMN;
constexpr int idsLinkColumn = IDS_HEADLINE_LINK_COLUMN;

// Descriptions go in until the user says otherwise.
bool g_includeDescriptions = true;

} // namespace

CHeadlineMailItem HeadlineMailItemOf(const CRSS_Item &item)
{
    QString title = item.GetSummary(5);
    DecodeHtmlEntities(title);
    return { title, HeadlineLinkOf(item), item.description(), true };
}

// Bit 0x40 picks the title: types 65 (0x41), 66 (0x42) and 74 (0x4A) carry it, while 1, 2 and 10
// answer the name.
QString HeadlineMailIntroduction(const CSF_Node &node)
{
    return (node.type() & 0x40) ? node.m_strTitle : node.m_strName;
}

bool MailHeadlineItems(QWidget *owner, const QString &introduction, std::vector<CHeadlineMailItem> items)
{
    if (items.empty())
        return false;
    if (items.size() == 1) {
        const CHeadlineMailItem &one = items.front();
        CDlgSendHeadlineLink dialog(owner, { idOneHeadline, idTitle, idLink, idInclude });
        dialog.m_title = one.title;
        dialog.m_link = one.link;
        dialog.m_hasDescription = !one.description.isEmpty();
        dialog.m_includeDescription = g_includeDescriptions;
        if (dialog.DoModal() != QDialog::Accepted)
            return false;
        // Without a description the answer says nothing about the user's wish, so the remembered
        // setting stays as it was.
        if (dialog.m_hasDescription)
            g_includeDescriptions = dialog.m_includeDescription;
        return SendHeadlineByMail(
            introduction, one.title, one.link, dialog.m_includeDescription ? one.description : QString());
    }
    // The entries of shown run parallel to items: index i means the same headline in both. The
    // dialog works on shown through a pointer and the ticks are copied back by index below, so
    // order and length have to stay equal until then.
    std::vector<HeadlineMailItem> shown;
    for (const CHeadlineMailItem &h : items)
        shown.push_back({ h.title, h.link, h.description, introduction, 1 });
    HeadlineListMailLook look;
    look.dialog = idHeadlineList;
    look.list = idList;
    look.include = idInclude;
    look.selectAll = idSelectAll;
    look.deselectAll = idDeselectAll;
    look.bannerId = idBanner;
    look.captionId = idCaption;
    look.banner
        = QStringLiteral("Send RSS Feed Links by Mail\nSelect the headlines from the list below which "
                         "links should be sent by mail");
    look.titleColumn = LoadResString(idsTitleColumn);
    look.linkColumn = LoadResString(idsLinkColumn);
    look.selectText = QStringLiteral("Select All\nSelect All (Ctrl+S)");
    look.deselectText = QStringLiteral("Deselect All\nDeselect All (Ctrl+D)");
    CDlgSendHeadlineLinks dialog(owner, look);
    dialog.m_items = &shown;
    dialog.m_includeDescription = g_includeDescriptions;
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    g_includeDescriptions = dialog.m_includeDescription;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].selected = shown[i].checked != 0;
    return SendHeadlinesByMail(introduction, items, dialog.m_includeDescription);
}

bool MailNodeHeadlines(QWidget *owner, CSF_Node *node)
{
    if (!node)
        return false;
    std::vector<CHeadlineMailItem> items;
    QString introduction;
    {
        // The download workers change the store under the node's lock.
        QMutexLocker lock(&node->feedNodeLock());
        CRSS_Feed *feed = node->GetFeed(owner, false);
        if (!feed)
            return false;
        for (const auto &item : feed->m_items)
            if (item)
                items.push_back(HeadlineMailItemOf(*item));
        introduction = HeadlineMailIntroduction(*node);
    }
    // The lock is released by now; the dialog is modal, and held any longer the lock would keep
    // the workers waiting until the user closed it. The items hold their own strings, so later
    // changes to the feed do not reach the mail.
    return MailHeadlineItems(owner, introduction, std::move(items));
}
