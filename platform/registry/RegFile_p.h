#pragma once
// The text form of a hive: a REGEDIT4 file, one "[ROOT\key\path]" header per
// key followed by its values, written as UTF-8 (the system code page).
//   "name"="text"        a string value that holds printable text
//   "name"=dword:0000002a a four-byte DWORD value
//   "name"=hex:01,02      a binary value
//   "name"=hex(7):...     any other type (hex digits give the type number),
//                         and strings that the quoted form cannot hold exactly
//   @=...                 the key's default value
// Long hex lists continue on the next line after a trailing backslash.

#include "platform/registry/RegNode_p.h"

#include <QByteArray>

#include <memory>

namespace pf {

struct RegFileError
{
    int line = 0; // 1-based line of the fault
    QString reason;
};

QByteArray writeRegFile(const RegNode &root, QStringView rootName);

// Null with *error filled when the text is not a hive of rootName. Reads
// UTF-8, or Windows-1252 when the text is not valid UTF-8.
std::unique_ptr<RegNode> parseRegFile(QByteArrayView bytes, QStringView rootName, RegFileError *error);

} // namespace pf
