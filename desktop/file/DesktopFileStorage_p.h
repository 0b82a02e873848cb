#pragma once
// Reading the numbers of the containers' version texts as the writers'
// "%d %d" and "%X" formats are read back (scanf's rules).

#include <QStringView>

namespace versiontext {

// One number at *pos: leading blanks, a sign, for base 16 an optional 0x;
// digits beyond 32 bits wrap. Moves *pos past it; false when none is there.
bool scanNumber(QStringView text, qsizetype *pos, int base, int *value);

// "%d %d": how many of the two numbers were read, in order.
int scanTwo(QStringView text, int *first, int *second);

} // namespace versiontext
