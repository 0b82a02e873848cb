/*
 * Builds and runs the page that chooses a panel's folder, list view type and mode, selected item
 * and the action for that item. fill() copies the panel's record into m_folder, m_item, m_type,
 * m_mode and m_action, the handlers change those copies and report it through changed(), and
 * store() writes them back. The choices depend on each other from the top down: the folder decides
 * the items, and the item decides the actions. Refilling therefore runs in that order and ends
 * with enable(), which greys out what the panel's options leave off.
 */
#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/states/StateOptions.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ui/IStateShellSource.h"
#include "desktop/states/ui/StatePages.h"
#include "platform/ui/ControlId.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int idTreeLabel = 4725;
constexpr int idFolderSnapshot = 4730;
constexpr int idFolder = 4721;
constexpr int idListLabel = 4726;
constexpr int idListSnapshot = 4731;
constexpr int idType = 4722;
constexpr int idMode = 4723;
constexpr int idSelectionLabel = 4729;
constexpr int idSelectionSnapshot = 4732;
constexpr int idItem = 4728;
constexpr int idAction = 4727;
// A separate bit for each snapshot button, handed to snapshotButton() in build().
constexpr unsigned listSettingsMask = 32;
constexpr unsigned listSelectionMask = 64;
constexpr unsigned folderMask = 128;
// The height the folder drop-down opens with.
constexpr int dropDownHeight = 300;

const QString invalidFolder = QStringLiteral("--- Invalid Folder ---");
const QString invalidItem = QStringLiteral("--- Invalid Item ---");

// The verbs offered, in this order of codes, with their texts.
struct ActionVerb
{
    // Compared without regard to case, so "Open" from the shell matches "open" here.
    const char *verb;
    // Kept as the item data of the action box. This code, not the position in the box, reaches
    // m_action and the record.
    int code;
    const char *text;
};
constexpr ActionVerb actionVerbs[] = {
    { "open", CDP_State_PanelSelection::Open, "Open" },
    { "find", CDP_State_PanelSelection::Find, "Find" },
    { "copy", CDP_State_PanelSelection::Copy, "Copy" },
    { "properties", CDP_State_PanelSelection::Properties, "Properties" },
};

// A code without a case gets an empty icon, so its entry shows text only.
QIcon actionIcon(const QStyle *style, int code)
{
    switch (code) {
    case CDP_State_PanelSelection::Open:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case CDP_State_PanelSelection::Find:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case CDP_State_PanelSelection::Copy:
        return style->standardIcon(QStyle::SP_FileLinkIcon);
    case CDP_State_PanelSelection::Properties:
        return style->standardIcon(QStyle::SP_FileDialogInfoView);
    default:
        return {};
    }
}

} // namespace

// Either interface may be null: without a source the root stays null and the page offers nothing
// to choose, without a shell no folder can be described or listed.
CDP_State_PanelSelection::CDP_State_PanelSelection(
    CZRO_DesktopState *state, int panel, const IStatePageSource *source, const IStateShellSource *shell)
    : CStatePage(449, state, panel)
    , m_source(source)
    , m_shell(shell)
{
}

