/*
 * Builds and runs the pages of the skin editor: one class serves eight kinds of settings page, and
 * a second lists where a skin is used. A settings page creates the controls of its kind once, then
 * moves values between them and the current record in the sheet model: writeControls loads,
 * valueChanged stores. Both end in refreshEnabling, which derives the enabled states from the
 * state and the controls. The m_loading and m_bReady flags keep loading and construction from
 * being taken for user edits. The sheet can call back through the state's reload function to
 * refresh the page.
 */
#include "desktop/looks/ui/DP_SkinPage.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/BitmapCombo.h"
#include "desktop/looks/ui/DP_Skin_Cabinets.h"
#include "desktop/looks/ui/LooksUi.h"
#include "desktop/toolbars/ui/CtrlOXFontPickerButton.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/menu/LogFont.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrLooks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>

#include <cstring>

namespace {

// The control ids of each kind: sharing check, view-type combo, preview
// toggle.
struct KindIds
{
    int shared, viewType, preview, typeLabel, viewLabel;
};

// A viewLabel of -1 means that the "View Type" label gets no control id. A value outside the
// enumeration yields zeros.
KindIds idsOf(SkinPageKind kind)
{
    switch (kind) {
    case SkinPageKind::Captions:
        return { 5081, 5082, 5092, 5084, -1 };
    case SkinPageKind::ViewBorder:
        return { 5242, 5243, 5256, 5241, -1 };
    case SkinPageKind::Background:
        return { 5123, 5125, 5130, 5122, -1 };
    case SkinPageKind::TabColor:
        return { 5146, 5148, 5154, 5145, 5147 };
    case SkinPageKind::TextColors:
        return { 5161, 5164, 5169, 5162, 5163 };
    case SkinPageKind::TextFont:
        return { 5106, 5108, 5110, 5105, -1 };
    case SkinPageKind::Margins:
        return { 5222, 5224, 5232, 5221, -1 };
    case SkinPageKind::Icons:
        return { 5207, 5208, 5210, 5201, 5209 };
    }
    return {};
}

// Pages that offer no choice of view keep these controls hidden.
bool offersViews(SkinPageKind kind)
{
    return kind != SkinPageKind::TabColor && kind != SkinPageKind::TextColors && kind != SkinPageKind::Icons;
}

// Unpacks a colour number with red in the lowest byte: 0xC08040 gives red 0x40, green 0x80, blue
// 0xC0. The value -1, and others outside 0 to 0xFFFFFF, give an invalid QColor; the unsigned cast
// makes negative numbers fail the same range test.
QColor colorOf(pf::i32 ref)
{
    if (ref == -1 || pf::u32(ref) > 0xFFFFFF)
        return {};
    const pf::u32 c = pf::u32(ref);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Inverse of colorOf: red 1, green 2, blue 3 give 0x030201. An invalid colour becomes -1, so "no
// colour" survives the round trip; alpha is dropped.
pf::i32 refOf(const QColor &c)
{
    if (!c.isValid())
        return -1;
    return pf::i32(pf::u32(c.red()) | (pf::u32(c.green()) << 8) | (pf::u32(c.blue()) << 16));
}

// Icon positions in the order of the radios Left, Right, Top, Bottom.
constexpr int kIconValues[4] = { 7, 8, 5, 6 };
// Runs parallel to kIconValues: entry 1 ties radio 5204, "Right", to the stored value 8.
// Reordering one array means reordering the other and the texts in build.
constexpr int kIconIds[4] = { 5206, 5204, 5203, 5205 };

} // namespace

// Template numbers follow the order of the enumeration from 628 on, so the kind with value 2 uses
// 630. Inserting a kind in the middle shifts the numbers after it.
int CDP_SkinPage::TemplateOf(SkinPageKind kind)
{
    return 628 + int(kind);
}

// The base class is initialised before m_sheet and m_index, so its template number has to come
// from the sheet argument; state() is used just in the body, once both members are set.
CDP_SkinPage::CDP_SkinPage(CSkinSheetModel *sheet, int index)
    : CCtrlTab2DDlgPage(TemplateOf(sheet->page(index).kind))
    , m_sheet(sheet)
    , m_index(index)
{
    pf::ui::setControlId(this, TemplateOf(state().kind));
    state().reload = [this] { UpdatePage(); };
}

// Switches to another model at the same index and registers the reload callback there. The
// controls were built for the old page's kind and are not rebuilt, so the new sheet must hold the
// same kind at that index.
void CDP_SkinPage::SetSheet(CSkinSheetModel *sheet)
{
    m_sheet = sheet;
    state().reload = [this] { UpdatePage(); };
    UpdatePage();
}

// The order matters: the controls must exist before writeControls fills them, and m_bReady is set
// last so that signals raised meanwhile are not stored as edits.
bool CDP_SkinPage::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    resize(LooksUi::dlu(250, 185));
    build();
    writeControls();
    m_bReady = true;
    return true;
}

