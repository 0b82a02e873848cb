#include "desktop/panels/IPanelCommandHost.h"

#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

bool IPanelCommandHost::askQuestion(int textId, const QString &text, bool *dontAsk)
{
    return prompts().askDontShow({ .text = text,
                                     .textId = textId,
                                     .caption = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING),
                                     .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                                     .style = pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION,
                                     .dialogId = messagedialog::MessageDontShow },
               dontAsk)
        == pf::ui::IDYES;
}

bool IPanelCommandHost::showDontShowMessage(int textId, const QString &text)
{
    bool dontShow = false;
    prompts().askDontShow({ .text = text,
                              .textId = textId,
                              .caption = pf::loadString(IDS_VELUNOR_DESKTOP_WARNING),
                              .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                              .style = pf::ui::MB_OK | pf::ui::MB_ICONINFORMATION,
                              .dialogId = messagedialog::MessageDontShow },
        &dontShow);
    return !dontShow;
}
