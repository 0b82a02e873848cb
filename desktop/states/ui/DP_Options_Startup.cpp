/*
 * Lets the user pick, for each of two panels, how it opens, and one state to run at startup.
 * Clicks on the radio buttons and choices in the combo box are written to the copies at once and
 * reported through OnDataChanged, but only if the value differs. LoadFromCopies sets the radio
 * buttons and selectStored the combo row. Combo rows are told apart by the kind in their item
 * data, since a placeholder may push them down by one.
 */
#include "desktop/states/ui/DP_Options_Startup.h"

#include "platform/ui/ControlId.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Holds the state's GUID as the text made by Format(); rows that are not states have none.
constexpr int guidRole = Qt::UserRole;
constexpr int kindRole = Qt::UserRole + 1; // 0 none, 1 placeholder, 2 a state

} // namespace

CDP_Options_Startup::CDP_Options_Startup(CZRO_StartupOptions::Copies *copies)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
{
}

bool CDP_Options_Startup::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    // The wording is the same for both panels, but the accelerator letters differ: H and S in the
    // first, O and L in the second.
    const char *texts[2][2] = {
        { "Start Velunor Desktop in &Home Section", "Start Velunor Desktop with the &Section Last selected" },
        { "Start Velunor Desktop in H&ome Section", "Start Velunor Desktop with the Section &Last selected" }
    };
    for (int p = 0; p < 2; ++p) {
        auto *group = new QGroupBox(p == 0 ? QStringLiteral("First Panel") : QStringLiteral("Second Panel"));
        auto *inner = new QVBoxLayout(group);
        auto *buttons = new QButtonGroup(group);
        for (int m = 0; m < 2; ++m) {
            auto *radio = new QRadioButton(QString::fromUtf8(texts[p][m]));
            // Gives 6863 and 6864 for the first panel and 6865 and 6866 for the second; p = 1 and
            // m = 0 make 6865.
            pf::ui::setControlId(radio, 6863 + 2 * p + m);
            // The button's id in the group is the value kept in startMode, so idClicked delivers
            // it ready to store.
            buttons->addButton(radio, m);
            inner->addWidget(radio);
            m_modes[size_t(p)][size_t(m)] = radio;
        }
        // A click on the button already chosen still emits idClicked; the comparison keeps it from
        // counting as a change.
        connect(buttons, &QButtonGroup::idClicked, this, [this, p](int mode) {
            if (m_filling || !m_copies || m_copies->startMode[size_t(p)] == mode)
                return;
            m_copies->startMode[size_t(p)] = mode;
            OnDataChanged(0);
        });
        layout->addWidget(group);
    }
    auto *stateGroup = new QGroupBox(QStringLiteral("Choose State to be executed on Startup"));
    auto *inner = new QVBoxLayout(stateGroup);
    m_state = new QComboBox;
    pf::ui::setControlId(m_state, IDC_STATE);
    auto *label = new QLabel(QStringLiteral("&State:"));
    label->setBuddy(m_state);
    inner->addWidget(label);
    inner->addWidget(m_state);
    inner->addWidget(new QLabel(
        QStringLiteral("Note: The default State on startup will override all other selections for Startup")));
    layout->addWidget(stateGroup);
    layout->addStretch(1);
    m_state->addItem(QStringLiteral("< No Start State >"));
    m_state->setItemData(0, 0, kindRole);
    if (m_copies)
        for (const auto &[name, guid] : m_copies->states) {
            m_state->addItem(name);
            m_state->setItemData(m_state->count() - 1, guid.Format(), guidRole);
            m_state->setItemData(m_state->count() - 1, 2, kindRole);
        }
    // activated comes from the user's choice and not from setCurrentIndex, and it also comes when
    // the current row is picked again.
    connect(m_state, &QComboBox::activated, this, [this](int index) { chosen(index); });
    LoadFromCopies();
    selectStored();
    m_bReady = true;
    return true;
}

void CDP_Options_Startup::selectStored()
{
    if (!m_copies || !m_state)
        return;
    m_filling = true;
    const bool placeholder = m_state->itemData(0, kindRole).toInt() == placeholderData;
    // A null GUID means no start state and matches row 0 of the freshly filled list; -1 starts the
    // search through the state rows.
    int found = m_copies->state == CGuid() ? 0 : -1;
    for (int i = m_state->count() - 1; found < 0 && i >= 1; --i)
        if (m_state->itemData(i, kindRole).toInt() == 2
            && m_state->itemData(i, guidRole).toString() == m_copies->state.Format())
            found = i;
    if (found >= 0) {
        if (placeholder) {
            m_state->removeItem(0);
            --found;
        }
        m_state->setCurrentIndex(found);
    } else {
        // The stored GUID matches no row. The placeholder is inserted once and selected, while the
        // copies keep the unknown GUID until the user picks something else.
        if (!placeholder) {
            m_state->insertItem(0, QStringLiteral("-- Invalid State -- Select a different one --"));
            m_state->setItemData(0, placeholderData, kindRole);
        }
        m_state->setCurrentIndex(0);
    }
    m_filling = false;
}

// Stores the row the user picked. The first real choice also removes the placeholder, which cannot
// be chosen itself.
void CDP_Options_Startup::chosen(int index)
{
    if (m_filling || !m_copies || index < 0)
        return;
    // Read before the placeholder goes, while index still fits the rows. With the placeholder at 0
    // and the first state at 2, picking 2 removes row 0 and selects row 1.
    const int kind = m_state->itemData(index, kindRole).toInt();
    if (kind == placeholderData)
        return;
    if (m_state->itemData(0, kindRole).toInt() == placeholderData) {
        // The chosen row moves up one; two states may share a name.
        m_filling = true;
        m_state->removeItem(0);
        m_state->setCurrentIndex(index - 1);
        m_filling = false;
    }
    // Uses the current row, as index may be out of date by now. Text that does not parse counts as
    // no state.
    const CGuid guid
        = kind == 2 ? CGuid::ParseText(m_state->currentData(guidRole).toString()).value_or(CGuid()) : CGuid();
    if (guid == m_copies->state)
        return;
    m_copies->state = guid;
    OnDataChanged(0);
}

void CDP_Options_Startup::LoadFromCopies()
{
    if (!m_copies || !m_state)
        return;
    // The flag is put back as found, so a load during OnInitDialog does not mark the page ready
    // too early.
    const bool ready = m_bReady;
    m_bReady = false;
    m_filling = true;
    for (int p = 0; p < 2; ++p)
        for (int m = 0; m < 2; ++m)
            m_modes[size_t(p)][size_t(m)]->setChecked(m_copies->startMode[size_t(p)] == m);
    m_filling = false;
    // The buttons now match the copies, so nothing is left to apply.
    m_bChanged = false;
    m_bReady = ready;
}
