#pragma once
// The combo box with which a page chooses one picture of the bitmap store:
// an owner-drawn drop-down list of the store's pictures in store order,
// drawn tiled inside a 2-pixel frame, and a small bar with Add (27851)
// beside it. It follows the store's changes while it is registered.
//
// Ownership: the bar is the combo's; the store is not owned and tells the
// combo when it goes. Threading: the UI thread.

#include "desktop/looks/ZR_BMPManager.h"

#include <QComboBox>

class QToolBar;

class CBitmapCombo : public QComboBox, public IBitmapStoreObserver
{
    Q_OBJECT
public:
    static constexpr int toolbarId = 27702;
    static constexpr int ID_ADD = 27851;
    enum Placement { left = 2, right = 4, above = 8, below = 16 };

    explicit CBitmapCombo(QWidget *parent = nullptr);
    ~CBitmapCombo() override;

    // Makes the bar (flags bit 1) and places it by the flags.
    bool AttachToolbar(int flags);
    int SetBitmapManager(CZR_BMPManager *store);
    void SetItemHeight(int height);
    void PlaceToolbar(int flags);
    int SelectGuid(const CGuid &id);
    CGuid GetSelectedGuid() const;
    bool AddPicture(const pf::image::Dib &picture);
    // Opens the picture file dialog in add mode.
    void OnAdd();

    void OnBitmapStoreChanged(int code, int position) override;
    void OnBitmapStoreGone() override;

    QToolBar *toolBar() const { return m_toolbar; }
    CZR_BMPManager *store() const { return m_store; }
    int placement() const { return m_placement; }
    // The colour an item is framed in: the window colour, the highlight
    // for a selected item, magenta for the selected default bitmap.
    QColor itemColour(int position, bool selected) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refill();
    void appendItem(int position);

    QToolBar *m_toolbar = nullptr;
    CZR_BMPManager *m_store = nullptr;
    int m_itemHeight = 0;
    int m_placement = right;
    // The chosen picture as it was before a store change renumbered it.
    CGuid m_selected;
};
