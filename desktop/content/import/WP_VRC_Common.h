#pragma once
// The base of the links-data import wizard's pages: the wizard's caption,
// the context the pages read and fill, and the standard tooltips of the
// page's controls. Controls carry their ids as object names.

#include "desktop/controls/WizardPage.h"

#include <QColor>

class CZR_LinksImportContext;
class QLabel;

class CWP_VRC_Common : public WizardPage
{
public:
    explicit CWP_VRC_Common(CZR_LinksImportContext *context, QWidget *parent = nullptr);

    void OnInitDialog() override;

    static const QColor kDarkBlue;
    static const QColor kRed;

protected:
    // A validation text in its colour.
    static void setStatus(QLabel *label, const QString &text, const QColor &color);

    CZR_LinksImportContext *m_pContext;
};
