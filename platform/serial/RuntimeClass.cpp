#include "platform/serial/RuntimeClass.h"

#include "platform/serial/SerialLogging_p.h"
#include "platform/serial/Serializable.h"

#include <QHash>
#include <QMutex>

#include <cstring>

namespace pf {

namespace {

struct Registry
{
    QMutex mutex;
    // The classes of a name, the newest last: a test that holds a library's
    // classes itself while it loads the library has both, and the library's
    // answer while it is loaded.
    QHash<QByteArray, QList<const RuntimeClass *>> byName;
};

// Never destroyed: classes of other translation units may leave it during
// exit in any order.
Registry &registry()
{
    static Registry *r = new Registry;
    return *r;
}

} // namespace

RuntimeClass::RuntimeClass(const char *className, u16 schema, Factory factory, const RuntimeClass *base)
    : m_className(className)
    , m_schema(schema)
    , m_factory(factory)
    , m_base(base)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    QList<const RuntimeClass *> &classes = r.byName[QByteArray(className)];
    if (!classes.isEmpty())
        qCDebug(lcSerial) << "runtime class" << className << "is defined again; the newest answers";
    classes.append(this);
}

RuntimeClass::~RuntimeClass()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.byName.find(QByteArray(m_className));
    if (it == r.byName.end())
        return;
    it->removeOne(this);
    if (it->isEmpty())
        r.byName.erase(it);
}

Serializable *RuntimeClass::createObject() const
{
    return m_factory ? m_factory() : nullptr;
}

bool RuntimeClass::isDerivedFrom(const RuntimeClass *other) const
{
    for (const RuntimeClass *c = this; c; c = c->m_base)
        if (c == other)
            return true;
    return false;
}

const RuntimeClass *RuntimeClass::fromName(QByteArrayView className)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.byName.constFind(className.toByteArray());
    return it == r.byName.constEnd() ? nullptr : it->constLast();
}

} // namespace pf
