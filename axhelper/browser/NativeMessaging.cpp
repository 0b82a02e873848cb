#include "axhelper/browser/NativeMessaging.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace native_messaging {

namespace {

// Bytes read before the input closed.
qsizetype readFully(int fd, char *to, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, to + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

bool writeFully(int fd, const char *from, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, from + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

ReadResult readMessage(int fd, QByteArray *message)
{
    char header[4];
    const qsizetype got = readFully(fd, header, sizeof header);
    if (got == 0)
        return ReadResult::End;
    if (got < qsizetype(sizeof header))
        return ReadResult::Cut;
    quint32 length = 0;
    std::memcpy(&length, header, sizeof length);
    if (length > kMaxIncoming)
        return ReadResult::TooLong;
    message->resize(qsizetype(length));
    if (readFully(fd, message->data(), qsizetype(length)) < qsizetype(length))
        return ReadResult::Cut;
    return ReadResult::Message;
}

bool writeMessage(int fd, const QByteArray &json)
{
    const quint32 length = quint32(json.size());
    char header[4];
    std::memcpy(header, &length, sizeof header);
    return writeFully(fd, header, sizeof header) && writeFully(fd, json.constData(), json.size());
}

} // namespace native_messaging
