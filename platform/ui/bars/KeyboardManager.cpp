/*
 * Finds the shortcut text of a command in the installed accelerator table and adds it to menu
 * entries. Changing the table empties the cache, since the texts derive from it.
 */
#include "platform/ui/bars/KeyboardManager.h"

namespace pf::ui {

void KeyboardManager::installTable(std::vector<Accelerator> table)
{
    m_table = std::move(table);
    m_texts.clear();
}

void KeyboardManager::removeTable()
{
    m_table.reset();
    m_texts.clear();
}

const std::vector<Accelerator> &KeyboardManager::table() const
{
    static const std::vector<Accelerator> none;
    // The shared empty list lets the function return a reference even without a table.
    return m_table ? *m_table : none;
}

QString KeyboardManager::keyTextOf(u32 command) const
{
    if (!m_table || command == 0)
        return {};
    if (auto it = m_texts.constFind(command); it != m_texts.constEnd())
        return *it;
    QString text;
    for (const Accelerator &a : *m_table) {
        if (a.cmd == command) {
            text = keyText(a.fVirt, a.key, KeyTextForm::Menus);
            break;
        }
    }
    // An empty result is stored too, so a command without a key is searched for only once.
    m_texts.insert(command, text);
    return text;
}

QString KeyboardManager::menuItemText(const QString &text, u32 command) const
{
    if (command >= 0xF000 && command <= 0xF1EF)
        return text;
    // "Save\tF2" with the key text "Ctrl+S" becomes "Save\tCtrl+S".
    QString shown = text.section(QLatin1Char('\t'), 0, 0);
    const QString key = keyTextOf(command);
    if (!key.isEmpty())
        shown += QLatin1Char('\t') + key;
    return shown;
}

} // namespace pf::ui
