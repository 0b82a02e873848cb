#pragma once
// The feed pages of the folder sheets: "RSS - Info" (the channel a download
// of the feed link returns, downloaded once per link), "RSS - Control" (the
// update interval, how long old headlines stay, the sign-in for the feed's
// server), "RSS - Files" (the node's headline and cache files, which it can
// delete) and "RSS Container Info" (the channel a container publishes).
//
// Threading: the GUI thread.

#include "links/feeds/RSS_Feed.h"
#include "platform/ui/PropertySheet.h"

#include <QHash>

#include <memory>

class CCtrlPasswordEdit;
class CPS_Folder_Common;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CPPF_RSS_Control;

class CPPF_RSS_Info : public pf::ui::PropertyPage
{
public:
    explicit CPPF_RSS_Info(QWidget *parent = nullptr);
    CPS_Folder_Common *m_pSheet = nullptr;
    CPPF_RSS_Control *m_pControl = nullptr;
    // Category, Description, Language, Link, Publish Date, Title, RSS Version.
    QString m_strValues[7];
    QLabel *value(int id) const { return m_values.value(id); }
    // Downloads made by the page (one per link).
    int downloads() const { return m_nDownloads; }

    bool OnSetActive() override;

private:
    QHash<int, QLabel *> m_values;
    int m_nDownloads = 0;
};

class CPPF_RSS_Control : public pf::ui::PropertyPage
{
public:
    explicit CPPF_RSS_Control(QWidget *parent = nullptr);
    CPS_Folder_Common *m_pSheet = nullptr;
    pf::u32 m_nInterval = 0;
    pf::u32 m_nKeep = 0;
    pf::u32 m_bUseAuthentication = 0;
    QString m_strUser, m_strPassword;
    bool m_bChanged = false;

    void OnInitDialog() override;
    bool OnSetActive() override;
    // False (the sheet stays open) when sign-in data are missing.
    bool ApplyChanges();
    void UpdateAuthControls();
    bool authenticationChecked() const;

private:
    QCheckBox *m_auth = nullptr;
    QComboBox *m_interval = nullptr;
    QComboBox *m_keep = nullptr;
    QLineEdit *m_user = nullptr;
    CCtrlPasswordEdit *m_password = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_lastUpdate = nullptr;
    bool m_bInitialised = false;
};

class CPPF_RSS_Files : public pf::ui::PropertyPage
{
public:
    explicit CPPF_RSS_Files(QWidget *parent = nullptr);
    CPS_Folder_Common *m_pSheet = nullptr;
    QString m_strCacheFile, m_strHeadlineFile;
    bool m_bHeadlineMissing = false, m_bCacheMissing = false;

    void OnInitDialog() override;
    void CheckFiles();
    void OnDeleteFiles();

private:
    QLineEdit *m_cache = nullptr;
    QLineEdit *m_headlines = nullptr;
    QPushButton *m_delete = nullptr;
};

class CPPF_RSSC_Info : public pf::ui::PropertyPage
{
public:
    explicit CPPF_RSSC_Info(QWidget *parent = nullptr);
    CPS_Folder_Common *m_pSheet = nullptr;
    // The page's own copy of the container's channel.
    std::unique_ptr<CRSS_Feed> m_pFeed;
    bool m_bInitialised = false;

    void OnInitDialog() override;
    bool ApplyChanges();

private:
    QHash<int, QLineEdit *> m_edits;
    QComboBox *m_language = nullptr;
};
