#pragma once
// Stand-ins shared by the Desktop Manager tests: cabinets that store a text
// of their own (so a reopened tree shows whether each cabinet was read), a
// Desktop Manager that makes them, a progress sink that writes down its
// action texts and answers the cancel question, and desktop files made and
// changed in a temporary folder.

#include "tests/support/GTestQt.h"
#include "tests/support/TestCommandUi.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/DesktopStreamMask.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/storage/CompoundFile.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/StorageTypes.h"
#include "tests/support/TestDesktopServices.h"

#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace mgrtest {

// python3-olefile opens the stream and checks its trailing byte sum: the
// stream's length, or -1 (the failure reported).
inline int olefileStreamLength(const QString &path, const QString &stream)
{
    const char sumScript[] = R"(
import sys, struct, olefile
ole = olefile.OleFileIO(sys.argv[1])
data = ole.openstream(sys.argv[2]).read()
assert sum(data[:-4]) & 0xFFFFFFFF == struct.unpack('<I', data[-4:])[0], 'sum'
print(len(data))
)";
    QByteArray out, err;
    const int code = vrtest::runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(sumScript), path, stream }, &out, &err);
    EXPECT_EQ(code, 0) << stream.toStdString() << ": " << err.toStdString();
    return code == 0 ? out.trimmed().toInt() : -1;
}

// A cabinet whose record is the base record and a content text.
class TextCabinet : public CZRO_Cabinet
{
public:
    void Serialize(pf::Archive &ar) override
    {
        CZRO_BaseObject::Serialize(ar);
        if (ar.IsStoring() && failSave)
            throw pf::FileException(pf::FileException::diskFull);
        if (ar.IsStoring())
            ar << content;
        else
            ar >> content;
    }
    QString content;
    // Saving throws after the base record, as a failing disk would.
    bool failSave = false;
};

class TextCabinetManager : public CZRO_CabinetManager
{
public:
    using CZRO_CabinetManager::CZRO_CabinetManager;

protected:
    CZRO_Cabinet *NewCabinet() override { return new TextCabinet; }
};

// A Desktop Manager with its managers made, as a started program has them.
class ReadyDesktopManager : public WithTestCommandUi, public CZRO_DesktopManager
{
public:
    explicit ReadyDesktopManager(const DesktopServices &services = vrtest::unpromptedServices())
        : CZRO_DesktopManager(nullptr, nullptr, services, commandUi.hooks())
    {
        commandUi.runCommand = [this](unsigned id) { OnCommand(id, 0); };
        EXPECT_TRUE(CreateManagers(nullptr, nullptr, 2));
    }
    ~ReadyDesktopManager() override { DestroyManagers(); }
};

class TestDesktopManager : public WithTestCommandUi, public CZRO_DesktopManager
{
public:
    explicit TestDesktopManager(const DesktopServices &services = vrtest::unpromptedServices())
        : CZRO_DesktopManager(nullptr, nullptr, services, commandUi.hooks())
    {
        commandUi.runCommand = [this](unsigned id) { OnCommand(id, 0); };
    }
    ~TestDesktopManager() override { DestroyManagers(); }

    CZRO_Cabinet *cabinet(int index) const
    {
        return static_cast<CZRO_Cabinet *>(GetCabinetManager()->GetChildAt(index));
    }
    // One of makeCabinets' cabinets (not the default cabinet: null then).
    TextCabinet *textCabinet(int index) const { return dynamic_cast<TextCabinet *>(cabinet(index)); }
    int cabinetCount() const { return int(GetCabinetManager()->children().size()); }
    // Replaces the default cabinet by cabinets with these names and texts.
    void makeCabinets(const QStringList &names)
    {
        GetCabinetManager()->Clear(nullptr);
        for (const QString &name : names) {
            auto *cabinet = new TextCabinet;
            CGuid guid;
            guid.Init(1);
            cabinet->setObjectGuid(guid);
            cabinet->SetName(name, true);
            cabinet->content = QStringLiteral("content of ") + name;
            GetCabinetManager()->AddChild(cabinet, INSERT_LAST);
        }
    }

protected:
    CZRO_CabinetManager *NewCabinetManager() override { return new TextCabinetManager(services()); }
};

