/*
 * Builds the cleanup dialog around a reusable panel of boxes and returns the user's selection.
 * askCleanup puts the dialog on the stack; its constructor loads the initial choice into the
 * panel, and from then on each click travels through the panel's `changed` signal to the enabling
 * of the accept button. The widgets themselves hold the selection, and choice() reads them afresh
 * at each call. The one extra piece of state is m_allWas, which has to follow m_all for clicked()
 * to work.
 */
#include "desktop/states/ui/DlgCleanupSystem.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The highlight colour is read once, when the label is made. The label has no parent until a
// layout takes it.
QLabel *header(const QString &text, int id)
{
    auto *label = new QLabel(text);
    pf::ui::setControlId(label, id);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    label->setPalette(p);
    return label;
}

} // namespace

CCleanupBoxes::CCleanupBoxes(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto box = [](const QString &text, int id) {
        auto *b = new QCheckBox(text);
        pf::ui::setControlId(b, id);
        return b;
    };
    layout->addWidget(header(QStringLiteral("What should be removed"), 6603));
    m_all = box(QStringLiteral("Clean &All"), IDC_ALL);
    m_cookies = box(QStringLiteral("&Cookies"), IDC_COOKIES);
    m_history = box(QStringLiteral("&History (always all entries will be removed)"), IDC_HISTORY);
    m_files = box(QStringLiteral("&Temporary Internet Files"), IDC_FILES);
    m_typed = box(QStringLiteral("Typed in &Addresses"), IDC_TYPED);
    layout->addWidget(m_all);
    for (QCheckBox *b : { m_cookies, m_history, m_files, m_typed }) {
        b->setContentsMargins(20, 0, 0, 0);
        layout->addWidget(b);
    }
    layout->addWidget(header(QStringLiteral("Which entries should be removed"), 6601));
    m_removeAll = new QRadioButton(QStringLiteral("&Remove all entries"));
    pf::ui::setControlId(m_removeAll, IDC_REMOVE_ALL);
    m_onlyNew = new QRadioButton(QStringLiteral("R&emove only entries added in this session"));
    pf::ui::setControlId(m_onlyNew, IDC_ONLY_NEW);
    layout->addWidget(m_removeAll);
    layout->addWidget(m_onlyNew);
    // `clicked` comes from a user's action and not from setChecked, so the copying in clicked()
    // does not trigger it again and setChoice stays silent.
    for (QCheckBox *b : { m_all, m_cookies, m_history, m_files, m_typed })
        connect(b, &QCheckBox::clicked, this, [this] { clicked(); });
    // The two buttons share a parent and exclude each other; the one that is cleared sends no
    // `clicked`, so a choice reports once.
    for (QRadioButton *r : { m_removeAll, m_onlyNew })
        connect(r, &QRadioButton::clicked, this, &CCleanupBoxes::changed);
    updateStates();
}

void CCleanupBoxes::setChoice(const ICleanupUi::Choice &c)
{
    m_all->setChecked(c.cleanAll);
    m_cookies->setChecked(c.cookies);
    m_history->setChecked(c.history);
    m_files->setChecked(c.temporaryFiles);
    m_typed->setChecked(c.typedAddresses);
    (c.onlyNew ? m_onlyNew : m_removeAll)->setChecked(true);
    // Keeps the remembered state in step with the loaded one. With cleanAll loaded as true and
    // m_allWas left at false, unticking Clean All would compare false with false and leave the
    // four boxes checked.
    m_allWas = m_all->isChecked();
    updateStates();
}

// Serves all five check boxes and finds out by comparison whether Clean All was the one clicked.
// Ticking it compares true with false, so the four boxes follow. Ticking only the cookies box
// compares false with false and copies nothing; without the test that new tick would be wiped at
// once.
void CCleanupBoxes::clicked()
{
    // "Clean All" carries the four single boxes with it.
    if (m_all->isChecked() != m_allWas)
        for (QCheckBox *b : { m_cookies, m_history, m_files, m_typed })
            b->setChecked(m_all->isChecked());
    m_allWas = m_all->isChecked();
    updateStates();
    emit changed();
}

void CCleanupBoxes::updateStates()
{
    for (QCheckBox *b : { m_cookies, m_history, m_files, m_typed })
        b->setEnabled(!m_all->isChecked());
}

// Disabled boxes are read too: after a click that ticks Clean All, the result has cleanAll and all
// four single flags set.
ICleanupUi::Choice CCleanupBoxes::choice() const
{
    ICleanupUi::Choice c;
    c.cleanAll = m_all->isChecked();
    c.cookies = m_cookies->isChecked();
    c.history = m_history->isChecked();
    c.temporaryFiles = m_files->isChecked();
    c.typedAddresses = m_typed->isChecked();
    c.onlyNew = m_onlyNew->isChecked();
    return c;
}

CDlgCleanupSystem::CDlgCleanupSystem(
    QWidget *parent, const ICleanupUi::Choice &initial, const QString &cancelText)
    : QDialog(parent)
    , m_boxes(new CCleanupBoxes)
{
    setObjectName(QStringLiteral("27124"));
    setWindowTitle(QStringLiteral("Cleanup System"));
    auto *layout = new QVBoxLayout(this);
    m_boxes->setChoice(initial);
    layout->addWidget(m_boxes);
    auto *line = new QFrame;
    pf::ui::setControlId(line, 6610);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QStringLiteral("Do Cleanup"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // An empty text keeps the standard caption of the Cancel button.
    if (!cancelText.isEmpty())
        cancel->setText(cancelText);
    pf::ui::setControlId(m_ok, 1);
    pf::ui::setControlId(cancel, 2);
    m_ok->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // "Do Cleanup" while one box is checked.
    const auto enableOk = [this] { m_ok->setEnabled(m_boxes->choice().any()); };
    connect(m_boxes, &CCleanupBoxes::changed, this, enableOk);
    // Loading the initial choice sent no `changed`, so the first state of the button has to be set
    // by hand.
    enableOk();
}

bool CDlgCleanupSystem::DoModal()
{
    return pf::ui::execModal(this) == QDialog::Accepted;
}

std::optional<ICleanupUi::Choice> CCleanupUi::askCleanup(const Choice &initial, const QString &cancelText)
{
    CDlgCleanupSystem dialog(m_owner, initial, cancelText);
    // Cancelling gives no value at all, which callers can tell apart from a returned choice.
    if (!dialog.DoModal())
        return std::nullopt;
    return dialog.choice();
}
