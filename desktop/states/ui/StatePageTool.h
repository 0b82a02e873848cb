#pragma once
// A flat tool button of the state pages' toolbars, found by its command id.

#include "platform/ui/ControlId.h"

#include <QStyle>
#include <QToolButton>

namespace statepage {

inline QToolButton *tool(QWidget *parent, int id, QStyle::StandardPixmap icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    pf::ui::setControlId(button, id);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace statepage