inline std::unique_ptr<TestDesktopManager> makeDesktop(
    int panels = 2, const DesktopServices &services = vrtest::unpromptedServices())
{
    auto dm = std::make_unique<TestDesktopManager>(services);
    EXPECT_TRUE(dm->CreateManagers(nullptr, nullptr, panels));
    return dm;
}

// A desktop ready to load a file: its cabinets emptied first, as the load
// sequence does.
inline std::unique_ptr<TestDesktopManager> makeLoadingDesktop(
    const DesktopServices &services = vrtest::unpromptedServices())
{
    auto dm = makeDesktop(2, services);
    dm->ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    return dm;
}

class RecordingSink : public CProgressSink
{
public:
    void EnableCancel(bool) override { }
    void SetYield(bool) override { }
    int GetUpper() const override { return 100; }
    QString GetLoadCancelText() const override { return {}; }
    QString GetSaveCancelText() const override { return {}; }
    bool ConfirmCancel(bool) override
    {
        ++cancelQuestions;
        return confirmCancel;
    }
    bool IsCancelled(bool reset) override
    {
        const bool was = cancelRequested;
        if (reset)
            cancelRequested = false;
        return was;
    }
    void Cancel() override { }
    void Reset() override { }
    void SetAction(const Text &text) override
    {
        if (text.isResource())
            actions << QString::number(text.resourceId());
        else if (!text.isEmpty())
            actions << text.text();
    }
    void SetInfo(const Text &) override { }
    void SetStepText(const Text &, int) override { }
    void SetOperation(const QString &) override { }
    void SetRange(int, int) override { }
    bool SetPos(int) override { return true; }

    QStringList actions;
    // A cancel the user asked for; the next read or write asks the question,
    // which the user answers with confirmCancel.
    bool cancelRequested = false;
    bool confirmCancel = false;
    int cancelQuestions = 0;
};

// An open desktop file; released (and written) by close().
class DesktopFile
{
public:
    DesktopFile(const QString &path, bool create)
    {
        m_file = new CDesktopFileStorage;
        const pf::HResult hr = m_file->Open(path, create, false);
        EXPECT_TRUE(pf::succeeded(hr)) << std::hex << hr;
        if (create) {
            EXPECT_TRUE(m_file->WriteVersion());
            m_file->SetCurrentFormat();
        } else {
            m_file->CheckVersion();
        }
    }
    ~DesktopFile() { close(); }
    CDesktopFileStorage *get() const { return m_file; }
    CDesktopFileStorage *operator->() const { return m_file; }
    void close()
    {
        if (!m_file)
            return;
        EXPECT_TRUE(pf::succeeded(m_file->Commit(0)));
        m_file->Release();
        m_file = nullptr;
    }

private:
    CDesktopFileStorage *m_file = nullptr;
};

// A manager stream, by its bit of the stream mask.
using Routine = pf::u32;

struct StreamRow
{
    const char *name;
    const char *version;
    Routine routine;
};

// The manager streams, in the order the save sequence writes them.
inline const std::vector<StreamRow> &streamTable()
{
    static const std::vector<StreamRow> rows = {
        { "ZR Bitmaps", "Bitmaps Ver.1.0", streammask::Bitmaps },
        { "ZR ExportImport", "Export Import Ver.1.01", streammask::ExportImport },
        { "ZR Filters", "Filters Ver.1.0", streammask::Filters },
        { "ZR Icons", "Icons Ver.1.0", streammask::Icons },
        { "ZR Hotkeys", "Hotkeys Ver.2.15", streammask::Hotkeys },
        { "ZR ZOZ Ivuravo", "ZOZ Ivuravo Ver.1.00", streammask::ZozIvuravo },
        { "ZR Search Manager", "Search Manager Ver.1.03", streammask::SearchManager },
        { "ZR Panel Skins", "PanelSkins Ver.1.12", streammask::PanelSkins },
        { "ZR States", "Desktop States Ver.2.3", streammask::States },
        { "ZR Templates", "Templates Ver.1.42", streammask::Templates },
        { "ZR Toolbars", "Toolbars Ver.2.27", streammask::Toolbars },
        { "ZR UserTools", "User Tools Ver.1.0", streammask::UserTools },
        { "ZR Login Manager", "Login Manager Ver.1.00", streammask::LoginManager },
        { "ZR Popup Manager", "Popup Manager Ver.1.02", streammask::PopupManager },
    };
    return rows;
}

