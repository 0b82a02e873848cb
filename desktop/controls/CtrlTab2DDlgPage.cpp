/*
 * Runs the life of a tab page and its part in keyboard travel. ActivatePage places the page under
 * its parent, has OnInitDialog build the controls once, shows the page and reports to the dialog;
 * DeactivatePage only reports and does not hide it. Tab movement works from a list gathered afresh
 * on each call, so controls that have since been hidden or disabled drop out.
 */
#include "desktop/controls/CtrlTab2DDlgPage.h"

#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "platform/ui/strings/StringTable.h"

#include <QApplication>
#include <QKeyEvent>

CCtrlTab2DDlgPage::CCtrlTab2DDlgPage(int templateId, QWidget *parent, bool autoDelete)
    : QWidget(parent)
    , m_bAutoDelete(autoDelete)
    , m_nTemplateId(templateId)
{
    hide();
}

CCtrlTab2DDlgPage::~CCtrlTab2DDlgPage() = default;

bool CCtrlTab2DDlgPage::OnInitDialog()
{
    return true;
}

bool CCtrlTab2DDlgPage::ActivatePage(QWidget *parent, CCtrlTab2D *tabCtrl)
{
    m_pTabCtrl = tabCtrl;
    // setParent hides a widget, so this has to come before show() below.
    if (parent && parentWidget() != parent)
        setParent(parent);
    if (!m_bCreated) {
        m_bCreated = true;
        // Building the page never pulls the focus away from the strips or
        // the dialog's buttons.
        QWidget *focus = QApplication::focusWidget();
        if (!OnInitDialog()) {
            // Clearing the flag lets the next activation try OnInitDialog again; this one ends
            // with the page neither shown nor reported to the dialog.
            m_bCreated = false;
            return false;
        }
        if (focus && QApplication::focusWidget() != focus && tabCtrl && tabCtrl->GetFocusArea() != 3)
            focus->setFocus(Qt::OtherFocusReason);
    }
    setEnabled(true);
    if (tabCtrl)
        tabCtrl->RecalcLayout(-1, -1);
    show();
    if (m_pDlg)
        m_pDlg->NotifyPageActivation(this, true);
    return true;
}

bool CCtrlTab2DDlgPage::DeactivatePage()
{
    if (m_pDlg)
        m_pDlg->NotifyPageActivation(this, false);
    return true;
}

void CCtrlTab2DDlgPage::DestroyPage()
{
    delete this;
}

void CCtrlTab2DDlgPage::OnDataChanged(int code)
{
    if (!m_bReady)
        return;
    if (m_pfnChangeHook)
        m_pfnChangeHook(m_nChangeHookData, this);
    // Code 0 counts as a change and also sets m_bChanged; any other code reaches the dialog as
    // noChange = true.
    if (m_pDlg)
        m_pDlg->SetModified(this, code != 0);
    if (code == 0)
        m_bChanged = true;
}

QList<QWidget *> CCtrlTab2DDlgPage::tabStops() const
{
    QList<QWidget *> out;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to this
    // page, and isAncestorOf drops the widgets outside it.
    QWidget *w = const_cast<CCtrlTab2DDlgPage *>(this)->nextInFocusChain();
    while (w && w != this) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this))
            out.append(w);
        w = w->nextInFocusChain();
    }
    return out;
}

bool CCtrlTab2DDlgPage::FocusFirstControl(bool last)
{
    const QList<QWidget *> stops = tabStops();
    if (stops.isEmpty())
        return false;
    QWidget *target = last ? stops.last() : stops.first();
    target->setFocus(last ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool CCtrlTab2DDlgPage::focusNextPrevChild(bool next)
{
    const QList<QWidget *> stops = tabStops();
    QWidget *focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < stops.size(); ++i) {
        // The focus may sit in a child inside a tab stop, which then counts as that stop.
        if (stops[i] == focus || stops[i]->isAncestorOf(focus))
            at = i;
    }
    if (at < 0 || stops.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const int to = at + (next ? 1 : -1);
    // With three stops, Tab on index 2 gives 3 and tries the dialog; if that does not take the
    // focus, it wraps to index 0. Shift+Tab on index 0 gives -1 and wraps to 2.
    if (to < 0 || to >= stops.size()) {
        // Past the last (first) control: the dialog's next control, unless
        // the page keeps Tab to itself.
        if (!HandlesTabKey() && m_pDlg && m_pDlg->FocusNextAfterPage(!next))
            return true;
        stops[next ? 0 : stops.size() - 1]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void CCtrlTab2DDlgPage::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc inside a page never end it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // An accepted key does not travel up to the QDialog, which would press its default button
        // or reject.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CCtrlTab2DDlgPage::AddToolTip(QWidget *control, int stringId)
{
    if (control)
        control->setToolTip(toolTipText(stringId));
}

bool CCtrlTab2DDlgPage::event(QEvent *e)
{
    // Inside a dialog the dialog offers every message to the hook.
    if (!m_pDlg && m_pfnMsgHook && m_pfnMsgHook(m_nMsgHookData, e, this))
        return true;
    return QWidget::event(e);
}

QString CCtrlTab2DDlgPage::toolTipText(int id)
{
    if (id == 0)
        return {};
    const QString text = pf::StringTable::text(id);
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    return nl < 0 ? QString() : text.mid(nl + 1).left(79);
}
