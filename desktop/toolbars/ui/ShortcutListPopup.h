#pragma once
// The pop-up list of every offered key combination with what it is used
// for (a command's name, a reservation, or nothing), opened from the key
// fields of the shortcut pages. One pick per pop-up: TrackPopup shows it
// under (or over) the key field, runs its loop and hands back the chosen
// combination; the caller keeps the size for the next time.
//
// Threading: the UI thread.

#include "desktop/toolbars/ui/PopupListFrame.h"
#include "platform/core/Types.h"

#include <functional>

class CHotkeyTable;
class CShortcutKeyCtrl;

class CShortcutListPopup : public PopupListFrame
{
    Q_OBJECT
public:
    static constexpr int idList = 1000;
    // The width of a first pick: the key column (150) and as much again
    // for what the key is used for.
    static constexpr int kFirstWidth = 400;
    // The quoted name of a command ("Command \"Save Desktop\""); empty when
    // it has none.
    using CommandName = std::function<QString(pf::u16 cmd)>;
    // Its description for the row's tip.
    using CommandDescription = std::function<QString(pf::u16 cmd)>;

    CShortcutListPopup(CHotkeyTable *table, CommandName name, CommandDescription description, int lastWidth,
        int lastHeight, int anchorWidth, int secondSize, bool resizable, QWidget *parent = nullptr);

    // 1 when the user chose a row (flags and key hold it), else 0 (both 0).
    int TrackPopup(pf::u8 &flags, pf::u16 &key, QWidget *parent, const QRect &anchor);

    int lastWidth() const { return m_lastWidth; }
    int lastHeight() const { return m_lastHeight; }

    // The offered combinations in fill order (flags, key).
    static std::vector<std::pair<pf::u8, pf::u16>> OfferedCombinations();
    // Sorts by a column; the same column again flips the direction.
    void SortBy(int column);

    // The pick from a key field: the pop-up under the field with the size
    // last kept in `size` (updated), preselecting the field's combination;
    // a chosen row goes into the field. True when one was chosen.
    static bool PickInto(CShortcutKeyCtrl *field, CHotkeyTable *table, QSize &size, QWidget *parent);
    // A text's first line; a text broken into lines of at most `width`.
    static QString FirstLine(const QString &text);
    static QString Wrapped(const QString &text, int width);

private:
    void fill();

    CHotkeyTable *m_table;
    CommandName m_name;
    CommandDescription m_description;
    int m_lastWidth;
    int m_lastHeight;
    int m_sortColumn = 0;
    bool m_ascending = true;
};
