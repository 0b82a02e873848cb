/*
 * Builds five pages of toolbar options that edit one shared set of values, held by the manager's
 * customising object. A page creates its controls in OnInitDialog(), fills them through
 * loadControls(), connects the handlers and sets m_bReady last. After that the handlers write new
 * values to the shared data and report them through changed(), which calls OnDataChanged().
 * Reload() fills the controls again with m_bReady off, so values that come from the data are not
 * taken for edits by the user. The two reset buttons of the menu page bypass all this and act on
 * the manager at once.
 */
#include "desktop/toolbars/ui/pages/ToolbarOptionsPages.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ui/BitmapCombo.h"
#include "desktop/toolbars/QXHMenuBar.h"
#include "desktop/toolbars/ZRO_ToolbarManager.h"
#include "desktop/toolbars/ui/CtrlOXFontPickerButton.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Customize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

using pf::loadString;

namespace {

// Packs red into the lowest byte, then green, then blue, as in a Windows COLORREF; alpha is
// dropped. QColor(255, 128, 0) gives 255 + 128 * 256 = 33023.
int toColorRef(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// The reverse of toColorRef(): 33023 gives 255, 128 and 0. Bits above the lowest 24 are ignored,
// so a caller has to sort out negative values beforehand, as the Appearance page does.
QColor fromColorRef(int ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// Reads the palette at each call and keeps nothing, so the result follows a palette change.
int systemHighlight(const QWidget *w)
{
    return toColorRef(w->palette().color(QPalette::Highlight));
}

} // namespace

// ---- shared

CToolbarPagesData &CToolbarOptionsPageBase::data() const
{
    // Used when the page has no manager, so callers can read and write without a null test. The
    // object is static: pages without a manager share it, and what they write there reaches no
    // manager.
    static CToolbarPagesData none;
    return m_pManager ? m_pManager->customizing().pageData() : none;
}

// Does nothing until the page has been created. With keepChanges the controls are refreshed but
// the page still counts as changed if it did before.
void CToolbarOptionsPageBase::Reload(bool keepChanges)
{
    if (!isCreated())
        return;
    // The old value is put back afterwards, not simply true: a reload that comes before
    // OnInitDialog() has finished must not let the page report changes early.
    const bool ready = std::exchange(m_bReady, false);
    loadControls();
    if (!keepChanges) {
        m_bChanged = false;
        updateEnabling();
    }
    m_bReady = ready;
}

// Calls made while m_bReady is off are dropped, so handlers can call this without a test of their
// own.
void CToolbarOptionsPageBase::changed()
{
    if (m_bReady)
        OnDataChanged();
}

// The label's access key moves the focus to the buddy, so the control has to exist before its
// label is made. The pages create their controls first and lay them out afterwards.
QLabel *CToolbarOptionsPageBase::label(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
}

// The id does two jobs: it names the control and goes with the tooltip request.
QCheckBox *CToolbarOptionsPageBase::check(int id, const QString &text)
{
    auto *box = new QCheckBox(text, this);
    pf::ui::setControlId(box, id);
    AddToolTip(box, id);
    return box;
}

// The pages store the list position itself, so the order of the items is part of the data's
// meaning. An entry added in the middle would give the stored positions after it another meaning.
QComboBox *CToolbarOptionsPageBase::combo(int id, const QStringList &items)
{
    auto *box = new QComboBox(this);
    box->addItems(items);
    pf::ui::setControlId(box, id);
    AddToolTip(box, id);
    return box;
}

QLabel *CToolbarOptionsPageBase::heading(int id, const QString &text)
{
    // Headings take no focus: their access marks are shown as text.
    QString shown = text;
    // A doubled mark is a real ampersand and is held as \x01 while the single marks are removed:
    // "Button && Menu" becomes "Button & Menu" and "&Toolbar Skin" becomes "Toolbar Skin".
    // Removing the marks directly would lose the real one too.
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
    auto *label = new QLabel(shown, this);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
    label->setPalette(pal);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    pf::ui::setControlId(label, id);
    return label;
}

// ---- Toolbar

bool CDP_Toolbars_ToolbarOptions::OnInitDialog()
{
    CToolbarOptionsPageBase::OnInitDialog();
    auto *grid = new QGridLayout(this);
    m_style = combo(4884, { tr("Normal"), tr("Normal Look 2000"), tr("Rebar") });
    m_size = combo(
        4885, { tr("16 x 15 Normal"), tr("16 x 15 Large"), tr("22 x 20 Normal"), tr("22 x 20 Large") });
    m_color = combo(4882, { tr("Always color"), tr("Only if Mouse-over") });
    m_tooltips = check(4887, tr("&Show Tooltips"));
    m_shortcuts = check(4886, tr("S&how Shortcuts in Tooltips"));
    int row = 0;
    grid->addWidget(heading(4883, tr("Toolbar Style")), row++, 0, 1, 2);
    grid->addWidget(label(tr("&Toolbar style:"), m_style), row, 0);
    grid->addWidget(m_style, row++, 1);
    grid->addWidget(label(tr("&Button icon size:"), m_size), row, 0);
    grid->addWidget(m_size, row++, 1);
    grid->addWidget(label(tr("Button Image &Color:"), m_color), row, 0);
    grid->addWidget(m_color, row++, 1);
    grid->addWidget(heading(4881, tr("Toolbar Button Tooltips")), row++, 0, 1, 2);
    grid->addWidget(m_tooltips, row++, 0, 1, 2);
    grid->addWidget(m_shortcuts, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    // This page loads its copies itself: what the manager and the kit hold now.
    if (m_pManager)
        m_pManager->customizing().LoadToolbarOptionsCopy();
    loadControls();
    updateEnabling();
    // One handler serves three lists, and the member pointer says which field it writes. The
    // pointer is captured by value because the helper's parameters are gone by the time a signal
    // arrives. An index equal to the stored one is not reported.
    const auto onCombo = [this](QComboBox *box, int CToolbarPagesData::*field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, field](int index) {
            if (!m_bReady || data().*field == index)
                return;
            data().*field = index;
            changed();
        });
    };
    onCombo(m_style, &CToolbarPagesData::styleIndex);
    onCombo(m_size, &CToolbarPagesData::sizeIndex);
    onCombo(m_color, &CToolbarPagesData::colorIndex);
    // clicked comes from the user and not from setChecked(), so the write needs no test of
    // m_bReady. The value goes into the data first, because updateEnabling() reads it from there.
    connect(m_tooltips, &QCheckBox::clicked, this, [this](bool on) {
        data().tooltips = on;
        updateEnabling();
        changed();
    });
    connect(m_shortcuts, &QCheckBox::clicked, this, [this](bool on) {
        data().shortcutsInTooltips = on;
        changed();
    });
    m_bReady = true;
    return true;
}

void CDP_Toolbars_ToolbarOptions::loadControls()
{
    // The controls are null until OnInitDialog() has made them, and then there is nothing to fill.
    if (!m_style)
        return;
    // m_bReady is off both in OnInitDialog() and during Reload(), so both take the manager's
    // present values. This has to come before the controls are set from the data.
    if (!m_bReady && m_pManager)
        m_pManager->customizing().LoadToolbarOptionsCopy();
    const CToolbarPagesData &d = data();
    m_style->setCurrentIndex(d.styleIndex);
    m_size->setCurrentIndex(d.sizeIndex);
    m_color->setCurrentIndex(d.colorIndex);
    m_tooltips->setChecked(d.tooltips);
    m_shortcuts->setChecked(d.shortcutsInTooltips);
}

// Shortcuts are shown inside tooltips, so this box is of use just while tooltips are on. It keeps
// its check mark while greyed.
void CDP_Toolbars_ToolbarOptions::updateEnabling()
{
    if (m_shortcuts)
        m_shortcuts->setEnabled(data().tooltips);
}

// ---- Appearance

bool CDP_Toolbars_Appearance::OnInitDialog()
{
    CToolbarOptionsPageBase::OnInitDialog();
    auto *grid = new QGridLayout(this);
    m_useBackground = check(4902, tr("&Use Bitmap for toolbar background"));
    m_background = new CBitmapCombo(this);
    pf::ui::setControlId(m_background, 4903);
    AddToolTip(m_background, 4903);
    m_look = combo(4905,
        { tr("Standard"), QStringLiteral("Office XP\u00ae"), QStringLiteral("Windows XP\u00ae"),
            QStringLiteral("Office 2003\u00ae"), QStringLiteral("Visual Studio 2005\u00ae"), tr("Exotic"),
            tr("Background Image"), tr("Gradient Bar"), tr("Gradient Button"), QStringLiteral("Mac\u00ae") });
    m_lookBitmap = new CBitmapCombo(this);
    pf::ui::setControlId(m_lookBitmap, 4906);
    AddToolTip(m_lookBitmap, 4906);
    m_font = new CCtrlOXFontPickerButton(this);
    m_font->setText(tr("F&ont"));
    pf::ui::setControlId(m_font, 4908);
    AddToolTip(m_font, 4908);
    m_sample = new QLabel(tr("Text sample"), this);
    pf::ui::setControlId(m_sample, 4909);
    m_sample->setFrameShape(QFrame::StyledPanel);
    m_font->setBuddy(m_sample);
    m_highlight = new CCtrlColorPickerButton(this, tr("Default"), tr("Custom..."));
    pf::ui::setControlId(m_highlight, 4910);
    AddToolTip(m_highlight, 4910);
    m_skin = new QPushButton(tr("Select &Active Skin"), this);
    pf::ui::setControlId(m_skin, 1576);
    // No skin file of this kind is defined anywhere: the button stays off.
    m_skin->setEnabled(false);
    // Both lists get an attached tool bar, which updateEnabling() switches along with the list.
    for (CBitmapCombo *box : { m_background, m_lookBitmap }) {
        box->SetItemHeight(20);
        box->AttachToolbar(CBitmapCombo::right | 1);
    }
    int row = 0;
    grid->addWidget(heading(4901, tr("Toolbar Background")), row++, 0, 1, 3);
    grid->addWidget(m_useBackground, row++, 0, 1, 3);
    grid->addWidget(label(tr("&Bitmap:"), m_background), row, 0);
    grid->addWidget(m_background, row++, 1, 1, 2);
    grid->addWidget(heading(4904, tr("&Toolbar Skin")), row++, 0, 1, 3);
    grid->addWidget(m_look, row, 0);
    grid->addWidget(label(tr("Bit&map:"), m_lookBitmap), row, 1);
    grid->addWidget(m_lookBitmap, row++, 2);
    grid->addWidget(m_skin, row++, 0);
    grid->addWidget(heading(4907, tr("Button && Menu Font and Highlight Text Colors")), row++, 0, 1, 3);
    grid->addWidget(m_font, row, 0);
    grid->addWidget(m_sample, row, 1);
    grid->addWidget(m_highlight, row++, 2);
    auto *note
        = new QLabel(tr("Vertical button labels only work with True Type fonts. If no TrueType font is "
                        "selected, Arial font will be used."),
            this);
    note->setWordWrap(true);
    grid->addWidget(note, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    // Loading comes first because updateEnabling() on this page reads the controls, not the data.
    loadControls();
    updateEnabling();
    connect(m_useBackground, &QCheckBox::clicked, this, [this](bool on) {
        data().useBackground = on;
        updateEnabling();
        changed();
    });
    // The data holds the bitmap's guid instead of a list position, so the choice does not depend
    // on the order of the entries.
    connect(m_background, &QComboBox::currentIndexChanged, this, [this] {
        const CGuid g = m_background->GetSelectedGuid();
        if (!m_bReady || g == data().background)
            return;
        data().background = g;
        changed();
    });
    connect(m_lookBitmap, &QComboBox::currentIndexChanged, this, [this] {
        const CGuid g = m_lookBitmap->GetSelectedGuid();
        if (!m_bReady || g == data().lookBitmap)
            return;
        data().lookBitmap = g;
        changed();
    });
    // The list already shows the new entry when this signal arrives, so updateEnabling() can read
    // it from the control.
    connect(m_look, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bReady || index == data().look)
            return;
        data().look = index;
        updateEnabling();
        changed();
    });
    // There is no comparison with the stored font, so picking the same font again is reported as a
    // change too.
    connect(m_font, &pf::ui::FontPickerButton::fontPicked, this, [this](const QFont &font) {
        data().font = pf::ui::logFontFromFont(font);
        changed();
    });
    // The default is stored as the plain number of the highlight colour, without a mark of its
    // own; loadControls() recognises it by comparing. An invalid colour is stored the same way.
    connect(m_highlight, &pf::ui::ColorPickerButton::colorChanged, this, [this](const QColor &c) {
        // The default entry stores the system highlight colour.
        data().highlight
            = m_highlight->isDefaultChosen() || !c.isValid() ? systemHighlight(this) : toColorRef(c);
        changed();
    });
    m_bReady = true;
    return true;
}

