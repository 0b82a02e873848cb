#pragma once
// The ciphers' oracle: MD5 from python's hashlib and a textbook RC4, applied
// outside our code to the data under the key made from the text's bytes.

#include "tests/support/GTestQt.h"

namespace vrtest {

inline QByteArray oracleRc4(const QByteArray &keyText, const QByteArray &data)
{
    static const char *const script = R"(
import hashlib, sys
def rc4(k, d):
    s = list(range(256)); j = 0
    for i in range(256):
        j = (j + s[i] + k[i % len(k)]) % 256; s[i], s[j] = s[j], s[i]
    i = j = 0; out = bytearray()
    for c in d:
        i = (i + 1) % 256; j = (j + s[i]) % 256; s[i], s[j] = s[j], s[i]
        out.append(c ^ s[(s[i] + s[j]) % 256])
    return bytes(out)
key = bytes.fromhex(sys.argv[1])
print(rc4(hashlib.md5(key).digest(), bytes.fromhex(sys.stdin.read().strip())).hex())
)";
    QByteArray out;
    QByteArray err;
    const int rc = runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script), QString::fromLatin1(keyText.toHex()) }, &out,
        &err, data.toHex());
    EXPECT_EQ(rc, 0) << err.toStdString();
    return QByteArray::fromHex(out.trimmed());
}

} // namespace vrtest