// Creates the type box shared by the kinds, then the controls of this kind, then the preview
// button. Controls that belong to some kinds only, such as m_useBitmap and m_activeColor, are
// later tested for null to learn whether the page has them.
void CDP_SkinPage::build()
{
    const SkinPageKind kind = state().kind;
    const KindIds ids = idsOf(kind);
    auto heading = [this](int id, const QString &text, int y) {
        return LooksUi::heading(this, id, text, LooksUi::dluRect(7, y, 236, 9));
    };
    auto control = [this](QWidget *w, int id, QRect r) {
        pf::ui::setControlId(w, id);
        w->setGeometry(r);
        AddToolTip(w, id);
        return w;
    };
    auto spin = [&](int id, int from, int to, QRect r) {
        auto *s = new QSpinBox(this);
        // The range is set before the signal is connected: a new spin box starts at 0, so the
        // range 17 to 100 moves it to 17, and that must not count as an edit.
        s->setRange(from, to);
        control(s, id, r);
        connect(s, &QSpinBox::valueChanged, this, [this] { valueChanged(); });
        return s;
    };
    auto colorButton = [&](int id, QRect r) {
        auto *b = new CCtrlColorPickerButton(
            this, pf::loadString(IDS_COLOR_SYSTEM), pf::loadString(IDS_COLOR_CUSTOM));
        control(b, id, r);
        connect(b, &pf::ui::ColorPickerButton::colorChanged, this, [this] { valueChanged(); });
        return b;
    };
    auto radio = [&](int id, const QString &text, QRect r, QButtonGroup *group) {
        auto *b = new QRadioButton(text, this);
        control(b, id, r);
        group->addButton(b);
        // The clicked signal comes from the user and not from setChecked, so loading a record does
        // not trigger it.
        connect(b, &QRadioButton::clicked, this, [this] { valueChanged(); });
        return b;
    };
    auto bitmapBox = [&](int id, QRect r) {
        auto *box = new CBitmapCombo(this);
        control(box, id, r);
        box->SetItemHeight(20);
        box->SetBitmapManager(CZR_BMPManager::currentStore());
        box->AttachToolbar(1 | CBitmapCombo::Placement::right);
        connect(box, &QComboBox::activated, this, [this] { valueChanged(); });
        return box;
    };

    // The type box: sharing and the view type.
    heading(ids.typeLabel, QStringLiteral("Type"), 4);
    m_shared = new QCheckBox(QStringLiteral("Use same Settings for all possible &Views"), this);
    control(m_shared, ids.shared, LooksUi::dluRect(12, 16, 200, 10));
    auto *viewLabel = new QLabel(QStringLiteral("View &Type"), this);
    if (ids.viewLabel > 0)
        pf::ui::setControlId(viewLabel, ids.viewLabel);
    viewLabel->setGeometry(LooksUi::dluRect(12, 31, 50, 9));
    m_viewType = new QComboBox(this);
    // Row numbers serve as view numbers: onViewType stores the activated row as chosenView and
    // currentView. The third row, 2, exists for captions alone.
    m_viewType->addItems({ QStringLiteral("TreeView"), QStringLiteral("ListView") });
    if (kind == SkinPageKind::Captions)
        m_viewType->addItem(QStringLiteral("PreView"));
    control(m_viewType, ids.viewType, LooksUi::dluRect(64, 29, 90, 12));
    viewLabel->setBuddy(m_viewType);
    // The controls are hidden rather than left out, because writeControls and refreshEnabling use
    // m_shared and m_viewType for every kind. The heading is not kept in a member, so it is found
    // by its object name, the id in decimal.
    if (!offersViews(kind)) {
        for (QWidget *w : std::initializer_list<QWidget *> { m_shared, viewLabel, m_viewType })
            w->hide();
        if (QWidget *type = findChild<QWidget *>(QString::number(ids.typeLabel)))
            type->hide();
    }
    connect(m_shared, &QCheckBox::clicked, this, [this] { onShared(); });
    connect(m_viewType, &QComboBox::activated, this, [this](int i) { onViewType(i); });

    // The kind's own controls start below the type box, or near the top where that box is hidden.
    // For TabColor, top is 4 and the first radio lies at 18.
    const int top = offersViews(kind) ? 48 : 4;
    switch (kind) {
    case SkinPageKind::Captions: {
        heading(5085, QStringLiteral("Settings"), top);
        m_checks[0] = new QCheckBox(QStringLiteral("Use &Extended Painting"), this);
        control(m_checks[0], 5086, LooksUi::dluRect(12, top + 12, 120, 10));
        m_properties = new QPushButton(QStringLiteral("&Properties"), this);
        control(m_properties, 5087, LooksUi::dluRect(150, top + 10, 60, 14));
        m_checks[1] = new QCheckBox(QStringLiteral("&Auto Caption height"), this);
        control(m_checks[1], 5088, LooksUi::dluRect(12, top + 30, 120, 10));
        auto *h = new QLabel(QStringLiteral("&Height:"), this);
        pf::ui::setControlId(h, 5089);
        h->setGeometry(LooksUi::dluRect(12, top + 46, 40, 9));
        m_spins[0] = spin(5090, 17, 100, LooksUi::dluRect(54, top + 44, 40, 12));
        h->setBuddy(m_spins[0]);
        for (QCheckBox *c : m_checks)
            connect(c, &QCheckBox::clicked, this, [this] { valueChanged(); });
        // The callback edits the captions in the record directly. valueChanged does not read them;
        // it follows to report the change.
        connect(m_properties, &QPushButton::clicked, this, [this] {
            if (editCaptions)
                editCaptions(current().captions, this);
            valueChanged();
        });
        break;
    }
    case SkinPageKind::ViewBorder: {
        heading(5245, QStringLiteral("Frame Size"), top);
        m_spins[0] = spin(5251, 0, 200, LooksUi::dluRect(60, top + 12, 40, 12));
        m_spins[1] = spin(5252, 0, 200, LooksUi::dluRect(170, top + 12, 40, 12));
        auto *hl = new QLabel(QStringLiteral("&Horizontal:"), this);
        hl->setGeometry(LooksUi::dluRect(12, top + 14, 46, 9));
        auto *vl = new QLabel(QStringLiteral("&Vertical:"), this);
        vl->setGeometry(LooksUi::dluRect(122, top + 14, 46, 9));
        heading(5257, QStringLiteral("Internal Border"), top + 30);
        m_style = new QComboBox(this);
        // The row number is what the record stores as borderStyle, so "Sunken Edge" is 2 and the
        // order of the rows must not change.
        m_style->addItems({ QStringLiteral("No Border"), QStringLiteral("Thin Border"),
            QStringLiteral("Sunken Edge"), QStringLiteral("Raised Edge"), QStringLiteral("Bumped Edge") });
        control(m_style, 5258, LooksUi::dluRect(60, top + 42, 110, 12));
        heading(5246, QStringLiteral("Color"), top + 60);
        m_fill = new QComboBox(this);
        // The row is stored as fill. refreshEnabling relies on row 2 being the one that uses the
        // page's own colour or bitmap.
        m_fill->addItems({ QStringLiteral("Use Section Tab Color/Bitmap"),
            QStringLiteral("Use Drawer Tab Color/Bitmap"), QStringLiteral("Use specified Color/Bitmap") });
        control(m_fill, 5247, LooksUi::dluRect(60, top + 72, 150, 12));
        auto *group = new QButtonGroup(this);
        m_useBitmap
            = radio(5248, QStringLiteral("Use &Bitmap"), LooksUi::dluRect(12, top + 90, 60, 10), group);
        m_useColor
            = radio(5249, QStringLiteral("&Use Color"), LooksUi::dluRect(12, top + 108, 60, 10), group);
        m_bitmap = bitmapBox(5255, LooksUi::dluRect(80, top + 88, 110, 14));
        m_color = colorButton(5250, LooksUi::dluRect(80, top + 106, 60, 14));
        for (QComboBox *c : { m_style, m_fill })
            connect(c, &QComboBox::activated, this, [this] { valueChanged(); });
        break;
    }
    case SkinPageKind::Background:
    case SkinPageKind::TabColor: {
        const bool tabs = kind == SkinPageKind::TabColor;
        heading(tabs ? 5149 : 5121,
            tabs ? QStringLiteral("Inactive Tab Background") : QStringLiteral("Background"), top);
        auto *group = new QButtonGroup(this);
        m_useBitmap = radio(
            tabs ? 5150 : 5126, QStringLiteral("Use &Bitmap"), LooksUi::dluRect(12, top + 14, 60, 10), group);
        m_useColor = radio(
            tabs ? 5152 : 5127, QStringLiteral("&Use Color"), LooksUi::dluRect(12, top + 32, 60, 10), group);
        m_bitmap = bitmapBox(tabs ? 5151 : 5128, LooksUi::dluRect(80, top + 12, 110, 14));
        m_color = colorButton(tabs ? 5153 : 5129, LooksUi::dluRect(80, top + 30, 60, 14));
        if (tabs) {
            heading(5144, QStringLiteral("Active Tab Background"), top + 52);
            // The active tab's radios need their own group. They share a parent with the two
            // radios above, and in one group picking an active background would clear the inactive
            // choice.
            auto *active = new QButtonGroup(this);
            m_activeSame = radio(5141, QStringLiteral("Use &Inactive Background"),
                LooksUi::dluRect(12, top + 66, 110, 10), active);
            m_activeColorRadio
                = radio(5142, QStringLiteral("&Use Color"), LooksUi::dluRect(12, top + 84, 60, 10), active);
            m_activeColor = colorButton(5143, LooksUi::dluRect(80, top + 82, 60, 14));
        }
        break;
    }
    case SkinPageKind::TextColors: {
        heading(5165, QStringLiteral("Colors"), top);
        const struct
        {
            int id;
            const char *text;
        } buttons[] = { { 5167, "&Inactive Tab" }, { 5166, "&Active Tab" }, { 5168, "&Mouse-over" } };
        // The order inactive, active, mouse-over is repeated by index in writeControls and
        // valueChanged; all three must agree.
        for (int i = 0; i < 3; ++i) {
            auto *l = new QLabel(QString::fromLatin1(buttons[i].text), this);
            l->setGeometry(LooksUi::dluRect(12, top + 16 + i * 18, 60, 9));
            m_textColors[i] = colorButton(buttons[i].id, LooksUi::dluRect(80, top + 14 + i * 18, 60, 14));
            l->setBuddy(m_textColors[i]);
        }
        break;
    }
    case SkinPageKind::TextFont: {
        heading(5109, QStringLiteral("Size"), top);
        auto *description = new QLabel(this);
        pf::ui::setControlId(description, 5101);
        description->setGeometry(LooksUi::dluRect(60, top + 14, 150, 12));
        m_font = new CCtrlOXFontPickerButton(this);
        control(m_font, 5102, LooksUi::dluRect(12, top + 12, 44, 14));
        m_font->setBuddy(description);
        // The button's picture is drawn as the caption page's font button text.
        m_font->setCaption(QStringLiteral("F&ont"));
        m_checks[0] = new QCheckBox(QStringLiteral("&Bold Font for active Tab"), this);
        control(m_checks[0], 5103, LooksUi::dluRect(12, top + 34, 150, 10));
        m_checks[1] = new QCheckBox(QStringLiteral("Enable Fl&yby Color"), this);
        control(m_checks[1], 5104, LooksUi::dluRect(12, top + 48, 150, 10));
        auto *n1 = new QLabel(QStringLiteral("Tabs with vertical alignment require True Type Fonts."), this);
        pf::ui::setControlId(n1, 3980);
        n1->setGeometry(LooksUi::dluRect(12, top + 64, 230, 9));
        auto *n2 = new QLabel(QStringLiteral("A \"Bold\" attribute is ignored for inactive Tabs."), this);
        pf::ui::setControlId(n2, 3981);
        n2->setGeometry(LooksUi::dluRect(12, top + 76, 230, 9));
        for (QCheckBox *c : m_checks)
            connect(c, &QCheckBox::clicked, this, [this] { valueChanged(); });
        connect(m_font, &pf::ui::FontPickerButton::fontPicked, this, [this] { valueChanged(); });
        break;
    }
    case SkinPageKind::Margins: {
        heading(5225, QStringLiteral("Size"), top);
        const struct
        {
            int id;
            const char *text;
        } boxes[]
            = { { 5226, "Tabset &Margin" }, { 5227, "&Begining of Tabset:" }, { 5230, "&End of Tabset" } };
        // Box 0 is the margin, 1 the start and 2 the end, the same order in which writeControls
        // and valueChanged use m_spins.
        for (int i = 0; i < 3; ++i) {
            auto *l = new QLabel(QString::fromLatin1(boxes[i].text), this);
            l->setGeometry(LooksUi::dluRect(12, top + 16 + i * 18, 80, 9));
            m_spins[i] = spin(boxes[i].id, 0, 200, LooksUi::dluRect(96, top + 14 + i * 18, 40, 12));
            l->setBuddy(m_spins[i]);
        }
        break;
    }
    case SkinPageKind::Icons: {
        heading(5202, QStringLiteral("Default Icon Position"), top);
        auto *group = new QButtonGroup(this);
        const char *texts[4] = { "Left", "Right", "Top", "Bottom" };
        // Radio i stands for kIconValues[i]; the texts, ids and values are matched by position
        // alone.
        for (int i = 0; i < 4; ++i)
            m_icons[i] = radio(kIconIds[i], QString::fromLatin1(texts[i]),
                LooksUi::dluRect(12, top + 14 + i * 14, 60, 10), group);
        break;
    }
    }
    m_preview = new QPushButton(QStringLiteral("Show Skin Preview"), this);
    m_preview->setCheckable(true);
    control(m_preview, ids.preview, LooksUi::dluRect(170, 160, 74, 14));
    // The handler tests showPreview at each click, but the button's enabled state is decided once,
    // here in build, so showPreview must be set before the page is initialised.
    connect(m_preview, &QPushButton::clicked, this, [this](bool on) {
        if (showPreview)
            showPreview(on);
    });
    // A button that could show nothing is greyed, not pressed in vain.
    m_preview->setEnabled(bool(showPreview));
    m_preview->setChecked(m_previewPressed);
}