void CDP_Toolbars_Appearance::loadControls()
{
    if (!m_look)
        return;
    const CToolbarPagesData &d = data();
    m_useBackground->setChecked(d.useBackground);
    m_look->setCurrentIndex(d.look);
    // The current store is handed over on each load, and before SelectGuid() is called, so that
    // the selection is made with the store already in place.
    for (CBitmapCombo *box : { m_background, m_lookBitmap })
        box->SetBitmapManager(CZR_BMPManager::currentStore());
    m_background->SelectGuid(d.background);
    m_lookBitmap->SelectGuid(d.lookBitmap);
    m_font->setPickedFont(pf::ui::fontFromLogFont(d.font));
    const int system = systemHighlight(this);
    m_highlight->setDefault(fromColorRef(system), tr("Default"));
    // A negative number and the system colour itself both show the default entry. Any other number
    // is shown as a colour: 33023 appears as 255, 128, 0.
    if (d.highlight < 0 || d.highlight == system)
        m_highlight->chooseDefault();
    else
        m_highlight->setColor(fromColorRef(d.highlight));
}

void CDP_Toolbars_Appearance::updateEnabling()
{
    if (!m_look)
        return;
    // Without a manager this is false, and the background box and its list are greyed.
    const bool rebar = m_pManager && m_pManager->barSet().isRebarActive();
    m_useBackground->setEnabled(rebar);
    // A greyed check box keeps its mark, so the rebar test is needed here as well. Without it the
    // bitmap list would stay on under a greyed box that is still checked.
    const bool background = rebar && m_useBackground->isChecked();
    m_background->setEnabled(background);
    if (m_background->toolBar())
        m_background->toolBar()->setEnabled(background);
    // Counted from "Standard" as 0, index 6 is "Background Image", the look that takes a bitmap
    // from the list beside it. Adding or removing an entry before it in OnInitDialog() means
    // changing this number too.
    const bool bitmapLook = m_look->currentIndex() == 6;
    m_lookBitmap->setEnabled(bitmapLook);
    if (m_lookBitmap->toolBar())
        m_lookBitmap->toolBar()->setEnabled(bitmapLook);
}

