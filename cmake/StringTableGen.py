#!/usr/bin/env python3
"""Turns a res/*.strings file into a C++ source that registers the table and,
when asked, a header of named ids.

Usage: StringTableGen.py <file.strings> <table> [--source <out.cpp>] [--header <out.h>]

The file format and its escapes are described in platform/ui/strings/StringTable.h.
A failure prints "<file>:<line>: <reason>" on one line (editors and tests read
it) and writes nothing. Outputs are rewritten only when they change, so that
their dependants do not rebuild for nothing.
"""

import os
import re
import sys

LINE = re.compile(r'^([0-9]*)\t(.*)$', re.S)
SYMBOL = re.compile(r'^[A-Za-z_][A-Za-z0-9_]*$')
TABLE = re.compile(r'^[A-Za-z0-9_.-]+$')
HEADER_NAME = re.compile(r'^[A-Za-z0-9_]+$')


class Failure(Exception):
    pass


def parse(path):
    """The entries of a strings file: (id, symbol or None, text, line)."""
    with open(path, 'rb') as f:
        data = f.read()
    try:
        content = data.decode('utf-8')
    except UnicodeDecodeError as e:
        raise Failure(f'{path}: not UTF-8 ({e})')
    content = content.replace('\r', '')
    entries = []
    seen_ids = {}
    seen_symbols = {}
    for lineno, line in enumerate(content.split('\n'), 1):
        if line == '' or line.startswith('#'):
            continue
        where = f'{path}:{lineno}'
        if any(ord(c) < 0x20 and c != '\t' for c in line):
            raise Failure(f'{where}: control characters are not allowed')
        m = LINE.match(line)
        if not m or not m.group(1):
            raise Failure(f'{where}: expected <id><TAB><text> or <id><TAB><symbol><TAB><text>')
        idtext, rest = m.group(1), m.group(2)
        if len(idtext) > 5 or int(idtext) > 65535:
            raise Failure(f'{where}: id {int(idtext)} is out of range')
        ident = int(idtext)
        if ident in seen_ids:
            raise Failure(f'{where}: id {ident} already given on line {seen_ids[ident]}')
        seen_ids[ident] = lineno
        symbol = None
        if '\t' in rest:
            symbol, text = rest.split('\t', 1)
            if not SYMBOL.match(symbol):
                raise Failure(f"{where}: bad symbol '{symbol}' (letters, digits and '_', not first a digit)")
            if '\t' in text:
                raise Failure(f'{where}: a tab in the text (write \\t)')
            if symbol in seen_symbols:
                raise Failure(f'{where}: symbol {symbol} already given on line {seen_symbols[symbol]}')
            seen_symbols[symbol] = lineno
        else:
            text = rest
        # Only \n, \t and \\ are escapes; they are also C++ escapes.
        if re.search(r'\\([^nt\\]|$)', text.replace('\\\\', '')):
            raise Failure(f'{where}: unknown escape in text (only \\n, \\t and \\\\ are known)')
        entries.append((ident, symbol, text, lineno))
    return entries


def source_of(path, table, entries):
    body = ''.join('    {%d, "%s"},\n' % (i, t.replace('"', '\\"')) for i, _, t, _ in entries)
    if entries:
        array = 'constexpr pf::StringTable::Entry kEntries[] = {\n%s};\n' % body
        size = 'std::size(kEntries)'
    else:
        array = 'constexpr const pf::StringTable::Entry *kEntries = nullptr;\n'
        size = '0'
    return f'''// Generated from {path}; edit that file instead.
#include "platform/ui/strings/StringTable.h"

#include <iterator>

namespace {{
{array}
const pf::StringTable::Registration kRegistration(u"{table}", kEntries, {size});
}} // namespace
'''


def header_of(path, table, entries):
    lines = ''.join(f'constexpr int {s} = {i};\n' for i, s, _, _ in entries if s)
    return f'''// Generated from {path}; edit that file instead.
// The ids of the string table "{table}" by name, for pf::loadString().
#pragma once

{lines}'''


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(tmp, path)


def main(argv):
    usage = 'usage: StringTableGen.py <file.strings> <table> [--source <out.cpp>] [--header <out.h>]'
    if len(argv) < 3 or len(argv) % 2 == 0:
        raise Failure(usage)
    path, table = argv[1:3]
    outputs = {}
    for flag, value in zip(argv[3::2], argv[4::2]):
        if flag not in ('--source', '--header'):
            raise Failure(usage)
        outputs[flag] = value
    if not TABLE.match(table) or ('--header' in outputs and not HEADER_NAME.match(table)):
        raise Failure(f"StringTableGen: bad table name '{table}'")
    entries = parse(path)
    if '--source' in outputs:
        write_if_changed(outputs['--source'], source_of(path, table, entries))
    if '--header' in outputs:
        write_if_changed(outputs['--header'], header_of(path, table, entries))


if __name__ == '__main__':
    try:
        main(sys.argv)
    except (Failure, OSError) as e:
        print(e, file=sys.stderr)
        print('string table not generated', file=sys.stderr)
        sys.exit(1)
