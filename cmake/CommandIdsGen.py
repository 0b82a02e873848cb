#!/usr/bin/env python3
"""Writes the header of named command ids, "commands/CommandIds.h".

Usage: CommandIdsGen.py <out.h> --menu <file.menu> --ids <file.ids>
                        [--strings <file.strings>:<table> ...]

A command is named once, where it is defined: by its string (the symbol column
of a res/*.strings file; the header includes that table's header), by its item
in the command menu ("<id> <SYMBOL> "text"", for placeholders and submenus that
have no string) or by the id list (<id><TAB><SYMBOL>[<TAB>why], for the window
and frame commands that have neither). A symbol or id named in two places, or
one id under two symbols, fails with "<file>:<line>: <reason>" and writes
nothing. The header is rewritten only when it changes.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import StringTableGen  # noqa: E402

SYMBOL = r'[A-Za-z_][A-Za-z0-9_]*'
MENU_ITEM = re.compile(r'^(\d+)(?:\s+(' + SYMBOL + r'))?(?:\s+"[^"]*")?$')
ID_LINE = re.compile(r'^(\d+)\t(' + SYMBOL + r')(?:\t.*)?$')


class Failure(Exception):
    pass


class Names:
    def __init__(self):
        self.by_symbol = {}  # symbol -> (id, where)
        self.by_id = {}  # id -> (symbol, where)

    def add(self, ident, symbol, where, same_id_again=False):
        if not 0 < ident <= 0xFFFF:
            raise Failure(f'{where}: command id {ident} is out of range')
        known = self.by_id.get(ident)
        if known and known[0] == symbol and same_id_again:
            return
        if known:
            raise Failure(f'{where}: id {ident} is already named {known[0]} at {known[1]}')
        if symbol in self.by_symbol:
            raise Failure(f'{where}: symbol {symbol} already names {self.by_symbol[symbol][0]} at '
                          f'{self.by_symbol[symbol][1]}')
        self.by_symbol[symbol] = (ident, where)
        self.by_id[ident] = (symbol, where)


def read_lines(path):
    with open(path, encoding='utf-8') as f:
        for lineno, line in enumerate(f.read().replace('\r', '').split('\n'), 1):
            yield f'{path}:{lineno}', line


def main(argv):
    usage = 'usage: CommandIdsGen.py <out.h> --menu <file.menu> --ids <file.ids> [--strings <file>:<table> ...]'
    if len(argv) < 2 or len(argv) % 2 != 0:
        raise Failure(usage)
    out = argv[1]
    menus, ids, tables = [], [], []
    for flag, value in zip(argv[2::2], argv[3::2]):
        {'--menu': menus, '--ids': ids, '--strings': tables}.get(flag, []).append(value)
        if flag not in ('--menu', '--ids', '--strings'):
            raise Failure(usage)
    names = Names()
    headers = []
    for spec in tables:
        path, _, table = spec.rpartition(':')
        if not path or not StringTableGen.HEADER_NAME.match(table):
            raise Failure(f"CommandIdsGen: bad table '{spec}' (<file.strings>:<table>)")
        for ident, symbol, _, lineno in StringTableGen.parse(path):
            # The table's other texts (messages, titles) are no commands.
            if symbol and symbol.startswith('ID_'):
                names.add(ident, symbol, f'{path}:{lineno}')
        headers.append(table)
    own = []
    for path in menus:
        for where, line in read_lines(path):
            m = MENU_ITEM.match(line.strip())
            if m and m.group(2):
                known = names.by_id.get(int(m.group(1)))
                if not (known and known[0] == m.group(2)):
                    own.append(int(m.group(1)))
                names.add(int(m.group(1)), m.group(2), where, same_id_again=True)
    for path in ids:
        for where, line in read_lines(path):
            if line == '' or line.startswith('#'):
                continue
            m = ID_LINE.match(line)
            if not m:
                raise Failure(f'{where}: expected <id><TAB><symbol>[<TAB>comment]')
            names.add(int(m.group(1)), m.group(2), where)
            own.append(int(m.group(1)))
    sources = ', '.join(os.path.basename(p) for p in menus + ids)
    includes = ''.join(f'#include "strings/{t}.h"\n' for t in headers)
    lines = ''.join(f'constexpr int {names.by_id[i][0]} = {i};\n' for i in sorted(set(own)))
    text = f'''// Generated from {sources} and the command strings; edit those files instead.
// Every command id by name: those with a string come from the string tables'
// headers, the others (placeholders, submenus, frame commands) are here.
#pragma once

{includes}
{lines}'''
    StringTableGen.write_if_changed(out, text)


if __name__ == '__main__':
    try:
        main(sys.argv)
    except (Failure, StringTableGen.Failure, OSError) as e:
        print(e, file=sys.stderr)
        print('command ids not generated', file=sys.stderr)
        sys.exit(1)