// ---- Menu

bool CDP_Toolbars_MenuOptions::OnInitDialog()
{
    CToolbarOptionsPageBase::OnInitDialog();
    auto *grid = new QGridLayout(this);
    m_animation = combo(4923, { tr("None"), tr("Unfold"), tr("Slide"), tr("Fade") });
    m_shadows = check(4924, tr("Menu s&hadows"));
    m_recent = check(4926, tr("&Show only recently used commands"));
    m_fullDelay = check(4927, tr("Show f&ull menu after a short delay"));
    auto *resetCommands = new QPushButton(tr("&Reset Commands"), this);
    auto *resetMenu = new QPushButton(tr("&Reset Menu"), this);
    pf::ui::setControlId(resetCommands, 4928);
    pf::ui::setControlId(resetMenu, 4929);
    AddToolTip(resetCommands, 4928);
    AddToolTip(resetMenu, 4929);
    int row = 0;
    grid->addWidget(heading(4922, tr("Menu Appearance")), row++, 0, 1, 2);
    grid->addWidget(label(tr("&Menu animation:"), m_animation), row, 0);
    grid->addWidget(m_animation, row++, 1);
    grid->addWidget(m_shadows, row++, 0, 1, 2);
    grid->addWidget(heading(4925, tr("Recently Used Commands")), row++, 0, 1, 2);
    grid->addWidget(m_recent, row++, 0, 1, 2);
    grid->addWidget(m_fullDelay, row++, 0, 1, 2);
    grid->addWidget(resetCommands, row++, 0);
    grid->addWidget(heading(4921, tr("Default Menu")), row++, 0, 1, 2);
    grid->addWidget(resetMenu, row++, 0);
    grid->setRowStretch(row, 1);
    loadControls();
    updateEnabling();
    connect(m_animation, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bReady || index == data().animation)
            return;
        data().animation = index;
        changed();
    });
    // All three boxes run updateEnabling(), though just m_recent governs another control; for the
    // other two the call has no effect.
    const auto onBox = [this](QCheckBox *box, bool CToolbarPagesData::*field) {
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
            data().*field = on;
            updateEnabling();
            changed();
        });
    };
    onBox(m_shadows, &CToolbarPagesData::shadows);
    onBox(m_recent, &CToolbarPagesData::recentlyUsed);
    onBox(m_fullDelay, &CToolbarPagesData::fullMenuDelay);
    // Takes effect at once and is not among the page's pending values, so changed() is not called.
    connect(resetCommands, &QPushButton::clicked, this, [this] {
        if (m_pManager)
            m_pManager->ResetCommandUsage(true);
    });
    // The bar set may have no menu bar, and then the click does nothing.
    connect(resetMenu, &QPushButton::clicked, this, [this] {
        if (m_pManager && m_pManager->barSet().menuBar())
            m_pManager->ResetToolbar(m_pManager->barSet().menuBar(), false);
    });
    m_bReady = true;
    return true;
}