void CDP_SkinPage::SetPreviewPressed(bool pressed)
{
    // Remembered as well as shown, because the call may come before the button exists; build then
    // applies the stored state.
    m_previewPressed = pressed;
    if (m_preview)
        m_preview->setChecked(pressed);
}

void CDP_SkinPage::UpdatePage()
{
    // Before the page is created there is nothing to fill; OnInitDialog loads the values itself.
    if (isCreated())
        writeControls();
}

// Loads the current record into the controls. Setting a spin box raises the same signal as a
// user's edit, and valueChanged would then store a half-loaded page over the record, so m_loading
// is held until the values are in place.
void CDP_SkinPage::writeControls()
{
    // The sharing check is made for every kind, so a null here means that build has not run.
    if (!m_shared)
        return;
    m_loading = true;
    const CSkinPageState &s = state();
    const CSkinPageRecord &r = current();
    m_shared->setChecked(s.sharedFlag);
    switch (s.kind) {
    case SkinPageKind::Captions:
        m_checks[0]->setChecked(r.painted);
        m_checks[1]->setChecked(r.height.autoCaptionHeight);
        m_spins[0]->setValue(r.height.captionHeight);
        break;
    case SkinPageKind::ViewBorder:
        m_spins[0]->setValue(r.widthH);
        m_spins[1]->setValue(r.widthV);
        m_style->setCurrentIndex(r.borderStyle);
        m_fill->setCurrentIndex(r.fill);
        break;
    case SkinPageKind::TextColors: {
        const pf::i32 values[3] = { r.inactiveText, r.activeText, r.hoverText };
        for (int i = 0; i < 3; ++i)
            m_textColors[i]->setColor(colorOf(values[i]));
        break;
    }
    case SkinPageKind::TextFont: {
        pf::ui::LogFont lf;
        // The record holds the font as raw bytes; they are decoded into a LogFont and then into a
        // font for the picker.
        pf::ui::LogFont::fromBytes(QByteArrayView(reinterpret_cast<const char *>(r.font.data()), 60), &lf);
        m_font->setPickedFont(pf::ui::fontFromLogFont(lf));
        m_checks[0]->setChecked(r.bold);
        m_checks[1]->setChecked(r.flyby);
        break;
    }
    case SkinPageKind::Margins: {
        const pf::i32 values[3] = { r.margin, r.start, r.end };
        for (int i = 0; i < 3; ++i)
            m_spins[i]->setValue(values[i]);
        break;
    }
    case SkinPageKind::Icons:
        // An unknown value keeps the radio selected before.
        for (int i = 0; i < 4; ++i)
            if (kIconValues[i] == r.iconPosition)
                m_icons[i]->setChecked(true);
        break;
    case SkinPageKind::Background:
    // These two kinds have no fields of their own here; the blocks after the switch load their
    // bitmap and colours.
    case SkinPageKind::TabColor:
        break;
    }
    // Covers ViewBorder, Background and TabColor, the kinds that have the bitmap or colour choice.
    // Both values are loaded whichever is in use.
    if (m_useBitmap) {
        (r.useBitmap ? m_useBitmap : m_useColor)->setChecked(true);
        m_color->setColor(colorOf(r.color));
        m_bitmap->SelectGuid(r.bitmap);
    }
    // An activeColor of -1 means "as the inactive tabs": it selects that radio, and colorOf turns
    // it into an invalid colour for the button.
    if (m_activeColor) {
        (r.activeColor != -1 ? m_activeColorRadio : m_activeSame)->setChecked(true);
        m_activeColor->setColor(colorOf(r.activeColor));
    }
    // Loading ends before the enabled states are worked out, so refreshEnabling has to block
    // signals itself where it changes a value.
    m_loading = false;
    refreshEnabling();
}

