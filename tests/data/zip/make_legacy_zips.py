#!/usr/bin/python3
"""Writes the shrunk and imploded ZIP fixtures next to this script.

Info-ZIP zip cannot produce these methods any more, so this is a small
encoder of our own, used only to make test data.  Every archive it writes is
checked with `unzip -t` before it is kept.  Output is deterministic: running
it again gives the same bytes.

    /usr/bin/python3 tests/data/zip/make_legacy_zips.py
"""

import os
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DOS_TIME = 0x40BA  # 08:05:52
DOS_DATE = 0x309C  # 2004-04-28


class BitWriter:
    """Bits go out least significant first, as both methods store them."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, count):
        self.acc |= (value & ((1 << count) - 1)) << self.n
        self.n += count
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def finish(self):
        if self.n:
            self.out.append(self.acc & 0xFF)
        self.acc = self.n = 0
        return bytes(self.out)


class Rng:
    def __init__(self, seed):
        self.s = seed

    def next(self, n):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.s >> 8) % n


# --- Shrink: LZW, 9 to 13 bit codes, 256,1 widens, 256,2 clears leaves ----

def shrink(data, clear_every=None):
    if not data:
        return b"", {"clears": 0, "width": 9}
    bw = BitWriter()
    width = 9
    table = {}             # (prefix code, byte) -> code
    entry = {}             # code -> (prefix code, byte)
    free = list(range(257, 8192))   # kept sorted: the lowest free code first
    added = 0
    clears = 0

    def emit(code):
        nonlocal width
        while code >= (1 << width):
            bw.put(256, width)
            bw.put(1, width)
            width += 1
        bw.put(code, width)

    def partial_clear():
        nonlocal free
        used_as_prefix = {p for (p, _) in entry.values() if p >= 257}
        for code in [c for c in entry if c not in used_as_prefix]:
            del table[entry[code]]
            del entry[code]
        free = sorted(set(range(257, 8192)) - set(entry))

    w = data[0]
    for k in data[1:]:
        if (w, k) in table:
            w = table[(w, k)]
            continue
        emit(w)
        # The table is full, or the caller asks for early clears: clear the
        # leaves now, before the next code is defined.  The code just sent may
        # itself be a cleared leaf; the new code still takes it as its prefix.
        if not free or (clear_every and added >= clear_every):
            bw.put(256, width)
            bw.put(2, width)
            partial_clear()
            clears += 1
            added = 0
        if free:
            code = free.pop(0)
            table[(w, k)] = code
            entry[code] = (w, k)
            added += 1
        w = k
    emit(w)
    return bw.finish(), {"clears": clears, "width": width}


# --- Implode: LZ77 with Shannon-Fano coded lengths, distances, literals ----

def huffman_lengths(freqs, limit=16):
    import heapq
    freqs = [f + 1 for f in freqs]
    while True:
        heap = [(f, i, (i,)) for i, f in enumerate(freqs)]
        heapq.heapify(heap)
        depth = [0] * len(freqs)
        tie = len(freqs)
        while len(heap) > 1:
            f1, _, s1 = heapq.heappop(heap)
            f2, _, s2 = heapq.heappop(heap)
            for s in s1 + s2:
                depth[s] += 1
            heapq.heappush(heap, (f1 + f2, tie, s1 + s2))
            tie += 1
        if max(depth) <= limit:
            return depth
        freqs = [(f >> 1) + 1 for f in freqs]


def shannon_fano_codes(lengths):
    """The code assignment of the method: longest codes first, counting up."""
    order = sorted(range(len(lengths)), key=lambda i: lengths[i])  # stable
    codes = [0] * len(lengths)
    code = 0
    inc = 0
    last = 0
    for i in reversed(order):
        code += inc
        if lengths[i] != last:
            last = lengths[i]
            inc = 1 << (16 - last)
        codes[i] = code >> (16 - lengths[i])
    return codes


def put_code(bw, code, length):
    for b in range(length - 1, -1, -1):   # top bit first
        bw.put((code >> b) & 1, 1)


def put_tree(bw, lengths):
    runs = []
    i = 0
    while i < len(lengths):
        j = i
        while j < len(lengths) and lengths[j] == lengths[i] and j - i < 16:
            j += 1
        runs.append(((j - i - 1) << 4) | (lengths[i] - 1))
        i = j
    bw.put(len(runs) - 1, 8)
    for r in runs:
        bw.put(r, 8)


def lz77(data, window, min_match, max_match, start_zeros=0):
    """Greedy matches; tokens are ('L', byte) or ('M', distance, length)."""
    tokens = []
    if start_zeros:
        # A first match that reaches before the start: the decoder gives zeros.
        tokens.append(("M", 300, start_zeros))
    heads = {}
    i = start_zeros
    n = len(data)
    while i < n:
        best_len = 0
        best_dist = 0
        key = bytes(data[i:i + min_match])
        if len(key) == min_match:
            for p in reversed(heads.get(key, [])[-48:]):
                if i - p > window:
                    break
                length = 0
                while (i + length < n and length < max_match
                       and data[p + length] == data[i + length]):
                    length += 1
                if length > best_len:
                    best_len, best_dist = length, i - p
        step = best_len if best_len >= min_match else 1
        if best_len >= min_match:
            tokens.append(("M", best_dist, best_len))
        else:
            tokens.append(("L", data[i]))
        for q in range(i, i + step):
            heads.setdefault(bytes(data[q:q + min_match]), []).append(q)
        i += step
    return tokens


def implode(data, flags, start_zeros=0):
    big = bool(flags & 2)
    lit_tree = bool(flags & 4)
    low_bits = 7 if big else 6
    min_match = 3 if lit_tree else 2
    window = 8192 if big else 4096
    tokens = lz77(data, window, min_match, min_match + 63 + 255, start_zeros)

    lit_f = [0] * 256
    len_f = [0] * 64
    dist_f = [0] * 64
    for t in tokens:
        if t[0] == "L":
            lit_f[t[1]] += 1
        else:
            len_f[min(t[2] - min_match, 63)] += 1
            dist_f[(t[1] - 1) >> low_bits] += 1
    bw = BitWriter()
    if lit_tree:
        lit_len = huffman_lengths(lit_f)
        put_tree(bw, lit_len)
        lit_code = shannon_fano_codes(lit_len)
    len_len = huffman_lengths(len_f)
    dist_len = huffman_lengths(dist_f)
    put_tree(bw, len_len)
    put_tree(bw, dist_len)
    len_code = shannon_fano_codes(len_len)
    dist_code = shannon_fano_codes(dist_len)

    for t in tokens:
        if t[0] == "L":
            bw.put(1, 1)
            if lit_tree:
                put_code(bw, lit_code[t[1]], lit_len[t[1]])
            else:
                bw.put(t[1], 8)
        else:
            dist, length = t[1], t[2]
            bw.put(0, 1)
            d = dist - 1
            bw.put(d & ((1 << low_bits) - 1), low_bits)
            hi = d >> low_bits
            put_code(bw, dist_code[hi], dist_len[hi])
            lc = length - min_match
            if lc >= 63:
                put_code(bw, len_code[63], len_len[63])
                bw.put(lc - 63, 8)
            else:
                put_code(bw, len_code[lc], len_len[lc])
    return bw.finish()


# --- The ZIP container -----------------------------------------------------

def write_zip(path, members, comment=b""):
    out = bytearray()
    central = bytearray()
    for name, method, flags, plain, packed in members:
        crc = zlib.crc32(plain) & 0xFFFFFFFF
        offset = len(out)
        nb = name.encode("ascii")
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, 10, flags, method,
                           DOS_TIME, DOS_DATE, crc, len(packed), len(plain),
                           len(nb), 0) + nb + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 10, flags,
                               method, DOS_TIME, DOS_DATE, crc, len(packed),
                               len(plain), len(nb), 0, 0, 0, 0, 0x20,
                               offset) + nb
    cd_offset = len(out)
    out += central
    out += struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(members),
                       len(members), len(central), cd_offset,
                       len(comment)) + comment
    with open(path, "wb") as f:
        f.write(out)
    check = subprocess.run(["unzip", "-t", path], capture_output=True,
                           text=True)
    if check.returncode != 0 or "No errors detected" not in check.stdout:
        sys.exit("unzip -t refused %s:\n%s%s" % (path, check.stdout,
                                                  check.stderr))


WORDS = ("archive member window tree length distance literal code table "
         "prefix suffix stack clear partial width the of and to in a is "
         "that for it as with was on be by this desktop drawer cabinet "
         "section link folder file name time date size crc").split()


def text(seed, count, digits=False):
    rng = Rng(seed)
    parts = []
    for i in range(count):
        w = WORDS[rng.next(len(WORDS))]
        if digits and rng.next(3) == 0:
            w += str(rng.next(100000))
        parts.append(w)
        parts.append("\n" if rng.next(12) == 0 else " ")
    return "".join(parts).encode("ascii")


def main():
    small = b"TOBEORNOTTOBEORTOBEORNOT#" * 3 + b"abababababababab\n"
    clears = text(7, 900)
    wide = text(11, 9000, digits=True)
    shrink_members = []
    for name, plain, every in (("small.txt", small, None),
                               ("clears.txt", clears, 150),
                               ("wide.txt", wide, None),
                               ("empty.txt", b"", None)):
        packed, info = shrink(plain, every)
        print("%-12s shrunk %6d -> %6d, clears %d, width %d" %
              (name, len(plain), len(packed), info["clears"], info["width"]))
        shrink_members.append((name, 1, 0, plain, packed))
    write_zip(os.path.join(HERE, "shrunk.zip"), shrink_members)

    body = text(3, 700) + b"=" * 400 + text(5, 300)
    zeros_then_text = b"\0" * 40 + text(9, 200)
    implode_members = []
    for name, flags, plain, zeros in (("nolit4.txt", 0, body, 0),
                                      ("nolit8.txt", 2, body, 0),
                                      ("lit4.txt", 4, body, 0),
                                      ("lit8.txt", 6, body, 0),
                                      ("before-start.bin", 4, zeros_then_text,
                                       40)):
        packed = implode(plain, flags, zeros)
        print("%-16s imploded (flags %d) %6d -> %6d" %
              (name, flags, len(plain), len(packed)))
        implode_members.append((name, 6, flags, plain, packed))
    write_zip(os.path.join(HERE, "imploded.zip"), implode_members)


if __name__ == "__main__":
    main()