// Every routine of the table and the cabinets; the first code other than 1.
inline int streamAll(CZRO_DesktopManager &dm, CDesktopFileStorage *file, bool load, bool verify,
    CProgressSink *sink = nullptr, const std::function<void()> &beforePanels = {})
{
    int result = 1;
    for (const StreamRow &row : streamTable()) {
        const int code = dm.streams().Stream(row.routine, file, load, verify, sink);
        EXPECT_EQ(code, 1) << row.name << (load ? " load" : " save");
        if (code != 1 && result == 1)
            result = code;
    }
    if (beforePanels)
        beforePanels();
    const int code = dm.streams().Stream(streammask::Cabinets, file, load, verify, sink);
    EXPECT_EQ(code, 1) << "ZR Portals" << (load ? " load" : " save");
    return result == 1 ? code : result;
}

// Opens a stream of the file (in a storage when given) and hands it over.
template <typename F> void withStream(const QString &path, const QString &storage, const QString &name, F f)
{
    pf::IStorage *root = nullptr;
    ASSERT_EQ(pf::openCompoundFile(path, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &root), pf::S_OK);
    pf::IStorage *holder = root;
    if (!storage.isEmpty()) {
        ASSERT_EQ(
            root->OpenStorage(storage, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &holder), pf::S_OK);
    }
    pf::IStream *stream = nullptr;
    ASSERT_EQ(holder->OpenStream(name, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &stream), pf::S_OK);
    f(stream);
    stream->Release();
    if (holder != root)
        holder->Release();
    ASSERT_EQ(root->Commit(0), pf::S_OK);
    root->Release();
}

// Flips the bits of one byte in the middle of a stream.
inline void damageStream(const QString &path, const QString &storage, const QString &name)
{
    withStream(path, storage, name, [](pf::IStream *stream) {
        pf::StatStg stat {};
        ASSERT_EQ(stream->Stat(&stat, 1), pf::S_OK);
        const pf::i64 at = pf::i64(stat.size / 2);
        pf::u8 byte = 0;
        pf::u32 done = 0;
        ASSERT_EQ(stream->Seek(at, 0, nullptr), pf::S_OK);
        ASSERT_EQ(stream->Read(&byte, 1, &done), pf::S_OK);
        byte ^= 0xFF;
        ASSERT_EQ(stream->Seek(at, 0, nullptr), pf::S_OK);
        ASSERT_EQ(stream->Write(&byte, 1, &done), pf::S_OK);
    });
}

inline void destroyElement(const QString &path, const QString &name)
{
    pf::IStorage *root = nullptr;
    ASSERT_EQ(pf::openCompoundFile(path, pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE, &root), pf::S_OK);
    ASSERT_EQ(root->DestroyElement(name), pf::S_OK);
    ASSERT_EQ(root->Commit(0), pf::S_OK);
    root->Release();
}

// A splitter that only keeps which cells are filled.
class FakeSplitter : public IDesktopSplitter
{
public:
    QWidget *PaneWindow(int cell) const override { return windows[cell]; }
    void AddPane(int cell, QWidget *window) override
    {
        filled[cell] = true;
        windows[cell] = window;
    }
    void RemovePane(int cell) override
    {
        filled[cell] = false;
        windows[cell] = nullptr;
    }
    void ReplacePane(int cell, QWidget *window) override { windows[cell] = window; }
    int ActivePane() const override { return active; }
    bool ActivatePane(int cell) override
    {
        active = cell;
        ++activations;
        return true;
    }
    void ClearActivePane() override { active = -1; }
    int MaximizedPane() const override { return maximized; }
    void MaximizePane(int cell) override { maximized = cell; }
    void RestoreMaximizedPane() override { maximized = -1; }
    bool KeepProportions() const override { return keep; }
    void SetKeepProportions(bool k) override { keep = k; }
    void RefreshFocusTracking() override { }
    void SetRedraw(bool) override { }
    void Redraw() override { ++redraws; }
    bool ShowsCaptions() const override { return captions; }
    int CellAtPoint(int, int) const override { return hitCell; }
    void Serialize(pf::Archive &) override { }
    void TakeLayout(const SplitterState &) override { }

    std::array<bool, 4> filled {};
    std::array<QWidget *, 4> windows {};
    int active = -1, maximized = -1, activations = 0, redraws = 0;
    // What the hit test answers for any point.
    int hitCell = 0;
    bool keep = true, captions = true;
};

} // namespace mgrtest
