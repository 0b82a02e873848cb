#pragma once
// The grid of pictures of the images page: an owner-drawn, multi-column
// list box whose items are pictures of the icon store's small or large list
// (item data = picture index + 1, so 0 names none), in cells a quarter
// larger than the pictures, filled top to bottom, then the next column.
// Its own arrow and paging keys in edit mode, single picks by mouse when
// the page may not edit, a right-click that keeps a selection, and
// selChange after each selection change the box makes itself.
//
// Threading: the UI thread. Ownership: the image list belongs to the store.

#include <QListWidget>

#include <vector>

class CDP_Images_Images;

namespace pf::image {
class ImageList;
}

class CCtrIMLBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int controlId = 27232;

    explicit CCtrIMLBox(QWidget *parent = nullptr);

    // Draws from the large list with option bit 0x01, else the small one;
    // pick mode without option bit 0x40.
    bool Setup(unsigned options, CDP_Images_Images *owner, const pf::image::ImageList *smallList,
        const pf::image::ImageList *largeList);
    int AddImageItem(int pictureIndex);
    void RefreshItem(int position);
    // The list to draw from and its cell size (the picture plus a quarter).
    void SetImageList(const pf::image::ImageList *list);
    const pf::image::ImageList *imageList() const { return m_pImageList; }
    static QSize CellSize(QSize picture)
    {
        return { picture.width() + picture.width() / 4, picture.height() + picture.height() / 4 };
    }

    int itemDataAt(int position) const;
    int focusedItem() const;
    void setFocusedItem(int position);
    bool isItemSelected(int position) const;
    void setItemSelected(int position, bool selected);
    void clearAllSelection();
    std::vector<int> selectedPositions() const;

    // The target of a navigation key (Qt key code) from the focused item f
    // among n items with the grid's rows and columns; -1 moves nothing.
    static int KeyTarget(int key, int f, int n, int rows, int columns);
    int visibleRows() const;
    int visibleColumns() const;

    bool m_bPickMode = false;
    // Set while the box takes the focus in its own click or the page gives
    // it at initialisation: such a focus picks no item.
    bool m_bFocusBySelf = false;
    // Focus given by the page at initialisation.
    void SetFocusProgrammatic();
    // Takes the focus as the box's own: a focus-in that arrives later (the
    // window not active yet) still counts as the box's own.
    void takeFocusSelf(Qt::FocusReason reason);

signals:
    void selChange();
    void dblClk();
    void setFocusNotice();
    void killFocusNotice();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class ImlBoxDelegate;
    const pf::image::ImageList *m_pImageList = nullptr;
    CDP_Images_Images *m_pOwner = nullptr;
};
