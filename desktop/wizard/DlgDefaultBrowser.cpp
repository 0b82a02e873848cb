/*
 * Builds a small Yes/No question box and runs it modally, turning the way it was closed into one
 * of three codes. The constructor lays out the widgets once; each run then loads the check box
 * from the public field, places the window if a splash rectangle was set, and blocks. Both buttons
 * end in the same handler, which copies the box back to the field before closing.
 */
#include "desktop/wizard/DlgDefaultBrowser.h"

#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

CDlgDefaultBrowser::CDlgDefaultBrowser(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Velunor Desktop"));
    setObjectName(QStringLiteral("689"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    const QIcon appIcon = QApplication::windowIcon().isNull()
        ? style()->standardIcon(QStyle::SP_MessageBoxQuestion)
        : QApplication::windowIcon();
    icon->setPixmap(appIcon.pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    auto *texts = new QVBoxLayout;
    auto *first = new QLabel(QStringLiteral("Velunor Desktop is not currently your default browser."), this);
    pf::ui::setControlId(first, 3980);
    QFont bold = first->font();
    bold.setBold(true);
    first->setFont(bold);
    auto *second = new QLabel(QStringLiteral("Would you like to make it your default browser?"), this);
    pf::ui::setControlId(second, 3981);
    texts->addWidget(first);
    texts->addWidget(second);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    m_check = new QCheckBox(QStringLiteral("&Always perform this check when starting Velunor Desktop"), this);
    pf::ui::setControlId(m_check, IDC_ALWAYS);
    layout->addWidget(m_check);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *yes = new QPushButton(QStringLiteral("Yes"), this);
    pf::ui::setControlId(yes, IDYES_);
    yes->setDefault(true);
    auto *no = new QPushButton(QStringLiteral("No"), this);
    pf::ui::setControlId(no, IDNO_);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    layout->addLayout(buttons);
    connect(yes, &QPushButton::clicked, this, [this] { answer(IDYES_); });
    connect(no, &QPushButton::clicked, this, [this] { answer(IDNO_); });
}

void CDlgDefaultBrowser::answer(int result)
{
    // Read before done() ends the modal run, so the caller finds the new value once DoModal
    // returns.
    m_bAlwaysCheck = m_check->isChecked();
    done(result);
}

QPoint CDlgDefaultBrowser::PositionBelowSplash(QSize dialog, const QRect &splash, const QRect &screen)
{
    const int x = splash.left() + (splash.width() - dialog.width()) / 2;
    // Top plus height, because QRect::bottom() is one pixel less than the true edge.
    int y = splash.top() + splash.height();
    const int lowest = screen.top() + screen.height() - 30 - dialog.height();
    // With a screen 1080 high from 0 and a dialog 150 high, lowest is 900: a splash ending at 950
    // gets y = 900 and is overlapped by 50 pixels. Only y is limited, x is not.
    if (y > lowest)
        y = lowest;
    return { x, y };
}

int CDlgDefaultBrowser::DoModal()
{
    m_check->setChecked(m_bAlwaysCheck);
    if (m_splash.isValid()) {
        // The size must be settled first, as the centring and the bottom limit are worked out from
        // it.
        adjustSize();
        const QScreen *screen = QGuiApplication::screenAt(m_splash.center());
        // screenAt gives null when the splash's centre lies on no screen; the 16384-pixel square
        // then stands in.
        const QRect area = screen ? screen->geometry() : QRect(QPoint(), QSize(1 << 14, 1 << 14));
        move(PositionBelowSplash(frameGeometry().size(), m_splash, area));
    }
    const int result = pf::ui::execModal(this);
    // Escape ends the dialog with QDialog::Rejected, 0, which becomes 2 here.
    return result == IDYES_ || result == IDNO_ ? result : 2;
}
