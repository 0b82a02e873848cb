#pragma once
// The picture look: bars are tiled with a picture of the bitmap store, the
// tiles of all docked bars lined up with the frame window, then lightened
// or darkened by a brightness percentage. The picture is taken from the
// current desktop's store at the first paint (one drawing handle, given
// back to the store current then) and retried at each paint while the store lacks
// it. Made directly with its parameters; it reports the classic look's
// class. UI thread only.

#include "desktop/looks/bars/ZRS_BaseVisualManager.h"
#include "desktop/text/Guid.h"

#include <QImage>

class CZR_BMPManager;

class CZRS_BitmapLook : public CZRS_BaseVisualManager
{
public:
    CZRS_BitmapLook(const CGuid &bitmap, int brightness);
    ~CZRS_BitmapLook() override;

    void fillBarBackground(
        QPainter &p, const pf::ui::LookBar &bar, QRect client, QRect clip, bool nonClient) override;

    // Exchanges the held picture when `bitmap` is the look's and `oldImage`
    // the one it holds (told apart by cacheKey()): 1, else 0.
    int ReplaceBitmap(const CGuid &bitmap, const QImage &oldImage, const QImage &newImage);

    const CGuid &bitmap() const { return m_guid; }
    int brightness() const { return m_nBrightness; }
    const QImage &heldImage() const { return m_image; }

private:
    CZR_BMPManager *store() const;

    CGuid m_guid;
    int m_nBrightness = 100;
    QImage m_image;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
