/*
 * Three small widgets that report back through members or callbacks. The delete warning copies its
 * members into the controls in DoModal and reads the check box back in answer(). The two edits
 * watch the application's focusChanged signal, which names both the widget losing the focus and
 * the one taking it.
 */
#include "desktop/controls/SmallEditHelpers.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CDlgDeleteWarning::CDlgDeleteWarning(QWidget *parent)
    : QDialog(parent)
{
    pf::ui::setControlId(this, 287);
    setWindowTitle(QStringLiteral("Velunor Desktop Warning"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    pf::ui::setControlId(icon, IDC_ICON);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    top->addWidget(icon);
    auto *texts = new QVBoxLayout;
    m_label = new QLabel(QStringLiteral("Deleting:"), this);
    pf::ui::setControlId(m_label, IDC_LABEL);
    m_item = new QLabel(this);
    // Plain, so that an item name containing markup is shown as it is written.
    m_item->setTextFormat(Qt::PlainText);
    pf::ui::setControlId(m_item, IDC_ITEM);
    texts->addWidget(m_label);
    texts->addWidget(m_item);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    m_check = new QCheckBox(QStringLiteral("Don't show this warning again"), this);
    pf::ui::setControlId(m_check, IDC_DONTSHOW);
    layout->addWidget(m_check);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *yes = new QPushButton(QStringLiteral("&Yes"), this);
    pf::ui::setControlId(yes, 1);
    auto *no = new QPushButton(QStringLiteral("&No"), this);
    pf::ui::setControlId(no, IDNO_);
    row->addWidget(yes);
    row->addWidget(no);
    layout->addLayout(row);
    connect(yes, &QPushButton::clicked, this, [this] { answer(1); });
    connect(no, &QPushButton::clicked, this, [this] { answer(2); });
    // Enter alone keeps the object.
    no->setDefault(true);
    no->setFocus();
}

void CDlgDeleteWarning::answer(int result)
{
    // Both buttons pass here; Escape and the close box don't, so they leave m_bDontShowAgain as it
    // was.
    m_bDontShowAgain = m_check->isChecked();
    done(result);
}

int CDlgDeleteWarning::DoModal()
{
    if (!m_strLabel.isEmpty())
        m_label->setText(m_strLabel);
    m_item->setText(m_strItem);
    m_check->setChecked(m_bDontShowAgain);
    auto *no = pf::ui::findControl<QPushButton>(this, IDNO_);
    // Set again for each run, as a click in an earlier one may have left the focus on Yes.
    no->setDefault(true);
    no->setFocus();
    const int r = pf::ui::execModal(this);
    // Escape ends a QDialog with 0, which counts as No.
    return r == 1 ? 1 : 2;
}

CCtrlNotifyEdit::CCtrlNotifyEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The focus change names the window that takes the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // `now` is null when the focus leaves the application, so the callback must accept a null
        // window.
        if (old == this && onKillFocus)
            onKillFocus(this, now);
    });
}

CCtrlEditDoneCombo::CCtrlEditDoneCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Keys typed in an editable combo box go to its line edit, so Enter has to be caught there.
    lineEdit()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // The focus moving between the box and its own edit field is not leaving.
        const bool wasHere = old && (old == this || isAncestorOf(old));
        const bool isHere = now && (now == this || isAncestorOf(now));
        if (wasHere && !isHere)
            report(); // the user left the box
    });
}

void CCtrlEditDoneCombo::report()
{
    // Silent until SetEditDone has given a callback. Enter and then leaving report twice, even for
    // the same text.
    if (m_done)
        m_done(m_data, m_data, 3, -1, 0);
}

bool CCtrlEditDoneCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                report();
                // The line edit never sees the key, so the combo box adds no item for the text and
                // a dialog's default button isn't pressed.
                return true; // the Enter goes no further
            }
        }
    }
    return QComboBox::eventFilter(watched, event);
}
