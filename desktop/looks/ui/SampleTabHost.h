#pragma once
// What the skin preview's two tab-strip windows share: the strip, the
// tab-bar look copied from a skin's settings record, the layout of strip
// and content, and the band painted between the window's edge and the
// strip (a bitmap-store picture or a colour).

#include "desktop/text/Guid.h"

#include <QRect>

class CBackgroundSettings;
class CSkinSettings;
class CCtrlSftTab;
class QIcon;
class QPainter;
class QWidget;
struct CtrlSftTabAppearance;
struct CtrlTab2DAppearance;

// The strip appearance a tab-bar settings record describes.
CtrlSftTabAppearance TabAppearanceFromSettings(const CBackgroundSettings &settings);
// A two-level tab control's appearance from a skin's record of one pane:
// the drawer strip gives the rows, the section strip the tabs, the view
// border the page; what the record does not name keeps the control's own
// defaults.
CtrlTab2DAppearance TabAppearanceFromSkin(const CSkinSettings &settings);

class CSampleTabHost
{
public:
    // Makes the strip (control id 1001) inside owner.
    explicit CSampleTabHost(QWidget *owner);

    void SetTabLook(const CBackgroundSettings &settings);
    void ShowTabs(bool show);
    int AddSampleTab(const QString &text, const QString &toolTip, const QIcon &image, int imageData);
    // Places the content window (may be null) and the strip.
    void Layout(QWidget *content);
    void PaintBand(QPainter &painter) const;

    CCtrlSftTab *strip() const { return m_strip; }
    int position() const { return m_nPosition; }
    bool tabsShown() const { return m_bShowTabs; }
    int margin() const { return m_nMargin; }

private:
    QWidget *m_owner;
    CCtrlSftTab *m_strip;
    int m_nPosition = 0;
    bool m_bShowTabs = true;
    int m_nMargin = 0;
    bool m_bUsePicture = false;
    CGuid m_idPicture;
    int m_crColor = -1;
};
