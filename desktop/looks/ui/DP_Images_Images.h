#pragma once
// The images page: the icon store's groups on the left (the group list),
// the pictures of the selected group on the right (the image box), a tool
// bar over the box (Add 27261, Delete 27262, Replace 27272, Small Images
// 27237, Large Images 27244) and context menus. Every change goes into the
// store at once and marks the dialog modified; Apply, Cancel and Undo do
// nothing.
//
// The store's option word decides: 0x01 start large, 0x10 reopen the group
// selected last, 0x40 editing allowed (without it the page only browses
// and picks).
//
// Ownership: auto-delete (the page ends with its window); the store is not
// owned. Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/looks/ui/CtrIMLGroupList.h"
#include "desktop/text/Guid.h"

#include <QImage>
#include <QPoint>

#include <functional>
#include <vector>

class CCtrlTab2DDlg;
class CZR_Images;
class CCtrIMLBox;
class CImageGroup;
class QLabel;
class QMenu;
class QToolBar;
class QAction;

namespace pf::image {
class ImageList;
}

class CDP_Images_Images : public CCtrlTab2DDlgPage, public IImageGroupListOwner
{
    Q_OBJECT
public:
    static constexpr int templateId = 27224;
    static constexpr int toolbarId = 27203;
    enum Command {
        ID_ADD = 27261,
        ID_DELETE = 27262,
        ID_REPLACE = 27272,
        ID_SMALL = 27237,
        ID_LARGE = 27244,
        ID_REMOVE_FROM_GROUP = 27264,
        ID_DELETE_UNUSED = 27265,
        ID_GROUP_DELETE = 27266,
        ID_GROUP_RENAME = 27268,
        ID_NEW_GROUP = 27269,
        ID_SORT_GROUPS = 27271,
        ID_SELECT_UNUSED = 27273,
    };
    enum Menu {
        menuImage = 27204,
        menuImageBuiltIn = 27205,
        menuUnselected = 27206,
        menuGroupSel = 27207,
        menuGroupUnsel = 27208,
    };

    CDP_Images_Images(CZR_Images *store, QWidget *parent = nullptr);
    ~CDP_Images_Images() override;

    void FillImages(const CGuid *group);
    void ShowGroup(const CGuid *group);
    void SelectImageItem(int position);

    bool CanDeleteSelection() const;
    bool CanReplaceSelection() const;
    void OnAddImage();
    void OnReplaceImage();
    void OnDeleteImages();
    void AddIconImage(int index, const pf::image::ImageList *smallList, const pf::image::ImageList *largeList,
        const CGuid *group);
    void ReplaceCurrentImage(const QImage &smallIcon, const QImage &largeIcon, const CGuid *group);
    bool ConfirmRemoveUnused();
    void SelectUnusedImages(const CGuid *group);
    void AddImagesToGroup(const CGuid *target);
    void MoveImagesToGroup(const CGuid *shown, int targetIndex);
    void RemoveImagesFromGroup(const CGuid *shown);
    void SortGroups();
    // Runs a command of the tool bar or a context menu.
    void OnCommand(int id);

    // The group shown: the selected row's group; null for none or "All
    // Images" (whose identifier is null too: see shownIsAll).
    const CGuid *shownGroup() const;
    bool hasShownGroup() const;

    // Builds the context menu the page would show for the box or the group
    // list; null when none is shown.
    QMenu *BuildImageMenu();
    QMenu *BuildGroupMenu();
    // Shows a menu where asked and runs its command; tests replace the
    // tracking (answer the chosen action or null).
    std::function<QAction *(QMenu *, const QPoint &)> m_trackMenu;
    void ShowImageMenu(const QPoint &globalPos, bool fromKeyboard);
    void ShowGroupMenu(const QPoint &globalPos, bool fromKeyboard);

    // The tool bar's states, as on every idle.
    void OnKickIdle() override;

    CZR_Images *m_pStore;
    bool m_bSmallView = true;
    bool m_bClosing = false;
    bool m_bPickMode = false;
    // Group selections are handled once initialisation has ended.
    bool m_bPageReady = false;
    int m_nCurrentImage = -1;
    int m_nAddPageFlags = 0;
    CCtrIMLGroupList *m_groupList = nullptr;
    CCtrIMLBox *m_imageBox = nullptr;
    QLabel *m_labelGroups = nullptr;
    QLabel *m_labelImages = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *toolAction(int id) const;

    // Group-list owner.
    int OnGroupListAsk(int ask) override;
    int OnGroupListNotify(int code, int row) override;
    bool OnGroupBeginEdit(int row) override;
    void OnGroupEndEdit(int row, const QString &text) override;
    bool OnGroupDeleteItem(int row) override;
    void OnGroupSelected(int row) override;
    void OnGroupClicked(int row) override;

    // Image-box notifications.
    void OnImageSelChange();
    void OnImageDblClk();
    void OnImageSetFocus();
    void OnImageKillFocus();

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The Add Image or Replace Image dialog while it runs.
    CCtrlTab2DDlg *m_pAddDialog = nullptr;

private:
    void runAddImageDialog(bool replace);
    bool editing() const;
    void markModified();
    void setView(bool small);
    std::vector<CGuid> selectionIds() const;
    void reselect(const std::vector<int> &positions, int focused);
    CImageGroup *rowGroup(int row) const;
    int groupRowOf(const CImageGroup *group) const;
};
