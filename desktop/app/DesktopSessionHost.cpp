/*
 * Turns the session's prompts into single messageBox calls on whatever prompts() returns. Each
 * call passes the caption, and a text taken from an id, with its id beside it, so a prompt can be
 * recognised without reading its words.
 */
#include "desktop/app/DesktopSession.h"

#include "desktop/app/DesktopApp_p.h"
#include "desktop/objects/MessageDialogs.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/strings/StringTable.h"

int IDesktopSessionHost::message(int id, const QStringList &texts, unsigned style, int titleId)
{
    return prompts().messageBox({ .text = desktopapp::text(id, texts),
        .textId = id,
        .caption = pf::loadString(titleId),
        .captionId = titleId,
        .style = style });
}

int IDesktopSessionHost::messageText(const QString &text, unsigned style, int titleId, int textId)
{
    return prompts().messageBox({ .text = text,
        .textId = textId,
        .caption = pf::loadString(titleId),
        .captionId = titleId,
        .style = style });
}

// Only IDYES gives true, so any other answer counts as No and callers can treat false as leave
// things alone.
bool IDesktopSessionHost::askWarningQuestion(const QString &text, int textId)
{
    return prompts().messageBox({ .text = text,
               .textId = textId,
               .caption = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING),
               .captionId = IDS_VELUNOR_DESKTOP_WARNING,
               .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION,
               .dialogId = messagedialog::WarningQuestion })
        == pf::ui::IDYES;
}
