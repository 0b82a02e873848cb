#!/usr/bin/env python3
"""The layer check: reads the manifest vr_check_headless_targets writes and
fails (exit 1) when the tree breaks its layers.

- A headless target includes a Qt Gui or Qt Widgets header, directly or through
  a header of the tree (Qt Gui is allowed where the target says GUI_IMAGES).
- A platform target (pf_*) links a target outside platform/.
- A target of archive/ links a target of desktop/.
- The desktop folders link, or include, one another in a cycle.

Manifest: one target a line, fields separated by tabs:
  name, folder (relative to the root), headless (0/1), gui allowed (0/1),
  sources (;-separated absolute paths), direct links (;-separated target names).
Usage: LayerCheck.py <manifest> <source root> <Qt include dir> [--graph]
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def read_manifest(path):
    targets = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line:
                continue
            name, folder, headless, gui, sources, links = (line.split('\t') + [''] * 6)[:6]
            targets[name] = {
                'folder': folder,
                'headless': headless == '1',
                'gui': gui == '1',
                'sources': [s for s in sources.split(';') if s],
                'links': [l for l in links.split(';') if l],
            }
    return targets


class Includes:
    """The include graph of the tree's own files, read once per file."""

    def __init__(self, root, qt_dir):
        self.root = root
        self.cache = {}
        self.gui_names = set()
        self.widget_names = set()
        for module, names in (('QtGui', self.gui_names), ('QtWidgets', self.widget_names)):
            d = os.path.join(qt_dir, module)
            if os.path.isdir(d):
                names.update(n for n in os.listdir(d) if n[:1] == 'Q' and '.' not in n)

    def direct(self, path):
        if path not in self.cache:
            local, system = [], []
            try:
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
            except OSError:
                text = ''
            for kind, name in INCLUDE.findall(text):
                if kind == '"':
                    for base in (os.path.dirname(path), self.root):
                        cand = os.path.normpath(os.path.join(base, name))
                        if os.path.isfile(cand):
                            local.append(cand)
                            break
                else:
                    system.append(name)
            self.cache[path] = (local, system)
        return self.cache[path]

    def ui_module(self, name):
        """'QtGui' or 'QtWidgets' when the system include names one of theirs."""
        head, _, tail = name.partition('/')
        if tail and head in ('QtGui', 'QtWidgets', 'QtOpenGL', 'QtPrintSupport', 'QtWebEngineWidgets'):
            return 'QtWidgets' if head != 'QtGui' else 'QtGui'
        if not tail:
            if name in self.widget_names:
                return 'QtWidgets'
            if name in self.gui_names:
                return 'QtGui'
        return None

    def first_ui_include(self, start, allow_gui):
        """The chain of files from `start` to a UI include, or None."""
        seen = {start}
        stack = [(start, [start])]
        while stack:
            path, chain = stack.pop()
            local, system = self.direct(path)
            for name in system:
                module = self.ui_module(name)
                if module == 'QtWidgets' or (module == 'QtGui' and not allow_gui):
                    return chain + ['<%s>' % name]
            for inc in local:
                if inc not in seen:
                    seen.add(inc)
                    stack.append((inc, chain + [inc]))
        return None

    def reached(self, start):
        seen = {start}
        stack = [start]
        while stack:
            for inc in self.direct(stack.pop())[0]:
                if inc not in seen:
                    seen.add(inc)
                    stack.append(inc)
        return seen


def closure(targets, name):
    seen, stack = set(), [name]
    while stack:
        for dep in targets.get(stack.pop(), {}).get('links', []):
            if dep in targets and dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def cycles(graph):
    """Strongly connected parts with more than one node (Tarjan)."""
    index, low, on, stack, out = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                out.append(sorted(part))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def rel(root, path):
    return os.path.relpath(path, root) if path.startswith(root) else path


def folder_of(root, path):
    return os.path.dirname(rel(root, path))


def check(targets, root, qt_dir, show_graph=False):
    problems = []
    inc = Includes(root, qt_dir)

    for name, t in sorted(targets.items()):
        if not t['headless']:
            continue
        for src in t['sources']:
            chain = inc.first_ui_include(src, t['gui'])
            if chain:
                shown = ' -> '.join(rel(root, c) for c in chain)
                problems.append('%s is a headless target but includes a UI header: %s' % (name, shown))
                break

    for name, t in sorted(targets.items()):
        reached = closure(targets, name)
        if name.startswith('pf_'):
            bad = sorted(d for d in reached if not targets[d]['folder'].startswith('platform'))
            if bad:
                problems.append('%s is a platform target but links %s' % (name, ', '.join(bad)))
        if t['folder'].startswith('archive'):
            bad = sorted(d for d in reached if targets[d]['folder'].startswith('desktop'))
            if bad:
                problems.append('%s is an archive target but links %s' % (name, ', '.join(bad)))

    # Folder graphs of the desktop: by links and by includes.
    def desktop(folder):
        return folder.startswith('desktop/') or folder == 'desktop'

    link_graph, include_graph = {}, {}
    for name, t in targets.items():
        if not desktop(t['folder']):
            continue
        for dep in t['links']:
            if dep in targets and desktop(targets[dep]['folder']) and targets[dep]['folder'] != t['folder']:
                link_graph.setdefault(t['folder'], set()).add(targets[dep]['folder'])
        for src in t['sources']:
            for path in inc.reached(src):
                f = folder_of(root, path)
                if desktop(f) and f != t['folder']:
                    include_graph.setdefault(t['folder'], set()).add(f)
    for kind, graph in (('link', link_graph), ('include', include_graph)):
        for part in cycles(graph):
            problems.append('desktop folders form a %s cycle: %s' % (kind, ' <-> '.join(part)))

    if show_graph:
        for folder in sorted(link_graph):
            print('%s -> %s' % (folder, ' '.join(sorted(link_graph[folder]))))
    return problems


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    targets = read_manifest(argv[1])
    problems = check(targets, os.path.abspath(argv[2]), argv[3], '--graph' in argv[4:])
    for p in problems:
        print('layer check: ' + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
