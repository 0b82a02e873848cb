#pragma once
// The "General" pages of the node sheets: CPPF_GeneralCommon holds a node's
// name, link, script, tooltip, comment, type and icon, the link tools on two
// small toolbars and the completion of the link box; CPPF_General is the
// page of bookmarks, feeds, containers and queries.
//
// Threading: the GUI thread.

#include "links/views/AutoCompleteEdit.h"
#include "platform/core/Guid.h"
#include "platform/ui/PropertySheet.h"

#include <QByteArray>

#include <memory>

class CPS_Folder_Common;
class CPPF_Additional;
class CPPF_RSS_Control;
class CRSS_Feed;
class CSF_Node;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class CPPF_GeneralCommon : public pf::ui::PropertyPage
{
public:
    // The link tools' commands.
    static constexpr int ID_BROWSE_FILE = 32780;
    static constexpr int ID_CHECK_LINK = 32781;
    static constexpr int ID_NAME_FROM_LINK = 32782;
    static constexpr int ID_BUILD_QUERY = 32822;
    static constexpr int ID_CHANGE_ICON = 3036;
    static constexpr int ID_RESET_ICON = 3037;

    explicit CPPF_GeneralCommon(QWidget *parent = nullptr);
    ~CPPF_GeneralCommon() override;

    CPS_Folder_Common *m_pSheet = nullptr;
    CPPF_Additional *m_pAdditional = nullptr;
    CPPF_RSS_Control *m_pControl = nullptr;
    // The page's own feed store, into which "RSS - Info" downloads.
    CRSS_Feed &feed() const { return *m_pFeed; }
    // Asks the node to keep sign-in texts a download asked for; on 1 the
    // "RSS - Control" page takes them.
    int OfferSaveCredentials(const QString &user, const QString &password);

    QString m_strName, m_strComment, m_strLink, m_strScript, m_strTooltip;
    pf::u16 m_wNodeType = 0;
    pf::u16 m_wLoadedType = 0;
    pf::Guid m_guidIcon {};
    // An icon file (.ico) of the newly chosen icon; empty when none.
    QByteArray m_iconData;

    virtual void LoadFromNode(const CSF_Node *node);
    // Non-zero when the sheet may close.
    virtual bool ApplyChanges() { return true; }
    virtual void UpdateLinkControls();

    void SelectType(pf::u16 type);
    void OnTypeChanged();
    void UpdateToolbarButtons();
    void UpdateResetIconButton();
    void ShowIcons();
    // Writes the icon file of the new icon; false after a message.
    bool SaveIconFile();
    // Reads the boxes and checks name, link and script (a script beside a
    // local file is dropped with a message), then writes a new icon's file;
    // false after the message, with the focus on the box at fault.
    bool ValidateFields();

    QLineEdit *linkBox() const { return m_link; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *scriptBox() const { return m_script; }
    QComboBox *typeBox() const { return m_type; }
    const CAutoCompleteEdit &linkCompletion() const { return m_completion; }

    void OnInitDialog() override;
    bool OnSetActive() override;
    QWidget *initialFocus() override;

protected:
    void readControls(bool withLink);
    void OnLinkChanged();
    void OnScriptChanged();
    void OnLinkKillFocus();
    void OnBrowseFile();
    void OnCheckLink();
    void OnGetNameFromLink();
    void OnBuildQuery();
    // The download of the link tools into the page's feed copy, with the
    // sign-in of "RSS - Control" for feeds and queries.
    int downloadLink(int flags, QString *user, QString *password);
    // After a probe that found a feed: true when the whole feed reads; else
    // tells the user why not.
    bool wholeFeedReads(QString user, QString password);
    QString proposedName() const;
    void OnResetIcon();
    void OnChangeIcon();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QComboBox *m_type = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_link = nullptr;
    QLineEdit *m_script = nullptr;
    QLineEdit *m_tooltip = nullptr;
    QLineEdit *m_comment = nullptr;
    QPushButton *m_changeIcon = nullptr;
    QPushButton *m_resetIcon = nullptr;
    QLabel *m_largeIcon = nullptr;
    QLabel *m_smallIcon = nullptr;
    QToolButton *m_tools[4] = {};
    CAutoCompleteEdit m_completion;
    std::unique_ptr<CRSS_Feed> m_pFeed;
    bool m_bInitialised = false;
};

class CPPF_General : public CPPF_GeneralCommon
{
public:
    explicit CPPF_General(QWidget *parent = nullptr);
    bool ApplyChanges() override;
};

// The two-image icon file of a node icon (large image first): its bytes, or
// empty with *error 101 for a missing picture.
QByteArray BuildIconFile(const QImage &smallIcon, const QImage &largeIcon, int smallWidth, int smallHeight,
    int largeWidth, int largeHeight, int *error);
