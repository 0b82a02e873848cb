/*
 * Supplies the page side of a wizard: tips and tool buttons built from the string table by control
 * id, and a way to set the sheet's buttons.
 */
#include "desktop/controls/WizardPage.h"

#include "desktop/controls/WP_PropertySheetEx.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/strings/StringTable.h"

#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

WizardPage::WizardPage(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
{
}

// Searches children at every depth, but only those existing now, so call it after the page is
// built.
void WizardPage::setControlTips()
{
    for (QWidget *child : findChildren<QWidget *>()) {
        const int id = pf::ui::controlId(child);
        if (id == 0 || !pf::StringTable::contains(id))
            continue;
        const QString tip = pf::commandTooltip(pf::StringTable::text(id));
        if (!tip.isEmpty())
            child->setToolTip(tip);
    }
}

QToolButton *WizardPage::makeToolButton(int id, const QKeySequence &key)
{
    auto *button = new QToolButton(this);
    pf::ui::setControlId(button, id);
    button->setAutoRaise(true);
    button->setText(pf::commandSubString(pf::StringTable::text(id), 0));
    button->setToolTip(pf::commandTooltip(pf::StringTable::text(id)));
    auto *shortcut = new QShortcut(key, this);
    // The key works only while focus is inside this page, so pages of one wizard can use the same
    // key.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    return button;
}

void WizardPage::setButtons(unsigned flags)
{
    // The sheet is set by AddPage; a call from a page's constructor therefore has no effect.
    if (m_sheet)
        m_sheet->SetWizButtons(flags);
}
