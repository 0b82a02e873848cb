#pragma once
// The kit's keyboard manager: the accelerator table the main frame obeys and
// the key texts menus and tooltips show beside a command ("Ctrl+S"). The
// texts are cached per command until the next table is installed.
//
// It decides nothing about key presses: the frame's key filter asks the
// shortcut table once per press (see Accelerator.h).
//
// Threading: the UI thread only (it lives in the kit's global state).

#include "platform/core/Types.h"
#include "platform/ui/keys/Accelerator.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace pf::ui {

class KeyboardManager
{
public:
    // The new table replaces the frame's previous one; the cached texts go.
    void installTable(std::vector<Accelerator> table);
    // No table: the frame obeys no key.
    void removeTable();
    bool hasTable() const { return m_table.has_value(); }
    const std::vector<Accelerator> &table() const;

    // The text of the command's first entry in the menus' form, empty when
    // the command has none (or there is no table).
    QString keyTextOf(u32 command) const;
    // A menu entry's text as the pop-up shows it: cut at its first tab, with
    // the command's key text after a tab. System commands keep their text.
    QString menuItemText(const QString &text, u32 command) const;
    void dropCachedTexts() { m_texts.clear(); }

private:
    std::optional<std::vector<Accelerator>> m_table;
    mutable QHash<u32, QString> m_texts;
};

} // namespace pf::ui
