#pragma once
// The icon-folder page: no icons, or the icons of a folder (the data file's
// "Icons" subfolder or one chosen from the history or the folder chooser),
// with the count of its icons; a missing folder can be made here.

#include "desktop/content/import/WP_VRC_Common.h"

class CWP_VRC_03_VrIcons : public CWP_VRC_Common
{
public:
    enum {
        IDC_HEADER = 7051,
        IDC_LABEL = 7052,
        IDC_STATUS = 7054,
        IDC_NO_ICONS = 7055,
        IDC_USE_ICONS = 7056,
        IDC_FOLDER = 7057,
        IDC_USE_SUBFOLDER = 7058,
        ID_SELECT_FOLDER = 51143,
        ID_CREATE_FOLDER = 51145,
    };

    explicit CWP_VRC_03_VrIcons(CZR_LinksImportContext *context);

    void OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

    // True when the page may be left.
    bool Validate(const QString *text = nullptr);
    void OnSelectFolder();
    void OnCreateFolder();
    // The folder the page examines: the subfolder or the chosen folder.
    QString examinedFolder() const;

    QString m_strFolder;
    bool m_bUseSubfolder = false;
    bool m_bImportIcons = false;
    QString m_strSubfolder;

private:
    void updateState();
    bool importing() const;

    QRadioButton *m_none = nullptr;
    QRadioButton *m_use = nullptr;
    QCheckBox *m_subfolder = nullptr;
};
