#pragma once
// Cabinets that store their objects, for measuring desktops of many objects
// before the content subsystem's drawers and sections exist: each cabinet
// keeps plain desktop objects as its children after its own base record.

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"

class BenchCabinet : public CZRO_Cabinet
{
public:
    void Serialize(pf::Archive &ar) override
    {
        CZRO_BaseObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar << pf::i32(children().size());
            for (CZRO_BaseObject *child : children())
                child->Serialize(ar);
            return;
        }
        pf::i32 count = 0;
        ar >> count;
        if (count < 0)
            throw pf::ArchiveException(pf::ArchiveException::genericException);
        // One object per record read: a wrong count ends in an archive error,
        // not in a large allocation.
        for (pf::i32 i = 0; i < count; ++i) {
            auto *child = new CZRO_BaseObject(nullptr, true);
            try {
                child->Serialize(ar);
            } catch (...) {
                CZRO_BaseObject::deleteOwned(child);
                throw;
            }
            AddChild(child, INSERT_LAST);
        }
    }
};

class BenchCabinetManager : public CZRO_CabinetManager
{
public:
    using CZRO_CabinetManager::CZRO_CabinetManager;

protected:
    CZRO_Cabinet *NewCabinet() override { return new BenchCabinet; }
};

class BenchDesktopManager : public CZRO_DesktopManager
{
public:
    using CZRO_DesktopManager::CZRO_DesktopManager;

    // Replaces the cabinets by `cabinets` cabinets holding `objects` objects
    // in all.
    void fill(int cabinets, int objects)
    {
        ClearManagers(ClearCabinets, nullptr);
        for (int c = 0; c < cabinets; ++c) {
            auto *cabinet = new BenchCabinet;
            CGuid guid;
            guid.Init(1);
            cabinet->setObjectGuid(guid);
            cabinet->SetName(QStringLiteral("Cabinet %1").arg(c), true);
            GetCabinetManager()->AddChild(cabinet, INSERT_LAST);
            const int here = objects / cabinets + (c < objects % cabinets ? 1 : 0);
            for (int i = 0; i < here; ++i) {
                auto *object = new CZRO_BaseObject(nullptr, true);
                CGuid id;
                id.Init(1);
                object->setObjectGuid(id);
                object->SetName(QStringLiteral("Section %1").arg(i), true);
                object->setComment(QStringLiteral("https://example.org/page/%1/%2").arg(c).arg(i));
                cabinet->AddChild(object, INSERT_LAST);
            }
        }
    }

    int objectCount() const
    {
        int n = 0;
        for (CZRO_BaseObject *cabinet : GetCabinetManager()->children())
            n += int(cabinet->children().size());
        return n;
    }

protected:
    CZRO_CabinetManager *NewCabinetManager() override { return new BenchCabinetManager(services()); }
};
