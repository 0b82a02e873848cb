/*
 * Gives a check list its shared keys as free functions that keep no state, so a caller passes the
 * list and the event and stops handling the key when the answer is true.
 */
#include "desktop/controls/CheckListKeys.h"

#include <QKeyEvent>

bool HandleCheckListKey(QTreeWidget *list, const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ControlModifier) && (mods & Qt::AltModifier) && !(mods & Qt::ShiftModifier))
        return false;
    // The plus and minus of the main keyboard lack this modifier and fall through to the caller.
    const bool keypad = mods & Qt::KeypadModifier;
    if (keypad && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        SetAllTopLevelChecked(list, event->key() == Qt::Key_Plus);
        return true;
    }
    if (event->key() == Qt::Key_Space) {
        // A partially checked row becomes checked, since only Checked turns to Unchecked.
        if (QTreeWidgetItem *item = list->currentItem())
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    return false;
}

void SetAllTopLevelChecked(QTreeWidget *list, bool checked)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

int CheckedTopLevelCount(const QTreeWidget *list)
{
    int n = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        n += list->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return n;
}
