#include "platform/ipc/SharedBlock.h"

#include "platform/ipc/IpcLogging.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pf::ipc {

namespace {
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

SharedBlock::SharedBlock(const QString &dir, const QString &name, int size)
    : m_size(size)
{
    if (dir.isEmpty() || size <= 0) {
        m_error = QStringLiteral("no channel folder");
        return;
    }
    m_path = dir + QLatin1Char('/') + name + QStringLiteral(".block");
    const QByteArray native = QFile::encodeName(m_path);
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(m_path, errnoText());
        qCWarning(lcIpc) << "shared block not opened:" << m_error;
        return;
    }
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        m_error = QStringLiteral("%1: not a file of this user").arg(m_path);
        qCWarning(lcIpc) << "shared block refused:" << m_error;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    ::fchmod(m_fd, 0600);
    lock();
    // Grow only: another deliverable may have made it already.
    bool sized = true;
    if (::fstat(m_fd, &st) == 0 && st.st_size < size)
        sized = ::ftruncate(m_fd, size) == 0;
    unlock();
    if (!sized) {
        m_error = QStringLiteral("%1: %2").arg(m_path, errnoText());
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    void *p = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (p == MAP_FAILED) {
        m_error = QStringLiteral("%1: %2").arg(m_path, errnoText());
        qCWarning(lcIpc) << "shared block not mapped:" << m_error;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_data = static_cast<char *>(p);
}

SharedBlock::~SharedBlock()
{
    if (m_data)
        ::munmap(m_data, size_t(m_size));
    if (m_fd >= 0)
        ::close(m_fd);
}

void SharedBlock::lock()
{
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
}

void SharedBlock::unlock()
{
    ::flock(m_fd, LOCK_UN);
}

SharedBlock::WriteResult SharedBlock::write(const QByteArray &text)
{
    if (!m_data)
        return WriteResult::NotMapped;
    // The terminator must fit as well.
    if (text.size() >= m_size) {
        qCWarning(lcIpc) << "text of" << text.size() << "bytes refused: the block holds" << m_size - 1;
        return WriteResult::TooLong;
    }
    lock();
    std::memcpy(m_data, text.constData(), size_t(text.size()));
    m_data[text.size()] = '\0';
    unlock();
    return WriteResult::Written;
}

SharedBlock::WriteResult SharedBlock::writeWhenEmpty(const QByteArray &text, int waitMs)
{
    if (!m_data)
        return WriteResult::NotMapped;
    if (text.size() >= m_size) {
        qCWarning(lcIpc) << "text of" << text.size() << "bytes refused: the block holds" << m_size - 1;
        return WriteResult::TooLong;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(0, waitMs));
    for (;;) {
        lock();
        if (m_data[0] == '\0' || std::chrono::steady_clock::now() >= deadline) {
            if (m_data[0] != '\0')
                qCWarning(lcIpc) << "the block was not taken in time; its text is replaced";
            std::memcpy(m_data, text.constData(), size_t(text.size()));
            m_data[text.size()] = '\0';
            unlock();
            return WriteResult::Written;
        }
        unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QByteArray SharedBlock::take()
{
    if (!m_data)
        return {};
    lock();
    const char *end = static_cast<const char *>(std::memchr(m_data, '\0', size_t(m_size - 1)));
    const qsizetype length = end ? end - m_data : m_size - 1;
    QByteArray text(m_data, length);
    m_data[0] = '\0';
    unlock();
    return text;
}

} // namespace pf::ipc
