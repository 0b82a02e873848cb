/*
 * Builds, fills and stores two settings pages for one panel of a desktop state: its selection and
 * skin, and its filter bar. Both follow the same path: build() creates the controls, fill() copies
 * the panel's record into members and controls, user actions change the members and call
 * changed(), and store() writes back to the record. build() has to run first, because fill() uses
 * the controls it makes. Lists come from the page source, which may be null and then leaves them
 * empty. Combos hold object ids as text, so the choices are compared by id and not by position.
 * The pages behave differently for the current desktop, where enable() returns early and the
 * snapshot buttons are off.
 */
#include "desktop/states/StateOptions.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ui/StatePages.h"
#include "platform/core/IUserPrompts.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr int idCabinet = 4341;
constexpr int idDrawer = 4342;
constexpr int idSection = 4343;
constexpr int idActiveSkin = 4350;
constexpr int idDefaultSkin = 4348;
constexpr int idSkinUsage = 4349;
constexpr int idSkinSnapshot = 4353;
constexpr int idSelectionSnapshot = 4354;
constexpr int idVisibility = 4821;
constexpr int idActivity = 4822;
constexpr int idMode = 4823;
constexpr int idType = 4824;
constexpr int idObject = 4825;
constexpr int idActiveFilter = 4826;
constexpr int idExpression = 4827;
constexpr int idFiltersSnapshot = 4828;
constexpr int idPosition = 4832;
// The filter bar's folder buttons.
constexpr int idShowFolders = 50162, idFilterFolders = 50163, idShortcutTargets = 50164;
// The position in this array is shared: build() uses it for the tips, the icons and
// m_folderButtons, and fill() and store() use it for expressionFlags. Reordering it alone would
// tie a button to another button's flag.
constexpr int idFolderButtons[3] = { idShowFolders, idFilterFolders, idShortcutTargets };
// Each mask is a single bit handed to snapshotButton() with the button's control id.
constexpr unsigned skinMask = 8;
constexpr unsigned selectionMask = 16;
constexpr unsigned filtersMask = 1024;

// The first four texts are marker rows that selectOrMark() puts into a combo when the stored id is
// not listed. The last one is shown in the read-only skin field instead.
const QString invalidCabinet = QStringLiteral("--- Invalid Cabinet - Select a different one ---");
const QString invalidDrawer = QStringLiteral("--- Invalid Drawer - Select a different one ---");
const QString invalidSection = QStringLiteral("--- Invalid Section - Select a different one ---");
const QString invalidSkin = QStringLiteral("--- Invalid Skin - Select a different one ---");
const QString invalidPanelSkin = QStringLiteral("--- Panel Skin is Invalid ---");

// A default constructed id stands for "nothing chosen" throughout both pages.
bool isNone(const CGuid &id)
{
    return id == CGuid();
}

// Items carry their object's id as text; a marker carries none.
void fillItems(QComboBox *box, const std::vector<IStatePageSource::Item> &items)
{
    // Clearing first lets the same combo be refilled, and also removes a marker left by an earlier
    // fill.
    box->clear();
    for (const IStatePageSource::Item &item : items)
        box->addItem(item.icon, item.name, item.id.Format());
}

// Gives the none id for a negative index, a marker row and text that does not parse, so callers
// need a single isNone() test for all three.
CGuid idAt(const QComboBox *box, int index)
{
    const QString text = index >= 0 ? box->itemData(index).toString() : QString();
    return text.isEmpty() ? CGuid() : CGuid::ParseText(text).value_or(CGuid());
}

// Selects the item of the id, searching from the last; else puts the marker
// at the top and selects it (when there are real items). True when found.
bool selectOrMark(QComboBox *box, const CGuid &id, const QString &marker)
{
    // The none test matters because idAt() also returns none for a marker row: without it, a none
    // id would match such a row and count as found. With duplicates, the later row wins.
    for (int i = box->count() - 1; i >= 0; --i)
        if (!isNone(id) && idAt(box, i) == id) {
            box->setCurrentIndex(i);
            return true;
        }
    // An empty box gets no marker, and an empty marker text asks for no marker at all; in both
    // cases the box ends up with nothing selected.
    if (box->count() > 0 && !marker.isEmpty()) {
        // The empty item data is what makes this row a marker: idAt() reads it as none and
        // dropMarker() recognises it by it.
        box->insertItem(0, marker, QString());
        box->setCurrentIndex(0);
    } else {
        // Qt selects the first row by itself when an empty combo is filled, so the selection has
        // to be cleared explicitly or a wrong object would appear chosen.
        box->setCurrentIndex(-1);
    }
    return false;
}

