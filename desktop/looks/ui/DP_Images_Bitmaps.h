#pragma once
// The Bitmaps page: every picture of the bitmap store in store order, six
// to a view, with a bar (Add 27851, Delete 27852, Replace 27853, Move Up
// 27854, Move Down 27855) above the list. Every change goes into the store
// at once; there is nothing to apply or undo. The dialog's OK is enabled
// while at most one picture is selected.
//
// Ownership: the page ends with its window; the store is not owned.
// Threading: the UI thread.

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/text/Guid.h"

#include <QListWidget>

#include <vector>

class CZR_BMPManager;
class CDP_Images_Bitmaps;
class QToolBar;
class QAction;

namespace pf::image {
class Dib;
}

class CZR_BMPManagerCtrListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int controlId = 27803;
    static constexpr int toolbarId = 27701;

    explicit CZR_BMPManagerCtrListBox(QWidget *parent = nullptr);
    bool Init(CDP_Images_Bitmaps *owner, int options);
    void RedrawItem(int index);
    void Refill();
    void PlaceToolbar();
    QToolBar *toolBar() const { return m_toolbar; }
    QAction *toolAction(int id) const;
    CDP_Images_Bitmaps *owner() const { return m_owner; }
    int itemHeight() const { return m_itemHeight; }
    std::vector<int> selectedPositions() const;
    int caret() const;
    void setCaret(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_clientWidth = 0;
    int m_itemHeight = 0;
    CDP_Images_Bitmaps *m_owner = nullptr;
    QToolBar *m_toolbar = nullptr;
};

class CDP_Images_Bitmaps : public CCtrlTab2DDlgPage
{
    Q_OBJECT
public:
    static constexpr int templateId = 27751;
    enum Command {
        ID_ADD = 27851,
        ID_DELETE = 27852,
        ID_REPLACE = 27853,
        ID_MOVEUP = 27854,
        ID_MOVEDOWN = 27855
    };

    CDP_Images_Bitmaps(CZR_BMPManager *store, int options, QWidget *parent = nullptr);

    bool AddPicture(const pf::image::Dib &picture);
    void ReplacePicture(const pf::image::Dib &picture);
    bool CanDeleteSelection() const;
    bool CanReplaceCaret() const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    void OnCommand(int id);
    void OnDelete();
    void OnMoveUp();
    void OnMoveDown();
    // The list's selection changed (also after Delete).
    void OnSelectionChanged();
    void OnKickIdle() override;

    CZR_BMPManager *store() const { return m_store; }
    CZR_BMPManagerCtrListBox *list() const { return m_list; }

protected:
    bool OnInitDialog() override;

private:
    void openPictureDialog(int mode);

    CZR_BMPManagerCtrListBox *m_list = nullptr;
    CZR_BMPManager *m_store;
    int m_options;
};
