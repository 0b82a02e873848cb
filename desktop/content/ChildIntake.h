#pragma once
// Children read from a record join their parent under the sibling rules in
// linear time: a GUID already there gets a fresh one (logged), a name that a
// sibling of the same kind has becomes "name(n)". A damaged file with many
// equal entries then loads in time proportional to its size.
//
// Threading: the main thread only.

#include "desktop/text/Guid.h"

#include <QHash>
#include <QSet>
#include <QString>

class CZRO_BaseObject;

class CChildIntake
{
public:
    explicit CChildIntake(CZRO_BaseObject *parent);
    // Whether a child already has the GUID.
    bool hasGuid(const CGuid &guid) const;
    // Adds the parentless child last; false when the parent refuses it.
    bool add(CZRO_BaseObject *child);

private:
    static QString key(int type, const QString &name);
    CZRO_BaseObject *m_parent;
    QSet<QByteArray> m_guids;
    QSet<QString> m_names;
    QHash<QString, int> m_next;
};
