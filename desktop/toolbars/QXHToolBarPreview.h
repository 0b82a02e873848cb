#pragma once
// The toolbar of a panel's preview pane and its button: the bar brings its
// own button texts (the tooltips, the part before a line feed) and three
// image lists (normal, hot, disabled); its buttons draw their kit images
// from those lists. Both are runtime classes the class library creates by
// name (as stored bar layouts name them), never constructed directly by
// the program.

#include "desktop/toolbars/QXHToolBar.h"
#include "desktop/toolbars/QXHToolbarButton.h"
#include "platform/ui/bars/CommandImages.h"

#include <QStringList>

class CQXHToolBarPreview : public CQXHToolBar
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolBarPreview)
public:
    CQXHToolBarPreview();
    ~CQXHToolBarPreview() override;

    // One text per button position.
    void setButtonTexts(const QStringList &texts) { m_texts = texts; }
    // The three lists (image size and images); an empty hot or disabled
    // list draws nothing for that state.
    pf::ui::ImageCollection &normalImages() { return m_normal; }
    pf::ui::ImageCollection &hotImages() { return m_hot; }
    pf::ui::ImageCollection &disabledImages() { return m_disabled; }

    // The image drawer of the buttons: centred across the cell, and
    // (cell height - image height) / 2 + 1 below its top.
    void DrawImage(QPainter &p, QRect cell, int image, bool disabled, bool hot) const;
    bool GetButtonTooltip(const pf::ui::ToolbarButton &button, QString *text) const override;
    // The kit's row height, raised to the look's minimum bar height.
    int GetRowHeight() const override;

    const KitImageDrawer &drawer() const { return m_drawer; }

private:
    QStringList m_texts;
    pf::ui::ImageCollection m_normal;
    pf::ui::ImageCollection m_hot;
    pf::ui::ImageCollection m_disabled;
    KitImageDrawer m_drawer;
};

class CQXHToolbarButtonPreview : public CQXHToolbarButton
{
    PF_DECLARE_RUNTIME_CLASS(CQXHToolbarButtonPreview)
public:
    using CQXHToolbarButton::CQXHToolbarButton;
    CQXHToolbarButtonPreview() = default;

    void OnChangeParentWnd(pf::ui::ToolBar *parent) override;
    void OnDraw(QPainter &p, QRect rect, const pf::ui::ImageCollection *images, bool horizontal,
        bool customize, bool highlight, bool drawBorder, bool grayDisabled) override;

    // The preview toolbar's drawer; null draws the kit's images.
    const KitImageDrawer *m_pImageDrawer = nullptr;
};