// Works out the enabled states from the page state and from what the controls show now, so it must
// run after the controls are loaded or edited.
void CDP_SkinPage::refreshEnabling()
{
    const CSkinPageState &s = state();
    m_shared->setEnabled(s.viewTypesEnabled);
    m_viewType->setEnabled(s.viewTypesEnabled && !s.sharedFlag);
    {
        const QSignalBlocker block(m_viewType);
        // Shared settings show row 1, "ListView", in the disabled box. Otherwise chosenView is
        // shown, and a negative one, meaning none chosen yet, falls back to row 0.
        m_viewType->setCurrentIndex(s.sharedFlag ? 1 : std::max(0, s.chosenView));
    }
    if (s.kind == SkinPageKind::Captions) {
        // The Properties button needs extended painting to be on, and the height box needs the
        // automatic height to be off.
        m_properties->setEnabled(m_checks[0]->isChecked());
        m_spins[0]->setEnabled(!m_checks[1]->isChecked());
    }
    if (m_useBitmap) {
        // The page's own bitmap or colour counts on Background and TabColor at all times, and on
        // ViewBorder just with fill 2. With fill 0 or 1 the radios, the bitmap box and the colour
        // button are disabled together.
        const bool own = s.kind != SkinPageKind::ViewBorder || m_fill->currentIndex() == 2;
        m_useBitmap->setEnabled(own);
        m_useColor->setEnabled(own);
        m_bitmap->setEnabled(own && m_useBitmap->isChecked());
        // The bitmap box's attached tool bar is enabled separately, so it has to follow the box
        // here.
        if (m_bitmap->toolBar())
            m_bitmap->toolBar()->setEnabled(m_bitmap->isEnabled());
        m_color->setEnabled(own && m_useColor->isChecked());
        if (!own) {
            // valueChanged calls this method, so a colour change reported from here would enter it
            // again.
            const QSignalBlocker block(m_color);
            m_color->setColor(QColor(0xC0, 0xC0, 0xC0));
        }
    }
    if (m_activeColor)
        m_activeColor->setEnabled(m_activeColorRadio->isChecked());
}

