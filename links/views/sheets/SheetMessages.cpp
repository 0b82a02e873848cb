#include "links/views/sheets/SheetMessages.h"

#include "links/core/LinkModule.h"
#include "links/core/LinkUtilities.h"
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
