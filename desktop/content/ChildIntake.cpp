/*
 * Settles GUID and name clashes before a child joins its parent, using sets filled once from the
 * children already there. Each accepted child is entered in the sets too, so the object must see
 * every later addition to stay right.
 */
#include "desktop/content/ChildIntake.h"

#include "desktop/objects/DesktopCoreLogging.h"
#include "desktop/objects/ZRO_BaseObject.h"

#include <QRegularExpression>

namespace {

QByteArray guidKey(const CGuid &guid)
{
    return QByteArray(reinterpret_cast<const char *>(guid.toGuid().data()), 16);
}

QString withoutNumber(const QString &name)
{
    // Strips one number at the end, so a second "Links(2)" is retried from "Links" and not as
    // "Links(2)(1)".
    static const QRegularExpression suffix(QStringLiteral("\\(\\d+\\)$"));
    QString base = name;
    base.remove(suffix);
    return base;
}

} // namespace

CChildIntake::CChildIntake(CZRO_BaseObject *parent)
    : m_parent(parent)
{
    for (const CZRO_BaseObject *c : parent->children()) {
        m_guids.insert(guidKey(c->objectGuid()));
        m_names.insert(key(c->GetTypeCode(), c->GetName()));
    }
}

QString CChildIntake::key(int type, const QString &name)
{
    return QString::number(type) + QLatin1Char(':') + name.toLower();
}

bool CChildIntake::hasGuid(const CGuid &guid) const
{
    return m_guids.contains(guidKey(guid));
}

bool CChildIntake::add(CZRO_BaseObject *child)
{
    if (hasGuid(child->objectGuid())) {
        CGuid fresh;
        fresh.Init(1);
        qCWarning(lcDesktopCore).noquote()
            << "an object with a GUID taken among its siblings gets" << fresh.Format();
        child->setObjectGuid(fresh);
    }
    const int type = child->GetTypeCode();
    if (m_names.contains(key(type, child->GetName()))) {
        const QString base = withoutNumber(child->GetName());
        // The counter lives on between calls, so the next clash on this base resumes after the
        // last number tried.
        int &n = m_next[key(type, base)];
        QString candidate;
        do
            candidate = QStringLiteral("%1(%2)").arg(base).arg(++n);
        while (m_names.contains(key(type, candidate)));
        child->SetName(candidate, true);
    }
    if (!m_parent->AddChild(child, INSERT_LAST))
        return false;
    // Entered only after the parent accepts, with the GUID and name as they now stand.
    m_guids.insert(guidKey(child->objectGuid()));
    m_names.insert(key(type, child->GetName()));
    return true;
}
