#pragma once
// The lists in which the user picks a place in the content tree (Move/Copy
// dialogs, New Position pages): each item stands for an object (its data;
// null for "Make First") and a list may start with a placeholder item
// ("Select Drawer", "Select Section") until the user chooses.

#include <QComboBox>

class CZRO_BaseObject;

namespace placelist {

QVariant dataOf(CZRO_BaseObject *object);
CZRO_BaseObject *objectAt(const QComboBox *box, int index);
bool isPlaceholder(const QComboBox *box, int index);
// Puts the placeholder text (a string id) first and selects it.
void insertPlaceholder(QComboBox *box, int text);
// Choosing in a list that shows its placeholder drops the placeholder.
void dropPlaceholder(QComboBox *box);
// The object's small icon from the icon store (none without a store).
QIcon objectIcon(const CZRO_BaseObject *object);
// The picture of the object's kind from the program's small kind list
// (`GetImageIndex`), its selected form for a selected item.
QIcon kindIcon(const CZRO_BaseObject *object);
// The object's name and its small icon from the icon store.
void addObject(QComboBox *box, CZRO_BaseObject *object);
// "Make First", then the parent's children (without `skip`).
void fillPositions(QComboBox *box, CZRO_BaseObject *parent, CZRO_BaseObject *skip);
// The chosen object; null for none, a placeholder or "Make First".
CZRO_BaseObject *chosen(const QComboBox *box);
// A real item is chosen (not the placeholder, not nothing).
bool hasChoice(const QComboBox *box);

} // namespace placelist
