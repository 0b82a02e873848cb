/*
 * Shows the options block as a tree of check and radio rows and writes each click straight back
 * into the block. build makes the rows from the static group and item tables, and each option row
 * keeps its packed id, whose upper 16 bits are the option's index. refreshChecks carries values
 * from the block to the rows, itemChanged from a row to the block. Both directions pass through
 * the same Qt signal, so m_filling marks the changes made by the code itself, which itemChanged
 * must ignore.
 */
#include "desktop/states/ui/DP_Options_Desktop.h"

#include "desktop/looks/BuiltInPictures.h"
#include "desktop/states/OptionsTree.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Options.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int radioRole = Qt::UserRole + 1;

// Radio items draw a radio indicator where a check box would be.
class OptionItemDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row stays an ordinary checkable item for Qt; only its indicator is drawn differently.
    // The item is painted first without its check box, then the radio button is drawn into the
    // space left free.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.data(radioRole).toBool()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QWidget *w = o.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        // Measured while the check indicator feature is still set, since the style has no such
        // rectangle to give without it. Drawing the radio button in this same place keeps it where
        // Qt looks for clicks on the check box.
        const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w);
        const bool on = o.checkState == Qt::Checked;
        o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        // Moves the text to begin 4 pixels after the indicator, as the style no longer reserves
        // room for it.
        o.rect.setLeft(check.right() + 4);
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        QStyleOptionButton radio;
        radio.rect = check;
        radio.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, w);
    }
};

QString text(int id)
{
    return pf::StringTable::text(id);
}

} // namespace

// The prompts are kept by reference and must outlive the page.
CDP_Options_Desktop::CDP_Options_Desktop(pf::IUserPrompts &prompts)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_prompts(prompts)
{
}

bool CDP_Options_Desktop::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget;
    pf::ui::setControlId(m_tree, IDC_TREE);
    m_tree->setHeaderHidden(true);
    m_tree->setItemDelegate(new OptionItemDelegate(m_tree));
    layout->addWidget(m_tree, 1);
    m_description = new QLabel;
    pf::ui::setControlId(m_description, IDC_DESCRIPTION);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(m_description->fontMetrics().height() * 2 + 4);
    m_description->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    layout->addWidget(m_description);
    auto *restore = new QPushButton(text(IDS_RESTORE_DEFAULTS_BUTTON));
    pf::ui::setControlId(restore, IDC_RESTORE);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(restore);
    layout->addLayout(row);
    // Runs before itemChanged is connected, so creating the rows is not taken for user input.
    build();
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { itemChanged(item); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        const unsigned id = item ? item->data(0, idRole).toUInt() : 0;
        // Tip string ids lie two apart and indices start at 1: index 3 gives the first tip id plus
        // 4. A group row has no id and clears the description.
        m_description->setText(id ? text(IDS_OPTION_ITEM_1_TIP + 2 * (int(id >> 16) - 1)) : QString());
    });
    connect(restore, &QPushButton::clicked, this, [this] { restoreDefaults(); });
    // Done after the connections, so that the description is set for this first row as well.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    m_bReady = true;
    return true;
}

