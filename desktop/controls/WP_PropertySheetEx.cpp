/*
 * Runs a wizard by passing each button press to the active page and acting on its answer. Real
 * clicks and PressButton share one path, which checks the button and then goes to step, finish or
 * reject; these call the page's virtual handlers before m_current moves or the dialog closes. The
 * look of the buttons is worked out afresh in updateButtons from m_buttons and m_finishText.
 * Opening work runs once, guarded by m_initDone, from DoModal or the first show event, so pages
 * and the two switches must be set before that.
 */
#include "desktop/controls/WP_PropertySheetEx.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

CWP_PropertySheetEx::CWP_PropertySheetEx(const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_caption(caption)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    m_back = new QPushButton(QStringLiteral("< &Back"), this);
    m_next = new QPushButton(QStringLiteral("&Next >"), this);
    m_finish = new QPushButton(QStringLiteral("Finish"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    pf::ui::setControlId(m_back, ID_WIZBACK);
    pf::ui::setControlId(m_next, ID_WIZNEXT);
    pf::ui::setControlId(m_finish, ID_WIZFINISH);
    pf::ui::setControlId(m_cancel, IDCANCEL);
    for (QPushButton *b : { m_back, m_next, m_finish, m_cancel }) {
        // Qt would otherwise make whichever button has focus the default one; updateButtons alone
        // chooses it here.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertSpacing(buttons->indexOf(m_cancel), 8);
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, [this] { PressButton(ID_WIZBACK); });
    connect(m_next, &QPushButton::clicked, this, [this] { PressButton(ID_WIZNEXT); });
    connect(m_finish, &QPushButton::clicked, this, [this] { PressButton(ID_WIZFINISH); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { PressButton(IDCANCEL); });
    updateButtons();
}

void CWP_PropertySheetEx::AddPage(WizardPage *page)
{
    page->m_sheet = this;
    m_pages.append(page);
    m_stack->addWidget(page);
}

bool CWP_PropertySheetEx::SetActivePage(int index)
{
    // value() gives null for an index outside the list, so -1 and past-the-end indexes are refused
    // here.
    WizardPage *page = m_pages.value(index);
    if (!page)
        return false;
    if (!page->m_initialised) {
        // Set before the call, so a page that activates itself again from OnInitDialog is not
        // initialised twice.
        page->m_initialised = true;
        page->OnInitDialog();
    }
    const int previous = m_current;
    // The page is already current while OnSetActive runs, so its handler sees itself through
    // GetActivePage; a refusal puts the previous index and page back.
    m_current = index;
    m_stack->setCurrentWidget(page);
    if (!page->OnSetActive()) {
        m_current = previous;
        if (WizardPage *back = m_pages.value(previous))
            m_stack->setCurrentWidget(back);
        return false;
    }
    // A sheet without a caption of its own shows the active page's.
    if (m_caption.isEmpty() && !page->caption().isEmpty())
        setWindowTitle(page->caption());
    updateButtons();
    return true;
}

void CWP_PropertySheetEx::SetWizButtons(unsigned flags)
{
    m_buttons = flags;
    // Flags and finish text exclude each other: a caller wanting both must call SetFinishText
    // last, or its text is lost here.
    m_finishText.clear();
    updateButtons();
}

void CWP_PropertySheetEx::SetFinishText(const QString &text)
{
    m_finishText = text;
    updateButtons();
}

void CWP_PropertySheetEx::updateButtons()
{
    const bool finishText = !m_finishText.isEmpty();
    // Next and Finish share one place. Flags 5 (Back and Finish) show Back enabled, hide Next and
    // show Finish enabled; flags 9 differ only in that Finish is disabled. A finish text overrides
    // the flags, hiding Back and Next.
    const bool finishShown = finishText || (m_buttons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH));
    m_back->setVisible(!finishText);
    m_back->setEnabled(m_buttons & PSWIZB_BACK);
    m_next->setVisible(!finishShown);
    m_next->setEnabled(m_buttons & PSWIZB_NEXT);
    m_finish->setVisible(finishShown);
    m_finish->setEnabled(finishText || (m_buttons & PSWIZB_FINISH));
    m_finish->setText(finishText ? m_finishText : QStringLiteral("Finish"));
    QPushButton *preferred = finishShown ? m_finish : m_next;
    preferred->setDefault(preferred->isEnabled());
}

void CWP_PropertySheetEx::PressButton(int id)
{
    switch (id) {
    case ID_WIZBACK:
        // isVisible is also false while the sheet itself is not shown, so Back, Next and Finish do
        // nothing before then; Cancel has no such test.
        if (m_back->isVisible() && m_back->isEnabled())
            step(false);
        break;
    case ID_WIZNEXT:
        if (m_next->isVisible() && m_next->isEnabled())
            step(true);
        break;
    case ID_WIZFINISH:
        if (m_finish->isVisible() && m_finish->isEnabled())
            finish();
        break;
    case IDCANCEL:
        reject();
        break;
    default:
        break;
    }
}

int CWP_PropertySheetEx::IndexOfPageId(int id) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->pageId() == id && id != 0)
            return i;
    return -1;
}

