#pragma once
// What a state's Selected page asks of the shell: a folder's name and icon,
// the items in it, whether two items are the same, the verbs of an item's
// context menu and the folder drop-down. The shell-namespace engine answers
// (it stands above the state pages, so the program installs its answer with
// CStatePages::setShellSource); without one the page lists nothing.
//
// Threading: the UI thread.

#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

class IStateShellSource
{
public:
    struct Entry
    {
        QString name;
        QIcon icon;
        // Absolute: the folder's list and the item.
        pf::shell::IdList list;
    };
    virtual ~IStateShellSource() = default;
    // The folder's name as the address bar shows it (else its display name)
    // and its small icon; false when the folder cannot be bound.
    virtual bool describeFolder(const pf::shell::IdList &folder, QString *name, QIcon *icon) const = 0;
    // The folder's folders and files in enumeration order (hidden ones when
    // the file browser shows them); false when it cannot be bound or read.
    virtual bool enumerate(const pf::shell::IdList &folder, std::vector<Entry> *items) const = 0;
    // The desktop folder's comparison of two absolute lists.
    virtual bool sameItem(const pf::shell::IdList &a, const pf::shell::IdList &b) const = 0;
    // The verbs of the item's context menu in menu order, and whether the
    // item is a folder.
    virtual QList<QByteArray> verbs(const pf::shell::IdList &item, bool *isFolder) const = 0;
    // The folder drop-down under the screen rectangle, rooted at `root` and
    // starting on `start`; the chosen folder, null when cancelled.
    virtual pf::shell::IdList chooseFolder(const pf::shell::IdList &root, const pf::shell::IdList &start,
        QWidget *anchor, const QRect &screenRect) const = 0;
};
