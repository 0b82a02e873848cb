/*
 * Pure rules over plain values that keep no state. The password check returns a string id, and
 * ValidatePasswordEntry turns a nonzero id into an error box. The two save-option functions map
 * between stored settings and a choice number.
 */
#include "desktop/states/OptionRules.h"

#include <algorithm>

#include "platform/core/IUserPrompts.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

int PasswordEntryError(const QString &password, const QString &confirmation)
{
    // Counted in code points, so a character outside the basic plane, two QChars long, counts
    // once.
    const qsizetype length = password.toUcs4().size();
    if (password != confirmation)
        return IDS_PASSWORD_DIFFERS;
    if (password.isEmpty())
        return IDS_PASSWORD_MISSING;
    if (confirmation.isEmpty())
        return IDS_PASSWORD_CONFIRM_MISSING;
    if (length < 5 || length > 20)
        return IDS_PASSWORD_LENGTH;
    return 0;
}

bool ValidatePasswordEntry(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &password, const QString &confirmation)
{
    const int textId = PasswordEntryError(password, confirmation);
    if (!textId)
        return true;
    prompts.error({ .text = pf::StringTable::text(textId), .textId = textId, .owner = owner });
    return false;
}

// An autosave mode hides the question: (1, true) gives 2, and SplitSaveOption(2) gives back (1,
// false).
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

QString AcceptedExtension(const QString &typed, bool *refused)
{
    // Only the ends are trimmed: " txt " gives "txt", "*.txt" is refused. Blank input also returns
    // empty, so only *refused tells the two apart.
    const QString text = typed.trimmed();
    static const QString refusedCharacters = QStringLiteral("\\/:\"<>|.?*");
    const bool bad
        = std::any_of(text.begin(), text.end(), [](QChar c) { return refusedCharacters.contains(c); });
    if (refused)
        *refused = bad;
    return bad ? QString() : text;
}
