#pragma once
// One image of the icon store, centred on the 3-D face colour: the icon
// field of the General pages, the wizards and the toolbar pages. The owner
// sets the store and calls SetImage whenever the icon or its enabled state
// changes; the control holds no icon reference (the owner does).
//
// Threading: the UI thread.

#include "desktop/text/Guid.h"

#include <QWidget>

class CZR_Images;

class CImageStatic : public QWidget
{
public:
    explicit CImageStatic(bool small, QWidget *parent = nullptr);

    void SetImage(const CGuid &id, bool disabled);
    const CGuid &image() const { return m_image; }
    bool isDisabledImage() const { return m_bDisabled; }
    bool isSmall() const { return m_bSmall; }

    CZR_Images *m_pStore = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CGuid m_image;
    bool m_bSmall;
    bool m_bDisabled = false;
};
