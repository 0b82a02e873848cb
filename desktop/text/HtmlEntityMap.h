#pragma once
// The program-wide table of named HTML character entities: 101 names
// (case-sensitive) to one-byte characters, the five XML ones and the 96
// Latin-1 names of HTML 4.01 with their ISO 8859-1 codes 160 to 255.
// Built once on first use and kept until the program ends; read-only after
// that, so any thread may read it.

#include "platform/core/Types.h"
#include "platform/serial/MfcStringMap.h"

const pf::MfcStringMap<pf::u8> &HtmlEntityMap();
