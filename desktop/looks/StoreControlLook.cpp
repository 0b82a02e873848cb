/*
 * Lets controls reach the bitmap and icon stores through the IControlLook interface. Each call
 * looks its store up afresh and does nothing, or returns an empty picture, when there is none.
 * Bitmap uses go to the import store while one is set, but pictures are read from the current
 * store.
 */
#include "desktop/looks/StoreControlLook.h"

#include "desktop/controls/look/ControlLook.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

class CStoreControlLook final : public IControlLook
{
public:
    void addBitmapUse(const CGuid &id) override
    {
        if (CZR_BMPManager *store = usesStore())
            store->AddBitmapRef(id);
    }
    void releaseBitmapUse(const CGuid &id) override
    {
        if (CZR_BMPManager *store = usesStore())
            store->ReleaseBitmapRef(id);
    }
    QImage bitmap(const CGuid &id) const override
    {
        const CZR_BMPManager *store = CZR_BMPManager::currentStore();
        const QByteArray bytes = store ? store->GetPicture(id) : QByteArray();
        // Bytes that cannot be decoded also give a null image.
        return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    }
    QIcon objectIcon(const CGuid &id) const override
    {
        IObjectIconStore *store = CZRO_BaseObject::iconStore();
        if (!store)
            return {};
        QIcon icon;
        for (const bool large : { false, true }) {
            const int side = large ? 32 : 16;
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels; the search for drawn pixels below relies on a
            // transparent start.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            store->DrawIcon(&painter, id, 0, 0, IObjectIconStore::drawTransparent, large, false);
            // Painting must be finished before the pixels are read.
            painter.end();
            // An icon the store does not hold leaves the picture empty.
            bool drawn = false;
            for (int y = 0; y < side && !drawn; ++y)
                for (int x = 0; x < side && !drawn; ++x)
                    drawn = qAlpha(image.pixel(x, y)) != 0;
            // A size without a visible pixel is left out, so an unknown icon comes back as a null
            // QIcon.
            if (drawn)
                icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }

private:
    // Uses are kept in the import file's store while one is read.
    static CZR_BMPManager *usesStore()
    {
        CZR_BMPManager *import = CZR_BMPManager::importStore();
        return import ? import : CZR_BMPManager::currentStore();
    }
};

} // namespace

void InstallStoreControlLook()
{
    // Static because only its address is handed over; it stays valid after this function returns.
    static CStoreControlLook look;
    setControlLook(&look);
}
