#pragma once
// The rule every node name keeps, with its message: 1 to 64 characters and
// none of < > : " / \ |. The general pages and the import wizard's
// destination check use it.

class QString;
class QWidget;

// False after message 116 (owned by the sheet) for a name that breaks it.
bool CheckNodeName(QWidget *sheet, const QString &name);
