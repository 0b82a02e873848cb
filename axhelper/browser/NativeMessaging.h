#pragma once
// The framing a browser speaks with a native host over the host's standard
// input and output: a 32-bit length in the machine's byte order, then that
// many bytes of UTF-8 JSON. The browser starts the host for each message.

#include <QByteArray>

namespace native_messaging {

// What one click can need, with room to spare; a longer message is refused
// unread.
inline constexpr quint32 kMaxIncoming = 64 * 1024;

enum class ReadResult {
    Message,
    End, // the input closed before a length
    TooLong, // the length is over kMaxIncoming
    Cut, // the input closed inside the message
};

ReadResult readMessage(int fd, QByteArray *message);
bool writeMessage(int fd, const QByteArray &json);

} // namespace native_messaging