// Removes the marker once a real row is selected. The removal moves the remaining rows up by one,
// so callers read the id at their index first: a pick at index 3 sits at index 2 afterwards.
void dropMarker(QComboBox *box)
{
    if (box->count() > 0 && box->itemData(0).toString().isEmpty() && box->currentIndex() != 0)
        box->removeItem(0);
}

} // namespace

// ---- General

CDP_State_PanelGeneral::CDP_State_PanelGeneral(
    CZRO_DesktopState *state, int panel, const IStatePageSource *source)
    : CStatePage(308, state, panel)
    , m_source(source)
{
}

// Creates the controls and connects them, but loads no record values; fill() does that.
void CDP_State_PanelGeneral::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *selection = new QGroupBox(QStringLiteral("Selection"), this);
    pf::ui::setControlId(selection, 4352);
    auto *grid = new QGridLayout(selection);
    m_selectionSnap = snapshotButton(
        idSelectionSnapshot, QStringLiteral("Takes a snapshot of the Panel selection"), selectionMask);
    grid->addWidget(m_selectionSnap, 0, 2, Qt::AlignRight);
    // Adds one labelled line to a grid. The buddy makes the label's & shortcut move the focus to
    // the control, which spans columns 1 and 2 so that it ends under the snapshot button.
    const auto row
        = [this](QGridLayout *g, int at, const QString &label, QWidget *control, const QString &tip) {
              auto *text = new QLabel(label, this);
              text->setBuddy(control);
              control->setToolTip(tip);
              g->addWidget(text, at, 0);
              g->addWidget(control, at, 1, 1, 2);
          };
    m_cabinet = combo(idCabinet, {});
    m_drawer = combo(idDrawer, {});
    m_section = combo(idSection, {});
    row(grid, 1, QStringLiteral("Active &Cabinet:"), m_cabinet,
        QStringLiteral("Active Cabinet in this Panel"));
    row(grid, 2, QStringLiteral("Active &Drawer:"), m_drawer,
        QStringLiteral("Active Drawer in this Cabinet"));
    row(grid, 3, QStringLiteral("Active &Section:"), m_section,
        QStringLiteral("Active Section in this Cabinet"));
    layout->addWidget(selection);
    auto *skin = new QGroupBox(QStringLiteral("Skin"), this);
    pf::ui::setControlId(skin, 4351);
    auto *skinGrid = new QGridLayout(skin);
    m_skinSnap = snapshotButton(
        idSkinSnapshot, QStringLiteral("Takes a snapshot of the Panel Skin Settings"), skinMask);
    skinGrid->addWidget(m_skinSnap, 0, 2, Qt::AlignRight);
    m_active = new QLineEdit(this);
    pf::ui::setControlId(m_active, idActiveSkin);
    m_active->setReadOnly(true);
    // The icon is an action inside the line edit. It stays hidden until showActiveSkin() has an
    // icon for it, as an empty one would still take up space.
    m_activeIcon = m_active->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_activeIcon->setVisible(false);
    m_skin = combo(idDefaultSkin, {});
    m_usage = combo(idSkinUsage,
        { QStringLiteral("Use always default Skin"), QStringLiteral("Use always Portal associated Skin") });
    row(skinGrid, 1, QStringLiteral("Active Skin:"), m_active, QStringLiteral("Active Skin in Panel"));
    row(skinGrid, 2, QStringLiteral("Default &Skin:"), m_skin,
        QStringLiteral("This Skin will be used, if \"Use always Default Skin\" is selected "));
    row(skinGrid, 3, QStringLiteral("&Used Skin:"), m_usage, QStringLiteral("Select which Skin to use"));
    layout->addWidget(skin);
    layout->addStretch(1);
    // enable() returns early for the current desktop, so its snapshot buttons are switched off
    // here and stay off.
    if (isCurrentDesktop()) {
        m_selectionSnap->setEnabled(false);
        m_skinSnap->setEnabled(false);
    }
    // activated is sent for a user's pick and not for setCurrentIndex(), so fill() can select rows
    // without running these handlers. It is also sent when the same row is picked again, which is
    // why the handlers compare ids.
    connect(m_cabinet, &QComboBox::activated, this, &CDP_State_PanelGeneral::chooseCabinet);
    connect(m_drawer, &QComboBox::activated, this, &CDP_State_PanelGeneral::chooseDrawer);
    connect(m_section, &QComboBox::activated, this, &CDP_State_PanelGeneral::chooseSection);
    connect(m_skin, &QComboBox::activated, this, [this](int index) {
        const CGuid id = idAt(m_skin, index);
        if (isNone(id))
            return;
        dropMarker(m_skin);
        if (id != m_skinId) {
            m_skinId = id;
            showActiveSkin();
            changed();
        }
    });
    connect(m_usage, &QComboBox::activated, this, [this](int index) {
        // Row 1 is the skin associated with the cabinet, row 0 the default skin; the row number
        // doubles as the stored value.
        m_useCabinetSkin = index == 1 ? 1 : 0;
        showActiveSkin();
        changed();
    });
}

