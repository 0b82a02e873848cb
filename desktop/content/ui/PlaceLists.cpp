/*
 * These helpers fill combo boxes with objects and read the choice back. Each entry carries its
 * object's pointer as a number, and a null pointer stands for "make first" or for a placeholder. A
 * second data role marks the placeholder, so hasChoice can tell the two apart where chosen returns
 * null for both.
 */
#include "desktop/content/ui/PlaceLists.h"

#include "desktop/looks/KindImageLists.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/image/ImageList.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrDesktop.h"

#include <QIcon>
#include <QPixmap>

namespace placelist {

namespace {
constexpr int placeholderRole = Qt::UserRole + 1;
}

QVariant dataOf(CZRO_BaseObject *object)
{
    // The box does not own the object, which must outlive any use of the entry.
    return QVariant::fromValue(quintptr(object));
}

CZRO_BaseObject *objectAt(const QComboBox *box, int index)
{
    return index < 0 ? nullptr : reinterpret_cast<CZRO_BaseObject *>(box->itemData(index).value<quintptr>());
}

bool isPlaceholder(const QComboBox *box, int index)
{
    return index >= 0 && box->itemData(index, placeholderRole).toBool();
}

void insertPlaceholder(QComboBox *box, int text)
{
    // The former state is put back afterwards, so a caller's own blocking stays in force.
    const bool blocked = box->blockSignals(true);
    box->insertItem(0, pf::StringTable::text(text), dataOf(nullptr));
    box->setItemData(0, true, placeholderRole);
    box->setCurrentIndex(0);
    box->blockSignals(blocked);
}

void dropPlaceholder(QComboBox *box)
{
    // The placeholder goes only once a real entry is current. Removing row 0 moves the rest up, so
    // current row 3 is selected again as 2.
    if (box->count() && isPlaceholder(box, 0) && box->currentIndex() > 0) {
        const int keep = box->currentIndex() - 1;
        const bool blocked = box->blockSignals(true);
        box->removeItem(0);
        box->setCurrentIndex(keep);
        box->blockSignals(blocked);
    }
}

QIcon objectIcon(const CZRO_BaseObject *object)
{
    // No store, or one of another class, gives an empty icon.
    auto *store = dynamic_cast<CZR_Images *>(CZRO_BaseObject::iconStore());
    if (!store)
        return {};
    const QImage image = store->GetIcon(object->GetIconGuid(), true);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon kindIcon(const CZRO_BaseObject *object)
{
    LoadKindImageLists();
    const pf::image::ImageList *kinds = KindImageList(true);
    if (!kinds || !object)
        return {};
    QIcon icon;
    const QImage normal = kinds->icon(object->GetImageIndex(false));
    // The normal image is required; a missing selected image is merely left out.
    if (normal.isNull())
        return {};
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    const QImage selected = kinds->icon(object->GetImageIndex(true));
    if (!selected.isNull())
        icon.addPixmap(QPixmap::fromImage(selected), QIcon::Selected);
    return icon;
}

void addObject(QComboBox *box, CZRO_BaseObject *object)
{
    box->addItem(objectIcon(object), object->GetName(), dataOf(object));
}

void fillPositions(QComboBox *box, CZRO_BaseObject *parent, CZRO_BaseObject *skip)
{
    box->addItem(pf::StringTable::text(IDS_MAKE_FIRST), dataOf(nullptr));
    for (CZRO_BaseObject *child : parent->children())
        if (child != skip)
            addObject(box, child);
}

CZRO_BaseObject *chosen(const QComboBox *box)
{
    return hasChoice(box) ? objectAt(box, box->currentIndex()) : nullptr;
}

bool hasChoice(const QComboBox *box)
{
    const int i = box->currentIndex();
    return i >= 0 && !isPlaceholder(box, i);
}

} // namespace placelist
