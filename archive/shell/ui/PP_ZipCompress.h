#pragma once
// The first page of the "Velunor Archive" compress sheet: the archive's
// folder and name, what to do when it exists, a password and the options.
// It validates on the sheet's OK (Apply does not validate) and never writes
// the settings back.

#include "archive/shell/ui/ArchivePage.h"
#include "platform/core/Types.h"

#include <QStringList>

class CPP_ZipComment;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "name.ext" with its extension made ".exe" or ".zip"; an empty name stays.
QString ForceArchiveExtension(const QString &name, bool selfExtracting);
// A volume size typed by the user: a positive decimal number, else `previous`.
int ParseVolumeSize(const QString &text, int previous);
// The open-file dialog for an archive or self-extractor; empty when canceled.
QString OpenArchiveFileDialog(QWidget *owner, bool exe, const QString &fileName, const QString &folder);

class CPP_ZipCompress : public CArchivePage
{
public:
    CPP_ZipCompress();

    // Given by the creator.
    QString m_strDefaultDirectory;
    QString m_strArchiveName;
    QStringList m_files;
    CPP_ZipComment *m_pCommentPage = nullptr;

    // Values.
    QString m_strDirectory;
    QString m_strPassword;
    QString m_strPassword2;
    pf::u32 m_nStoreFullPath = 0;
    pf::u32 m_nDeleteSource = 0;
    int m_nCompressionMethod = 0;
    pf::u32 m_nSelfExtracting = 0;
    pf::u32 m_nMultiVolume = 0;
    int m_nVolumeSize = 1440;
    int m_nAction = 0;
    int m_nSavedAction = 0;
    pf::u32 m_nConfirm = 0;
    pf::u32 m_nArchiveExists = 0;
    QString m_strArchivePath;

    // The action with the confirm flag in bit 28 when the archive exists and
    // one of the six real actions is chosen; else 0 (a new archive).
    pf::u32 resultFlags() const;
    // The full path the page validated (directory, '/', name).
    QString targetPath() const;

    void OnInitDialog() override;
    bool OnApply(bool closing) override;

    void ComputeArchiveExists();
    void ReadComment();
    void UpdateControls();

protected:
    void OnBrowse() override;

private:
    void readValues();
    QString directoryOrDefault() const;
    bool refuse(QWidget *focus, const QString &text, unsigned icon = 0x30);

    QString m_strLastArchiveRead;
    QString m_strPseudoAction;
    QComboBox *m_directory = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_action = nullptr;
    QCheckBox *m_confirm = nullptr;
    QLineEdit *m_pass1 = nullptr;
    QLineEdit *m_pass2 = nullptr;
    QComboBox *m_method = nullptr;
    QCheckBox *m_fullPath = nullptr;
    QCheckBox *m_sfx = nullptr;
    QCheckBox *m_multi = nullptr;
    QComboBox *m_volume = nullptr;
};