void CWP_PropertySheetEx::step(bool forward)
{
    WizardPage *page = GetActivePage();
    if (!page)
        return;
    const int answer = forward ? page->OnWizardNext() : page->OnWizardBack();
    if (answer == -1)
        return;
    // From index 2, answer 0 to Next gives 3. Answer 105 gives the index of the page with id 105;
    // without such a page it is taken as an index, and the range test below rejects it in a
    // shorter wizard. An id wins over an equal index.
    int target = answer == 0 ? m_current + (forward ? 1 : -1) : answer;
    if (const int byId = answer > 0 ? IndexOfPageId(answer) : -1; byId >= 0)
        target = byId;
    // The range is tested first, so a page is not asked to leave when there is nowhere to go.
    if (target < 0 || target >= m_pages.size() || !page->OnKillActive())
        return;
    SetActivePage(target);
}

void CWP_PropertySheetEx::finish()
{
    WizardPage *page = GetActivePage();
    if (page && !page->OnWizardFinish())
        return;
    done(ID_WIZFINISH);
}

// Qt also comes here for Escape and the window's close button, so they get the same OnQueryCancel
// question. Closing through done gives the result 2 instead of QDialog's usual 0.
void CWP_PropertySheetEx::reject()
{
    WizardPage *page = GetActivePage();
    if (page && !page->OnQueryCancel())
        return;
    done(IDCANCEL);
}

void CWP_PropertySheetEx::OnInitDialog()
{
    // A page activated before opening is kept as the starting page.
    if (m_current < 0)
        SetActivePage(0);
    if (m_bOffsetPlacement) {
        if (const QScreen *screen = this->screen())
            move(offsetPlacement(frameGeometry(), screen->availableGeometry()));
    }
    // Comes after the activation because a page's OnSetActive may set the buttons itself and would
    // undo this.
    if (m_bFinishOnly) {
        SetWizButtons(PSWIZB_FINISH);
        SetFinishText(pf::loadString(IDS_OK));
    }
}

void CWP_PropertySheetEx::showEvent(QShowEvent *event)
{
    if (!m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

int CWP_PropertySheetEx::DoModal()
{
    // Prepares the first page before the modal run begins; the show event then finds the flag set
    // and skips it.
    if (!m_initDone) {
        m_initDone = true;
        OnInitDialog();
    }
    return pf::ui::execModal(this);
}

QPoint CWP_PropertySheetEx::offsetPlacement(const QRect &frame, const QRect &screen)
{
    auto shift = [](int end, int screenEnd) {
        const int room = screenEnd - end;
        // With a screen end of 1920, a sheet ending at 600 moves 70, one ending at 1900 moves 20,
        // and one ending at 1950 has room -30 and moves back by 30.
        return room > 0 ? qMin(room, 70) : room;
    };
    // Position plus size gives the exclusive edge; QRect::right() would be one less.
    const int right = frame.x() + frame.width();
    const int bottom = frame.y() + frame.height();
    return { frame.x() + shift(right, screen.x() + screen.width()),
        frame.y() + shift(bottom, screen.y() + screen.height()) };
}
