#include "desktop/states/OptionRules.h"

#include "platform/core/IUserPrompts.h"
#include "platform/ui/StringTable.h"
#include "strings/Options.h"

bool ValidatePasswordEntry(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &password, const QString &confirmation)
{
    int textId = 0;
    const qsizetype length = password.toUcs4().size();
    if (password != confirmation)
        textId = IDS_PASSWORD_DIFFERS;
    else if (password.isEmpty())
        textId = IDS_PASSWORD_MISSING;
    else if (confirmation.isEmpty())
        textId = IDS_PASSWORD_CONFIRM_MISSING;
    else if (length < 5 || length > 20)
        textId = IDS_PASSWORD_LENGTH;
    if (!textId)
        return true;
    prompts.error({ .text = pf::StringTable::text(textId), .textId = textId, .owner = owner });
    return false;
}

int GetSaveOption(int autosaveMode, bool confirmSaving)
{
    switch (autosaveMode) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return confirmSaving ? 0 : 1;
    }
}

void SplitSaveOption(int choice, int *autosaveMode, bool *confirmSaving)
{
    *autosaveMode = choice == 2 ? 1 : choice == 3 ? 2 : 0;
    *confirmSaving = choice == 0;
}
