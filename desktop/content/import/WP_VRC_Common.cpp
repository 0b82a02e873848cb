/*
 * Holds what the wizard's pages have in common: the caption, the pointer to the import context,
 * the tooltips and one chooser layout. A page passes its ids and texts to buildChooser, which
 * creates the controls and keeps them in the protected members, and later reports through
 * setStatus and writeCombo.
 */
#include "desktop/content/import/WP_VRC_Common.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "platform/ui/ColorRef.h"
#include "platform/ui/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// The value holds blue in its high byte and red in its low one: 0x800000 is blue 128, and 0x0000FF
// below is red 255.
const QColor CWP_VRC_Common::kDarkBlue = colorFromRef(0x800000);
const QColor CWP_VRC_Common::kRed = colorFromRef(0x0000FF);

CWP_VRC_Common::CWP_VRC_Common(CZR_LinksImportContext *context, QWidget *parent)
    : WizardPage(QStringLiteral("Velunor Desktop - Velunor Bookmark Conversion Wizard"), parent)
    , m_pContext(context)
{
}

void CWP_VRC_Common::OnInitDialog()
{
    setControlTips();
}

void CWP_VRC_Common::setStatus(QLabel *label, const QString &text, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setText(text);
}

void CWP_VRC_Common::buildChooser(const ChooserIds &ids, const ChooserTexts &texts)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_header = new CCtrlCaptionStatic(this);
    pf::ui::setControlId(m_header, ids.header);
    m_header->setMinimumHeight(72);
    layout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    m_first = new QRadioButton(texts.first, this);
    pf::ui::setControlId(m_first, ids.first);
    m_second = new QRadioButton(texts.second, this);
    pf::ui::setControlId(m_second, ids.second);
    body->addWidget(m_first);
    body->addWidget(m_second);
    // Without a check text there is no box and m_check stays null.
    if (!texts.check.isEmpty()) {
        m_check = new QCheckBox(texts.check, this);
        pf::ui::setControlId(m_check, ids.check);
        body->addWidget(m_check);
    }
    auto *label = new QLabel(texts.label, this);
    pf::ui::setControlId(label, ids.label);
    body->addWidget(label);
    auto *row = new QHBoxLayout;
    m_combo = new QComboBox(this);
    pf::ui::setControlId(m_combo, ids.combo);
    m_combo->setEditable(true);
    // NoInsert keeps Return from adding the typed text to the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_select = makeToolButton(ids.select, QKeySequence(Qt::CTRL | Qt::Key_S));
    m_create = makeToolButton(ids.create, QKeySequence(Qt::CTRL | Qt::Key_N));
    row->addWidget(m_combo, 1);
    row->addWidget(m_select, 0, Qt::AlignVCenter);
    row->addWidget(m_create, 0, Qt::AlignVCenter);
    body->addLayout(row);
    m_status = new QLabel(this);
    pf::ui::setControlId(m_status, ids.status);
    m_status->setWordWrap(true);
    // Room for two lines is kept free, so a short message coming or going does not shift the
    // layout.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing());
    m_status->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->addWidget(m_status);
    body->addStretch(1);
    layout->addLayout(body, 1);
}

void CWP_VRC_Common::writeCombo(const QString &text)
{
    // setEditText signals the change before it returns, so a handler that tests this flag can tell
    // the program's text from the user's.
    m_bWriting = true;
    m_combo->setEditText(text);
    m_bWriting = false;
}