// Stores the controls of this kind into the current record, updates the enabled states and reports
// the change. It is the common target of the edit signals and copies the whole page rather than
// the one control that changed.
void CDP_SkinPage::valueChanged()
{
    // Drops signals raised while writeControls loads values or before OnInitDialog has finished.
    if (m_loading || !m_bReady)
        return;
    CSkinPageRecord &r = current();
    switch (state().kind) {
    case SkinPageKind::Captions:
        r.painted = m_checks[0]->isChecked();
        r.height.autoCaptionHeight = m_checks[1]->isChecked();
        r.height.captionHeight = m_spins[0]->value();
        break;
    case SkinPageKind::ViewBorder:
        r.widthH = m_spins[0]->value();
        r.widthV = m_spins[1]->value();
        r.borderStyle = m_style->currentIndex();
        r.fill = m_fill->currentIndex();
        break;
    case SkinPageKind::TextColors:
        r.inactiveText = refOf(m_textColors[0]->color());
        r.activeText = refOf(m_textColors[1]->color());
        r.hoverText = refOf(m_textColors[2]->color());
        break;
    case SkinPageKind::TextFont: {
        // Without a picked font the stored bytes stay as they are.
        if (m_font->hasPickedFont()) {
            const QByteArray b = pf::ui::logFontFromFont(m_font->pickedFont()).toBytes();
            // Copies no more than the smaller of the two sizes, so the record's fixed buffer
            // cannot overflow; a shorter source leaves the remaining bytes unchanged.
            std::memcpy(r.font.data(), b.constData(), std::min<size_t>(r.font.size(), size_t(b.size())));
        }
        r.bold = m_checks[0]->isChecked();
        r.flyby = m_checks[1]->isChecked();
        break;
    }
    case SkinPageKind::Margins:
        r.margin = m_spins[0]->value();
        r.start = m_spins[1]->value();
        r.end = m_spins[2]->value();
        break;
    case SkinPageKind::Icons:
        // The position starts at 0 and stays so if no radio is checked. With "Top", radio 2,
        // checked it becomes 5.
        r.iconPosition = 0;
        for (int i = 0; i < 4; ++i)
            if (m_icons[i]->isChecked())
                r.iconPosition = kIconValues[i];
        break;
    case SkinPageKind::Background:
    case SkinPageKind::TabColor:
        break;
    }
    // isEnabled still reflects the last refreshEnabling, since the new states are worked out
    // further down. Disabled controls are not read, so with ViewBorder's fill at 0 or 1 the record
    // keeps its bitmap and colour.
    if (m_useBitmap && m_useBitmap->isEnabled()) {
        r.useBitmap = m_useBitmap->isChecked() ? 1 : 0;
        // Colour and bitmap are both stored whichever radio is checked, so switching between them
        // loses neither.
        r.color = refOf(m_color->color());
        r.bitmap = m_bitmap->GetSelectedGuid();
    }
    // With "Use Inactive Background" chosen, -1 replaces the colour stored before.
    if (m_activeColor)
        r.activeColor = m_activeColorRadio->isChecked() ? refOf(m_activeColor->color()) : -1;
    refreshEnabling();
    OnDataChanged(0);
}

