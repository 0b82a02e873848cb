#pragma once
// CPS_Folder_Play: the sheet of a playback folder, with its "General" page
// (name, start address, tooltip, comment, icon) and its "Playback" page
// (visible or silent replay, password protection of the recorded login).
// The recorder of the previewer reads and rewrites the recorded block; the
// sheet does not open without it, without the block or without the right
// password.
//
// Threading: the GUI thread.

#include "links/views/sheets/FolderSheet.h"
#include "links/views/sheets/GeneralPage.h"
#include "platform/com/ComPtr.h"

class CPS_Folder_Play;
class CSF_Play;
class IRecorderService;
class QLabel;
class QRadioButton;
namespace pf {
class IStream;
}

class CPPF_Playback_General : public CPPF_GeneralCommon
{
public:
    explicit CPPF_Playback_General(QWidget *parent = nullptr);
    CPS_Folder_Play *m_pPlaySheet = nullptr;

    void OnInitDialog() override;
    bool ApplyChanges() override;
    void UpdateLinkControls() override { }
};

class CPPF_Playback_Mode : public pf::ui::PropertyPage
{
public:
    static constexpr int ID_VISIBLE = 3027;
    static constexpr int ID_SILENT = 3028;
    static constexpr int ID_REMOVE_PASSWORD = 3039;
    static constexpr int ID_CHANGE_PASSWORD = 3040;
    static constexpr int ID_STATUS = 3041;

    explicit CPPF_Playback_Mode(QWidget *parent = nullptr);
    CPS_Folder_Play *m_pSheet = nullptr;

    void OnInitDialog() override;
    // Stores the chosen playback mode into the sheet; always true.
    bool ApplyCommand(int command);
    void RefreshProtection();

private:
    void OnRemovePassword();
    void OnChangePassword();
    QLabel *m_status = nullptr;
    QRadioButton *m_visible = nullptr;
    QRadioButton *m_silent = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_change = nullptr;
};

class CPS_Folder_Play : public CPS_Folder
{
public:
    static constexpr int kModeVisible = 2;
    static constexpr int kModeSilent = 4;
    static constexpr int kProtectionNone = 0;
    static constexpr int kProtectionPassword = 2;

    CPS_Folder_Play(CSF_Play *node, const QString &caption, QWidget *parent);
    ~CPS_Folder_Play() override;

    // Opens the sheet of the folder; false when it could not (no recorder,
    // a damaged block, a refused password). Without `recorder` the host's
    // previewer gives it.
    bool ShowForItem(IRecorderService *recorder = nullptr);

    CSF_Play *m_pPlayFolder;
    CPPF_Playback_General *m_pagePlayGeneral;
    CPPF_Playback_Mode *m_pagePlayMode;
    pf::ComPtr<pf::IStream> m_pRecorded;
    int m_nPlaybackMode = kModeVisible;
    int m_nProtection = kProtectionNone;
    // The password that opened the sheet, and the one the recording is to
    // be kept under.
    QString m_strPassword;
    QString m_strEnteredPassword;
    pf::ComPtr<IRecorderService> m_pRecorder;

    QString GetScript() const override;
    std::optional<QByteArray> GetRecordedData() const override;
    // The recording rewritten with the sheet's mode and protection; false
    // after a message.
    bool RewriteRecording();

    void PressButton(int id) override;
};
