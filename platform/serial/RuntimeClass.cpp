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
    QHash<QByteArray, const RuntimeClass *> byName;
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
    const QByteArray key(className);
    const auto it = r.byName.constFind(key);
    if (it != r.byName.constEnd() && it.value() != this) {
        qCWarning(lcSerial) << "runtime class" << key << "is defined twice; the first definition stays";
        return;
    }
    r.byName.insert(key, this);
}

RuntimeClass::~RuntimeClass()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.byName.find(QByteArray(m_className));
    if (it != r.byName.end() && it.value() == this)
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
    return r.byName.value(className.toByteArray(), nullptr);
}

} // namespace pf