void CDP_Toolbars_MenuOptions::loadControls()
{
    if (!m_animation)
        return;
    const CToolbarPagesData &d = data();
    m_animation->setCurrentIndex(d.animation);
    m_shadows->setChecked(d.shadows);
    m_recent->setChecked(d.recentlyUsed);
    m_fullDelay->setChecked(d.fullMenuDelay);
}

void CDP_Toolbars_MenuOptions::updateEnabling()
{
    // m_recent is created before m_fullDelay, so testing the later one covers both. The state
    // comes from the check box, which is why loadControls() has to run before this.
    if (m_fullDelay)
        m_fullDelay->setEnabled(m_recent->isChecked());
}

// ---- Bars

bool CDP_Toolbars_BarOptions::OnInitDialog()
{
    CToolbarOptionsPageBase::OnInitDialog();
    auto *grid = new QGridLayout(this);
    m_width = new QLineEdit(this);
    // Accepts whole numbers from 0 to 99999 while the user types. The real limits of 100 and 1600
    // are tested in ValidateWidth().
    m_width->setValidator(new QIntValidator(0, 99999, m_width));
    pf::ui::setControlId(m_width, 4942);
    AddToolTip(m_width, 4942);
    // The up-down control beside the edit: a scroll bar without a track.
    m_spin = new QScrollBar(Qt::Vertical, this);
    // The same two limits stand in loadControls() and ValidateWidth(), and all three places have
    // to agree.
    m_spin->setRange(100, 1600);
    // Puts the minimum of 100 at the bottom end and 1600 at the top.
    m_spin->setInvertedAppearance(true);
    m_spin->setInvertedControls(true);
    m_spin->setFixedSize(16, m_width->sizeHint().height());
    pf::ui::setControlId(m_spin, 4943);
    m_go = check(4950, tr("Show \"Go\" button "));
    m_cabinet = check(4945, tr("&Disable instant selection"));
    m_drawer = check(4947, tr("Disable instant &selection"));
    m_position = combo(4949, { tr("Left"), tr("Right") });
    int row = 0;
    grid->addWidget(heading(4941, tr("Address Bar")), row++, 0, 1, 3);
    grid->addWidget(label(tr("&Address Bar Width:"), m_width), row, 0);
    grid->addWidget(m_width, row, 1);
    grid->addWidget(m_spin, row++, 2);
    grid->addWidget(m_go, row++, 0, 1, 3);
    grid->addWidget(heading(4944, tr("Cabinet Bar")), row++, 0, 1, 3);
    grid->addWidget(m_cabinet, row++, 0, 1, 3);
    grid->addWidget(heading(4946, tr("Drawer Bar")), row++, 0, 1, 3);
    grid->addWidget(m_drawer, row++, 0, 1, 3);
    grid->addWidget(heading(4948, tr("Shortcut Bar")), row++, 0, 1, 3);
    grid->addWidget(label(tr("&Position:"), m_position), row, 0);
    grid->addWidget(m_position, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    loadControls();
    connect(m_spin, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_bReady)
            return;
        // Tells the textChanged handler that the new text comes from a spin step. It has to be set
        // before setText(), which sends textChanged before it returns.
        m_bSpinChanged = true;
        m_width->setText(QString::number(value));
    });
    // textEdited is sent for typing and not for setText(), so spin steps and reloads do not pass
    // through here. The change is reported at once, while the number is stored later.
    connect(m_width, &QLineEdit::textEdited, this, [this] { changed(); });
    connect(m_width, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The flag is cleared as it is read, so one step is handled once. With 200 stored, a step
        // to 201 sets the text to "201" and is reported, but the data keeps 200 until the edit
        // ends or ValidateWidth() runs.
        if (!m_bReady || !std::exchange(m_bSpinChanged, false))
            return;
        // A spin step reports only a new number.
        if (text.toInt() != data().addressWidth)
            changed();
    });
    // Stores the number without a range test. Qt does not send this signal while the validator
    // finds the text incomplete, so an emptied field is not stored as 0.
    connect(m_width, &QLineEdit::editingFinished, this, [this] {
        const int w = m_width->text().toInt();
        if (w != data().addressWidth) {
            data().addressWidth = w;
            changed();
        }
    });
    // Unlike on the menu page, no box here governs another control, so there is no enabling to
    // update.
    const auto onBox = [this](QCheckBox *box, bool CToolbarPagesData::*field) {
        connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
            data().*field = on;
            changed();
        });
    };
    onBox(m_go, &CToolbarPagesData::showGoButton);
    onBox(m_cabinet, &CToolbarPagesData::cabinetNoInstantSelect);
    onBox(m_drawer, &CToolbarPagesData::drawerNoInstantSelect);
    connect(m_position, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bReady || index == data().shortcutBarPosition)
            return;
        data().shortcutBarPosition = index;
        changed();
    });
    m_bReady = true;
    return true;
}

