#pragma once
// What an archive needs to know of a stored class: its name (written into
// the archive the first time an object of it is stored), its schema (the
// record version the class reads and writes), how to make an empty object
// of it, and its base class for kind checks.
//
// Every RuntimeClass registers itself by name when it is constructed and
// leaves the registry when destroyed (a library that is unloaded takes its
// classes with it). Classes are static objects defined with the macros below,
// so the registry is filled at start-up, or when a library is loaded. A class
// whose objects are only ever made by an archive must still be linked in:
// its module references it (its registration function, or any use).
// Thread-safe; names compare case-sensitively.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QByteArrayView>

namespace pf {

class Serializable;

class RuntimeClass
{
public:
    using Factory = Serializable *(*)();
    // Schema of a class that cannot be stored (MFC's 0xFFFF).
    static constexpr u16 noSchema = 0xFFFF;

    RuntimeClass(const char *className, u16 schema, Factory factory, const RuntimeClass *base);
    ~RuntimeClass();
    RuntimeClass(const RuntimeClass &) = delete;
    RuntimeClass &operator=(const RuntimeClass &) = delete;

    // The name as stored: single-byte text.
    QByteArrayView className() const { return m_className; }
    u16 schema() const { return m_schema; }
    const RuntimeClass *base() const { return m_base; }
    bool isSerializable() const { return m_schema != noSchema && m_factory; }
    // A new object of this class, owned by the caller; nullptr when the class
    // cannot be created.
    Serializable *createObject() const;
    bool isDerivedFrom(const RuntimeClass *other) const;

    // The registered class of that name, or nullptr.
    static const RuntimeClass *fromName(QByteArrayView className);

private:
    const char *m_className;
    u16 m_schema;
    Factory m_factory;
    const RuntimeClass *m_base;
};

} // namespace pf

// In the class body (public section follows):
//     PF_DECLARE_RUNTIME_CLASS(CQXHUserTool)
#define PF_DECLARE_RUNTIME_CLASS(ClassName)                                                                  \
public:                                                                                                      \
    static const ::pf::RuntimeClass classInfo;                                                               \
    const ::pf::RuntimeClass *GetRuntimeClass() const override;

// In the .cpp: a class that archives store and create by name
// (default-constructible), with its schema.
#define PF_IMPLEMENT_SERIAL(ClassName, BaseName, schemaNumber)                                               \
    const ::pf::RuntimeClass ClassName::classInfo(                                                           \
        #ClassName, (schemaNumber), []() -> ::pf::Serializable * { return new ClassName; },                  \
        &BaseName::classInfo);                                                                               \
    const ::pf::RuntimeClass *ClassName::GetRuntimeClass() const                                             \
    {                                                                                                        \
        return &ClassName::classInfo;                                                                        \
    }

// In the .cpp: a class with a runtime class for kind checks only (schema
// 0xFFFF, not created by archives).
#define PF_IMPLEMENT_DYNAMIC(ClassName, BaseName)                                                            \
    const ::pf::RuntimeClass ClassName::classInfo(                                                           \
        #ClassName, ::pf::RuntimeClass::noSchema, nullptr, &BaseName::classInfo);                            \
    const ::pf::RuntimeClass *ClassName::GetRuntimeClass() const                                             \
    {                                                                                                        \
        return &ClassName::classInfo;                                                                        \
    }