void CDP_State_PanelSelection::build()
{
    auto *layout = new QVBoxLayout(this);
    const auto group = [this, layout](int id, const QString &title) {
        auto *box = new QGroupBox(title, this);
        pf::ui::setControlId(box, id);
        layout->addWidget(box);
        return new QGridLayout(box);
    };
    // The buddy makes the letter marked with & in the label move the focus to the control. The
    // label is returned so that a caller can disable it together with its control, as happens with
    // the action.
    const auto row
        = [this](QGridLayout *g, int at, const QString &label, QWidget *control, const QString &tip) {
              auto *text = new QLabel(label, this);
              text->setBuddy(control);
              control->setToolTip(tip);
              g->addWidget(text, at, 0);
              g->addWidget(control, at, 1);
              return text;
          };

    QGridLayout *tree = group(idTreeLabel, QStringLiteral("TreeView"));
    m_folderSnap = snapshotButton(
        idFolderSnapshot, QStringLiteral("Takes a snapshot of the selected folder in TreeView"), folderMask);
    tree->addWidget(m_folderSnap, 0, 2, Qt::AlignRight | Qt::AlignTop);
    m_folderField = new CCtrlXPDropEditWithIcon(this);
    pf::ui::setControlId(m_folderField, idFolder);
    m_folderField->SetButtonKind(CCtrlDropEditBase::ComboArrow);
    // The text cannot be typed over. A new folder comes from chooseFolder() alone, which keeps the
    // text and m_folder in step.
    m_folderField->SetReadOnly(true);
    m_folderField->SetIconAreaWidth(22);
    row(tree, 0, QStringLiteral("Selected &folder:"), m_folderField,
        QStringLiteral("Change the selected folder in the active Section"));
    connect(m_folderField, &CCtrlXPDropEditWithIcon::buttonCommand, this, [this] { chooseFolder(); });

    QGridLayout *list = group(idListLabel, QStringLiteral("ListView Settings"));
    m_listSnap = snapshotButton(
        idListSnapshot, QStringLiteral("Takes a snapshot of the ListView type"), listSettingsMask);
    list->addWidget(m_listSnap, 0, 2, Qt::AlignRight | Qt::AlignTop);
    m_typeBox = combo(idType, {});
    const QStyle::StandardPixmap typeIcons[4] = { QStyle::SP_FileDialogContentsView,
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogDetailedView };
    const char *types[4] = { "Large Icons", "Small Icons", "List", "Details" };
    // The position in this box plus one is the stored type: Large Icons at 0 is type 1, Details at
    // 3 is type 4. fill() and the handler of the box both count on this order.
    for (int i = 0; i < 4; ++i)
        m_typeBox->addItem(style()->standardIcon(typeIcons[i]), QString::fromLatin1(types[i]));
    m_modeBox = combo(idMode, { QStringLiteral("Normal Mode"), QStringLiteral("Extended Mode") });
    row(list, 0, QStringLiteral("&Type:"), m_typeBox, QStringLiteral("Set the type of display"));
    row(list, 1, QStringLiteral("&Mode"), m_modeBox,
        QStringLiteral("ListView mode settings depend on the type of folders. Select \"Extended Mode\" to "
                       "switch to the WebView of a system folder."));

    QGridLayout *selection = group(idSelectionLabel, QStringLiteral("ListView Selection"));
    m_selectionSnap = snapshotButton(
        idSelectionSnapshot, QStringLiteral("Takes a snapshot of the ListView selection"), listSelectionMask);
    selection->addWidget(m_selectionSnap, 0, 2, Qt::AlignRight | Qt::AlignTop);
    m_itemBox = combo(idItem, {});
    m_actionBox = combo(idAction, {});
    row(selection, 0, QStringLiteral("Selected &item:"), m_itemBox,
        QStringLiteral("Changes the selection in ListView"));
    m_actionLabel = row(selection, 1, QStringLiteral("&Action:"), m_actionBox,
        QStringLiteral("Sets the action to be applied to the selected item in ListView"));
    for (QGridLayout *g : { tree, list, selection })
        g->setColumnStretch(1, 1);
    layout->addStretch(1);

    // For the current desktop, enable(), fillActions() and UpdateSnapshotButtons() return early,
    // so what is disabled here stays disabled.
    if (isCurrentDesktop()) {
        for (QToolButton *b : { m_folderSnap, m_listSnap, m_selectionSnap })
            b->setEnabled(false);
        m_actionBox->setEnabled(false);
        m_actionLabel->setEnabled(false);
    }
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex(), so filling
    // the boxes from code does not report a change.
    connect(m_typeBox, &QComboBox::activated, this, [this](int index) {
        if (index + 1 != m_type) {
            m_type = index + 1;
            changed();
        }
    });
    connect(m_modeBox, &QComboBox::activated, this, [this](int index) {
        m_mode = index == 1 ? 1 : 0;
        changed();
    });
    connect(m_itemBox, &QComboBox::activated, this, &CDP_State_PanelSelection::chooseItem);
    connect(m_actionBox, &QComboBox::activated, this, [this](int index) {
        // Code 0 belongs to the placeholder entry, so picking that entry clears the action.
        const int code = index >= 0 ? m_actionBox->itemData(index).toInt() : 0;
        if (code != m_action) {
            m_action = code;
            changed();
        }
    });
}

// Everything hangs on m_root, the folder of the section: while it is null, the folder field and
// the item box are disabled and stay empty. The copies must be set before the fill methods run,
// since those read them and may clear the ones that no longer resolve.
void CDP_State_PanelSelection::fill()
{
    const PanelStateRecord &r = record();
    m_root = m_source ? m_source->sectionFolder(r.cabinetId, r.drawerId, r.sectionId) : pf::shell::IdList();
    m_folder = r.folder;
    m_item = r.listItem;
    m_type = r.listViewType;
    m_mode = r.listViewExtended;
    m_action = r.itemAction;
    // Types 1 to 4 map to entries 0 to 3. Another value, such as 0, leaves the box blank while
    // m_type keeps it.
    m_typeBox->setCurrentIndex(m_type >= 1 && m_type <= 4 ? m_type - 1 : -1);
    m_modeBox->setCurrentIndex(m_mode ? 1 : 0);
    const bool root = !m_root.isNull();
    // enable() does nothing for the current desktop, so the root alone decides here whether type
    // and mode can be changed.
    if (isCurrentDesktop()) {
        m_typeBox->setEnabled(root);
        m_modeBox->setEnabled(root);
        if (!root) {
            m_typeBox->setCurrentIndex(-1);
            m_modeBox->setCurrentIndex(-1);
        }
    }
    m_folderField->setEnabled(root);
    m_itemBox->setEnabled(root);
    fillFolder();
    fillItems();
    enable();
    UpdateSnapshotButtons();
}

