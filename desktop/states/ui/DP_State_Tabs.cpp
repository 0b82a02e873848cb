/*
 * Edits the tab settings of one side of a panel, one tab strip at a time. m_noted names the tab
 * type whose strip is on show, m_values holds that strip's values, and m_look holds its style
 * split into family, position and orientation. fill() loads the strip and sets the controls, whose
 * handlers report through changed(), and store() gathers the controls into the strip in m_noted
 * before moving on to a newly chosen type. A control blanked to index -1 means "keep the value", a
 * rule that enable() and store() share.
 */
#include "desktop/states/StateOptions.h"
#include "desktop/states/ZRO_DesktopState.h"
#include "desktop/states/ui/StatePages.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/tabs/TabStyles.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int idType = 4321;
constexpr int idStyle = 4322;
constexpr int idPosition = 4323;
constexpr int idAlignment = 4324;
constexpr int idVisibility = 4325;
constexpr int idSnapshot = 4326;
constexpr int idSize = 4327;
constexpr int idTabs = 4328;
constexpr int idTabsLabel = 3986;
constexpr int idPreview = 1683;
// Style families by position in the style box, so Modern at entry 1 is family 4. The order must
// match the names given to that box in build().
constexpr int styles[4] = { 1, 4, 5, 6 };

// The reverse lookup: family 5 gives entry 2, and an unlisted family gives -1, which leaves the
// box blank.
int styleEntry(int style)
{
    for (int i = 0; i < 4; ++i)
        if (styles[i] == style)
            return i;
    return -1;
}

} // namespace

// The side and the page tabs flag shape the type list in build(), so they are fixed for the life
// of the controls.
CDP_State_Tabs::CDP_State_Tabs(CZRO_DesktopState *state, int panel, int side, bool pageTabsEnabled)
    : CStatePage(307, state, panel)
    , m_side(side)
    , m_pageTabsEnabled(pageTabsEnabled)
{
}

void CDP_State_Tabs::build()
{
    auto *grid = new QGridLayout(this);
    auto *typeHead = new QLabel(QStringLiteral("Tab Type"), this);
    pf::ui::setControlId(typeHead, 1392);
    grid->addWidget(typeHead, 0, 0, 1, 2);
    // The bit differs by side, 256 for the list side and 512 otherwise.
    m_snapshot = snapshotButton(idSnapshot, QStringLiteral("Take a snapshot of the controls"),
        m_side == statepage::tabSideList ? 256 : 512);
    grid->addWidget(m_snapshot, 0, 2, Qt::AlignRight);
    QStringList types { QStringLiteral("Drawer Tabs"), QStringLiteral("Section Tabs") };
    // Filter and page tabs exist on the list side only, and their order matters because the entry
    // index is used as the tab type.
    if (m_side == statepage::tabSideList) {
        types << QStringLiteral("Filter Tabs");
        if (m_pageTabsEnabled)
            types << QStringLiteral("Page Tabs");
    }
    m_type = combo(idType, types);
    m_type->setToolTip(QStringLiteral("Change the Tab type"));
    const auto row = [this, grid](int at, const QString &label, QComboBox *box, const QString &tip) {
        auto *text = new QLabel(label, this);
        text->setBuddy(box);
        box->setToolTip(tip);
        grid->addWidget(text, at, 0);
        grid->addWidget(box, at, 1, 1, 2);
        return text;
    };
    row(1, QStringLiteral("&Type:"), m_type, QStringLiteral("Change the Tab type"));
    auto *settingsHead = new QLabel(QStringLiteral("Tab Settings"), this);
    pf::ui::setControlId(settingsHead, 1391);
    grid->addWidget(settingsHead, 2, 0, 1, 3);
    m_style = combo(idStyle,
        { QStringLiteral("Standard"), QStringLiteral("Modern"), QStringLiteral("Simple"),
            QStringLiteral("Simple II") });
    row(3, QStringLiteral("&Style:"), m_style,
        QStringLiteral("Change the Tab style for the selected Tab type"));
    m_position = combo(idPosition, {});
    row(4, QStringLiteral("&Position:"), m_position,
        QStringLiteral("Change the Tab alignment for the selected Tab type"));
    m_alignment = combo(idAlignment, {});
    row(5, QStringLiteral("Text &alignment:"), m_alignment,
        QStringLiteral("Change the text alignment for the selected Tab type"));
    m_size = combo(idSize, { QStringLiteral("Small"), QStringLiteral("Large") });
    row(6, QStringLiteral("Si&ze:"), m_size,
        QStringLiteral("Change the Tab image size for the selected Tab type"));
    m_visibility = combo(idVisibility, { QStringLiteral("Visible"), QStringLiteral("Hidden") });
    row(7, QStringLiteral("&Visibility:"), m_visibility,
        QStringLiteral("Change the Tab visibility for the selected Tab type"));
    m_tabs = combo(idTabs, { QStringLiteral("Disabled"), QStringLiteral("Enabled") });
    m_tabsLabel = row(8, QStringLiteral("Ta&bs:"), m_tabs, QString());
    pf::ui::setControlId(m_tabsLabel, idTabsLabel);
    m_preview = new QToolButton(this);
    pf::ui::setControlId(m_preview, idPreview);
    m_preview->setText(QStringLiteral("Show Tab Preview"));
    m_preview->setToolTip(QStringLiteral("Show Tab Preview"));
    m_preview->setCheckable(true);
    m_preview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_preview->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    grid->addWidget(m_preview, 9, 1, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);

    // m_noted is left alone here. store() compares it with the box to see that the type has
    // changed and which strip the present values belong to.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        m_values.type = index;
        // The state stores the strip shown so far and loads the chosen one.
        changed();
    });
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        // A style without side tabs pulls the strip to the top.
        m_look = statepage::ChooseTabStyle(m_look, styles[index]);
        changed();
    });
    // Positions count from 1 in the order Top, Bottom, Left, Right, so Left at entry 2 is position
    // 3.
    connect(m_position, &QComboBox::activated, this, [this](int index) {
        m_look = statepage::ChooseTabPosition(m_look, index + 1);
        changed();
    });
    connect(m_alignment, &QComboBox::activated, this, [this](int index) {
        m_look.orientation = index + 1;
        changed();
    });
    // No copy is kept for these three, as store() reads their index directly.
    for (QComboBox *box : { m_size, m_visibility, m_tabs })
        connect(box, &QComboBox::activated, this, [this] { changed(); });
    // togglePreview may be unset, and a click then does no more than flip the check mark.
    connect(m_preview, &QToolButton::clicked, this, [this] {
        if (togglePreview)
            togglePreview(this);
    });
}

