#pragma once
// The feed options' two pages in the Desktop Manager's properties dialog:
// "RSS" (the feed folder, the unread counts, the headline colours) and
// "Update" (automatic updates and removal, the notify window).
//
// Controls are found by objectName = control id. Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/web/ZRO_RSSManager.h"

#include <memory>

class CCtrlColorPickerButton;
class CCtrlXPDropEditWithIcon;
class CShellAutoComplete;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace rsspages {
// The folder browser of the RSS page: the chosen folder, empty on Cancel.
using FolderChooser = std::function<QString(QWidget *owner, const QString &start)>;
void setFolderChooser(FolderChooser chooser);
void RegisterRssPages();
} // namespace rsspages

class CRssSettingsPage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum {
        IDD = 27128,
        IDC_UNREAD = 6681,
        IDC_USE_DEFAULT = 6682,
        IDC_FOLDER = 6683,
        IDC_CURRENT = 6685,
        IDC_NEW = 6686,
        IDC_OLD = 6687,
        IDC_IMPORTANT = 6688,
    };
    explicit CRssSettingsPage(CZRO_RSSManager *manager);
    ~CRssSettingsPage() override;

    void fill(const RssPageValues &values);
    // The page's values written into `values`.
    void take(RssPageValues *values) const;
    bool focusInFolderEdit() const;
    bool OnInitDialog() override;
    void Browse();

private:
    void showFolder();
    // The edited text taken: the folder's icon again, all of it selected.
    void commitFolder();
    void showFolderIcon();

    CZRO_RSSManager *m_manager;
    QString m_folder;
    bool m_useDefault = true;
    QCheckBox *m_default = nullptr;
    CCtrlXPDropEditWithIcon *m_edit = nullptr;
    std::unique_ptr<CShellAutoComplete> m_completion;
    bool m_edited = false; // typed since the last commit
    QComboBox *m_unread = nullptr;
    CCtrlColorPickerButton *m_colours[4] {};
    bool m_filling = false;
};

class CRssUpdatePage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    enum {
        IDD = 27129,
        IDC_AUTO_UPDATE = 6662,
        IDC_INTERVAL = 6664,
        IDC_AUTO_REMOVE = 6665,
        IDC_STORAGE = 6667,
        IDC_SHOW_NOTIFY = 6669,
        IDC_PLAY_SOUND = 6670,
        IDC_HIDE_SECONDS = 6672,
    };
    explicit CRssUpdatePage(CZRO_RSSManager *manager);

    void fill(const RssSettings &settings);
    void take(RssSettings *settings) const;
    bool OnInitDialog() override;

private:
    void updateEnabling();

    QCheckBox *m_autoUpdate = nullptr;
    QComboBox *m_interval = nullptr;
    QCheckBox *m_autoRemove = nullptr;
    QComboBox *m_storage = nullptr;
    QCheckBox *m_notify = nullptr;
    QCheckBox *m_sound = nullptr;
    QSpinBox *m_seconds = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QLabel *m_storageLabel = nullptr;
    QLabel *m_hideLabel = nullptr;
    QLabel *m_secondsLabel = nullptr;
    // The list entries while their switch is off (the combo shows none).
    int m_intervalEntry = 0;
    int m_storageEntry = 0;
    bool m_filling = false;
};

class CRssPages : public IRssPages
{
public:
    CRssPages(CZRO_RSSManager *manager, CCtrlTab2DDlg *dialog);
    ~CRssPages() override;
    void fill(const RssPageValues &values) override;
    RssPageValues values() const override;
    bool isOwnPage(CCtrlTab2DDlgPage *page) const override;
    void showTabStrip(CCtrlTab2DDlg *dialog, bool show) override;
    void removeFromDialog(CCtrlTab2DDlg *dialog) override;
    bool focusInFolderEdit() const override;
    QWidget *window() const override;

    CRssSettingsPage *rssPage() const { return m_rss; }
    CRssUpdatePage *updatePage() const { return m_update; }

private:
    CCtrlTab2DDlg *m_dialog;
    CRssSettingsPage *m_rss;
    CRssUpdatePage *m_update;
    RssPageValues m_values;
};