void CDP_Options_Desktop::build()
{
    m_filling = true;
    const std::span<const OptionsTreeGroup> groups = optionsTreeGroups();
    std::vector<QTreeWidgetItem *> groupItems(groups.size(), nullptr);
    const auto groupItem = [&](int g) {
        // Built lazily, so that a group without items (an unreadable shell
        // setting) does not show.
        std::vector<int> chain;
        // Collects the missing groups from g upwards and stops at the first ancestor that already
        // has a row. For group 5 inside a top group 2, neither built, the chain is 5, 2; it is
        // then walked backwards so that 2 exists before 5 is hung below it.
        for (int at = g; at >= 0 && !groupItems[size_t(at)]; at = groups[size_t(at)].parent)
            chain.push_back(at);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const OptionsTreeGroup &group = groups[size_t(*it)];
            auto *item = group.parent < 0 ? new QTreeWidgetItem(m_tree)
                                          : new QTreeWidgetItem(groupItems[size_t(group.parent)]);
            item->setText(0, text(group.labelId));
            item->setIcon(0, QIcon(QPixmap::fromImage(BuiltInPictures::Icon(group.bitmapId, 16))));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            groupItems[size_t(*it)] = item;
        }
        return groupItems[size_t(g)];
    };
    std::map<int, QTreeWidgetItem *> byIndex;
    for (const OptionsTreeItem &option : optionsTreeItems()) {
        // A shell setting that could not be read hides its item.
        if (m_block && (*m_block)[size_t(option.slot)] == -1)
            continue;
        // An option can hang below another option. The parent must come earlier in the item table
        // to be found here; if its row was skipped, the option goes directly under its group
        // instead.
        QTreeWidgetItem *parent = option.parentItem >= 0 && byIndex.count(option.parentItem)
            ? byIndex[option.parentItem]
            : groupItem(option.group);
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, text(option.labelId()));
        item->setData(0, idRole, option.id());
        item->setData(0, radioRole, option.radioCount > 0);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Qt draws an indicator only for items that have a check state, so one is set even though
        // refreshChecks supplies the real value later.
        item->setCheckState(0, Qt::Unchecked);
        byIndex[option.index] = item;
    }
    // Every level in alphabetical order; the "1 -" to "5 -" prefixes keep
    // the search order's.
    m_tree->sortItems(0, Qt::AscendingOrder);
    // Opens only options that have options below them; group rows are not in byIndex and stay
    // collapsed.
    for (auto &[index, item] : byIndex)
        if (item->childCount() > 0)
            item->setExpanded(true);
    m_filling = false;
    // Comes last because refreshChecks sets and clears m_filling itself; the flag does not count
    // nested uses.
    refreshChecks();
}

QTreeWidgetItem *CDP_Options_Desktop::itemOf(int index) const
{
    if (!m_tree)
        return nullptr;
    // Group rows have no id and read as index 0, which is why a real option index has to be 1 or
    // more.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (int((*it)->data(0, idRole).toUInt() >> 16) == index)
            return *it;
    return nullptr;
}

void CDP_Options_Desktop::refreshChecks()
{
    if (!m_tree || !m_block)
        return;
    m_filling = true;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const unsigned id = (*it)->data(0, idRole).toUInt();
        if (!id)
            continue;
        const int index = int(id >> 16);
        const auto item = std::find_if(optionsTreeItems().begin(), optionsTreeItems().end(),
            [index](const OptionsTreeItem &o) { return o.index == index; });
        const pf::i32 value = (*m_block)[size_t(item->slot)];
        // A radio row is on when the slot holds its number: with 2 in the slot, the row numbered 2
        // is checked and the others of that choice are not. A plain option is on for any value but
        // 0.
        const bool on = item->radioCount ? value == item->number : value != 0;
        (*it)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void CDP_Options_Desktop::LoadFromBlock()
{
    // The old value is put back instead of true, because the block may be loaded before the dialog
    // has been built; refreshChecks then does nothing.
    const bool ready = m_bReady;
    m_bReady = false;
    refreshChecks();
    m_bChanged = false;
    m_bReady = ready;
}

// Reached for every change of a row's data, so changes made by refreshChecks and rows without an
// option id are dropped first.
void CDP_Options_Desktop::itemChanged(QTreeWidgetItem *changed)
{
    if (m_filling || !m_block)
        return;
    const unsigned id = changed->data(0, idRole).toUInt();
    if (!id)
        return;
    const int index = int(id >> 16);
    const auto option = std::find_if(optionsTreeItems().begin(), optionsTreeItems().end(),
        [index](const OptionsTreeItem &o) { return o.index == index; });
    pf::i32 &value = (*m_block)[size_t(option->slot)];
    const bool checked = changed->checkState(0) == Qt::Checked;
    if (option->radioCount) {
        // A radio item cannot be unchecked; choosing the one chosen changes nothing.
        if (!checked || value == option->number) {
            refreshChecks();
            return;
        }
        // With 2 stored and the row numbered 3 clicked, 3 is stored and the refresh unchecks row
        // 2, since Qt does not link the rows itself.
        value = option->number;
        refreshChecks();
    } else {
        value = checked ? 1 : 0;
    }
    OnDataChanged(0);
}

// Without a block the user is not asked at all. The refresh raises no change of its own because of
// m_filling, so OnDataChanged is called once by hand.
void CDP_Options_Desktop::restoreDefaults()
{
    if (!m_block
        || !m_prompts.askYesNo({ .text = text(IDS_RESTORE_OPTION_DEFAULTS),
            .textId = IDS_RESTORE_OPTION_DEFAULTS,
            .owner = this }))
        return;
    ResetOptionsBlock(*m_block);
    refreshChecks();
    OnDataChanged(0);
}