// Loads from the top down, since the drawers are listed by cabinet and the sections by cabinet and
// drawer. The stored ids are copied first, as the combos are matched against them.
void CDP_State_PanelGeneral::fill()
{
    const PanelStateRecord &r = record();
    m_cabinetId = r.cabinetId;
    m_drawerId = r.drawerId;
    m_sectionId = r.sectionId;
    m_skinId = r.skinId;
    m_useCabinetSkin = r.useCabinetSkin;
    m_selectionChanged = false;
    fillItems(m_cabinet, m_source ? m_source->cabinets() : std::vector<IStatePageSource::Item> {});
    // When the cabinet is not listed, the drawer and section ids below it have no meaning and are
    // dropped with it; fillDrawers() then leaves both lists empty.
    if (!selectOrMark(m_cabinet, m_cabinetId, invalidCabinet))
        m_cabinetId = m_drawerId = m_sectionId = CGuid();
    fillDrawers(true);
    fillItems(m_skin, m_source ? m_source->skins() : std::vector<IStatePageSource::Item> {});
    if (!selectOrMark(m_skin, m_skinId, invalidSkin))
        m_skinId = CGuid();
    m_usage->setCurrentIndex(m_useCabinetSkin ? 1 : 0);
    // This runs before enable(), which blanks the active skin field when the panel's skin option
    // is off. In the other order the text would come back.
    showActiveSkin();
    enable();
}

// With keepStored, as called from fill(), the record's drawer is looked up and marked if missing.
// Without it, after a new cabinet was chosen, a starting drawer is picked and m_drawerId is taken
// from the combo.
void CDP_State_PanelGeneral::fillDrawers(bool keepStored)
{
    m_drawer->clear();
    if (isNone(m_cabinetId) || !m_source) {
        m_section->clear();
        return;
    }
    fillItems(m_drawer, m_source->drawers(m_cabinetId));
    if (keepStored) {
        if (!selectOrMark(m_drawer, m_drawerId, invalidDrawer))
            m_drawerId = m_sectionId = CGuid();
    } else {
        // The live desktop's page starts on the drawer its panel shows.
        const CGuid live = isCurrentDesktop() ? m_source->liveDrawer(m_panel, m_cabinetId) : CGuid();
        // The lookup compares the formatted text that fillItems() stored as item data. A live
        // drawer that is not listed gives -1, and the next line falls back to row 0, or to no
        // selection when the cabinet has no drawers.
        const int at = isNone(live) ? -1 : m_drawer->findData(live.Format());
        m_drawer->setCurrentIndex(at >= 0 ? at : m_drawer->count() > 0 ? 0 : -1);
        m_drawerId = idAt(m_drawer, m_drawer->currentIndex());
    }
    // Has to come after m_drawerId is settled, because the sections are requested for that drawer.
    fillSections(keepStored);
}

