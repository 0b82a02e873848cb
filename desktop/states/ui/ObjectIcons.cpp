/*
 * Draws an object's icon into a transparent pixmap and wraps it as a QIcon.
 */
#include "desktop/states/ui/ObjectIcons.h"

#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"

#include <QPainter>
#include <QPixmap>

QIcon SmallObjectIcon(const CZRO_BaseObject *object)
{
    IObjectIconStore *store = CZRO_BaseObject::iconStore();
    if (!object || !store)
        return {};
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, and the transparent drawing would let it show through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    store->DrawIcon(&painter, object->GetIconGuid(), 0, 0, IObjectIconStore::drawTransparent, false, false);
    // The painter must let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}
