#pragma once
// The "General" page of the "Velunor Archive Preferences" sheet: the
// defaults the Compress page starts with and the folder into which archive
// items are extracted for opening, stored in the settings record on Apply;
// the folder's history keeps the last ten under "History\TempPath".
// ShowArchivePreferences builds the whole sheet (General, File
// Associations, View, About).

#include "archive/shell/ui/ArchivePage.h"
#include "platform/core/Types.h"

class QCheckBox;
class QComboBox;

class CPP_Preferences : public CArchivePage
{
public:
    CPP_Preferences();

    int m_nUseSystemTemp = 0; // held in memory only: the box starts cleared
    QString m_strTempPath;
    int m_nAction = 1;
    int m_nConfirm = 1;
    int m_nMethod = 0;
    int m_nFullPath = 0;
    int m_nSelfExtracting = 0;
    int m_nMultiVolume = 0;
    QString m_strVolumeSize;
    int m_nVolumeSize = 1440;
    pf::u32 m_nDeleteSource = 0;
    bool m_bChanged = false;

    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnApply(bool closing) override;
    bool OnQueryCancel() override;

    // The system's temporary folder as the page shows it.
    static QString SystemTempPath();
    // The "TempPath" history into the box (values "Path_1".."Path_10", only
    // string values); the count.
    static int LoadTempPathHistory(QComboBox *box);
    // The box's text first, then each item that differs from it (ignoring
    // case), at most ten values; an empty text writes nothing.
    static void SaveTempPathHistory(QComboBox *box);

protected:
    void OnBrowse() override;

private:
    void readValues();
    void updateControls();
    void changed();
    void onVolumeSizeEdited();

    QCheckBox *m_useSystem = nullptr;
    QComboBox *m_path = nullptr;
    QComboBox *m_action = nullptr;
    QCheckBox *m_confirm = nullptr;
    QComboBox *m_method = nullptr;
    QCheckBox *m_fullPath = nullptr;
    QCheckBox *m_sfx = nullptr;
    QCheckBox *m_multi = nullptr;
    QComboBox *m_volume = nullptr;
};

// The preferences sheet, modal over `owner`; IDOK or IDCANCEL.
int ShowArchivePreferences(QWidget *owner);