// Lists the sections of the current cabinet and drawer. It either restores the stored section or,
// after a user's choice higher up, picks one that is accessible.
void CDP_State_PanelGeneral::fillSections(bool keepStored)
{
    m_section->clear();
    if (isNone(m_drawerId) || !m_source)
        return;
    fillItems(m_section, m_source->sections(m_cabinetId, m_drawerId));
    if (keepStored) {
        // The current desktop passes an empty marker, so a missing section leaves its combo
        // without a selection instead of showing the invalid row.
        if (!selectOrMark(m_section, m_sectionId, isCurrentDesktop() ? QString() : invalidSection))
            m_sectionId = CGuid();
        return;
    }
    // A user's choice: the first section that can be reached.
    m_sectionId = CGuid();
    // With three sections of which the first is inaccessible, row 1 is selected and the loop ends
    // there. The inaccessible rows stay in the list.
    for (int i = 0; i < m_section->count(); ++i)
        if (m_source->sectionAccessible(m_cabinetId, m_drawerId, idAt(m_section, i))) {
            m_section->setCurrentIndex(i);
            m_sectionId = idAt(m_section, i);
            return;
        }
    if (isCurrentDesktop()) {
        m_section->clear();
        // This row carries an empty id, so chooseSection() ignores a click on it and m_sectionId
        // remains none.
        m_section->addItem(QStringLiteral("No Sections accessible"), QString());
        m_section->setCurrentIndex(0);
    } else {
        // The rows stay listed here, because chooseSection() lets the user take an inaccessible
        // section after a question when the state is not the current desktop.
        m_section->setCurrentIndex(-1);
        warn(QStringLiteral("There are currently no accessible Sections in Drawer \"%1\"!")
                 .arg(m_drawer->currentText()),
            false);
    }
}

// A new cabinet replaces everything below it: the drawer list, the section list and possibly the
// active skin, which can belong to the cabinet.
void CDP_State_PanelGeneral::chooseCabinet(int index)
{
    const CGuid id = idAt(m_cabinet, index);
    if (isNone(id))
        return;
    // Dropped after the id was read, since the index is no longer valid once row 0 has gone.
    dropMarker(m_cabinet);
    if (id == m_cabinetId)
        return;
    m_cabinetId = id;
    m_selectionChanged = true;
    fillDrawers(false);
    showActiveSkin();
    // Needed because the drawer and section combos are enabled according to the ids just chosen.
    enable();
    changed();
}

// Refills the sections only. The active skin depends on the cabinet and not on the drawer, so it
// needs no refresh here.
void CDP_State_PanelGeneral::chooseDrawer(int index)
{
    const CGuid id = idAt(m_drawer, index);
    if (isNone(id) || id == m_drawerId)
        return;
    dropMarker(m_drawer);
    m_drawerId = id;
    m_selectionChanged = true;
    fillSections(false);
    enable();
    changed();
}

void CDP_State_PanelGeneral::chooseSection(int index)
{
    const CGuid id = idAt(m_section, index);
    if (isNone(id) || id == m_sectionId)
        return;
    if (m_source && !m_source->sectionAccessible(m_cabinetId, m_drawerId, id)) {
        const QString name = m_section->itemText(index);
        // For the current desktop the comma expression shows a plain message and then yields
        // false, so the pick is refused. For another state the user's answer to the Yes/No
        // question decides.
        const bool keep = isCurrentDesktop()
            ? (warn(QStringLiteral("Section \"%1\" is inaccessible. Select a different Section!").arg(name),
                   false),
                false)
            : warn(
                QStringLiteral("Section \"%1\" is inaccessible!\nDo you want to select it anyway?").arg(name),
                true);
        if (!keep) {
            // The combo already shows the clicked row at this point, so it is set back to the
            // section still held in m_sectionId. The empty marker text prevents a second marker
            // row.
            selectOrMark(m_section, m_sectionId, QString());
            return;
        }
    }
    dropMarker(m_section);
    m_sectionId = id;
    m_selectionChanged = true;
    changed();
}

// Shows a message box and returns true only for a Yes. An OK box therefore returns false, and so
// does a context without prompts, which means an inaccessible section is not taken without a
// confirmation.
bool CDP_State_PanelGeneral::warn(const QString &text, bool question)
{
    pf::IUserPrompts *prompts = m_state->context() ? m_state->context()->prompts : nullptr;
    if (!prompts)
        return false;
    pf::UserPrompt prompt { .text = text,
        .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
        .captionId = IDS_VELUNOR_DESKTOP_WARNING,
        .style = question ? pf::ui::MB_YESNO | pf::ui::MB_ICONEXCLAMATION
                          : pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION,
        .owner = this };
    return prompts->messageBox(prompt) == pf::ui::IDYES;
}

// Works out the skin in effect. With the default setting it is m_skinId; otherwise it is the
// cabinet's own skin, falling back to m_skinId when the cabinet has none. It returns none when no
// cabinet can be consulted, for example while the selection option is off.
CGuid CDP_State_PanelGeneral::activeSkin() const
{
    if (!m_useCabinetSkin)
        return m_skinId;
    if (isNone(m_cabinetId) || !panelOn(paneloption::selection) || !m_source)
        return CGuid();
    const CGuid own = m_source->cabinetSkin(m_cabinetId);
    return isNone(own) ? m_skinId : own;
}