// Shows the name and icon of m_folder. It has to run before fillItems(), because a folder that
// cannot be described is dropped from m_folder here and must not be listed afterwards.
void CDP_State_PanelSelection::fillFolder()
{
    m_folderField->setText(QString());
    m_folderField->SetIcon(QIcon());
    if (m_root.isNull() || m_folder.isNull())
        return;
    QString name;
    QIcon icon;
    if (m_shell && m_shell->describeFolder(m_folder, &name, &icon)) {
        m_folderField->setText(name);
        m_folderField->SetIcon(icon);
        return;
    }
    // The text tells the user what happened, while the cleared list makes the page go on as if no
    // folder were chosen.
    m_folder = pf::shell::IdList();
    m_folderField->setText(invalidFolder);
}

// Keeps m_itemLists parallel to the entries of m_itemBox: the list at an index belongs to the
// entry at that index. Each insertion or removal in one must be repeated in the other, or
// chooseItem() picks the wrong item. Without a folder, or when listing fails, both stay empty and
// m_item is kept.
void CDP_State_PanelSelection::fillItems()
{
    m_itemBox->clear();
    m_itemLists.clear();
    m_itemBox->setEnabled(!m_root.isNull());
    if (!m_root.isNull() && !m_folder.isNull()) {
        std::vector<IStateShellSource::Entry> entries;
        if (m_shell && m_shell->enumerate(m_folder, &entries)) {
            m_itemBox->addItem(entries.empty() ? QStringLiteral("-- No Items in Folder --")
                                               : QStringLiteral("-- No Item Selected --"),
                0);
            // The empty list that pairs with the "no item" entry at 0, which is why the search
            // below starts at 1.
            m_itemLists.emplace_back();
            for (IStateShellSource::Entry &e : entries) {
                m_itemBox->addItem(e.icon, e.name, 0);
                m_itemLists.push_back(std::move(e.list));
            }
            if (entries.empty())
                m_itemBox->setEnabled(false);
            // With items A and B and B stored, the lists are empty, A, B and the search ends at 2.
            // A null m_item selects entry 0 without a search.
            int found = m_item.isNull() ? 0 : -1;
            for (size_t i = 1; found < 0 && i < m_itemLists.size(); ++i)
                if (m_shell->sameItem(m_itemLists[i], m_item))
                    found = int(i);
            // The stored item is not in the folder. A marker entry with data -1 goes in front and
            // shifts the rest by one, so A moves from 1 to 2. m_item is cleared, so no actions are
            // offered for it.
            if (found < 0) {
                m_itemBox->insertItem(0, invalidItem, -1);
                m_itemLists.insert(m_itemLists.begin(), pf::shell::IdList());
                m_item = pf::shell::IdList();
                found = 0;
            }
            m_itemBox->setCurrentIndex(found);
        }
    }
    fillActions();
}

// Offers the verbs the shell reports for m_item that also stand in actionVerbs, in the order of
// the shell. Open is left out when the item is a folder. An action that is not offered shows the
// placeholder, though m_action itself is not changed here.
void CDP_State_PanelSelection::fillActions()
{
    if (isCurrentDesktop())
        return;
    m_actionBox->clear();
    m_actionBox->setEnabled(!m_item.isNull() && panelOn(paneloption::itemAction));
    bool folder = false;
    const QList<QByteArray> verbs
        = m_shell && !m_item.isNull() ? m_shell->verbs(m_item, &folder) : QList<QByteArray>();
    for (const QByteArray &verb : verbs)
        for (const ActionVerb &a : actionVerbs)
            if (verb.compare(a.verb, Qt::CaseInsensitive) == 0 && !(a.code == Open && folder))
                m_actionBox->addItem(actionIcon(style(), a.code), QString::fromLatin1(a.text), a.code);
    // Counted before the placeholder goes in, as the box has at least one entry from then on.
    const bool any = m_actionBox->count() > 0;
    m_actionBox->insertItem(
        0, any ? QStringLiteral("-- No Action selected --") : QStringLiteral("-- No Actions --"), 0);
    if (!any)
        m_actionBox->setEnabled(false);
    const int at = m_actionBox->findData(m_action);
    m_actionBox->setCurrentIndex(at >= 0 ? at : 0);
}

