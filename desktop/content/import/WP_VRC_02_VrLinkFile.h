#pragma once
// The data-file page: an empty tree or an existing links data file (".vrt"
// appended when missing), chosen from the history or a file dialog and
// checked as it is typed; leaving with Next asks the links library too.

#include "desktop/content/import/WP_VRC_Common.h"

class CWP_VRC_02_VrLinkFile : public CWP_VRC_Common
{
public:
    enum {
        IDC_HEADER = 7041,
        IDC_LABEL = 7042,
        IDC_STATUS = 7044,
        IDC_EMPTY_TREE = 7045,
        IDC_EXISTING_FILE = 7046,
        IDC_DATA_FILE = 7047,
        ID_SELECT_FILE = 51190,
        ID_CREATE_FILE = 51191,
    };

    explicit CWP_VRC_02_VrLinkFile(CZR_LinksImportContext *context);

    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

    // Checks the combo box's text (or `text`); with forceExtension ".vrt"
    // is appended first. True when the page may be left.
    bool Validate(bool forceExtension, bool askLibrary, const QString *text = nullptr);
    void OnSelectFile();

    QString m_strPath;
    bool m_bUseExisting = false;

private:
    void updateState();
    void onRadio();

    QRadioButton *m_empty = nullptr;
    QRadioButton *m_existing = nullptr;
};