// A none id gives one of two texts: under the cabinet setting it reports that no cabinet is
// active, under the default setting that the panel skin is invalid.
void CDP_State_PanelGeneral::showActiveSkin()
{
    const CGuid skin = activeSkin();
    m_activeIcon->setVisible(false);
    if (isNone(skin)) {
        m_active->setText(
            m_useCabinetSkin ? QStringLiteral("Undefined, no active Cabinet selected") : invalidPanelSkin);
        return;
    }
    // This text stays in place when the id is set but no listed skin has it.
    QString name = invalidPanelSkin;
    QIcon icon;
    if (m_source) {
        // Searched from the last skin, as the combo searches.
        const std::vector<IStatePageSource::Item> skins = m_source->skins();
        for (auto it = skins.rbegin(); it != skins.rend(); ++it)
            if (it->id == skin) {
                name = it->name;
                icon = it->icon;
                break;
            }
    }
    m_active->setText(name);
    m_activeIcon->setIcon(icon);
    m_activeIcon->setVisible(!icon.isNull());
}

// Matches the controls to the options switched on for the panel. Options that are off show an
// empty control, but the members keep their ids, so blanking a combo here does not alter what
// store() writes.
void CDP_State_PanelGeneral::enable()
{
    if (isCurrentDesktop())
        return;
    const bool selection = panelOn(paneloption::selection);
    m_cabinet->setEnabled(selection);
    // A drawer needs a cabinet and a section needs a drawer, so each combo waits for the id above
    // it.
    m_drawer->setEnabled(selection && !isNone(m_cabinetId));
    m_section->setEnabled(selection && !isNone(m_drawerId));
    if (!selection)
        for (QComboBox *box : { m_cabinet, m_drawer, m_section })
            box->setCurrentIndex(-1);
    m_selectionSnap->setEnabled(selection);
    const bool skin = panelOn(paneloption::skinId);
    m_skin->setEnabled(skin);
    if (!skin) {
        m_skin->setCurrentIndex(-1);
        m_active->clear();
        m_activeIcon->setVisible(false);
    }
    const bool usage = panelOn(paneloption::useCabinetSkin);
    m_usage->setEnabled(usage);
    if (!usage)
        m_usage->setCurrentIndex(-1);
    // One snapshot covers both skin settings, so either option is enough to enable it.
    m_skinSnap->setEnabled(skin || usage);
}

// The skin values are written before the comparison, because an unchanged selection returns early.
// That return preserves the record's folder, list item and action, which belong to the section
// already stored.
void CDP_State_PanelGeneral::store()
{
    PanelStateRecord &r = record();
    r.skinId = m_skinId;
    r.useCabinetSkin = m_useCabinetSkin;
    if (r.cabinetId == m_cabinetId && r.drawerId == m_drawerId && r.sectionId == m_sectionId)
        return;
    r.cabinetId = m_cabinetId;
    r.drawerId = m_drawerId;
    r.sectionId = m_sectionId;
    // A new section starts at its own folder with nothing selected in it.
    r.folder = m_source ? m_source->sectionFolder(m_cabinetId, m_drawerId, m_sectionId) : pf::shell::IdList();
    r.listItem = pf::shell::IdList();
    r.itemAction = 0;
}

// ---- Filters

CDP_State_PanelFilters::CDP_State_PanelFilters(
    CZRO_DesktopState *state, int panel, const IStatePageSource *source)
    : CStatePage(468, state, panel)
    , m_source(source)
{
}

