#include "platform/ui/bars/ui/LookStyle.h"

#include "platform/ui/bars/Look.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

namespace pf::ui {

namespace {

// The style the application started with: the themed look's base.
QString &startupStyleName()
{
    static QString name;
    return name;
}

LookBar popupBar()
{
    LookBar bar;
    bar.kind = LookBar::Kind::PopupMenu;
    bar.floating = true;
    return bar;
}

bool onBar(const QWidget *widget)
{
    return widget && qobject_cast<const QToolBar *>(widget->parentWidget());
}

void reinstall()
{
    LookStyle::installLookStyle();
}

} // namespace

LookStyle::LookStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void LookStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    Look &look = Look::current();
    switch (element) {
    case PE_PanelMenu:
        look.fillBarBackground(*painter, popupBar(), option->rect, option->rect, false);
        return;
    case PE_FrameMenu:
        look.drawMenuBorder(*painter, popupBar(), option->rect);
        return;
    case PE_FrameTabBarBase: {
        LookTabWindow tabs;
        if (const auto *o = qstyleoption_cast<const QStyleOptionTabBarBase *>(option))
            tabs.bottom = o->shape == QTabBar::RoundedSouth || o->shape == QTabBar::TriangularSouth;
        look.eraseTabArea(*painter, option->rect, tabs);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void LookStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    Look &look = Look::current();
    if (element == CE_MenuItem) {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            look.drawSeparator(*painter, popupBar(), item->rect, false);
            return;
        }
        if (item) {
            // The look fills the item (and its highlight); the base style
            // draws the check, icon, text and arrow over it.
            QStyleOptionMenuItem copy(*item);
            const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
            LookButton button;
            button.isMenuButton = true;
            button.style = (item->state & State_Enabled) ? 0 : buttonstyle::disabled;
            QColor text = look.buttonTextColor(button, ButtonState::Regular);
            if (selected)
                look.highlightMenuItem(*painter, button, item->rect, text);
            copy.state &= ~State_Selected;
            // Base stays: the base style fills a check box with it, and an
            // empty brush paints a checked box solid black.
            for (QPalette::ColorRole role : { QPalette::Button, QPalette::Window })
                copy.palette.setBrush(role, Qt::NoBrush);
            if (item->state & State_Enabled)
                for (QPalette::ColorRole role :
                    { QPalette::ButtonText, QPalette::Text, QPalette::WindowText })
                    copy.palette.setColor(role, text);
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
    }
    if (element == CE_TabBarTabShape) {
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            LookTabWindow tabs;
            tabs.bottom = tab->shape == QTabBar::RoundedSouth || tab->shape == QTabBar::TriangularSouth;
            // Only what the shape needs: whether the next tab is the active one.
            tabs.tabCount = 2;
            tabs.activeTab = (tab->state & State_Selected)                 ? 0
                : tab->selectedPosition == QStyleOptionTab::NextIsSelected ? 1
                                                                           : -1;
            look.drawTab(*painter, tab->rect, 0, tab->state & State_Selected, tabs);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void LookStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const
{
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (control != CC_ComboBox || !combo || !onBar(widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    Look &look = Look::current();
    const bool disabled = !(combo->state & State_Enabled);
    const bool dropped = combo->state & State_On;
    const bool hot = combo->state & State_MouseOver;
    LookButton button;
    button.style = disabled ? buttonstyle::disabled : 0;
    const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    painter->fillRect(combo->rect, combo->palette.base());
    look.drawComboBorder(*painter, combo->rect, disabled, dropped, hot, button);
    look.drawComboDropButton(*painter, arrow, disabled, dropped, hot, button);
}

void LookStyle::installLookStyle()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    if (startupStyleName().isEmpty()) {
        QStyle *now = QApplication::style();
        startupStyleName() = now ? now->name() : QStringLiteral("Fusion");
        if (startupStyleName().isEmpty())
            startupStyleName() = QStringLiteral("Fusion");
    }
    QString name = Look::current().qtStyleName();
    if (name.isEmpty())
        name = startupStyleName();
    QStyle *base = QStyleFactory::create(name);
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(new LookStyle(base));
    Look::setChangeHook(&reinstall);
    for (QWidget *w : QApplication::allWidgets())
        w->update();
}

} // namespace pf::ui
