#pragma once
// The "properties" verb of file-system items: a small read-only dialog of
// our own with the name, type, folder, size, modification time and
// permissions (for several items: their count and total size).
// installPropertiesHook() makes the namespace's menus show it.

#include <QDialog>
#include <QStringList>

namespace pf::shell {

class PropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PropertiesDialog(const QStringList &paths, QWidget *parent = nullptr);
};

void installPropertiesHook();

} // namespace pf::shell
