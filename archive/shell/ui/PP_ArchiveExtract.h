#pragma once
// The first page of the archive view's Extract sheet: the target directory
// and, when the chosen items hold encrypted entries, the password. The
// builder extracts the marked entries after OK (into the archive's folder
// when the target stays empty).

#include "archive/shell/ui/ArchivePage.h"

class ALEntryList;
class QComboBox;
class QLineEdit;

class CPP_ArchiveExtract : public CArchivePage
{
public:
    CPP_ArchiveExtract();

    QString m_strDirectory;
    QString m_strArchiveName;
    int m_nArchiveType = 0;
    int m_nMultiVolume = 0;
    ALEntryList *m_pEntries = nullptr;

    QString m_strPassword;
    QString m_strTargetDirectory;
    bool m_bHasEncrypted = false;

    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnApply(bool closing) override;

protected:
    void OnBrowse() override;

private:
    QString m_strLastAutoTarget;
    QLineEdit *m_password = nullptr;
    QComboBox *m_target = nullptr;
};
