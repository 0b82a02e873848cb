#include "links/views/sheets/SheetMessages.h"

#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "links/core/LinkUtilities.h"
#include "links/feeds/FeedCodes.h"
#include "links/feeds/RSS_Feed.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrLink.h"

int SheetMessage(QWidget *owner, int captionId, int textId, unsigned style, const QString &text)
{
    pf::UserPrompt prompt;
    prompt.text = text.isEmpty() && textId ? LoadResString(textId) : text;
    prompt.textId = textId;
    prompt.captionId = captionId;
    prompt.caption = LoadResString(captionId);
    prompt.style = style;
    prompt.owner = owner;
    LinkModule *module = LinkModule::current();
    if (!module)
        return (style & pf::ui::MB_TYPEMASK) == pf::ui::MB_OK ? pf::ui::IDOK : pf::ui::IDNO;
    return module->prompts.messageBox(prompt);
}

int NameFromLinkFailureText(int result)
{
    switch (result) {
    case FeedNotFound:
        return IDS_NAME_INVALID_LINK;
    case FeedNoData:
        return IDS_NAME_EMPTY_FILE;
    case FeedCancelled:
        return IDS_NAME_CANCELLED;
    case FeedAuthCancelled:
    case FeedAuthRequired:
        return IDS_NAME_AUTH_FAILED;
    case FeedNoConnection:
        return IDS_NAME_OFFLINE;
    default:
        return IDS_NAME_UNKNOWN_ERROR;
    }
}

QString FeedFailureReason(const CRSS_Feed &feed, int result)
{
    if (result == FeedWebPage && !feed.m_parseError.isEmpty())
        return links::linkString(IDS_FEED_NOT_WELL_FORMED, { feed.m_parseError });
    if (result == FeedEmptyText)
        return LoadResString(IDS_FEED_CUT_OFF);
    if (const int text = FeedErrorText(result); text != 0 && text != IDS_NOT_RSS_LINK)
        return LoadResString(text);
    return QString();
}

int FeedErrorText(int result)
{
    switch (result) {
    case FeedNoData:
        return IDS_RSS_NO_DATA;
    case FeedAuthCancelled:
        return IDS_AUTH_CANCELLED;
    case FeedNoConnection:
        return IDS_TYPE_OFFLINE;
    default:
        return result == FeedNotFound || (result >= -6 && result <= -1) ? IDS_NOT_RSS_LINK : 0;
    }
}
