/*
 * Gives tests a previewer they can drive without real viewers or windows. FakeViewerTypes installs
 * a maker that answers a listed type with a FakeViewer holding a copy of that type's script, and
 * any other type with null. Viewers append their calls to a list the test owns, so several viewers
 * sharing one list show the order between them. FakeFrame keeps what it was told in public fields.
 * The helpers at the end return owning pointers, so a test needs no Release of its own.
 */
#pragma once
// Viewers the tests list in a previewer: each answers CanShow and ShowFile
// as told and records the calls it got; a frame without a window that keeps
// the message it was given.

#include "platform/com/ComPtr.h"
#include "view/previewer/ContentViewer.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/PreviewerModule.h"
#include "view/previewer/Viewers.h"

#include "tests/support/TestFiles.h"

#include <QStringList>
#include <QTemporaryDir>

#include <map>

namespace vrtest {

// A file of the test's folder with the given bytes; its path.
inline QString writeTestFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    writeFileBytes(path, bytes);
    return path;
}

struct FakeViewerScript
{
    // The defaults describe a viewer that can be created, takes any address and shows it without
    // an error.
    int canShow = 0;
    int show = 0;
    int error = 0;
    bool create = true;
    // Not owned: the list must outlive the viewers that write to it. Null turns recording off.
    QStringList *calls = nullptr; // "<type> CanShow <address>", "<type> ShowFile <address>"
};

class FakeViewer final : public CContentViewer
{
public:
    FakeViewer(int type, FakeViewerScript script)
        : m_type(type)
        , m_script(script)
    {
    }
    bool Create() override { return m_script.create; }
    // The scripted error is reported just for answer 1, and any other answer writes 0 over an old
    // value. ShowFile differs, as it writes the scripted error whatever its answer. Both need a
    // valid error pointer.
    int CanShow(const QString &address, int *error) override
    {
        log(QStringLiteral("CanShow ") + address);
        *error = m_script.canShow == 1 ? m_script.error : 0;
        return m_script.canShow;
    }
    int ShowFile(const QString &address, int *error) override
    {
        log(QStringLiteral("ShowFile ") + address);
        *error = m_script.error;
        return m_script.show;
    }
    bool Close() override { return true; }
    // Storing writes one 32-bit value and loading reads one, so whatever follows in the archive
    // stays aligned. The loaded value is dropped.
    void Serialize(CStateArchive &ar) override
    {
        pf::u32 v = 7;
        if (ar.IsStoring())
            ar << v;
        else
            ar >> v;
    }

private:
    void log(const QString &what)
    {
        if (m_script.calls)
            m_script.calls->append(QString::number(m_type) + QLatin1Char(' ') + what);
    }
    int m_type;
    FakeViewerScript m_script;
};

// Lists fake viewers for the types given while it lives.
class FakeViewerTypes
{
public:
    // The maker captures its own copy of the map, so it does not depend on the caller's argument
    // staying alive.
    explicit FakeViewerTypes(std::map<int, FakeViewerScript> scripts)
    {
        setViewerMaker([scripts](int type) -> std::unique_ptr<CContentViewer> {
            const auto it = scripts.find(type);
            if (it == scripts.end())
                return nullptr;
            return std::make_unique<FakeViewer>(type, it->second);
        });
    }
    // Passing an empty maker takes the scripted one out again, so it does not reach later tests.
    ~FakeViewerTypes() { setViewerMaker({}); }
};

class FakeFrame final : public IViewerFrame
{
public:
    bool CreateWindow(pf::u32, pf::u32, int, int, int, int, QWidget *, int) override { return true; }
    void MoveWindow(int, int, int, int) override { }
    QWidget *SetParentWidget(QWidget *) override { return nullptr; }
    void AttachStatusBar(QWidget *) override { }
    void PreviewerGone() override { }
    void PostClose() override { closes++; }
    void SetMessage(const QString &text, bool withIcon, const QString &) override
    {
        message = text;
        icon = withIcon;
    }
    // Follows from the text alone, so setting an empty message counts as having none, with or
    // without an icon.
    bool HasMessage() const override { return !message.isEmpty(); }
    QString MessageText() const override { return message; }
    void Invalidate() override { }
    void ShowFrame(bool show) override { visible = show; }
    bool IsFrameVisible() const override { return visible; }
    void RecalcLayout() override { }
    QWidget *Widget() override { return nullptr; }
    void PostShowAddress(const QString &address) override { posted.append(address); }
    IPreviewerStatusBar *StatusBar() override { return nullptr; }
    void ScreenOrigin(int *x, int *y) const override { *x = *y = 0; }

    QString message;
    bool icon = false;
    bool visible = false;
    QStringList posted;
    int closes = 0;
};

// A previewer (one reference, the test's) whose frame is a FakeFrame.
inline pf::ComPtr<IPreviewer> makePreviewer()
{
    void *p = nullptr;
    auto *object = new CPreviewer();
    // This reference keeps the object alive during QueryInterface, which adds a second one.
    // Release drops the first, and the remaining one passes to the returned pointer.
    object->AddRef();
    object->QueryInterface(IID_IPreviewer, &p);
    object->Release();
    return pf::ComPtr<IPreviewer>::adopt(static_cast<IPreviewer *>(p));
}

template <class I> pf::ComPtr<I> query(pf::IUnknown *object, const pf::Guid &iid)
{
    void *p = nullptr;
    object->QueryInterface(iid, &p);
    return pf::ComPtr<I>::adopt(static_cast<I *>(p));
}

} // namespace vrtest
