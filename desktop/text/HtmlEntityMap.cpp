/*
 * Builds one table from entity names, written without "&" and ";", to single-byte character codes,
 * and shares it with all callers. The five XML names carry their codes; the Latin-1 names get
 * theirs from their position in the list.
 */
#include "desktop/text/HtmlEntityMap.h"

#include <QLatin1String>

namespace {

// The Latin-1 names in code order, from 160 (nbsp) to 255 (yuml).
// clang-format off
const char *const kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
// clang-format on
static_assert(sizeof kLatin1Names / sizeof kLatin1Names[0] == 96, "codes 160 to 255");

pf::MfcStringMap<pf::u8> build()
{
    pf::MfcStringMap<pf::u8> map(17);
    struct Named
    {
        const char *name;
        pf::u8 code;
    };
    const Named xml[] = { { "quot", 34 }, { "amp", 38 }, { "apos", 39 }, { "lt", 60 }, { "gt", 62 } };
    for (const Named &n : xml)
        map.setAt(QLatin1String(n.name), n.code);
    // The order of the names is the data: "Agrave" at index 32 gets 192, "agrave" at index 64 gets
    // 224. The size assertion catches a lost name but not two swapped ones. The counter is an int
    // because it ends at 256, one past a byte.
    int code = 160;
    for (const char *name : kLatin1Names)
        map.setAt(QLatin1String(name), pf::u8(code++));
    return map;
}

} // namespace

const pf::MfcStringMap<pf::u8> &HtmlEntityMap()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const pf::MfcStringMap<pf::u8> map = build();
    return map;
}
