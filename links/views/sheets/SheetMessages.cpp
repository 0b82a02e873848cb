#include "links/views/sheets/SheetMessages.h"

#include "links/core/LinkModule.h"
#include "links/core/LinkUtilities.h"
#include "links/feeds/FeedCodes.h"
#include "platform/ui/MessageBox.h"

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
        return 34030;
    case FeedNoData:
        return 34029;
    case FeedCancelled:
        return 34016;
    case FeedAuthCancelled:
    case FeedAuthRequired:
        return 34015;
    case FeedNoConnection:
        return 34021;
    default:
        return 34017;
    }
}

int FeedErrorText(int result)
{
    switch (result) {
    case FeedNoData:
        return 35037;
    case FeedAuthCancelled:
        return 35031;
    case FeedNoConnection:
        return 34022;
    default:
        return result == FeedNotFound || (result >= -6 && result <= -1) ? 35003 : 0;
    }
}
