#pragma once
// The fixed sample content of the skin preview's miniature panel: a tree
// ("Windows" and five folders, expanded) for the TreeView kind, a list of
// five folders and three documents for the ListView kind.

class QWidget;

// The new view (control id 1) under parent; null when it cannot be made.
QWidget *CreateSampleView(QWidget *parent, bool treeKind);
