#pragma once
// A desktop of the test's own on its channel: every message it gets, as
// "NAME wParam block-text".
#include "desktop/requests/DesktopRequests.h"

#include <QObject>
#include <QStringList>

#include <memory>

struct RecordedDesktop
{
    std::unique_ptr<pf::ipc::InstanceManager> manager = pf::ipc::makeDesktopInstanceManager();
    QStringList got;

    bool start()
    {
        if (!manager->registerInstance())
            return false;
        QObject::connect(manager.get(), &pf::ipc::InstanceManager::messageReceived,
            [this](const QString &name, qint64 wParam, qint64) {
                got << QStringLiteral("%1 %2 %3").arg(name).arg(wParam).arg(manager->block().takeText());
            });
        return true;
    }
};