// Changes which record the page edits; it copies no values between records. chosenView is left
// alone, so with view 0 chosen, ticking the box moves to sharedRecord() and clearing it returns to
// 0.
void CDP_SkinPage::onShared()
{
    if (!m_bReady)
        return;
    CSkinPageState &s = state();
    s.sharedFlag = m_shared->isChecked() ? 1 : 0;
    // currentView is set before writeControls so that the page reloads for the new view.
    s.currentView = s.sharedFlag ? s.sharedRecord() : std::max(0, s.chosenView);
    writeControls();
    OnDataChanged(0);
}

// The activated signal also comes when the user picks the row already shown, so an unchanged
// selection is ignored, as is a change while the settings are shared.
void CDP_SkinPage::onViewType(int selection)
{
    CSkinPageState &s = state();
    if (s.sharedFlag || selection == s.chosenView)
        return;
    s.chosenView = s.currentView = selection;
    writeControls();
    // The sheet is told the new view type for every kind but Captions, the one whose list has the
    // extra "PreView" row.
    if (s.kind != SkinPageKind::Captions)
        m_sheet->SyncViewType(m_index, selection);
    if (m_bReady)
        OnDataChanged(0);
}

// ---- the Cabinets page

CDP_Skin_Cabinets::CDP_Skin_Cabinets(CZRO_Skin *skin)
    : CCtrlTab2DDlgPage(templateId)
    , m_skin(skin)
{
    pf::ui::setControlId(this, templateId);
}