// Applies the panel's options after the boxes are filled. Index -1 only blanks a box: m_type,
// m_mode, m_item and m_action keep their values, and store() writes them back as they were.
void CDP_State_PanelSelection::enable()
{
    if (isOptionSet() || isCurrentDesktop())
        return;
    namespace po = paneloption;
    const bool type = panelOn(po::listViewType);
    const bool mode = panelOn(po::listViewExtended);
    m_typeBox->setEnabled(type);
    if (!type)
        m_typeBox->setCurrentIndex(-1);
    m_modeBox->setEnabled(mode);
    if (!mode)
        m_modeBox->setCurrentIndex(-1);
    m_listSnap->setEnabled(type || mode);
    const bool folder = panelOn(po::folder) && !m_root.isNull();
    m_folderField->setEnabled(folder);
    if (!folder) {
        m_folderField->SetIcon(QIcon());
        m_folderField->setText(QString());
    }
    const bool item = panelOn(po::listItem) && !m_folder.isNull();
    // fillItems() has already disabled the box for an empty folder. Including the present state
    // keeps that decision, so fillItems() has to run first.
    m_itemBox->setEnabled(item && m_itemBox->isEnabled());
    if (!item)
        m_itemBox->setCurrentIndex(-1);
    const bool action = panelOn(po::itemAction);
    // The placeholder is always there after fillActions(), so two entries mean at least one real
    // action.
    m_actionBox->setEnabled(action && !m_folder.isNull() && m_actionBox->count() >= 2);
    if (!action)
        m_actionBox->setCurrentIndex(-1);
}

// Sets the two buttons that depend on the panel's view as well as its options. The button for the
// list settings depends on options alone and is handled in enable().
void CDP_State_PanelSelection::UpdateSnapshotButtons()
{
    if (!m_built || isCurrentDesktop())
        return;
    const bool view = m_state->HasFolderView(m_panel);
    m_folderSnap->setEnabled(view && panelOn(paneloption::folder) && !m_root.isNull());
    m_selectionSnap->setEnabled(
        view && m_state->HasListSelection(m_panel) && panelOn(paneloption::itemAction));
}

// View and selection can change without a new fill(), so the buttons are brought up to date
// whenever the page is activated.
bool CDP_State_PanelSelection::ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl)
{
    const bool shown = CStatePage::ActivatePage(parent, tabCtrl);
    UpdateSnapshotButtons();
    return shown;
}

// Opens the folder chooser at the field, in screen coordinates, and takes over the result. A null
// or unchanged folder ends here, so the item and action survive.
void CDP_State_PanelSelection::chooseFolder()
{
    if (!m_shell || m_root.isNull() || !m_folderField->isEnabled())
        return;
    const QRect field(m_folderField->mapToGlobal(QPoint(0, 0)), m_folderField->size());
    const pf::shell::IdList chosen = m_shell->chooseFolder(m_root, m_folder, m_folderField, field);
    if (chosen.isNull() || chosen == m_folder)
        return;
    m_folder = chosen;
    fillFolder();
    // Item and action belonged to the old folder. They are reset before fillItems(), which would
    // otherwise look for the old item in the new folder and show the invalid marker.
    m_item = pf::shell::IdList();
    m_action = NoAction;
    fillItems();
    enable();
    changed();
    UpdateSnapshotButtons();
}

// Takes the entry picked in the item box. The index is checked against m_itemLists, which also
// covers an empty box.
void CDP_State_PanelSelection::chooseItem(int index)
{
    if (index < 0 || size_t(index) >= m_itemLists.size())
        return;
    // The marker goes away with the first real choice. Picking B at 3 from marker, no item, A, B
    // removes entry 0 from box and lists, and the index drops to 2, where B now stands.
    const bool marker = m_itemBox->itemData(0).toInt() == -1;
    if (marker) {
        if (index == 0)
            return;
        m_itemBox->removeItem(0);
        m_itemLists.erase(m_itemLists.begin());
        --index;
    }
    const pf::shell::IdList &chosen = m_itemLists[size_t(index)];
    if (chosen == m_item)
        return;
    m_item = chosen;
    // The old action may not exist for the new item, so it is cleared before the actions are
    // offered anew.
    m_action = NoAction;
    fillActions();
    enable();
    changed();
}

// Writes the copies rather than the state of the boxes, so a blanked or disabled box does not lose
// its value. Folder and item are replaced only when they differ.
void CDP_State_PanelSelection::store()
{
    PanelStateRecord &r = record();
    if (!(r.folder == m_folder))
        r.folder = m_folder;
    if (!(r.listItem == m_item))
        r.listItem = m_item;
    r.itemAction = m_action;
    r.listViewType = m_type;
    r.listViewExtended = m_mode;
}
