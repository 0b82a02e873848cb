#include "desktop/content/ui/DP_Object_Tabs.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/controls/CtrlTabPreview.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/ui/ColorRef.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

using pf::StringTable;

namespace {

// The radios in their order of testing, with their codes.
constexpr int radioIds[5] = { 4033, 4032, 4030, 4029, 4031 };
constexpr int radioCodes[5] = { 0, 7, 8, 5, 6 };
constexpr int radioTexts[5]
    = { IDS_TABS_CABINET_SKIN, IDS_TABS_LEFT, IDS_TABS_RIGHT, IDS_TABS_TOP, IDS_TABS_BOTTOM };
constexpr int pickerTexts[5] = { IDS_TABS_FOREGROUND, IDS_TABS_BACKGROUND, IDS_TABS_ACTIVE_FOREGROUND,
    IDS_TABS_ACTIVE_BACKGROUND, IDS_TABS_FLYBY };
// Which default name a picker shows: the inactive background 0, the
// active background 1, the texts 2.
constexpr int defaultNameOf[5] = { 2, 0, 2, 1, 2 };

pf::i32 systemColor(QPalette::ColorRole role)
{
    return pf::i32(colorToRef(QApplication::palette().color(role)));
}

} // namespace

bool TabLooks::operator==(const TabLooks &other) const
{
    return std::equal(std::begin(colors), std::end(colors), std::begin(other.colors))
        && alignment == other.alignment;
}

CDP_Object_Tabs::CDP_Object_Tabs()
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_defaults { systemColor(QPalette::WindowText), systemColor(QPalette::Button),
        systemColor(QPalette::WindowText), systemColor(QPalette::Button), 0x800000 }
{
}

int CDP_Object_Tabs::knownAlignment(int code)
{
    return code == 5 || code == 6 || code == 7 || code == 8 ? code : 0;
}

void CDP_Object_Tabs::SetEditable(bool editable)
{
    m_editable = editable;
    applyEditable();
}

void CDP_Object_Tabs::SetDefaults(const pf::i32 colors[5], const QString names[3])
{
    std::copy(colors, colors + 5, m_defaults);
    std::copy(names, names + 3, m_defaultNames);
    RefreshControls();
}

void CDP_Object_Tabs::SetDefaultNames(const QString names[3])
{
    std::copy(names, names + 3, m_defaultNames);
    RefreshControls();
}

void CDP_Object_Tabs::SetPreview(
    const QString &caption, const QString &tooltip, const CGuid &icon, int skinAlignment)
{
    m_caption = caption;
    m_tooltip = tooltip;
    m_icon = icon;
    m_skinAlignment = skinAlignment;
    updatePreview();
}

void CDP_Object_Tabs::SetNote(const QString &text)
{
    m_note = text;
    if (auto *note = findChild<QLabel *>(QStringLiteral("4011")))
        note->setText(text);
}

void CDP_Object_Tabs::SetValues(const TabLooks &values)
{
    m_values = values;
    m_values.alignment = knownAlignment(values.alignment);
    RefreshControls();
}

bool CDP_Object_Tabs::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *colors = new QGroupBox(StringTable::text(IDS_TABS_COLORS), this);
    pf::ui::setControlId(colors, 4007);
    auto *grid = new QGridLayout(colors);
    for (int i = 0; i < 5; ++i) {
        auto *picker = new CCtrlColorPickerButton(colors);
        pf::ui::setControlId(picker, pickerIds[i]);
        picker->setMinimumWidth(70);
        AddToolTip(picker, pickerIds[i]);
        auto *label = new QLabel(StringTable::text(pickerTexts[i]), colors);
        label->setBuddy(picker);
        grid->addWidget(label, i, 0);
        grid->addWidget(picker, i, 1);
        m_pickers[i] = picker;
        connect(picker, &pf::ui::ColorPickerButton::colorChanged, this, [this] { pickerChosen(); });
    }
    auto *alignment = new QGroupBox(StringTable::text(IDS_TABS_ICON_ALIGNMENT), this);
    pf::ui::setControlId(alignment, 4008);
    auto *radios = new QVBoxLayout(alignment);
    for (int i = 0; i < 5; ++i) {
        m_radios[i] = new QRadioButton(StringTable::text(radioTexts[i]), alignment);
        pf::ui::setControlId(m_radios[i], radioIds[i]);
        AddToolTip(m_radios[i], radioIds[i]);
        radios->addWidget(m_radios[i]);
        connect(m_radios[i], &QRadioButton::clicked, this, [this] { radioClicked(); });
    }
    radios->addStretch(1);
    // The colours across the page; under them the placement beside the
    // sample tab.
    layout->addWidget(colors);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(alignment);
    auto *appearance = new QGroupBox(StringTable::text(IDS_TABS_APPEARANCE), this);
    pf::ui::setControlId(appearance, 4009);
    auto *sample = new QVBoxLayout(appearance);
    m_preview = new CCtrlTabPreview(appearance);
    pf::ui::setControlId(m_preview, 4010);
    m_preview->setMinimumHeight(28);
    sample->addWidget(m_preview);
    sample->addStretch(1);
    bottom->addWidget(appearance, 1);
    layout->addLayout(bottom);
    auto *note = new QLabel(m_note, this);
    pf::ui::setControlId(note, 4011);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    for (QGroupBox *group : { colors, alignment, appearance }) {
        QPalette p = group->palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        group->setPalette(p);
    }
    applyEditable();
    RefreshControls();
    m_preview->ApplyAppearance();
    updatePreview();
    m_bReady = true;
    return true;
}

