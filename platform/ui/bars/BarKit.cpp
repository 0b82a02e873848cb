/*
 * Holds the one kit of the process, made on first use, which the bars and menus share for fonts,
 * options and lists. The kit lives behind a single pointer that reset() swaps for a new one, so a
 * reference taken from instance() must not be kept across a reset.
 */
#include "platform/ui/bars/BarKit.h"

#include "platform/ui/font/LogFontQt.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>

namespace pf::ui {

namespace {
std::unique_ptr<BarKit> &kitInstance()
{
    static std::unique_ptr<BarKit> kit;
    return kit;
}
} // namespace

BarKit::BarKit()
{
    // The kit's menu fonts until a desktop file gives its own.
    menuFont.height = -12;
    menuFont.setFace(QStringLiteral("Sans Serif"));
    verticalMenuFont = menuFont;
    verticalMenuFont.escapement = 2700;
    verticalMenuFont.orientation = 900;
}

bool BarKit::canMeasureText()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

int BarKit::textWidth(const QString &text) const
{
    // QFontMetrics needs a GUI application; without one "Save" counts as 4 x 7 = 28 pixels.
    if (!canMeasureText())
        return int(text.size()) * 7;
    return QFontMetrics(fontFromLogFont(menuFont)).horizontalAdvance(text);
}

BarKit &BarKit::instance()
{
    auto &kit = kitInstance();
    if (!kit)
        kit = std::make_unique<BarKit>();
    return *kit;
}

void BarKit::reset()
{
    // Bars still alive stay registered.
    std::vector<ToolBar *> bars;
    // Copied out first, since the assignment below destroys the old kit with its options, images
    // and basic commands.
    if (kitInstance())
        bars = kitInstance()->m_bars;
    kitInstance() = std::make_unique<BarKit>();
    kitInstance()->m_bars = std::move(bars);
}

bool BarKit::isBasicCommand(u32 id) const
{
    return std::find(m_basic.begin(), m_basic.end(), id) != m_basic.end();
}

void BarKit::addBasicCommand(u32 id)
{
    if (!isBasicCommand(id))
        m_basic.push_back(id);
}

void BarKit::addToolbar(ToolBar *bar)
{
    if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
}

void BarKit::removeToolbar(ToolBar *bar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
}

QColor BarKit::hotTextColor() const
{
    if (options.hotTextColor < 0)
        return {};
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    const u32 c = u32(options.hotTextColor);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace pf::ui
