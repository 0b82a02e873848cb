#pragma once
// The "properties" verb of file-system items: a small read-only dialog of
// our own with the name, type, folder, size, modification time and
// permissions (for several items: their count and total size).
// The program's verb handler shows it for the folders' menus.

#include <QDialog>
#include <QStringList>

namespace pf::shell {

class PropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PropertiesDialog(const QStringList &paths, QWidget *parent = nullptr);
};

// Shows the dialog, modeless, deleted when closed.
void showPropertiesDialog(QWidget *owner, const QStringList &paths);

} // namespace pf::shell
