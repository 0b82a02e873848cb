#pragma once
// The one page of the "Add Image" and "Replace Image" dialogs: candidate
// icons from the system's list (icon-theme icons of folders, files and
// types) or from a file (".ico", ".cur" through Qt's icon reader, ".bmp"
// as a picture scaled to the icon sizes; programs and libraries give no
// icons here), a target group, and on Apply or OK the chosen icons added to
// the icon store, or in replace mode the focused icon given to the images
// page's current image. The source and view travel in the images page's
// add-page flags (1 large, 2 file, 4 replace).
//
// The page never changes the process's current folder: the file dialog
// opens in the folder of the path shown.
//
// Ownership: auto-delete. Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"

#include <memory>

class CDP_Images_Images;
class CCtrIMLSourceBox;
class CMOXHistoryCombo;
class QComboBox;
class QRadioButton;
class QLabel;

namespace pf::image {
class ImageList;
}

class CDP_Images_AddImage : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27225;
    enum { ID_GROUP = 27238, ID_SYSTEM = 27235, ID_FILE = 27236 };
    static constexpr int smallIconSize = 16;
    static constexpr int iconSize = 32;

    CDP_Images_AddImage(CDP_Images_Images *owner, int *flags, QWidget *parent = nullptr);
    ~CDP_Images_AddImage() override;

    void AddSelectedIcons();
    void LoadPath();
    void LoadSystemIcons();
    void OnFile();
    void OnSystem();
    void OnSwitchView();

    CCtrIMLSourceBox *listing() const { return m_listing; }
    CMOXHistoryCombo *fileCombo() const { return m_fileCombo; }
    QComboBox *groupCombo() const { return m_groupCombo; }
    const pf::image::ImageList *smallList() const { return m_small.get(); }
    const pf::image::ImageList *largeList() const { return m_large.get(); }
    bool isSystemSource() const { return m_bSystem; }
    bool isSmallListing() const { return m_bSmallListing; }
    QString m_path;

    // The icons of a file at the two sizes: icons and cursors by Qt's
    // reader (the image nearest each size), bitmaps scaled, anything else
    // none. False when the file gives none.
    static bool LoadIconsOf(const QString &path, pf::image::ImageList &small, pf::image::ImageList &large);

protected:
    bool OnInitDialog() override;

private:
    void fillGroups();
    void resetLists();
    void showLists();

    CDP_Images_Images *m_owner;
    int *m_flags;
    std::unique_ptr<pf::image::ImageList> m_small;
    std::unique_ptr<pf::image::ImageList> m_large;
    bool m_bSystem = true;
    bool m_bSmallListing = true;
    QComboBox *m_groupCombo = nullptr;
    QRadioButton *m_system = nullptr;
    QRadioButton *m_file = nullptr;
    CMOXHistoryCombo *m_fileCombo = nullptr;
    CCtrIMLSourceBox *m_listing = nullptr;
};