bool CDP_Object_Tabs::RefreshControls()
{
    if (!m_pickers[0])
        return true;
    m_loading = true;
    for (int i = 0; i < 5; ++i) {
        const QString &name = m_defaultNames[defaultNameOf[i]];
        m_pickers[i]->setDefault(colorFromRef(pf::u32(m_defaults[i])),
            name.isEmpty() ? StringTable::text(IDS_TABS_DEFAULT) : name);
        if (m_values.colors[i] < 0 || m_values.colors[i] > 0xFFFFFF)
            m_pickers[i]->chooseDefault();
        else
            m_pickers[i]->setColor(colorFromRef(pf::u32(m_values.colors[i])));
    }
    for (int i = 0; i < 5; ++i)
        m_radios[i]->setChecked(radioCodes[i] == m_values.alignment);
    m_loading = false;
    updatePreview();
    return true;
}

void CDP_Object_Tabs::applyEditable()
{
    for (CCtrlColorPickerButton *picker : m_pickers)
        if (picker)
            picker->setEnabled(m_editable);
    for (int i = 1; i < 5; ++i)
        if (m_radios[i])
            m_radios[i]->setEnabled(m_editable);
}

void CDP_Object_Tabs::pickerChosen()
{
    if (m_loading)
        return;
    for (int i = 0; i < 5; ++i)
        m_values.colors[i] = m_pickers[i]->isDefaultChosen() || !m_pickers[i]->color().isValid()
            ? -1
            : pf::i32(colorToRef(m_pickers[i]->color()));
    updatePreview();
    OnDataChanged();
}

void CDP_Object_Tabs::radioClicked()
{
    if (m_loading)
        return;
    for (int i = 0; i < 5; ++i)
        if (m_radios[i]->isChecked()) {
            m_values.alignment = radioCodes[i];
            break;
        }
    updatePreview();
    OnDataChanged();
}

void CDP_Object_Tabs::updatePreview()
{
    if (!m_preview)
        return;
    m_preview->m_strText = m_caption;
    m_preview->m_strToolTip = m_tooltip;
    m_preview->m_iconId = m_icon;
    for (int i = 0; i < 5; ++i)
        m_preview->m_colors[i] = m_values.colors[i] < 0 ? m_defaults[i] : m_values.colors[i];
    m_preview->m_appearance.imagePlacement = m_values.alignment ? m_values.alignment : m_skinAlignment;
    m_preview->ApplyAppearance();
    m_preview->Update();
}

TabLooks tabLooksOf(const CZRO_BaseObject *object)
{
    TabLooks looks;
    for (int i = 0; i < 5; ++i)
        looks.colors[i] = object->GetDisplaySetting(i + 1);
    looks.alignment = CDP_Object_Tabs::knownAlignment(object->iconAlignment());
    return looks;
}

void fillTabsPageFrom(CDP_Object_Tabs *page, const CZRO_BaseObject *object)
{
    page->SetEditable(object->hasTabSettings());
    const QString skin = pf::StringTable::text(IDS_TABS_CABINET_SKIN);
    const QString names[3] = { skin, skin, skin };
    page->SetDefaultNames(names);
    page->SetValues(tabLooksOf(object));
    page->SetPreview(object->GetDisplayName(), object->GetTooltip(), object->GetIconGuid(), 7);
}

bool applyTabLooksTo(CZRO_BaseObject *object, const TabLooks &looks)
{
    if (looks == tabLooksOf(object))
        return false;
    for (int i = 0; i < 5; ++i)
        object->SetDisplaySetting(i + 1, looks.colors[i]);
    object->setIconAlignment(looks.alignment);
    object->SetModified();
    return true;
}
