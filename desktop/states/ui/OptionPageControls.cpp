/*
 * Makes option controls and ties each to an int through a stored pointer, so the ints must outlive
 * the controls. User changes arrive by signal in report(), which writes the int, tells the page
 * and runs `changed`. load() goes the other way, with m_loading holding report() back. The
 * factories return controls without a parent, and the caller puts them into the page's layout.
 */
#include "desktop/states/ui/OptionPageControls.h"

#include "desktop/controls/CtrlRangeSpin.h"
#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "platform/ui/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>

COptionPageControls::COptionPageControls(CCtrlTab2DDlgPage *page)
    : m_page(page)
{
}

// An equal value is dropped, so picking the current combo entry again does not mark the page as
// changed. The member is written first, so that both notifications already see the new value.
void COptionPageControls::report(int *member, int value)
{
    if (m_loading || !member || *member == value)
        return;
    *member = value;
    m_page->OnDataChanged(0);
    if (changed)
        changed();
}

QCheckBox *COptionPageControls::check(int id, const QString &text, int *member)
{
    auto *box = new QCheckBox(text);
    pf::ui::setControlId(box, id);
    QObject::connect(
        box, &QCheckBox::toggled, m_page, [this, member](bool on) { report(member, on ? 1 : 0); });
    m_bound.push_back({ .check = box, .member = member });
    return box;
}

QSpinBox *COptionPageControls::spin(int id, int min, int max, int *member)
{
    auto *box = new CCtrlRangeSpin;
    pf::ui::setControlId(box, id);
    // The range comes before the connection: a minimum of 5 lifts the starting value from 0 to 5,
    // and that valueChanged would otherwise overwrite the member.
    box->setRange(min, max);
    QObject::connect(
        box, &QSpinBox::valueChanged, m_page, [this, member](int value) { report(member, value); });
    m_bound.push_back({ .spin = box, .member = member });
    return box;
}

QComboBox *COptionPageControls::combo(int id, const QStringList &items, int *member)
{
    auto *box = new QComboBox;
    pf::ui::setControlId(box, id);
    box->addItems(items);
    QObject::connect(
        box, &QComboBox::activated, m_page, [this, member](int index) { report(member, index); });
    m_bound.push_back({ .combo = box, .member = member });
    return box;
}

QRadioButton *COptionPageControls::radio(int id, const QString &text, int index, int *member)
{
    auto *button = new QRadioButton(text);
    pf::ui::setControlId(button, id);
    // Choosing another button toggles two of them. Only the one switched on reports, so going from
    // index 2 to 0 writes 0 once.
    QObject::connect(button, &QRadioButton::toggled, m_page, [this, member, index](bool on) {
        if (on)
            report(member, index);
    });
    m_bound.push_back({ .radio = button, .index = index, .member = member });
    return button;
}

void COptionPageControls::load()
{
    const bool ready = m_page->m_bReady;
    m_page->m_bReady = false;
    // setChecked and setValue emit the same signals as a user's change, which is why report()
    // needs this flag.
    m_loading = true;
    for (const Bound &b : m_bound) {
        const int v = *b.member;
        if (b.check)
            b.check->setChecked(v != 0);
        else if (b.spin)
            b.spin->setValue(v);
        else if (b.combo)
            b.combo->setCurrentIndex(v);
        else if (b.radio) {
            // A member that is none of the group's leaves every button clear.
            b.radio->setAutoExclusive(false);
            // A checked button in an exclusive group refuses to be unchecked, so exclusivity is
            // off for this call. With buttons 0 to 2 and a member of 7, all three end up clear.
            b.radio->setChecked(v == b.index);
            b.radio->setAutoExclusive(true);
        }
    }
    m_loading = false;
    m_page->m_bChanged = false;
    m_page->m_bReady = ready;
    // report() was held back during loading, so the enabling rules run here once for the whole
    // set.
    if (changed)
        changed();
}

QGroupBox *OptionGroup(const QString &title)
{
    // Only the title: a palette would colour every label inside as well.
    auto *group = new QGroupBox(title);
    group->setStyleSheet(QStringLiteral("QGroupBox::title { color: palette(highlight); }"));
    return group;
}

// Finds the controls by object name, the id in decimal. Call it once they are in the page, because
// findChild searches only the page's descendants.
void AddIdToolTips(CCtrlTab2DDlgPage *page, std::initializer_list<int> ids)
{
    for (const int id : ids)
        page->AddToolTip(page->findChild<QWidget *>(QString::number(id)), id);
}
