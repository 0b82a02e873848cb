// The stored-recording reader: the bytes as a plain action list, and as a
// stored recording (header, plain or enciphered body) unwrapped and read the
// way a session loads one. Passwords are answered with a fixed one.

#include "platform/core/IUserPrompts.h"
#include "platform/storage/MemoryStream.h"
#include "view/recorder/IRecorderWindows.h"
#include "view/recorder/RecorderService.h"
#include "view/recorder/core/RecordedAction.h"

#include <QByteArray>

namespace {

// Feeds the same bytes to the recording reader directly, then through the recorder service's
// unwrap, playback-mode and protection calls. The two stub classes stand in for the user, so no
// call waits on a dialog. Results are mostly dropped: a refusal is a normal outcome, and only a
// crash or sanitizer report counts.
class QuietPrompts final : public pf::IUserPrompts
{
public:
    int messageBox(const pf::UserPrompt &) override { return pf::ui::IDOK; }
    int askDontShow(const pf::UserPrompt &, bool *) override { return pf::ui::IDOK; }
    pf::ReplaceAnswer askReplace(const pf::UserPrompt &) override { return pf::ReplaceAnswer::No; }
};

class FixedWindows final : public IRecorderWindows
{
public:
    // The same password answers both prompts and is passed to ChangeProtection below.
    std::optional<QByteArray> askNewPassword(QWidget *, int) override { return QByteArray("Secret1"); }
    std::optional<QByteArray> askPassword(QWidget *, const QString &, const QByteArray &, bool *) override
    {
        return QByteArray("Secret1");
    }
    bool runStartSheet(QWidget *, int *) override { return false; }
    pf::HResult runWizard(IRecorderSession *, pf::IUnknown *) override { return pf::E_NOTIMPL; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QuietPrompts prompts;
    static FixedWindows windows;
    // Built once and kept across inputs; prompts and windows are declared first because the
    // constructor takes them.
    static pf::ComPtr<CRecorderService> service(new CRecorderService(prompts, windows));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    recording_archive::read(bytes);
    auto in = pf::createMemoryStream(bytes);
    auto out = pf::createMemoryStream();
    if (pf::succeeded(service->UnwrapRecording(in.get(), out.get(), nullptr)))
        recording_archive::read(pf::memoryStreamBytes(out.get()));
    // A new stream over the original bytes, since unwrapping has already used the first one.
    // ChangeProtection then receives this stream as GetPlaybackMode left it, with no seek between.
    auto again = pf::createMemoryStream(bytes);
    int mode = 0;
    service->GetPlaybackMode(again.get(), &mode);
    auto copy = pf::createMemoryStream();
    service->ChangeProtection(again.get(), copy.get(), 2, 0, "Secret1", nullptr);
    return 0;
}