// Gives the option numbers for style, size and visibility of the strip on show, with -1 where
// there is none. Strip 4 has no visibility option and no slot in tabVisible, so a strip 5 would
// read slot 4. enable() treats -1 as off.
std::array<int, 3> CDP_State_Tabs::options() const
{
    const int strip = statepage::TabStripIndex(m_side, m_values.type);
    if (strip < 0)
        return { -1, -1, -1 };
    return { paneloption::tabStyle[strip], paneloption::tabSize[strip],
        strip == 4 ? -1 : paneloption::tabVisible[strip < 4 ? strip : 4] };
}

// The stored style number is split first, because the family decides which positions are offered
// and the position decides which orientations are. Position and orientation count from 1, hence
// the minus one for the box index.
void CDP_State_Tabs::fill()
{
    m_values = statepage::LoadTabPageValues(record(), m_side, m_noted);
    int family = 0, side = 0, variant = 0;
    pf::ui::GetTabStyleParams(m_values.style, &family, &side, &variant);
    m_look = { family, side, variant };
    // A stored type that this page does not list, such as page tabs while they are not enabled,
    // falls back to the first entry.
    m_type->setCurrentIndex(m_values.type < m_type->count() ? m_values.type : 0);
    m_style->setCurrentIndex(styleEntry(family));
    m_position->clear();
    for (int i = 0; i < statepage::TabPositionsOffered(family); ++i)
        m_position->addItem(QStringList { QStringLiteral("Top"), QStringLiteral("Bottom"),
            QStringLiteral("Left"), QStringLiteral("Right") }[i]);
    m_position->setCurrentIndex(side - 1);
    m_alignment->clear();
    for (int i = 0; i < statepage::TabOrientationsOffered(side); ++i)
        m_alignment->addItem(i == 0 ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"));
    m_alignment->setCurrentIndex(variant - 1);
    m_visibility->setCurrentIndex(m_values.visible ? 0 : 1);
    m_size->setCurrentIndex(m_values.size ? 1 : 0);
    m_tabs->setCurrentIndex(m_values.pageTabsEnabled ? 1 : 0);
    enable();
}

// Decides what can be changed for the strip on show. It follows the filling of the boxes in
// fill(), since it blanks those whose option is off.
void CDP_State_Tabs::enable()
{
    const bool pages = m_values.type == statepage::tabTypePages;
    m_tabs->setVisible(pages);
    m_tabsLabel->setVisible(pages);
    const std::array<int, 3> o = options();
    const auto on = [this](int r) { return r >= 0 && panelOn(r); };
    if (isCurrentDesktop()) {
        // For the current desktop only visibility is limited: filter tabs have none to set, and
        // page tabs have one only while they are enabled.
        const bool visibility
            = m_values.type != statepage::tabTypeFilters && (!pages || m_values.pageTabsEnabled);
        m_visibility->setEnabled(visibility);
        if (!visibility)
            m_visibility->setCurrentIndex(-1);
        m_snapshot->setEnabled(false);
        return;
    }
    // The blank index is more than display: store() skips a box at -1, so the value of an option
    // that is off passes through unchanged.
    const auto gate = [](QComboBox *box, bool enabled) {
        box->setEnabled(enabled);
        if (!enabled)
            box->setCurrentIndex(-1);
    };
    gate(m_style, on(o[0]));
    gate(m_position, on(o[0]));
    gate(m_alignment, on(o[0]));
    gate(m_size, on(o[1]));
    gate(m_visibility, on(o[2]));
    gate(m_tabs, pages && on(paneloption::pageTabsEnabled));
    // The strip types of this page and whether any of their values is on.
    bool any = false;
    // The type box must stay usable when the strip on show has no option on but another has, or
    // the user could not get to that other strip. So all types of the side are tested, four for
    // the list side and two otherwise.
    for (int type = 0; type < (m_side == statepage::tabSideList ? 4 : 2); ++type) {
        const int strip = statepage::TabStripIndex(m_side, type);
        any = any || on(paneloption::tabStyle[strip]) || on(paneloption::tabSize[strip])
            || (strip != 4 && on(paneloption::tabVisible[strip < 4 ? strip : 4]));
    }
    if (m_side == statepage::tabSideList)
        any = any || on(paneloption::pageTabsEnabled);
    m_type->setEnabled(any);
    m_snapshot->setEnabled(any);
}

// Starts from m_values and replaces only what a control really shows. With drawer tabs on show (0)
// and section tabs picked (1), the values go to strip type 0, m_noted becomes 1, and the values of
// type 1 are loaded.
void CDP_State_Tabs::store()
{
    statepage::TabPageValues page = m_values;
    page.type = m_type->currentIndex() < 0 ? m_noted : m_type->currentIndex();
    const int code = pf::ui::GetTabStyleIndex(m_look.style, m_look.position, m_look.orientation);
    // A look without a style number, or a blanked style box, leaves the stored style as it was.
    if (code >= 0 && m_style->currentIndex() >= 0)
        page.style = code;
    if (m_size->currentIndex() >= 0)
        page.size = m_size->currentIndex() == 1 ? 1 : 0;
    if (m_visibility->currentIndex() >= 0)
        page.visible = m_visibility->currentIndex() == 0 ? 1 : 0;
    if (m_tabs->currentIndex() >= 0)
        page.pageTabsEnabled = m_tabs->currentIndex() == 1 ? 1 : 0;
    // The values belong to the strip shown so far: a new type stores them
    // first, then shows its own.
    const statepage::TabPageValues shown { m_noted, page.style, page.size, page.visible,
        page.pageTabsEnabled };
    // The type passed is the old m_noted, not page.type. Passing the new one would write the old
    // strip's values over the chosen strip.
    statepage::TabPageApplied applied = statepage::ApplyTabPage(record(), m_side, m_noted, shown);
    if (page.type != m_noted) {
        m_noted = page.type;
        applied.values = statepage::LoadTabPageValues(record(), m_side, m_noted);
    }
    m_values = applied.values;
    load();
}

// Lets the owner of the preview set the check mark. setChecked() does not emit clicked, so this
// does not call togglePreview again.
void CDP_State_Tabs::UpdatePreviewButton(bool shown)
{
    if (m_preview)
        m_preview->setChecked(shown);
}
