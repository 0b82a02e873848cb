/*
 * Fills a two-column tree with a fixed set of key combinations, looks each one up in the hotkey
 * table and lets the user pick one in a loop of its own. PickInto ties it together: it builds a
 * pop-up, which fills and sorts itself in the constructor, runs TrackPopup on copies of the
 * field's pair and writes a chosen row back. Rows carry flags, key and command as item data, so
 * preselecting and picking do not depend on the shown text or the sort order. The rows show the
 * table as it was at construction.
 */
#include "desktop/toolbars/ui/ShortcutListPopup.h"

#include "desktop/toolbars/HotkeyTable.h"
#include "desktop/toolbars/ZR_CommandCatalog.h"
#include "desktop/toolbars/ui/ShortcutKeyCtrl.h"
#include "desktop/toolbars/ui/ShortcutsPage.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrToolbars.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

namespace {

// NameRole keeps the command's full name, set just for rows whose combination has a command;
// elsewhere it reads as an empty string.
enum Role { FlagsRole = Qt::UserRole, KeyRole, CommandRole, NameRole };

class Row : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const int a = text(column).compare(other.text(column), Qt::CaseInsensitive);
        if (a != 0)
            return a < 0;
        if (column == 0) {
            // Ties: the command names of rows that have one.
            return data(0, NameRole)
                       .toString()
                       .compare(other.data(0, NameRole).toString(), Qt::CaseInsensitive)
                < 0;
        }
        // Rows with the same use, such as the many with none, fall back to the order of their key
        // texts.
        return text(0).compare(other.text(0), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// A last size of 0 or less means none is known yet: with lastWidth 0, an anchor of 120 opens at
// 200 and an anchor of 300 at 300.
CShortcutListPopup::CShortcutListPopup(CHotkeyTable *table, CommandName name, CommandDescription description,
    int lastWidth, int lastHeight, int anchorWidth, int secondSize, bool resizable, QWidget *parent)
    : PopupListFrame(parent)
    , m_table(table)
    , m_name(std::move(name))
    , m_description(std::move(description))
    , m_lastWidth(lastWidth > 0 ? lastWidth : std::max(anchorWidth, 200))
    , m_lastHeight(lastHeight > 0 ? lastHeight : 200)
{
    minimumListWidth = anchorWidth > 0 ? anchorWidth : 200;
    minimumListHeight = secondSize > 0 ? secondSize : 100;
    if (!resizable)
        setFixedSize(m_lastWidth, m_lastHeight);
    pf::ui::setControlId(m_list, idList);
    m_list->setHeaderLabels({ pf::loadString(IDS_SHORTCUT_COLUMN), pf::loadString(IDS_USED_FOR_COLUMN) });
    m_list->setColumnWidth(0, 150);
    m_list->header()->setStretchLastSection(true);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
    fill();
    // Matches the starting values of m_sortColumn and m_ascending, so the first click on the key
    // column turns it to descending.
    m_list->sortItems(0, Qt::AscendingOrder);
}

// Each of the eight sets gives 12 + 8 + 1 = 21 keys; the six with bit 8 or 16 add 10 digits, 26
// letters and 11 punctuation keys, 68 in all. That makes 2 * 21 + 6 * 68 = 450 rows.
std::vector<std::pair<pf::u8, pf::u16>> CShortcutListPopup::OfferedCombinations()
{
    static const pf::u8 sets[] = { 1, 5, 9, 13, 17, 21, 25, 29 };
    // The punctuation keys of each Ctrl or Alt set, by their key codes.
    static const pf::u16 punctuation[] = { 0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF, 0xDC };
    std::vector<std::pair<pf::u8, pf::u16>> list;
    for (pf::u8 set : sets) {
        for (pf::u16 k = 0x70; k <= 0x7B; ++k)
            list.emplace_back(set, k);
        for (pf::u16 k = 0x21; k <= 0x28; ++k)
            list.emplace_back(set, k);
        list.emplace_back(set, 0x2D);
        if (set & (8 | 16)) {
            for (pf::u16 k = 0x30; k <= 0x39; ++k)
                list.emplace_back(set, k);
            for (pf::u16 k = 0x41; k <= 0x5A; ++k)
                list.emplace_back(set, k);
            for (pf::u16 k : punctuation)
                list.emplace_back(set, k);
        }
    }
    return list;
}

void CShortcutListPopup::fill()
{
    m_list->clear();
    for (const auto &[flags, key] : OfferedCombinations()) {
        auto *row = new Row(m_list);
        row->setText(0, m_table->GetKeyText(flags, key));
        const pf::u16 cmd = m_table->FindCommand(flags, key);
        QString usedFor;
        if (cmd) {
            const QString name = m_name ? m_name(cmd) : QString();
            usedFor = FirstLine(name);
            row->setData(0, NameRole, name);
            if (m_description) {
                const QString tip = Wrapped(m_description(cmd), 35);
                row->setToolTip(0, tip);
                row->setToolTip(1, tip);
            }
        } else {
            QString message;
            // Asked just for combinations without a command; a refusal's message becomes the use,
            // and an accepted one leaves the column empty.
            if (!m_table->CheckShortcut(flags, key, &message, true))
                usedFor = FirstLine(message);
        }
        row->setText(1, usedFor);
        row->setData(0, FlagsRole, int(flags));
        row->setData(0, KeyRole, int(key));
        row->setData(0, CommandRole, int(cmd));
    }
}

void CShortcutListPopup::SortBy(int column)
{
    if (column == m_sortColumn)
        m_ascending = !m_ascending;
    else
        m_ascending = true;
    m_sortColumn = column;
    m_list->sortItems(column, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int CShortcutListPopup::TrackPopup(pf::u8 &flags, pf::u16 &key, QWidget *parent, const QRect &anchor)
{
    // The window flags are passed along because setParent without them would turn the pop-up into
    // a plain child inside the new parent.
    if (parent && parentWidget() != parent)
        setParent(parent, windowFlags());
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    const QRect where = PlaceBelowAnchor(anchor, QSize(m_lastWidth, m_lastHeight), area);
    // A combination that is not among the offered ones matches no row and leaves the current row
    // as it was.
    if (flags && key) {
        for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *row = m_list->topLevelItem(i);
            if (row->data(0, FlagsRole).toInt() == flags && row->data(0, KeyRole).toInt() == key) {
                m_list->setCurrentItem(row);
                m_list->scrollToItem(row);
                break;
            }
        }
    }
    const int result = runLoop(where);
    QTreeWidgetItem *chosen = m_list->currentItem();
    if (result == 1 && chosen) {
        flags = pf::u8(chosen->data(0, FlagsRole).toInt());
        key = pf::u16(chosen->data(0, KeyRole).toInt());
    } else {
        // A cancelled pop-up zeroes the caller's values, so a caller that wants to keep its
        // combination must pass copies.
        flags = 0;
        key = 0;
    }
    m_lastWidth = width();
    m_lastHeight = height();
    return result == 1 && chosen ? 1 : 0;
}

QString CShortcutListPopup::FirstLine(const QString &text)
{
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    return nl < 0 ? text : text.left(nl);
}

QString CShortcutListPopup::Wrapped(const QString &text, int width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the joining space: at width 10, "open the file" gives "open the", since 8 + 1 +
        // 4 exceeds 10, and then "file". A word longer than the width stays whole on its own line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

bool CShortcutListPopup::PickInto(CShortcutKeyCtrl *field, CHotkeyTable *table, QSize &size, QWidget *parent)
{
    const int width = field->width();
    // The first opening gives "Used for" room of its own beside the key
    // column: a narrow key field would leave it a sliver under a scroll bar.
    const int firstWidth = std::max(width, kFirstWidth);
    CShortcutListPopup popup(
        table, [](pf::u16 cmd) { return CShortcutsPage::QuotedCommandName(cmd); },
        [](pf::u16 cmd) {
            QString text;
            GetCommandDescription(cmd, text);
            return text;
        },
        size.isValid() ? size.width() : firstWidth, size.isValid() ? size.height() : 200, width, 100, true,
        parent);
    // Copies, so that a cancel leaves the field's combination alone.
    pf::u8 flags = field->flags();
    pf::u16 key = field->key();
    const int result
        = popup.TrackPopup(flags, key, parent, QRect(field->mapToGlobal(QPoint(0, 0)), field->size()));
    // Kept before the result is tested, so a resize counts even when nothing was picked.
    size = QSize(popup.lastWidth(), popup.lastHeight());
    if (result != 1)
        return false;
    // This emits no keyDown; the caller has to react to the new combination itself when this
    // returns true.
    field->setCombination(flags, key);
    return true;
}
