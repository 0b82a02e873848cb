#pragma once
// "New Desktop" (dialog 684): a template from a list (the first entry is
// always the blank desktop), the name of the new file and its folder. OK is
// taken only when a file of that name can really be made there.
//
// Controls (objectName): heading 1710, template list 1709, template name
// 1717, folder 1716, name edit 1715 (its button chooses a file), OK 1,
// Cancel 2, the view toolbar 0xE800 with actions 51140 (large icons) and
// 51141 (small icons). The view mode lives in the profile ("Settings",
// "New Desktop Images").
//
// An existing file of the chosen name is never deleted here: Yes to the
// overwrite question only lets the dialog end, and the old file stays until
// the new desktop is saved over it; whether the folder takes a new file is
// tried with a temporary file beside it.
//
// Threading: the UI thread. DoModal runs through pf::ui::execModal.

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QToolBar;
class CCtrlXPDropEditWithIcon;

namespace pf {
class Profile;
}

class CDlgNewDesktop : public QDialog
{
    Q_OBJECT
public:
    enum {
        IDD = 684,
        IDC_TEMPLATE_LABEL = 3982,
        IDC_HEADING = 1710,
        IDC_LIST = 1709,
        IDC_TEMPLATE_NAME = 1717,
        IDC_FOLDER = 1716,
        IDC_NAME = 1715,
        IDC_LARGE = 51140,
        IDC_SMALL = 51141
    };
    static constexpr qint64 baseSpace = 204800;

    explicit CDlgNewDesktop(QWidget *parent = nullptr);

    // In: the templates folder; out: the chosen template, empty for blank.
    QString m_strTemplate;
    QString m_strFolder;
    QString m_strName;
    int m_nViewMode = 0;
    pf::Profile *m_profile = nullptr;
    // Whether a template file is a usable desktop file (the application's
    // check, no messages); unset lists every ".zrd".
    std::function<bool(const QString &)> checkTemplate;
    // The free bytes of a folder, -1 when it cannot be read.
    std::function<qint64(const QString &)> freeSpace;

    QString GetNewDesktopPath() const;
    bool ValidateNewDesktop(const QString &folder, const QString &name, const QString &templatePath);
    // The space a new desktop needs with this template (empty: blank).
    static qint64 RequiredSpace(const QString &templatePath);
    int DoModal();
    void accept() override;

    QListWidget *templateList() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OnInitDialog();
    void FillTemplateList();
    void UpdateSelection();
    void SetViewMode(int mode);
    void BrowseForFile();
    bool refuse();

    bool m_bInitialised = false;
    QLabel *m_templateName;
    QLabel *m_folder;
    CCtrlXPDropEditWithIcon *m_name;
    QListWidget *m_list;
    QToolBar *m_toolbar = nullptr;
    QStringList m_names;
    QStringList m_paths;
};
