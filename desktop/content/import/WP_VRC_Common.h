#pragma once
// The base of the links-data import wizard's pages: the wizard's caption,
// the context the pages read and fill, and the standard tooltips of the
// page's controls. Controls carry their ids as object names.

#include "desktop/controls/WizardPage.h"

#include <QColor>
#include <QString>

class CCtrlCaptionStatic;
class CZR_LinksImportContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;

class CWP_VRC_Common : public WizardPage
{
public:
    explicit CWP_VRC_Common(CZR_LinksImportContext *context, QWidget *parent = nullptr);

    void OnInitDialog() override;

    static const QColor kDarkBlue;
    static const QColor kRed;

protected:
    // The controls of the data-file and icon-folder pages: a header, two
    // radio buttons, an optional check box, a labelled editable combo box
    // with Select and Create buttons, and the validation text.
    struct ChooserIds
    {
        int header, first, second, check, label, combo, select, create, status;
    };
    struct ChooserTexts
    {
        QString first, second, check, label;
    };
    void buildChooser(const ChooserIds &ids, const ChooserTexts &texts);
    // Shows a text in the combo box without it counting as the user's edit.
    void writeCombo(const QString &text);
    // A validation text in its colour.
    static void setStatus(QLabel *label, const QString &text, const QColor &color);

    CCtrlCaptionStatic *m_header = nullptr;
    QRadioButton *m_first = nullptr;
    QRadioButton *m_second = nullptr;
    QCheckBox *m_check = nullptr;
    QComboBox *m_combo = nullptr;
    QToolButton *m_select = nullptr;
    QToolButton *m_create = nullptr;
    QLabel *m_status = nullptr;
    bool m_bWriting = false;

    CZR_LinksImportContext *m_pContext;
};
