#pragma once
// The Link row of a section whose link is a recorded web navigation: the
// start address, how the recording plays (visible or silent) and its
// password. A protected recording opens the page only with its password.
// The choices take effect on Apply (the editor re-encodes the recording
// through the recorder); Cancel forgets them.
//
// Control ids (objectName): 6885 type, 6886 start address, 6891 mode,
// 6883 encryption state, 6881 "&Remove Password", 6882 "Set/Change
// &Password", 6888/6889/6890 the Autorename boxes (name, caption, tooltip).

#include "desktop/controls/CtrlTab2DDlgPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CZRO_Section;

class CDP_Section_Recording : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27097;
    explicit CDP_Section_Recording(CZRO_Section *section);

    bool CanActivate() override;
    // The link's state again: its protection, no new password, no removal.
    void Refresh();
    // The choices need the recording encoded anew.
    bool needsReEncoding() const;
    // Encodes the recording as chosen; false (the recording unchanged) when
    // the recorder fails or is missing.
    bool ApplyRecording();

    bool encrypted() const;
    int modeIndex() const;

protected:
    bool OnInitDialog() override;

private:
    void showState();
    void setPassword();
    void removePassword();
    int recordedModeIndex() const;

    CZRO_Section *m_section;
    bool m_protected = false;
    bool m_remove = false;
    bool m_opened = false;
    QString m_oldPassword;
    QString m_newPassword;
    QLineEdit *m_start = nullptr;
    QComboBox *m_mode = nullptr;
    QLabel *m_state = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_passwordButton = nullptr;
    QCheckBox *m_auto[3] = {};
    bool m_loading = false;
};
