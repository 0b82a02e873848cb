#!/usr/bin/env python3
# Writes the RAR test fixtures of this folder byte by byte (no RAR creator is
# packaged here): RAR 1.5-4.x blocks with stored (method 0x30) members.
#   tests/data/rar/make-rar-fixtures.py     (writes into its own folder)
# Block: CRC-16 (low half of the CRC-32 of the rest of the header), type,
# flags, header size; file headers: packed and unpacked size, host system,
# file CRC-32, MS-DOS time, version, method, name size, attributes, name.
import os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MARKER = b'Rar!\x1a\x07\x00'


def block(kind, flags, body):
    head = struct.pack('<BHH', kind, flags, 7 + len(body)) + body
    return struct.pack('<H', zlib.crc32(head) & 0xFFFF) + head


def main_header(flags=0):
    return block(0x73, flags, struct.pack('<HI', 0, 0))


def dos_time(y, mo, d, h, mi, s):
    return ((y - 1980) << 25) | (mo << 21) | (d << 16) | (h << 11) | (mi << 5) | (s // 2)


STAMP = dos_time(2024, 12, 24, 10, 15, 37)


def file_block(name, data, attr=0x20, flags=0, stamp=STAMP, host=2, crc=None, unpacked=None, packed=None):
    name = name.encode('utf-8') if isinstance(name, str) else name
    if crc is None:
        crc = zlib.crc32(data) & 0xFFFFFFFF
    if unpacked is None:
        unpacked = len(data)
    if packed is None:
        packed = len(data)
    body = struct.pack('<IIBIIBBHI', packed, unpacked, host, crc, stamp, 20, 0x30, len(name), attr) + name
    return block(0x74, 0x8000 | flags, body) + data


def folder_block(name, stamp=STAMP):
    return file_block(name, b'', attr=0x10, flags=0xE0, stamp=stamp)


def end_block(flags=0x4000):
    return block(0x7B, flags, b'')


def text(n, seed):
    words = [b'archive ', b'member ', b'header ', b'folder ', b'rar ', b'\n', b'volume ']
    out = bytearray()
    while len(out) < n:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        out += words[seed % len(words)]
    return bytes(out[:n])


def noise(n, seed):
    out = bytearray()
    for _ in range(n):
        seed = (seed * 1664525 + 1013904223) & 0xFFFFFFFF
        out.append(seed >> 24)
    return bytes(out)


def write(name, data):
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(data)


PLAIN = [
    ('folder', 'docs', b'', 0x10),
    ('file', 'docs\\readme.txt', text(3000, 1), 0x20),
    ('file', 'a.txt', b'hello rar\n', 0x21),
    ('file', 'hidden.txt', b'not shown\n', 0x22),
    ('file', 'system.bin', noise(2500, 2), 0x24),
    ('file', 'empty.txt', b'', 0x20),
]


def plain_members():
    out = b''
    for kind, name, data, attr in PLAIN:
        out += folder_block(name) if kind == 'folder' else file_block(name, data, attr)
    return out


plain = MARKER + main_header() + plain_members() + end_block()
write('plain.rar', plain)

# The third member's header CRC is wrong: the listing must end with an error.
members = [folder_block('docs'), file_block('docs\\readme.txt', text(3000, 1)), file_block('a.txt', b'hello rar\n')]
bad = bytearray(members[2])
bad[0] ^= 0xFF
write('bad-header.rar', MARKER + main_header() + members[0] + members[1] + bytes(bad) + end_block())

# Cut inside the data of the second member.
write('truncated.rar', plain[:len(MARKER) + 13 + len(folder_block('docs')) + 60 + 1200])

# A member's data that does not match its CRC.
write('bad-crc.rar', MARKER + main_header() + file_block('wrong.txt', b'changed bytes\n', crc=0x12345678)
      + file_block('right.txt', b'right\n') + end_block())

# Enciphered member (flag 0x04); its bytes are not really enciphered.
write('encrypted.rar', MARKER + main_header() + file_block('open.txt', b'open\n')
      + file_block('secret.txt', noise(64, 3), flags=0x04, unpacked=50) + end_block())

# Names that lead outside the destination.
write('hostile.rar', MARKER + main_header() + file_block('..\\up.txt', b'up\n')
      + file_block('/tmp/velunor-rar-abs.txt', b'abs\n') + file_block('ok.txt', b'ok\n') + end_block())

# A set of two volumes (new numbering) with a member split across them.
big = text(9000, 4)
first, second = big[:4000], big[4000:]
write('set.part1.rar', MARKER + main_header(0x0001 | 0x0010 | 0x0100)
      + file_block('before.txt', b'in the first volume\n')
      + file_block('split.txt', first, flags=0x02, crc=zlib.crc32(first) & 0xFFFFFFFF, unpacked=len(big))
      + end_block(0x4000 | 0x0001))
write('set.part2.rar', MARKER + main_header(0x0001 | 0x0010)
      + file_block('split.txt', second, flags=0x01, crc=zlib.crc32(big) & 0xFFFFFFFF, unpacked=len(big))
      + file_block('after.txt', b'in the second volume\n') + end_block())


def rar3_cipher(password, salt):
    # RAR 3 key and IV: SHA-1 over the UTF-16 password and salt, with a
    # three-byte round counter, 0x40000 rounds; AES-128 in CBC mode.
    import hashlib
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    seed = password.encode('utf-16-le') + salt
    h = hashlib.sha1()
    iv = bytearray(16)
    rounds = 0x40000
    for i in range(rounds):
        h.update(seed)
        h.update(bytes([i & 0xFF, (i >> 8) & 0xFF, (i >> 16) & 0xFF]))
        if i % (rounds // 16) == 0:
            iv[i // (rounds // 16)] = h.copy().digest()[19]
    d = h.digest()
    key = b''.join(d[j * 4:j * 4 + 4][::-1] for j in range(4))
    return Cipher(algorithms.AES(key), modes.CBC(bytes(iv))).encryptor()


def enciphered_block(name, data, password, salt):
    e = rar3_cipher(password, salt)
    packed = e.update(data + b'\0' * (-len(data) % 16)) + e.finalize()
    nameb = name.encode('utf-8')
    body = struct.pack('<IIBIIBBHI', len(packed), len(data), 2, zlib.crc32(data) & 0xFFFFFFFF, STAMP, 29, 0x30,
                       len(nameb), 0x20) + nameb + salt
    return block(0x74, 0x8000 | 0x04 | 0x400, body) + packed


# Really enciphered (RAR 3, AES-128, salted; the password is "sesame").
write('enciphered.rar', MARKER + main_header() + file_block('open.txt', b'open\n')
      + enciphered_block('secret.txt', b'the secret words\n', 'sesame', bytes(range(1, 9))) + end_block())
