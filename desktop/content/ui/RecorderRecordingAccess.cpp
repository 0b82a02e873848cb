/*
 * Adapts the recorder service to the recording interface the UI works with. A request first passes
 * ready(), which fetches the service lazily, then wraps the recording's bytes in a memory stream,
 * makes one service call and turns a failed result into nullopt.
 */
#include "desktop/content/ui/RecorderRecordingAccess.h"

#include "interfaces/RecorderInterfaces.h"
#include "platform/storage/MemoryStream.h"

#include <QtEndian>

namespace {

class RecorderRecordingAccess final : public IRecordingAccess
{
public:
    explicit RecorderRecordingAccess(RecorderObjectProvider provider)
        : m_provider(std::move(provider))
    {
    }

    bool ready()
    {
        // The provider's object or the service may come back null; m_service then stays empty and
        // the next request asks the provider again.
        if (!m_service && m_provider) {
            m_keep = m_provider();
            m_service = pf::queryInterface<IRecorderService>(m_keep.get(), IID_IRecorderService);
        }
        return bool(m_service);
    }

    std::optional<int> GetRecordingMode(const QByteArray &recording) override
    {
        int mode = 0;
        if (!ready())
            return std::nullopt;
        auto stream = pf::createMemoryStream(recording);
        if (pf::failed(m_service->GetPlaybackMode(stream.get(), &mode)))
            return std::nullopt;
        return mode;
    }

    std::optional<QString> AskPassword(
        const QString &prompt, QWidget *parent, const QByteArray &recording) override
    {
        if (!ready())
            return std::nullopt;
        auto stream = pf::createMemoryStream(recording);
        // The size goes along with the buffer, and the answer is read back as UTF-8 up to the
        // first zero byte.
        QByteArray buffer(1024, '\0');
        const pf::HResult r = m_service->AskPassword(
            parent, stream.get(), prompt.toUtf8().constData(), buffer.data(), int(buffer.size()), 0, 0);
        if (pf::failed(r))
            return std::nullopt;
        const QString password = QString::fromUtf8(buffer.constData());
        buffer.fill('\0');
        return password;
    }

    std::optional<QByteArray> ReEncode(const QByteArray &recording, int mode, int action,
        const QString &oldPassword, const QString &newPassword) override
    {
        if (!ready())
            return std::nullopt;
        auto in = pf::createMemoryStream(recording);
        auto out = pf::createMemoryStream();
        // Named variables keep the UTF-8 bytes alive during the call, which gets bare pointers
        // into them. A null QString becomes a null pointer, an empty but non-null one a pointer to
        // an empty string.
        const QByteArray oldBytes = oldPassword.toUtf8(), newBytes = newPassword.toUtf8();
        const pf::HResult r = m_service->ChangeProtection(in.get(), out.get(), mode, action,
            oldPassword.isNull() ? nullptr : oldBytes.constData(),
            newPassword.isNull() ? nullptr : newBytes.constData());
        if (pf::failed(r))
            return std::nullopt;
        QByteArray copy = pf::memoryStreamBytes(out.get());
        // Protections that differ without a rule give no copy: keep the old.
        return copy.isEmpty() ? recording : copy;
    }

private:
    RecorderObjectProvider m_provider;
    pf::ComPtr<pf::IUnknown> m_keep;
    // Declared after m_keep and so released before it, since members are destroyed in reverse
    // order.
    pf::ComPtr<IRecorderService> m_service;
};

} // namespace

std::unique_ptr<IRecordingAccess> makeRecorderRecordingAccess(RecorderObjectProvider previewer)
{
    return std::make_unique<RecorderRecordingAccess>(std::move(previewer));
}
