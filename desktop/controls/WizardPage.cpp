#include "desktop/controls/WizardPage.h"

WizardPage::WizardPage(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
{
}
