#pragma once
// The first page of the "Velunor Archive Decompress" sheet: extract the
// archive's files or convert a ZIP archive into volumes or a
// self-extractor. It only collects and checks; the builder reads the values
// after OK.

#include "archive/shell/ui/ArchivePage.h"

class ALEntryList;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The check of a typed target directory on OK, shared with the Extract page.
struct ArchiveTargetCheck
{
    enum class Kind {
        Empty, // ask 42093
        Existing, // accepted as it is
        Missing, // ask 42095
        Incorrect, // warn 42094
    };
    Kind kind;
    QString target; // resolved against the archive's folder
};
// "~" and "~/..." as the home folder and what is below it; other text unchanged.
QString ExpandHomeFolder(const QString &path);
ArchiveTargetCheck ResolveArchiveTarget(const QString &archiveDirectory, const QString &target);
// The whole check with its questions; `target` becomes the resolved path.
bool CheckArchiveTarget(
    pf::IUserPrompts &prompts, QWidget *owner, const QString &archiveDirectory, QString &target);
// The shell's folder chooser ("Select folder for decompressed files:") starting
// at the nearest existing folder of `start`; the chosen path, empty when canceled.
QString BrowseArchiveTarget(QWidget *owner, const QString &start);
// Fills a target combo box from the "Decompress" history and sets its text.
void FillTargetBox(QComboBox *box, const QString &text);

class CPP_ZipDecompress : public CArchivePage
{
public:
    CPP_ZipDecompress();

    // In values (set before the page is shown).
    QString m_strDirectory;
    QString m_strArchiveName;
    int m_nAction = 0; // also out
    bool m_bConversionAllowed = false;
    int m_nArchiveType = 0;
    int m_nMultiVolume = 0;
    ALEntryList *m_pEntries = nullptr;

    // Out values.
    QString m_strPassword;
    QString m_strTargetDirectory;
    int m_nConversionKind = 0;
    bool m_bDeleteSource = false;
    QString m_strFileName;
    int m_nVolumeSize = 1440;

    void OnInitDialog() override;
    bool OnKillActive() override;
    bool OnApply(bool closing) override;

    // Rules of the page (public for the sheet's builder and tests).
    void ProposeTarget(bool write);
    void UpdateFileName(bool kindOrActionChanged);
    void UpdateControls();
    bool CheckFileName();

protected:
    void OnBrowse() override;

private:
    void readControls();
    void onActionChanged();
    void onKindChanged();
    void onVolumeSizeDone();

    QString m_strLastAutoTarget;
    bool m_bHasEncrypted = false;
    QComboBox *m_action = nullptr;
    QLineEdit *m_password = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_volume = nullptr;
    QLineEdit *m_fileName = nullptr;
    QCheckBox *m_deleteSource = nullptr;
    QComboBox *m_target = nullptr;
};