// Lays out the filter page. The row counter runs on through the headings and lines: 1 to 3 for the
// bar options, 4 to 7 for tab mode, 8 and 9 for manual mode, 10 for the expression and 11 for the
// stretch.
void CDP_State_PanelFilters::build()
{
    auto *grid = new QGridLayout(this);
    auto *barHead = new QLabel(QStringLiteral("Filter Bar Options"), this);
    pf::ui::setControlId(barHead, 4829);
    grid->addWidget(barHead, 0, 0, 1, 2);
    m_snapshot = snapshotButton(idFiltersSnapshot,
        QStringLiteral("Takes a snapshot of the current Filter setup in the active Panel"), filtersMask);
    grid->addWidget(m_snapshot, 0, 2, Qt::AlignRight);
    int at = 1;
    // The counter is captured by reference, so each call moves on to the next row; the headings
    // advance it themselves.
    const auto row = [this, grid, &at](const QString &label, QWidget *control, const QString &tip) {
        auto *text = new QLabel(label, this);
        text->setBuddy(control);
        control->setToolTip(tip);
        grid->addWidget(text, at, 0);
        grid->addWidget(control, at, 1, 1, 2);
        ++at;
    };
    m_flags[0] = combo(idVisibility, { QStringLiteral("Hidden"), QStringLiteral("Visible") });
    m_flags[1] = combo(idActivity, { QStringLiteral("Inactive"), QStringLiteral("Active") });
    m_flags[2] = combo(idMode, { QStringLiteral("Tabs"), QStringLiteral("Manual") });
    row(QStringLiteral("&Visibility:"), m_flags[0], QStringLiteral("Show the Filter Bar"));
    row(QStringLiteral("&Filter activity:"), m_flags[1], QStringLiteral("Activate the Filters"));
    row(QStringLiteral("&Mode:"), m_flags[2],
        QStringLiteral("Switch between \"Tab Mode\" and \"Manual Mode\""));
    auto *tabHead = new QLabel(QStringLiteral("Tab Mode"), this);
    pf::ui::setControlId(tabHead, 4830);
    grid->addWidget(tabHead, at++, 0, 1, 3);
    m_flags[3] = combo(idType, { QStringLiteral("Single Filter"), QStringLiteral("Filter Group") });
    m_object = combo(idObject, {});
    m_active = combo(idActiveFilter, {});
    row(QStringLiteral("&Type:"), m_flags[3],
        QStringLiteral("Switch between display of Filters and Filter Groups"));
    row(QStringLiteral("Filter&/Filter Group:"), m_object,
        QStringLiteral("Select the Filter/Filter Group to be displayed in Tab Mode"));
    row(QStringLiteral("&Active Filter:"), m_active, QStringLiteral("Select the active Filter Tab"));
    auto *manualHead = new QLabel(QStringLiteral("Manual Mode"), this);
    pf::ui::setControlId(manualHead, 4831);
    grid->addWidget(manualHead, at++, 0, 1, 3);
    m_position = combo(idPosition, { QStringLiteral("Top"), QStringLiteral("Bottom") });
    row(QStringLiteral("Filter &Bar position:"), m_position,
        QStringLiteral("Select Filter bar position in manual mode"));
    auto *expressionRow = new QHBoxLayout;
    const QString tips[3] = { QStringLiteral("Show/hide folders"), QStringLiteral("Filter folders"),
        QStringLiteral("Filter Shortcut targets") };
    const QStyle::StandardPixmap icons[3]
        = { QStyle::SP_DirIcon, QStyle::SP_DirClosedIcon, QStyle::SP_FileLinkIcon };
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(this);
        pf::ui::setControlId(b, idFolderButtons[i]);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setToolTip(tips[i]);
        expressionRow->addWidget(b);
        m_folderButtons[size_t(i)] = b;
        connect(b, &QToolButton::clicked, this, [this] { changed(); });
    }
    m_expression = combo(idExpression, {});
    m_expression->setEditable(true);
    // The drop-down list offers the expressions typed in the filter bar.
    if (m_source) {
        m_expression->addItems(m_source->filterExpressions());
        // Adding rows to the empty combo selects the first one and copies it into the edit field.
        // This clears it again, before the text handler is connected.
        m_expression->setCurrentIndex(-1);
    }
    m_expression->setToolTip(QStringLiteral("Enter the Filter expression for the Manual Mode"));
    // Sends the focus events of the expression box to eventFilter(), which tests the text on
    // leaving.
    m_expression->installEventFilter(this);
    expressionRow->addWidget(m_expression, 1);
    auto *expressionLabel = new QLabel(QStringLiteral("Filter &expression:"), this);
    expressionLabel->setBuddy(m_expression);
    grid->addWidget(expressionLabel, at, 0);
    grid->addLayout(expressionRow, at, 1, 1, 2);
    grid->setRowStretch(at + 1, 1);
    grid->setColumnStretch(1, 1);
    if (isCurrentDesktop())
        m_snapshot->setEnabled(false);

    // Just the first three flags share this plain handler, as store() reads them straight from the
    // combos. The fourth also has to rebuild the lists below it.
    for (int i = 0; i < 3; ++i)
        connect(m_flags[size_t(i)], &QComboBox::activated, this, [this] { changed(); });
    connect(m_flags[3], &QComboBox::activated, this, [this](int index) {
        const bool groups = index == 1;
        if (groups == m_groups)
            return;
        m_groups = groups;
        // m_group and m_filter are kept apart, so changing to groups and back finds the earlier
        // filter again if it is still listed.
        fillObjects();
        // Another kind: its first object and that one's first filter.
        m_activeFilter = CGuid();
        fillActive();
        changed();
    });
    connect(m_object, &QComboBox::activated, this, [this](int index) {
        const CGuid id = idAt(m_object, index);
        if (m_groups ? id == m_group : id == m_filter)
            return;
        (m_groups ? m_group : m_filter) = id;
        // Clearing the active filter makes fillActive() take the first one of the newly chosen
        // object.
        m_activeFilter = CGuid();
        fillActive();
        changed();
    });
    connect(m_position, &QComboBox::activated, this, [this] { changed(); });
    connect(m_active, &QComboBox::activated, this, [this](int index) {
        const CGuid id = idAt(m_active, index);
        if (id != m_activeFilter) {
            m_activeFilter = id;
            changed();
        }
    });
    connect(m_expression, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // Unlike activated, editTextChanged is also sent when code sets the text, so m_loading
        // marks changes that must not be handled as typing.
        if (m_loading || !m_source)
            return;
        QString cleaned = text;
        if (m_source->checkFilterText(cleaned)) {
            // A refused character goes: the stored text comes back.
            const int caret = std::max(0, m_expression->lineEdit()->cursorPosition() - 1);
            const bool quiet = m_loading;
            m_loading = true;
            m_expression->setEditText(m_text);
            m_expression->lineEdit()->setCursorPosition(std::min(caret, int(m_text.size())));
            m_loading = quiet;
            return;
        }
        if (text != m_text) {
            m_text = text;
            changed();
        }
    });
}

