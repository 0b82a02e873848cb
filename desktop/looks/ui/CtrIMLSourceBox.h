#pragma once
// The Add Image page's listing of candidate icons: the kit's image list box
// over two image lists of the page (small and large, same order), with a
// view bar (Small 27237, Large 27244, Select All 27270) above its right
// end. In replace mode (pick mode) a click picks exactly one icon.
//
// The lists belong to the page. Threading: the UI thread.

#include "desktop/controls/CtrlImageListBox.h"

#include <vector>

class QToolBar;

namespace pf::image {
class ImageList;
}

class CCtrIMLSourceBox : public CCtrlImageListBox
{
    Q_OBJECT
public:
    static constexpr int controlId = 27243;
    static constexpr int barId = 0xE800;
    enum { ID_SMALL = 27237, ID_LARGE = 27244, ID_SELECT_ALL = 27270 };

    explicit CCtrIMLSourceBox(QWidget *parent = nullptr);

    // Pick mode with flags bit 2 (replace); makes the view bar.
    void Setup(int flags);
    // Shows one item per picture of the list (null: none).
    void SetList(const pf::image::ImageList *list);
    const pf::image::ImageList *list() const { return m_list; }
    QToolBar *viewBar() const { return m_bar; }
    QAction *barAction(int id) const;
    void PlaceBar();
    std::vector<int> selectedPositions() const;
    void selectPositions(const std::vector<int> &positions);
    bool m_bPickMode = false;

signals:
    // The view button of the view not shown was pressed.
    void viewSwitch();
    void selectionChangedByUser();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onView(bool large);

    const pf::image::ImageList *m_list = nullptr;
    std::vector<ImageListItem> m_items;
    QToolBar *m_bar = nullptr;
    bool m_bLarge = false;
};
