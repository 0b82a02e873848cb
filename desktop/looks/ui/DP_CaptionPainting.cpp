/*
 * Builds and runs the page on which one caption style is edited, with a sample caption that
 * follows the edits. The public value fields are the working copy: SetValues fills them from a
 * record, writeControls shows them, readControls collects them again and Settings packs them into
 * a record. A user's edit runs through onChange, which reads the controls, restyles the page's own
 * sample painter, repaints and reports the change; the owning painter is handed the values in
 * OnApply. m_bReady holds onChange back while code fills the controls.
 */
#include "desktop/looks/ui/DP_CaptionPainting.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ui/CtrlOXCaptionPainter.h"
#include "desktop/looks/ui/LooksUi.h"
#include "desktop/toolbars/ui/CtrlOXFontPickerButton.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/font/LogFontQt.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrLooks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

#include <cstring>

namespace {

constexpr int kSampleTop = 16; // dialog units, 4 pixels below its heading

// Packs a colour as 0x00BBGGRR, red in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
// Alpha is dropped.
pf::i32 colorRefOf(const QColor &c)
{
    // No colour (the "System" entry) is stored as -1.
    if (!c.isValid())
        return -1;
    return pf::i32(pf::u32(c.red()) | (pf::u32(c.green()) << 8) | (pf::u32(c.blue()) << 16));
}

QColor colorOf(pf::i32 colorRef)
{
    // Any other negative value also lands above 0xFFFFFF once unsigned, so it too gives an invalid
    // colour, which the controls show as the System entry.
    if (colorRef == -1 || pf::u32(colorRef) > 0xFFFFFF)
        return {};
    const pf::u32 c = pf::u32(colorRef);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

CDP_CaptionPainting::CDP_CaptionPainting(CCtrlOXCaptionPainter *owner, bool active, bool autoDelete)
    : CCtrlTab2DDlgPage(templateId, nullptr, autoDelete)
    , m_owner(owner)
    , m_bActive(active)
{
    pf::ui::setControlId(this, templateId);
}

// Both neighbours hold plain pointers to this page, so they are told to drop them before the
// memory goes. After DestroyPage m_owner is null and the painter is not told twice.
CDP_CaptionPainting::~CDP_CaptionPainting()
{
    if (m_owner)
        m_owner->ForgetPage(this);
    if (m_sibling)
        m_sibling->setSibling(nullptr);
}

QSize CDP_CaptionPainting::pageSize()
{
    return LooksUi::dlu(250, 190);
}

// An index of -1 means nothing is chosen and is raised to 0, the first choice: a fresh page with
// m_nVertical at -1 gives vertAlign 0, the value of the Top button. Colours and shades go over as
// they are.
CaptionPaintSettings CDP_CaptionPainting::Settings() const
{
    CaptionPaintSettings r;
    const QByteArray font = m_font.toBytes();
    std::memcpy(r.font.data(), font.constData(), std::min<size_t>(r.font.size(), size_t(font.size())));
    r.backColor = m_backColor;
    r.textColor = m_textColor;
    r.gradient = m_bGradient ? 1 : 0;
    r.gradientAlgorithm = std::max(0, m_nAlgorithm);
    r.gradientStart = std::max(0, m_nStart);
    r.ellipsis = std::max(0, m_nEllipsis);
    r.horzAlign = std::max(0, m_nHorizontal);
    r.vertAlign = std::max(0, m_nVertical);
    r.shades = m_nShades;
    return r;
}

// Works before and after the controls exist. Before, the values wait in the fields until
// OnInitDialog writes them out; after, the controls are rewritten at once without onChange
// running.
void CDP_CaptionPainting::SetValues(const CaptionPaintSettings &r)
{
    pf::ui::LogFont::fromBytes(QByteArrayView(reinterpret_cast<const char *>(r.font.data()), 60), &m_font);
    m_backColor = r.backColor;
    m_textColor = r.textColor;
    m_bGradient = r.gradient != 0;
    m_nAlgorithm = r.gradientAlgorithm;
    m_nStart = r.gradientStart;
    m_nEllipsis = r.ellipsis;
    m_nHorizontal = r.horzAlign;
    m_nVertical = r.vertAlign;
    m_nShades = r.shades;
    if (isCreated())
        writeControls();
}

// The order matters: the controls are made first, then filled from the fields, then the sample
// painter gets the style. The signals that filling would raise are connected after that, so it
// does not count as editing.
bool CDP_CaptionPainting::OnInitDialog()
{
    CCtrlTab2DDlgPage::OnInitDialog();
    resize(pageSize());
    auto heading = [this](int id, const QString &text, int y) {
        return LooksUi::heading(this, id, text, LooksUi::dluRect(7, y, 236, 9));
    };
    auto label = [this](const QString &text, QRect r) {
        auto *l = new QLabel(text, this);
        l->setGeometry(r);
        return l;
    };
    // The sample's paint handler uses this painter unchecked, so it must exist before the event
    // filter goes on. If it cannot be allocated, the dialog is rejected and the page reports
    // failure.
    try {
        m_samplePainter = std::make_unique<CCtrlOXCaptionPainter>();
    } catch (const std::bad_alloc &) {
        if (m_pDlg)
            m_pDlg->reject();
        return false;
    }
    heading(1686, QStringLiteral("Caption sample"), 4);
    m_sample = new QLabel(this);
    pf::ui::setControlId(m_sample, ID_SAMPLE);
    m_sample->setGeometry(LooksUi::dluRect(7, kSampleTop, 236, 20));
    m_sample->installEventFilter(this);

    heading(1687, QStringLiteral("Gradient"), 46);
    m_gradient = new QCheckBox(QStringLiteral("&Gradient filling"), this);
    pf::ui::setControlId(m_gradient, ID_GRADIENT);
    m_gradient->setGeometry(LooksUi::dluRect(12, 57, 100, 10));
    QLabel *alignment = label(QStringLiteral("&Alignment:"), LooksUi::dluRect(12, 72, 44, 9));
    m_start = new QComboBox(this);
    alignment->setBuddy(m_start);
    pf::ui::setControlId(m_start, ID_START);
    m_start->addItems({ QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right") });
    m_start->setGeometry(LooksUi::dluRect(58, 70, 60, 12));
    QLabel *algorithm = label(QStringLiteral("A&lgorithm:"), LooksUi::dluRect(128, 72, 44, 9));
    m_algorithm = new QComboBox(this);
    algorithm->setBuddy(m_algorithm);
    pf::ui::setControlId(m_algorithm, ID_ALGORITHM);
    m_algorithm->addItems({ QStringLiteral("Linear"), QStringLiteral("Square") });
    m_algorithm->setGeometry(LooksUi::dluRect(174, 70, 64, 12));
    QLabel *shades = label(QStringLiteral("&Shades:"), LooksUi::dluRect(12, 88, 44, 9));
    // The edit and its spin in one box; the box carries the edit's number.
    m_shades = new QSpinBox(this);
    pf::ui::setControlId(m_shades, ID_SHADES);
    // 0 can be entered but does not stay: eventFilter turns it into 1 when the box loses focus.
    m_shades->setRange(0, 256);
    m_shades->setGeometry(LooksUi::dluRect(58, 86, 60, 12));
    shades->setBuddy(m_shades);

    heading(1688, QStringLiteral("Font && Colors"), 104);
    m_fontButton = new CCtrlOXFontPickerButton(this);
    pf::ui::setControlId(m_fontButton, ID_FONT);
    m_fontButton->setCaption(QStringLiteral("F&ont"));
    m_fontButton->setGeometry(LooksUi::dluRect(12, 115, 40, 14));
    m_fontSample = new QLabel(this);
    pf::ui::setControlId(m_fontSample, ID_FONT_SAMPLE);
    m_fontSample->setGeometry(LooksUi::dluRect(56, 115, 80, 14));
    m_fontButton->setBuddy(m_fontSample);
    label(QStringLiteral("FG"), LooksUi::dluRect(142, 117, 12, 9));
    m_textButton = new CCtrlColorPickerButton(
        this, pf::loadString(IDS_COLOR_SYSTEM), pf::loadString(IDS_COLOR_CUSTOM));
    pf::ui::setControlId(m_textButton, ID_TEXT_COLOR);
    m_textButton->setGeometry(LooksUi::dluRect(156, 115, 36, 14));
    label(QStringLiteral("BG"), LooksUi::dluRect(196, 117, 12, 9));
    m_backButton = new CCtrlColorPickerButton(
        this, pf::loadString(IDS_COLOR_SYSTEM), pf::loadString(IDS_COLOR_CUSTOM));
    pf::ui::setControlId(m_backButton, ID_BACK_COLOR);
    m_backButton->setGeometry(LooksUi::dluRect(208, 115, 36, 14));

    heading(1689, QStringLiteral("Text Format"), 134);
    const char *texts[3][3] = { { "&Left", "&Center", "&Right" }, { "&Top", "Ce&nter", "&Bottom" },
        { "&None", "&End", "&Path" } };
    // The ids within a group are consecutive: Bottom is 4292 + 2 = 4294. One index g runs through
    // texts, firstIds and groups, so all three must keep the same order.
    const int firstIds[3] = { ID_LEFT, ID_TOP, ID_NO_ELLIPSIS };
    QRadioButton *(*groups[3])[3] = { &m_horizontal, &m_vertical, &m_ellipsis };
    for (int g = 0; g < 3; ++g) {
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            auto *b = new QRadioButton(QString::fromLatin1(texts[g][i]), this);
            pf::ui::setControlId(b, firstIds[g] + i);
            b->setGeometry(LooksUi::dluRect(12 + g * 80, 146 + i * 13, 70, 10));
            group->addButton(b, i);
            (*groups[g])[i] = b;
        }
        // idClicked comes from the user's clicks and not from setChecked, so this connection may
        // precede writeControls.
        connect(group, &QButtonGroup::idClicked, this, [this] { onChange(); });
    }

    writeControls();
    updateGradientControls();
    // The sample takes the painter's style for this page's caption.
    if (m_owner) {
        CaptionPaintSettings owned;
        m_owner->GetSettings(m_bActive, &owned);
        m_samplePainter->SetSettings(m_bActive, owned);
    }
    m_samplePainter->SetSettings(m_bActive, Settings());
    updateSampleHeight();

    connect(m_gradient, &QCheckBox::toggled, this, [this] {
        updateGradientControls();
        onChange();
    });
    connect(m_start, &QComboBox::activated, this, [this] { onChange(); });
    connect(m_algorithm, &QComboBox::activated, this, [this] { onChange(); });
    // Typing 128 raises the signal for 1, 12 and 128; with the focus in the box and no step
    // flagged, each is passed over, and leaving the box applies the final number. eventFilter
    // raises the flag before the box handles the event, and one change uses it up.
    connect(m_shades, &QSpinBox::valueChanged, this, [this] {
        // A spin step applies at once; typing applies when the box is left.
        if (m_shades->hasFocus() && !m_bSpinChanged)
            return;
        m_bSpinChanged = false;
        onChange();
    });
    m_shades->installEventFilter(this);
    connect(m_fontButton, &pf::ui::FontPickerButton::fontPicked, this, [this](const QFont &font) {
        m_font = pf::ui::logFontFromFont(font);
        onChange();
    });
    for (CCtrlColorPickerButton *b : { m_textButton, m_backButton })
        connect(b, &pf::ui::ColorPickerButton::colorChanged, this, [this, b](const QColor &c) {
            b->setText(c.isValid() ? QString() : pf::loadString(IDS_COLOR_SYSTEM));
            if (b == m_textButton)
                m_fontButton->setTextColor(
                    c.isValid() ? c : CCtrlOXCaptionPainter::systemTextColor(m_bActive));
            else
                showSampleBack(c);
            onChange();
        });
    // findChild goes by object name, so this counts on setControlId naming a widget with its
    // decimal id. The ids from 4281 to 4298 have no gaps, so one loop reaches them all.
    for (int id = ID_GRADIENT; id <= ID_SAMPLE; ++id)
        if (QWidget *w = findChild<QWidget *>(QString::number(id)))
            AddToolTip(w, id);
    m_bReady = true;
    return true;
}

void CDP_CaptionPainting::writeControls()
{
    // Saved and restored, not simply set to true, because OnInitDialog calls this before the page
    // is ready. With it on, the check box's toggled signal would run onChange, and readControls
    // would overwrite the fields not yet shown with the old control contents.
    const bool ready = m_bReady;
    m_bReady = false;
    m_gradient->setChecked(m_bGradient);
    m_start->setCurrentIndex(m_nStart);
    m_algorithm->setCurrentIndex(m_nAlgorithm);
    {
        const QSignalBlocker block(m_shades);
        m_shades->setValue(m_nShades);
    }
    const QFont font = pf::ui::fontFromLogFont(m_font);
    m_fontButton->setPickedFont(font);
    const QColor text = colorOf(m_textColor), back = colorOf(m_backColor);
    {
        const QSignalBlocker a(m_textButton), b(m_backButton);
        m_textButton->setColor(text);
        m_backButton->setColor(back);
    }
    m_textButton->setText(text.isValid() ? QString() : pf::loadString(IDS_COLOR_SYSTEM));
    m_backButton->setText(back.isValid() ? QString() : pf::loadString(IDS_COLOR_SYSTEM));
    m_fontButton->setTextColor(text.isValid() ? text : CCtrlOXCaptionPainter::systemTextColor(m_bActive));
    showSampleBack(back);
    // The groups are exclusive: checking the new button releases the old one, and an index of -1
    // on a fresh page leaves all three off.
    for (int i = 0; i < 3; ++i) {
        m_horizontal[i]->setChecked(i == m_nHorizontal);
        m_vertical[i]->setChecked(i == m_nVertical);
        m_ellipsis[i]->setChecked(i == m_nEllipsis);
    }
    m_bReady = ready;
}

// The font sample stands on the caption's back colour, so text in the
// caption's text colour stays readable.
void CDP_CaptionPainting::showSampleBack(const QColor &back)
{
    QPalette pal = m_fontSample->palette();
    pal.setColor(QPalette::Window, back.isValid() ? back : CCtrlOXCaptionPainter::systemBackColor(m_bActive));
    m_fontSample->setPalette(pal);
    m_fontSample->setAutoFillBackground(true);
}

// A group with no button checked leaves its field alone, so -1 survives until the user chooses.
// m_font is not read here; the font button's handler stores it.
void CDP_CaptionPainting::readControls()
{
    m_bGradient = m_gradient->isChecked();
    m_nStart = m_start->currentIndex();
    m_nAlgorithm = m_algorithm->currentIndex();
    m_nShades = m_shades->value();
    m_textColor = colorRefOf(m_textButton->color());
    m_backColor = colorRefOf(m_backButton->color());
    for (int i = 0; i < 3; ++i) {
        if (m_horizontal[i]->isChecked())
            m_nHorizontal = i;
        if (m_vertical[i]->isChecked())
            m_nVertical = i;
        if (m_ellipsis[i]->isChecked())
            m_nEllipsis = i;
    }
}

void CDP_CaptionPainting::updateGradientControls()
{
    const bool on = m_gradient->isChecked();
    m_start->setEnabled(on);
    m_algorithm->setEnabled(on);
    m_shades->setEnabled(on);
}

// The fields have to be read first, since the painter's record and the sample's height both come
// from them.
void CDP_CaptionPainting::onChange()
{
    if (!m_bReady)
        return;
    readControls();
    m_samplePainter->SetSettings(m_bActive, Settings());
    updateSampleHeight();
    m_sample->update();
    OnDataChanged(0);
}

// Font heights may be negative, so only their size counts: with -16 here and -24 in the sibling,
// the two come to 28 and 36, and the answer is 36.
int CDP_CaptionPainting::SampleHeight() const
{
    const int own = std::abs(m_font.height) + 12;
    return m_sibling ? std::max(own, std::abs(m_sibling->m_font.height) + 12) : own;
}

void CDP_CaptionPainting::updateSampleHeight()
{
    if (!m_sample)
        return;
    const int height = SampleHeight();
    if (m_sample->height() != height)
        m_sample->resize(m_sample->width(), height);
    // The taller font sets both samples.
    if (m_sibling && m_sibling->m_sample && std::abs(m_font.height) + 12 >= height
        && m_sibling->m_sample->height() != height)
        m_sibling->m_sample->resize(m_sibling->m_sample->width(), height);
}

bool CDP_CaptionPainting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sample && event->type() == QEvent::Paint) {
        QPainter p(m_sample);
        m_samplePainter->Paint(p, m_sample->rect(), QStringLiteral("Sample"), m_bActive);
        // Returning true keeps the label's own painting from running after the sample's.
        return true;
    }
    if (watched == m_shades) {
        if (event->type() == QEvent::FocusOut) {
            if (m_shades->value() == 0) {
                // Blocked so that the correction from 0 to 1 is not applied through valueChanged
                // and then again by the onChange below.
                const QSignalBlocker block(m_shades);
                m_shades->setValue(1);
            }
            onChange();
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel
            || event->type() == QEvent::KeyPress) {
            // Among the keys only Up and Down count as steps; digits and other keys wait for the
            // focus to leave.
            const bool step = event->type() != QEvent::KeyPress
                || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Up
                || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down;
            if (step)
                m_bSpinChanged = true;
        }
    }
    return CCtrlTab2DDlgPage::eventFilter(watched, event);
}

bool CDP_CaptionPainting::OnApply()
{
    // A page that was not created has neither controls nor a sample painter; its fields go to the
    // owner as SetValues left them.
    if (isCreated())
        readControls();
    if (m_samplePainter)
        m_samplePainter->SetSettings(m_bActive, Settings());
    if (m_owner)
        m_owner->ApplyPage(this);
    return true;
}

// The painter forgets the page first and m_owner is cleared, so neither a later OnApply nor the
// destructor calls into it. The base call stands last, and nothing here touches the page after it.
void CDP_CaptionPainting::DestroyPage()
{
    if (m_owner)
        m_owner->ForgetPage(this);
    m_owner = nullptr;
    CCtrlTab2DDlgPage::DestroyPage();
}