void CDP_State_PanelFilters::fill()
{
    const PanelStateRecord &r = record();
    m_flags[0]->setCurrentIndex(r.filterBarVisible ? 1 : 0);
    m_flags[1]->setCurrentIndex(r.filtersActive ? 1 : 0);
    m_flags[2]->setCurrentIndex(r.filterMode ? 1 : 0);
    // Without any filter groups the "Filter Group" row is removed and single filters are used,
    // even if the record names a group. The count test stops a second fill from removing a row
    // again.
    const bool anyGroups = m_source && !m_source->filterGroups().empty();
    if (!anyGroups && m_flags[3]->count() == 2)
        m_flags[3]->removeItem(1);
    m_groups = anyGroups && !isNone(r.filterGroupId);
    m_group = r.filterGroupId;
    m_filter = r.filterId;
    m_activeFilter = r.groupFilterId;
    m_flags[3]->setCurrentIndex(m_groups ? 1 : 0);
    fillObjects();
    fillActive();
    for (int i = 0; i < 3; ++i)
        m_folderButtons[size_t(i)]->setChecked(r.expressionFlags[size_t(i)] != 0);
    // Position 1 is shown as Top and any other value as Bottom. store() writes 1 or 3, so both of
    // its values come back to the same row.
    m_position->setCurrentIndex(r.filterBarPosition == 1 ? 0 : 1);
    m_text = r.filterExpression;
    // m_text is set first, so the text handler finds no difference and reports no change.
    m_expression->setEditText(m_text);
    enable();
}

void CDP_State_PanelFilters::fillObjects()
{
    fillItems(m_object,
        m_source ? (m_groups ? m_source->filterGroups() : m_source->filters())
                 : std::vector<IStatePageSource::Item> {});
    // A reference, so that the fallback to the first row also updates the member of the kind in
    // use.
    CGuid &chosen = m_groups ? m_group : m_filter;
    if (!selectOrMark(m_object, chosen, QString())) {
        m_object->setCurrentIndex(m_object->count() > 0 ? 0 : -1);
        chosen = idAt(m_object, m_object->currentIndex());
    }
}

