#pragma once
// The keys the check-list dialogs share: number pad + checks every row,
// number pad - unchecks every row, Space turns the current row over. Ctrl+Alt
// without Shift is AltGr on many keyboards and is left alone.

#include <QTreeWidget>

class QKeyEvent;

// Acts on the list's top-level rows in column 0; true when the key was used.
bool HandleCheckListKey(QTreeWidget *list, const QKeyEvent *event);
void SetAllTopLevelChecked(QTreeWidget *list, bool checked);
int CheckedTopLevelCount(const QTreeWidget *list);
