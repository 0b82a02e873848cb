#pragma once
// A desktop document for the application's tests: it keeps one payload in
// the shortcuts stream ("ZR Hotkeys", with its sum) and records what a load
// read and reset.

#include "desktop/app/EmptyDesktopDocument.h"
#include "desktop/file/ChecksumStreamFile.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>

class TestDocument : public CEmptyDesktopDocument
{
public:
    static constexpr pf::u32 hotkeys = 0x20;

    QByteArray payload = QByteArrayLiteral("first");
    QByteArray loaded;
    QList<pf::u32> readBits;
    QList<pf::u32> resetBits;
    QList<int> commands;
    int failLoadOf = 0; // a bit whose load answers 0
    int saves = 0;
    int focusedPane = 0;
    bool engineWorkQueued = false;
    // Called as the payload's stream is read.
    std::function<void()> onLoad;

    bool HasQueuedEngineWork() const override { return engineWorkQueued; }
    QList<bool> activations;
    void OnActivateApp(bool active) override { activations << active; }
    bool objectManagerOpen = false;
    bool IsObjectManagerOpen() const override { return objectManagerOpen; }
    // The status-bar texts of the commands that have one of their own.
    QHash<unsigned, QString> commandTexts;
    QString CommandText(unsigned id) const override { return commandTexts.value(id); }

    int StreamData(pf::u32 bit, pf::IStorage *root, bool loading, bool verify) override
    {
        if (bit != hotkeys)
            return CEmptyDesktopDocument::StreamData(bit, root, loading, verify);
        if (loading && failLoadOf == int(bit))
            return 0;
        CChecksumStreamFile file;
        const QString name = QStringLiteral("ZR Hotkeys");
        if (loading) {
            readBits << bit;
            if (onLoad)
                onLoad();
            if (!file.OpenStream(root, name, pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE))
                return 0;
            if (verify && !file.VerifyChecksum())
                return -4;
            pf::Archive ar(&file, pf::Archive::load);
            quint32 n = 0;
            ar >> n;
            loaded = ar.readBytes(n);
            ar.Close();
            return 1;
        }
        if (!file.CreateStream(root, name, pf::STGM_CREATE | pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE))
            return file.GetErrorCode(nullptr, true);
        pf::Archive ar(&file, pf::Archive::store);
        ar << quint32(payload.size());
        ar.Write(payload.constData(), pf::u32(payload.size()));
        ar.Close();
        file.Close();
        return file.GetErrorCode(nullptr, true);
    }
    void ResetData(pf::u32 bit) override { resetBits << bit; }
    // Called as the desktop is emptied for a blank one.
    std::function<void()> onEmpty;
    bool ResetToEmptyDesktop() override
    {
        if (onEmpty)
            onEmpty();
        return CEmptyDesktopDocument::ResetToEmptyDesktop();
    }
    void FocusActivePane() override { ++focusedPane; }
    void OnDesktopSaved() override
    {
        ++saves;
        CEmptyDesktopDocument::OnDesktopSaved();
    }
    bool OnCommand(int id, int) override
    {
        commands << id;
        return true;
    }
};