void CDP_Toolbars_BarOptions::loadControls()
{
    if (!m_width)
        return;
    const CToolbarPagesData &d = data();
    m_width->setText(QString::number(d.addressWidth));
    // The field shows the stored number as it is, while the spin is held to its range: a stored 50
    // reads "50" with the spin at 100.
    m_spin->setValue(std::clamp(d.addressWidth, 100, 1600));
    m_go->setChecked(d.showGoButton);
    m_cabinet->setChecked(d.cabinetNoInstantSelect);
    m_drawer->setChecked(d.drawerNoInstantSelect);
    m_position->setCurrentIndex(d.shortcutBarPosition);
}

// Returns true for a width from 100 to 1600, both included. A refused width brings up the message
// if asked for and sends the user back to the field.
bool CDP_Toolbars_BarOptions::ValidateWidth(bool showMessage)
{
    // The message box runs its own event loop, so this method can be entered again while the box
    // is up. Such a call gets false and opens no second box. Before the controls exist there is
    // nothing to check and the answer is true.
    if (m_bValidating || !m_width)
        return !m_bValidating;
    bool ok = false;
    const int w = m_width->text().toInt(&ok);
    // Any text that parses is stored, even out of range: "1601" goes into the data and is then
    // refused. Text that does not parse, such as an empty field, leaves the old number in place.
    if (ok)
        data().addressWidth = w;
    const bool valid = ok && w >= 100 && w <= 1600;
    if (valid || !showMessage)
        return valid;
    m_bValidating = true;
    pf::ui::messageBox(
        this, loadString(IDS_ADDRESS_WIDTH_RANGE), QString(), pf::ui::MB_OK | pf::ui::MB_ICONHAND);
    m_width->selectAll();
    m_width->setFocus();
    // Cleared after the focus has moved, so a call set off by that move is still held back.
    m_bValidating = false;
    return false;
}

