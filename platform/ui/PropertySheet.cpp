/*
 * Runs a tabbed sheet whose pages are set up on first activation and can veto being left, applied
 * or cancelled. Tab clicks reach SetActivePage through onTabChanged, and activate does the actual
 * switch; the buttons all go through PressButton to applyAll or reject. m_current is the sheet's
 * own record of the page in front, -1 for none, and can differ from the tab widget's index until a
 * switch is accepted. m_switching marks tab changes made by the sheet itself, which onTabChanged
 * must ignore.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pf::ui {

PropertyPage::PropertyPage(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
{
}

void PropertyPage::SetModified(bool modified)
{
    m_modified = modified;
    if (m_sheet)
        m_sheet->updateApply();
}

bool PropertyPage::OnApply(bool)
{
    // An override that does not call this has to clear the flag itself, or Apply stays enabled
    // after a successful apply.
    SetModified(false);
    return true;
}

PropertySheet::PropertySheet(const QString &title, QWidget *parent, bool applyButton)
    : QDialog(parent)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("12320")); // the sheet's tab control
    layout->addWidget(m_tabs);
    auto *box = new QDialogButtonBox(this);
    m_ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setDefault(true);
    m_cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("2"));
    if (applyButton) {
        m_apply = box->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
        m_apply->setObjectName(QString::number(ID_APPLY_NOW));
        m_apply->setEnabled(false);
    }
    layout->addWidget(box);
    // The buttons act through PressButton, so tests and the user take one road.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { PressButton(IDOK); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { PressButton(IDCANCEL); });
    if (m_apply)
        connect(m_apply, &QPushButton::clicked, this, [this] { PressButton(ID_APPLY_NOW); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &PropertySheet::onTabChanged);
}

void PropertySheet::AddPage(PropertyPage *page)
{
    page->m_sheet = this;
    m_pages.append(page);
    // The first addTab makes its tab current and signals it; unguarded, that would run
    // OnInitDialog before the sheet is shown.
    m_switching = true;
    m_tabs->addTab(page, page->caption());
    m_switching = false;
    if (m_current < 0 && isVisible())
        activate(0);
}

void PropertySheet::RemovePage(PropertyPage *page)
{
    const int index = int(m_pages.indexOf(page));
    if (index < 0)
        return;
    m_switching = true;
    m_pages.removeAt(index);
    m_tabs->removeTab(index);
    // removeTab does not delete the page; the sheet becomes its parent again, and it is hidden so
    // it does not show over the tabs.
    page->setParent(this);
    page->hide();
    page->m_sheet = nullptr;
    // Keeps m_current on the same page: with page 2 in front, taking out page 0 makes it 1. Taking
    // out page 2 itself gives -1, and a visible sheet then activates page 1.
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    m_switching = false;
    if (m_current < 0 && !m_pages.isEmpty() && isVisible())
        activate(std::max(0, index - 1));
    else if (m_current >= 0) {
        m_switching = true;
        m_tabs->setCurrentIndex(m_current);
        m_switching = false;
    }
}

PropertyPage *PropertySheet::GetActivePage() const
{
    return m_pages.value(m_current);
}

int PropertySheet::GetActiveIndex() const
{
    return m_current;
}

QPushButton *PropertySheet::button(int id) const
{
    switch (id) {
    case IDOK:
        return m_ok;
    case IDCANCEL:
        return m_cancel;
    case ID_APPLY_NOW:
        return m_apply;
    default:
        return nullptr;
    }
}

namespace {

// A label's mnemonic moves the focus to the next control that takes it, as
// on a dialog: each label with one and no buddy gets that control as buddy.
void bindMnemonics(QWidget *page)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        const QString text = label->text();
        // An escaped "&&" is no mnemonic: "A && B" has two ampersands and one pair, 2 == 2, and is
        // skipped; "&Name" has 1 against 0 and goes on.
        if (label->buddy() || !text.contains(QLatin1Char('&'))
            || text.count(QLatin1Char('&')) == 2 * text.count(QLatin1String("&&")))
            continue;
        // The focus chain is a ring, so the search ends back at the label, or earlier at the first
        // widget outside the page.
        for (QWidget *w = label->nextInFocusChain(); w && w != label; w = w->nextInFocusChain()) {
            if (!page->isAncestorOf(w))
                break;
            if (w->focusPolicy() & Qt::TabFocus) {
                label->setBuddy(w);
                break;
            }
        }
    }
}

} // namespace

void PropertySheet::activate(int index)
{
    PropertyPage *page = m_pages.value(index);
    if (!page)
        return;
    if (!page->m_initialized) {
        // Set before the call, so a switch made from inside OnInitDialog cannot run it a second
        // time.
        page->m_initialized = true;
        page->OnInitDialog();
        bindMnemonics(page);
        // A page opened later grows the sheet to hold it.
        if (isVisible()) {
            // Brings the page's layout up to date with its new controls before sizeHint is read.
            // The sheet only grows: 400x300 with a hint of 350x380 becomes 400x380.
            if (QLayout *own = page->layout())
                own->activate();
            resize(size().expandedTo(sizeHint()));
        }
    }
    // On refusal m_current stays as it was, which is how SetActivePage learns of it.
    if (!page->OnSetActive())
        return;
    m_current = index;
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_switching = false;
    if (QWidget *focus = page->initialFocus())
        focus->setFocus(Qt::OtherFocusReason);
}

bool PropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return false;
    if (index == m_current)
        return true;
    if (PropertyPage *old = GetActivePage(); old && !old->OnKillActive())
        return false;
    activate(index);
    return m_current == index;
}

void PropertySheet::onTabChanged(int index)
{
    if (m_switching || index == m_current)
        return;
    // The tab widget has already switched when this signal arrives, so a refusal has to be undone.
    if (!SetActivePage(index)) {
        // Refused: the old page stays in front.
        m_switching = true;
        m_tabs->setCurrentIndex(m_current);
        m_switching = false;
    }
}

void PropertySheet::setVisible(bool visible)
{
    // The first page makes its controls before the sheet takes its size, so
    // the first show already fits them.
    if (visible && m_current < 0 && !m_pages.isEmpty())
        activate(0);
    QDialog::setVisible(visible);
}

void PropertySheet::updateApply()
{
    if (!m_apply)
        return;
    bool any = false;
    for (PropertyPage *p : std::as_const(m_pages))
        any = any || p->isModified();
    m_apply->setEnabled(any);
}

bool PropertySheet::applyAll(bool closing)
{
    if (PropertyPage *page = GetActivePage(); page && !page->OnKillActive())
        return false;
    for (int i = 0; i < m_pages.size(); ++i) {
        PropertyPage *page = m_pages[i];
        // Pages never opened have no controls or changes to apply; OnApply can count on
        // OnInitDialog having run.
        if (!page->m_initialized && i != m_current)
            continue;
        // Pages before a refusing one stay applied: if page 1 of three refuses, page 0 has applied
        // and page 2 is not asked.
        if (!page->OnApply(closing)) {
            // Uses activate, not SetActivePage, since the current page has already agreed to
            // OnKillActive above.
            if (i != m_current)
                activate(i);
            else if (QWidget *focus = page->initialFocus())
                focus->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    updateApply();
    return true;
}

void PropertySheet::PressButton(int id)
{
    if (id == IDOK) {
        // Checked here because code can call PressButton without a click, which a disabled button
        // would block.
        if (m_ok->isEnabled() && applyAll(true))
            done(IDOK);
    } else if (id == ID_APPLY_NOW) {
        if (m_apply && m_apply->isEnabled())
            applyAll(false);
    } else if (id == IDCANCEL) {
        reject();
    }
}

void PropertySheet::reject()
{
    // Escape and the window's close button arrive here as well. Every opened page is asked before
    // one is told, so a veto leaves no page half cancelled.
    for (PropertyPage *p : std::as_const(m_pages))
        if (p->m_initialized && !p->OnQueryCancel())
            return;
    for (PropertyPage *p : std::as_const(m_pages))
        if (p->m_initialized)
            p->OnCancel();
    // QDialog::reject() would end with 0 instead of IDCANCEL.
    done(IDCANCEL);
}

int PropertySheet::DoModal()
{
    return execModal(this);
}

} // namespace pf::ui