void CDP_Skin_Cabinets::SetSkin(CZRO_Skin *skin)
{
    m_skin = skin;
    Reload();
}

bool CDP_Skin_Cabinets::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    resize(LooksUi::dlu(250, 185));
    auto *label = new QLabel(QStringLiteral("This &Skin is used in the following Cabinets"), this);
    pf::ui::setControlId(label, 1364);
    label->setGeometry(LooksUi::dluRect(7, 4, 236, 9));
    m_list = new QTreeWidget(this);
    pf::ui::setControlId(m_list, 1236);
    m_list->setGeometry(LooksUi::dluRect(7, 16, 236, 160));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        { pf::loadString(IDS_SKIN_CABINETS_POS), pf::loadString(IDS_SKIN_CABINETS_NAME) });
    m_list->setColumnWidth(0, 30);
    // The name column takes what is left after the number column and room for a vertical scroll
    // bar: a viewport of 300 and a bar of 16 leave 254. Keeping that room spares a horizontal
    // scroll bar when the list grows long.
    m_list->setColumnWidth(
        1, m_list->viewport()->width() - 30 - m_list->verticalScrollBar()->sizeHint().width());
    label->setBuddy(m_list);
    Reload();
    m_bReady = true;
    return true;
}

// Rebuilds the list: first the cabinets that use the skin, then a row for each panel that has it
// as default. SetSkin may call this before the list exists; it then returns, and OnInitDialog
// fills the list later.
void CDP_Skin_Cabinets::Reload()
{
    if (!m_list || !m_skin)
        return;
    m_list->clear();
    // The cabinets' icons come from the desktop's icon store.
    const auto *store = dynamic_cast<const CZR_Images *>(CZRO_BaseObject::iconStore());
    // Cabinets are numbered from 1 in the order cabinetUsers() returns them. The number is padded
    // to five characters, so 7 is shown after four spaces.
    int position = 1;
    for (CZRO_BaseObject *cabinet : m_skin->cabinetUsers()) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::asprintf("%5d", position++));
        item->setText(1, cabinet->GetName());
        // The cast gives null if no store of this class is set; the rows then appear without
        // icons.
        if (store) {
            const QImage icon = store->GetIcon(cabinet->GetIconGuid(), true);
            if (!icon.isNull())
                item->setIcon(1, QIcon(QPixmap::fromImage(icon)));
        }
        // The cabinet's address is kept as a plain number. The row does not own the cabinet, so
        // the value is of use only while that object lives.
        item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(cabinet)));
    }
    for (ISkinPanel *panel : m_skin->defaultForPanels()) {
        auto *item = new QTreeWidgetItem(m_list);
        // Panel rows take no number and carry no cabinet address, which sets them apart from the
        // cabinet rows.
        item->setText(0, QStringLiteral(" "));
        // Without an isFirstPanel callback the panel is named as the second one.
        const bool first = isFirstPanel && isFirstPanel(panel);
        item->setText(1,
            pf::loadString(IDS_SKIN_DEFAULT_IN_PANEL)
                .replace(QLatin1String("%s"),
                    pf::loadString(first ? IDS_SKIN_PANEL_FIRST : IDS_SKIN_PANEL_SECOND)));
    }
}
