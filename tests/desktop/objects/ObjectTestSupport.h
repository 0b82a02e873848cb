#pragma once
// Stand-ins shared by the desktop-object tests: an icon store that counts
// uses, a desktop object kind with a type code, a clone and kind flags, and an
// object-manager controller that writes down what it is told.

#include "tests/support/GTestQt.h"

#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/objects/ZR_ObjectManager.h"

#include <QHash>
#include <QRect>
#include <QStringList>

namespace objtest {

inline CGuid guidOf(pf::u8 first)
{
    pf::u8 bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = pf::u8(first + i);
    return CGuid(pf::Guid::fromBytes(bytes));
}

// Knows the icons it was given; counts every use taken and given back.
class FakeIconStore : public IObjectIconStore
{
public:
    struct Draw
    {
        CGuid guid;
        int x, y;
        unsigned style;
        bool large, disabled;
    };

    FakeIconStore()
    {
        CZRO_BaseObject::SetIconStoreAccessor([this] { return this; });
    }
    ~FakeIconStore() { CZRO_BaseObject::SetIconStoreAccessor({}); }

    void know(const CGuid &guid) { m_counts.insert(guid.toGuid(), 0); }
    int uses(const CGuid &guid) const { return m_counts.value(guid.toGuid(), -1); }

    int AddIconRef(const CGuid &guid) override
    {
        auto it = m_counts.find(guid.toGuid());
        if (guid.toGuid().isNull() || it == m_counts.end())
            return -1;
        return ++it.value();
    }
    int ReleaseIconRef(const CGuid &guid) override
    {
        auto it = m_counts.find(guid.toGuid());
        if (it == m_counts.end()) {
            ADD_FAILURE() << "release of an icon the store does not hold";
            return -1;
        }
        if (it.value() == 0)
            ADD_FAILURE() << "release below zero";
        return --it.value();
    }
    void DrawIcon(
        QPainter *, const CGuid &guid, int x, int y, unsigned style, bool large, bool disabled) override
    {
        draws.push_back({ guid, x, y, style, large, disabled });
    }

    std::vector<Draw> draws;

private:
    QHash<pf::Guid, int> m_counts;
};

// A desktop object of a given type code; it can be cloned (with a new GUID),
// answers kind flags, and says when it ends.
class Item : public CZRO_BaseObject
{
public:
    Item(CZRO_BaseObject *parent, const QString &name, int type = 19, bool *ended = nullptr)
        : CZRO_BaseObject(parent, true)
        , m_ended(ended)
    {
        m_typeCode = type;
        m_name = name;
        m_guid = CGuid(1);
    }
    ~Item() override
    {
        if (m_ended)
            *m_ended = true;
    }

    CZRO_BaseObject *Clone() const override
    {
        if (!cloneable)
            return nullptr;
        auto *copy = new Item(nullptr, QString(), m_typeCode);
        copy->CopyFrom(this);
        copy->setObjectGuid(CGuid(1));
        copy->kindFlags = kindFlags;
        return copy;
    }
    pf::u32 GetKindFlags() override { return kindFlags; }
    void OnDetach() override { events << QStringLiteral("detach"); }
    void OnAttach() override { events << QStringLiteral("attach"); }
    void OnPurge() override
    {
        events << QStringLiteral("purge");
        CZRO_BaseObject::OnPurge();
    }

    bool cloneable = true;
    pf::u32 kindFlags = 0;
    QStringList events;

    using CZRO_BaseObject::m_typeCode;

private:
    bool *m_ended;
};

// Writes down every notice in a short text form.
class SpyObjectManager : public CZR_ObjectManager
{
public:
    static QString nameOf(ChildPosition p)
    {
        if (p.is(INSERT_FIRST))
            return QStringLiteral("first");
        if (p.is(INSERT_LAST))
            return QStringLiteral("last");
        return p.after() ? p.after()->GetName() : QStringLiteral("?");
    }
    void InsertObject(
        CZRO_BaseObject *parent, CZRO_BaseObject *object, ChildPosition after, bool select) override
    {
        calls << QStringLiteral("insert %1 under %2 after %3%4")
                     .arg(object->GetName(), parent->GetName(), nameOf(after),
                         select ? QStringLiteral(" selected") : QString());
    }
    void UpdateObject(CZRO_BaseObject *object, CZRO_BaseObject *parent, ChildPosition after) override
    {
        calls << QStringLiteral("update %1 under %2 after %3")
                     .arg(object->GetName(), parent->GetName(), nameOf(after));
    }
    // Removals are counted apart, so the call lists stay as they were.
    bool RemoveObject(CZRO_BaseObject *, bool) override
    {
        ++removals;
        return true;
    }
    void RefreshSelectionPages(CZRO_BaseObject *object) override
    {
        calls << QStringLiteral("refresh %1").arg(object->GetName());
    }
    void SelectObject(CZRO_BaseObject *object, bool) override
    {
        calls << QStringLiteral("select %1").arg(object->GetName());
    }
    void EditLabel(CZRO_BaseObject *object) override
    {
        calls << QStringLiteral("edit %1").arg(object->GetName());
    }
    void clearPropertiesModified() override { calls << QStringLiteral("clear dialog"); }

    QStringList calls;
    int removals = 0;
};

// The top of a test tree; it answers the spy as its object manager and
// counts the change notices that reach it.
class Root : public Item
{
public:
    Root()
        : Item(nullptr, QStringLiteral("Root"), 7)
    {
    }
    ~Root() override { DeleteAllChildren(); }
    CZR_ObjectManager *GetObjectManager() const override { return withManager ? &spy : nullptr; }
    void OnChildModified(CZRO_BaseObject *child) override { notices << child->GetName(); }

    bool withManager = false;
    mutable SpyObjectManager spy;
    QStringList notices;
};

inline QStringList namesOf(const CZRO_BaseObject &parent)
{
    QStringList out;
    for (const CZRO_BaseObject *c : parent.children())
        out << c->GetName();
    return out;
}

} // namespace objtest