// ---- Links

bool CDP_Toolbars_LinkButtons::OnInitDialog()
{
    CToolbarOptionsPageBase::OnInitDialog();
    auto *grid = new QGridLayout(this);
    m_openMode = combo(4962, { tr("Select folder in active Panel"), tr("Open folder in separate Window") });
    m_noAutoSelect = check(4963, tr("Disable automatic selection of folder from user command"));
    m_subfolders = check(4965, tr("&Enable subfolder content checking"));
    int row = 0;
    grid->addWidget(heading(4961, tr("Link Buttons")), row++, 0);
    grid->addWidget(
        label(tr("&Select where to open folder from user defined commands"), m_openMode), row++, 0);
    grid->addWidget(m_openMode, row++, 0);
    auto *shift = new QLabel(
        tr("To open your folder in a separate window, click the folder while holding the Shift key down."),
        this);
    shift->setWordWrap(true);
    grid->addWidget(shift, row++, 0);
    grid->addWidget(m_noAutoSelect, row++, 0);
    grid->addWidget(heading(4964, tr("Dropdown Commands Menu")), row++, 0);
    grid->addWidget(m_subfolders, row++, 0);
    // What the switch does to the folder lists' sub-menu arrows.
    for (const QString &text :
        { tr("Checked: a folder shows a sub-menu arrow only when it holds at least one item."),
            tr("Not checked: every folder shows an arrow; the lists open faster.") }) {
        auto *explain = new QLabel(text, this);
        explain->setWordWrap(true);
        grid->addWidget(explain, row++, 0);
    }
    grid->setRowStretch(row, 1);
    loadControls();
    // loadControls() can set off this signal through setCurrentIndex(), so the list needs the test
    // of m_bReady, which the two check boxes below do without.
    connect(m_openMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_bReady || index == data().openMode)
            return;
        data().openMode = index;
        changed();
    });
    // No comparison with the stored value is needed, since a click on a check box turns it over.
    connect(m_noAutoSelect, &QCheckBox::clicked, this, [this](bool on) {
        data().userCmdNoAutoSelect = on;
        changed();
    });
    connect(m_subfolders, &QCheckBox::clicked, this, [this](bool on) {
        data().checkSubfolderContent = on;
        changed();
    });
    m_bReady = true;
    return true;
}

void CDP_Toolbars_LinkButtons::loadControls()
{
    if (!m_openMode)
        return;
    const CToolbarPagesData &d = data();
    m_openMode->setCurrentIndex(d.openMode);
    m_noAutoSelect->setChecked(d.userCmdNoAutoSelect);
    m_subfolders->setChecked(d.checkSubfolderContent);
}