// Offers the filters of the chosen group. In single mode there is one row, the chosen filter
// itself, copied from the object combo; fillObjects() must therefore have run before.
void CDP_State_PanelFilters::fillActive()
{
    m_active->clear();
    if (!m_source)
        return;
    if (m_groups)
        fillItems(m_active, m_source->groupFilters(m_group));
    else if (m_object->currentIndex() >= 0)
        m_active->addItem(m_object->currentText(), m_filter.Format());
    if (!selectOrMark(m_active, m_activeFilter, QString())) {
        m_active->setCurrentIndex(m_active->count() > 0 ? 0 : -1);
        m_activeFilter = idAt(m_active, m_active->currentIndex());
    }
}

void CDP_State_PanelFilters::enable()
{
    if (isCurrentDesktop())
        return;
    namespace po = paneloption;
    // Selecting -1 empties the combo's display, and store() takes that as a sign to keep the
    // recorded value.
    const auto gate = [](QComboBox *box, bool on) {
        box->setEnabled(on);
        if (!on)
            box->setCurrentIndex(-1);
    };
    gate(m_flags[0], panelOn(po::filterBarVisible));
    gate(m_flags[1], panelOn(po::filtersActive));
    gate(m_flags[2], panelOn(po::filterMode));
    for (QComboBox *box : { m_flags[3], m_object, m_active })
        gate(box, panelOn(po::filterTab));
    gate(m_position, panelOn(po::filterBarPosition));
    const bool expression = panelOn(po::filterExpression);
    m_expression->setEnabled(expression);
    if (!expression)
        m_expression->setEditText(QString());
    for (QToolButton *b : m_folderButtons) {
        b->setEnabled(expression);
        if (!expression)
            b->setChecked(false);
    }
    bool any = false;
    // The loop covers every option numbered from the first to the last, so it depends on the
    // filter options having consecutive numbers.
    for (int r = po::filterBarVisible; r <= po::filterExpression; ++r)
        any = any || panelOn(r);
    m_snapshot->setEnabled(any);
}

// Checks the expression when the focus leaves it. A refused text brings a warning, with the
// returned value used as the string id, and takes the focus back; an accepted one replaces the
// shown text if the two differ. The event still goes on to the base class.
bool CDP_State_PanelFilters::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the expression: the stored text is tested with the warning.
    if (watched == m_expression && event->type() == QEvent::FocusOut && m_source && !m_loading) {
        QString cleaned = m_text;
        if (const unsigned refused = m_source->checkFilterText(cleaned)) {
            if (pf::IUserPrompts *prompts = m_state->context() ? m_state->context()->prompts : nullptr)
                prompts->warning({ .text = pf::StringTable::text(int(refused)),
                    .textId = int(refused),
                    .caption = pf::StringTable::text(IDS_VELUNOR_DESKTOP_WARNING),
                    .captionId = IDS_VELUNOR_DESKTOP_WARNING,
                    .owner = this });
            m_expression->setFocus();
        } else if (cleaned != m_expression->currentText()) {
            m_expression->setEditText(cleaned);
        }
    }
    return CStatePage::eventFilter(watched, event);
}

void CDP_State_PanelFilters::store()
{
    PanelStateRecord &r = record();
    // An empty combo keeps the old value: if the record holds 1 and enable() has blanked the box
    // to -1, 1 is written again. Otherwise row 1 gives 1 and row 0 gives 0.
    const auto value = [](const QComboBox *box, pf::i32 kept) {
        return box->currentIndex() < 0 ? kept : pf::i32(box->currentIndex() == 1 ? 1 : 0);
    };
    // The bar and the page tabs share the place above the list.
    statepage::ApplyFilterBarVisible(r, value(m_flags[0], r.filterBarVisible));
    r.filtersActive = value(m_flags[1], r.filtersActive);
    r.filterMode = value(m_flags[2], r.filterMode);
    if (m_position->currentIndex() >= 0)
        r.filterBarPosition = m_position->currentIndex() == 0 ? 1 : 3;
    // While the tab option is off the object combo is disabled, and the three ids in the record
    // stay as they are.
    if (m_object->isEnabled() || isCurrentDesktop()) {
        // One of the two ids is cleared, because fill() recognises group mode by a group id being
        // present.
        r.filterGroupId = m_groups ? m_group : CGuid();
        r.filterId = m_groups ? CGuid() : m_filter;
        r.groupFilterId = m_activeFilter;
    }
    r.filterExpression = m_text;
    for (int i = 0; i < 3; ++i)
        r.expressionFlags[size_t(i)] = m_folderButtons[size_t(i)]->isChecked() ? 1 : 0;
}
