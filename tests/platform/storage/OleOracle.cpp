/*
 * Runs a Python script that opens a compound file with olefile, checks its directory trees and
 * prints a single JSON object, which is parsed and handed to the tests. The script walks the
 * directory twice, once for name order and once for red-black shape, before it lists the entries
 * with their hashes. A broken tree only clears a flag in the result, while a script that fails is
 * recorded as a test failure.
 */
#include "tests/platform/storage/OleOracle.h"

#include "tests/support/GTestQt.h"

#include <QJsonDocument>

namespace vrtest {

namespace {
// Names compare by length in UTF-16 units first and by upper-cased text second, so "Z" precedes
// "aa". A character whose upper case is longer, such as ß, stays as it is. Bounds are strict, so
// duplicate names also clear order_ok.
const char kScript[] = R"PY(
import sys, json, hashlib, datetime, olefile
# gsf's own writer chains siblings one after another; olefile and the checks
# below recurse along them.
sys.setrecursionlimit(20000)
o = olefile.OleFileIO(sys.argv[1])
epoch = datetime.datetime(1970, 1, 1)
def ms(t):
    return None if t is None else (t - epoch) // datetime.timedelta(milliseconds=1)
def key(name):
    units = len(name.encode('utf-16-le')) // 2
    return (units, ''.join(c.upper() if len(c.upper()) == 1 else c for c in name))
order_ok = True
def check(sid, lo, hi):
    global order_ok
    if sid == olefile.NOSTREAM:
        return
    d = o.direntries[sid]
    k = key(d.name)
    if (lo is not None and not lo < k) or (hi is not None and not k < hi):
        order_ok = False
    check(d.sid_left, lo, k)
    check(d.sid_right, k, hi)
    if d.entry_type in (olefile.STGTY_STORAGE, olefile.STGTY_ROOT):
        check(d.sid_child, None, None)
check(o.root.sid, None, None)
# Red-black shape of each sibling tree: no red child of a red entry, the same
# number of black entries on every path.
tree_ok = True
def black_height(sid, parent_red):
    global tree_ok
    if sid == olefile.NOSTREAM:
        return 0
    d = o.direntries[sid]
    red = d.color == 0
    if red and parent_red:
        tree_ok = False
    left = black_height(d.sid_left, red)
    right = black_height(d.sid_right, red)
    if left != right:
        tree_ok = False
    if d.entry_type in (olefile.STGTY_STORAGE, olefile.STGTY_ROOT):
        black_height(d.sid_child, False)
    return left + (0 if red else 1)
black_height(o.root.sid, False)
entries = {}
for path in o.listdir(streams=True, storages=True):
    d = o.direntries[o._find(path)]
    e = {'type': 'storage' if d.entry_type == olefile.STGTY_STORAGE else 'stream',
         'clsid': d.clsid, 'mtime': ms(d.getmtime()), 'stateBits': d.dwUserFlags}
    if d.entry_type == olefile.STGTY_STREAM:
        data = o.openstream(path).read()
        e['size'] = len(data)
        e['sha256'] = hashlib.sha256(data).hexdigest()
    entries['/'.join(path)] = e
print(json.dumps({'version': o.dll_version, 'sectorSize': o.sectorsize, 'orderOk': order_ok, 'treeOk': tree_ok,
                  'root': {'clsid': o.root.clsid, 'mtime': ms(o.root.getmtime()), 'stateBits': o.root.dwUserFlags},
                  'entries': entries}))
)PY";
} // namespace

QJsonObject olefileDump(const QString &path)
{
    QByteArray out;
    QByteArray err;
    // With -c, Python sets argv[0] to "-c", so the path arrives as sys.argv[1].
    const int code = runTool(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(kScript), path }, &out, &err);
    if (code != 0) {
        ADD_FAILURE() << "olefile refused " << path.toStdString() << ": " << err.toStdString();
        return {};
    }
    // json.dumps escapes non-ASCII characters, so names do not depend on the encoding of the
    // tool's output. Output that does not parse gives an empty object.
    return QJsonDocument::fromJson(out).object();
}

} // namespace vrtest
