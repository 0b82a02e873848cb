#!/usr/bin/env python3
"""The layer check: reads the manifest vr_check_headless_targets writes and
fails (exit 1) when the tree breaks its layers.

- A headless target includes a Qt Gui or Qt Widgets header, directly or through
  a header of the tree (Qt Gui is allowed where the target says GUI_IMAGES).
- A target of platform/ (whatever its name) links a target outside platform/.
- A target of the archive's deliverables (archive/, archive-viewer/, sfx/),
  which stand without the desktop, links a target of desktop/.
- Product folders (every folder but tests/, bench/ and fuzz/) link, or
  include, one another in a cycle.
- A target links a target of a folder that the order (VR_FOLDERS) lists
  after its own. A folder the order does not list stands where its nearest
  listed parent stands.
- A product folder holds more than one target (library or program): each
  folder builds one, its widget half in a ui/ folder of its own.
- A target includes a header that declares a virtual function defined out
  of line (so the class's type information and virtual table are in the
  source file of the same name) while it does not reach the target of that
  source through its links: a normal build may hide the gap, a build with
  the undefined-behaviour sanitizer (which reads the type information) does
  not link.

Manifest: one target a line, fields separated by tabs:
  name, folder (relative to the root), headless (0/1), gui allowed (0/1),
  sources (;-separated absolute paths), direct links (;-separated target names),
  optionally every target it reaches through its links (;-separated).
Order: the folders of VR_FOLDERS, one a line, bottom layer first.
Usage: LayerCheck.py <manifest> <source root> <Qt include dir> [--order <file>] [--graph]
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
            name, folder, headless, gui, sources, links, reached = (line.split('\t') + [''] * 7)[:7]
            targets[name] = {
                'folder': folder,
                'headless': headless == '1',
                'gui': gui == '1',
                'sources': [s for s in sources.split(';') if s],
                'links': [l for l in links.split(';') if l],
                'reached': [r for r in reached.split(';') if r],
            }
    return targets


def read_order(path):
    with open(path, encoding='utf-8') as f:
        return [line.strip() for line in f if line.strip()]


def place(order, folder):
    """The listed folder that stands for `folder` (itself or its nearest listed
    parent) and its index in the order, or (None, None) outside the order."""
    best = None
    for listed in order:
        if (folder == listed or folder.startswith(listed + '/')) and (best is None or len(listed) > len(best)):
            best = listed
    return (best, order.index(best)) if best else (None, None)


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


NOT_PRODUCT = ('tests', 'bench', 'fuzz')
# The product folders that stand without the desktop, beside the platform.
WITHOUT_DESKTOP = ('archive', 'archive-viewer', 'sfx')


def under(folder, tops):
    """Whether the folder is one of the top folders or below one."""
    return folder.split('/')[0] in tops


def product(folder):
    """A folder of the tree's products: inside the tree, below its root, and
    not one of the folders that only test or measure them."""
    head = folder.split('/')[0]
    return bool(folder) and not os.path.isabs(folder) and head != '..' and head not in NOT_PRODUCT


def against_order(targets, order):
    problems = []
    for name, t in sorted(targets.items()):
        own, at = place(order, t['folder'])
        if own is None:
            continue
        for dep in t['links']:
            if dep not in targets:
                continue
            other, there = place(order, targets[dep]['folder'])
            if other is not None and there > at:
                problems.append('%s (%s) links %s (%s) against the order of VR_FOLDERS, which lists %s after %s'
                                % (name, t['folder'], dep, targets[dep]['folder'], other, own))
    return problems


COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
# A virtual function declared without a body and not pure: `...) override;`
# or `virtual ...(...);`, const and noexcept allowed.
OVERRIDE_DECLARED = re.compile(r'\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override|final)\s*(?:final\s*)?;')
VIRTUAL_DECLARED = re.compile(r'\bvirtual\b[^;{}()]*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?;')


CLASS_HEAD = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{}]*)?\{')


def classes_with_out_of_line_virtuals(path):
    """Names of the classes a header defines with a virtual declared out of line."""
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            text = COMMENT.sub('', f.read())
    except OSError:
        return set()
    names = set()
    for m in CLASS_HEAD.finditer(text):
        depth, end = 1, m.end()
        while depth and end < len(text):
            depth += {'{': 1, '}': -1}.get(text[end], 0)
            end += 1
        body = text[m.end():end]
        if OVERRIDE_DECLARED.search(body) or VIRTUAL_DECLARED.search(body):
            names.add(m.group(1))
    return names


INCLUDE_LINE = re.compile(r'^\s*#\s*include[^\n]*', re.M)


def mentions(path, names, cache={}):
    if path not in cache:
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                cache[path] = set(re.findall(r'\w+', INCLUDE_LINE.sub('', COMMENT.sub('', f.read()))))
        except OSError:
            cache[path] = set()
    return bool(cache[path] & names)


def unlinked_code(targets, root, inc):
    """Classes whose type information is in a target their user does not link.

    A user names the class in its source or in another header it reaches; a
    header only included for its interfaces needs nothing linked."""
    owners = {}
    for name, t in targets.items():
        for src in t['sources']:
            base, ext = os.path.splitext(src)
            if ext in ('.cpp', '.cc', '.c') and os.path.isfile(base + '.h'):
                owners.setdefault(base + '.h', set()).add(name)
    classes = {h: classes_with_out_of_line_virtuals(h) for h in owners}
    owners = {h: o for h, o in owners.items() if classes[h]}
    problems = []
    for name, t in sorted(targets.items()):
        reach = {name} | set(t['reached']) | closure(targets, name)
        missing = {}
        for src in t['sources']:
            reached = sorted(inc.reached(src))
            for header in reached:
                holders = owners.get(header)
                if not holders or holders & reach or header in missing:
                    continue
                users = [src] + [h for h in reached if h != header and not owners.get(h, set()) & holders]
                if any(mentions(u, classes[header]) for u in users):
                    missing[header] = src
        for header, src in sorted(missing.items()):
            problems.append('%s uses %s (from %s) but does not link %s, which holds the type information of '
                            'its classes' % (name, rel(root, header), rel(root, src),
                                             ' or '.join(sorted(owners[header]))))
    return problems


def crowded_folders(targets):
    by_folder = {}
    for name, t in targets.items():
        if product(t['folder']):
            by_folder.setdefault(t['folder'], []).append(name)
    return ['folder %s holds %d targets (%s); each folder builds one' % (f, len(n), ', '.join(sorted(n)))
            for f, n in sorted(by_folder.items()) if len(n) > 1]


def check(targets, root, qt_dir, show_graph=False, order=None):
    problems = []
    problems += crowded_folders(targets)
    inc = Includes(root, qt_dir)
    if order:
        problems += against_order(targets, order)
    problems += unlinked_code(targets, root, inc)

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
        if under(t['folder'], ('platform',)):
            bad = sorted(d for d in reached if not under(targets[d]['folder'], ('platform',)))
            if bad:
                problems.append('%s is a platform target but links %s' % (name, ', '.join(bad)))
        if under(t['folder'], WITHOUT_DESKTOP):
            bad = sorted(d for d in reached if under(targets[d]['folder'], ('desktop',)))
            if bad:
                problems.append('%s is an archive target but links %s' % (name, ', '.join(bad)))

    # Folder graphs of the products: by links and by includes. A target's
    # folder includes every folder its sources reach; a header's folder also
    # includes what the header includes, so a folder of headers only (no
    # target speaks for it) takes part too.
    link_graph, include_graph = {}, {}

    def edge(graph, a, b):
        if product(a) and product(b) and a != b:
            graph.setdefault(a, set()).add(b)

    for name, t in targets.items():
        if not product(t['folder']):
            continue
        for dep in t['links']:
            if dep in targets:
                edge(link_graph, t['folder'], targets[dep]['folder'])
        sources = {os.path.normpath(s) for s in t['sources']}
        for src in t['sources']:
            for path in inc.reached(src):
                edge(include_graph, t['folder'], folder_of(root, path))
                if os.path.normpath(path) not in sources:
                    for included in inc.direct(path)[0]:
                        edge(include_graph, folder_of(root, path), folder_of(root, included))
    for kind, graph in (('a link', link_graph), ('an include', include_graph)):
        for part in cycles(graph):
            problems.append('folders form %s cycle: %s' % (kind, ' <-> '.join(part)))

    if show_graph:
        for folder in sorted(link_graph):
            print('%s -> %s' % (folder, ' '.join(sorted(link_graph[folder]))))
    return problems


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    targets = read_manifest(argv[1])
    options = argv[4:]
    order = None
    if '--order' in options:
        at = options.index('--order')
        if at + 1 >= len(options):
            print(__doc__.strip(), file=sys.stderr)
            return 2
        order = read_order(options[at + 1])
    problems = check(targets, os.path.abspath(argv[2]), argv[3], '--graph' in options, order)
    for p in problems:
        print('layer check: ' + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
