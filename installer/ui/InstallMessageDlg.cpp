/*
 * Builds the installer's message box and turns the button pressed into a result code. The
 * constructor only creates the widgets; the texts, icon, caption and focus are set once, just
 * before the box is first shown. The caller must therefore fill in m_strMessage, and call
 * SetErrorOnly() for an error, before DoModal().
 */
#include "installer/ui/InstallMessageDlg.h"

#include "platform/ui/ModalResponder.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/RDInst.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Serves both as the label's fixed width and as the wrap width when the text is measured, so the
// two agree.
constexpr int kTextWidth = 300;
}

CInstallMessageDlg::CInstallMessageDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("139"));
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("1059"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("1060"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setFixedWidth(kTextWidth);
    m_yes = new QPushButton(QStringLiteral("&Yes"), this);
    m_yes->setObjectName(QStringLiteral("1"));
    m_no = new QPushButton(QStringLiteral("&No"), this);
    m_no->setObjectName(QStringLiteral("1058"));
    connect(m_yes, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(IDC_NO); });

    auto *top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The box follows the size hint of its contents, so the minimum height set later in
    // OnInitDialog() enlarges it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CInstallMessageDlg::SetErrorOnly()
{
    // The three flags go together: No is hidden, the remaining button gets the default and the
    // focus, and the error icon and caption are used.
    m_bOkOnly = m_bYesDefault = m_bError = true;
}

int CInstallMessageDlg::DoModal()
{
    OnInitDialog();
    const int r = pf::ui::execModal(this);
    // A rejected QDialog yields 0, so Escape comes out as 2, while 1 and IDC_NO pass through
    // unchanged.
    return r == 1 || r == IDC_NO ? r : 2;
}

void CInstallMessageDlg::showEvent(QShowEvent *event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CInstallMessageDlg::OnInitDialog()
{
    // Both DoModal() and showEvent() come here, so the flag keeps the second call from repeating
    // the setup.
    if (m_initDone)
        return;
    m_initDone = true;
    m_text->setText(m_strMessage);
    const QStyle::StandardPixmap icon
        = m_bError ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxQuestion;
    m_icon->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    setWindowTitle(pf::loadString(m_bError ? IDS_ERROR_CAPTION : IDS_WARNING_CAPTION));
    // At least two lines high, so the buttons never cover a short text.
    const QFontMetrics metrics(m_text->font());
    // Despite its name this is a height in pixels, not a line count. With a font 16 pixels high, a
    // one-line text gives max(16, 32) + 2 = 34.
    const int lines = metrics
                          .boundingRect(QRect(0, 0, kTextWidth, 10000), Qt::TextWordWrap | Qt::TextExpandTabs,
                              m_strMessage)
                          .height();
    m_text->setMinimumHeight(qMax(lines, 2 * metrics.height()) + 2);
    if (m_bOkOnly) {
        m_no->hide();
        m_yes->setText(pf::loadString(IDS_OK_BUTTON));
    }
    if (m_bYesDefault) {
        m_no->setDefault(false);
        m_yes->setDefault(true);
        m_yes->setFocus();
    } else {
        m_yes->setDefault(true);
        // Yes stays the marked default, but the focus rests on No, so pressing Space declines.
        m_no->setFocus();
    }
}
