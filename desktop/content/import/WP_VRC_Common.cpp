#include "desktop/content/import/WP_VRC_Common.h"

#include "desktop/controls/ColorRef.h"

#include <QLabel>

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
