#pragma once
// Tests and loops on windows, list views and tree views. UI thread only.

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

bool IsWindowOrDescendant(const QWidget *window, const QWidget *ancestor);
bool IsFocusWithin(const QWidget *window);
// With two or more selected rows, all but `keep` lose selection and focus.
void ListCtrlSelectOnly(QAbstractItemView *list, int keep);
bool TreeContainsItem(const QTreeWidget *tree, const QTreeWidgetItem *item);
// `ancestor` null stands for the first top-level item (TVI_ROOT).
bool TreeItemIsUnder(const QTreeWidget *tree, const QTreeWidgetItem *item, const QTreeWidgetItem *ancestor,
    bool resultWhenEqual);
// Handles waiting events, at most `count` + 1 rounds; 0, or the exit code
// when the application is quitting.
int PumpMessages(int count);
// Handles waiting events once (the range filter has no meaning for Qt's
// queue); 0.
int PumpMessagesInRange(unsigned first, unsigned last);
