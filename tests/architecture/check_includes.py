#!/usr/bin/env python3
"""Checks the include graph of the source folders: every include names a file of the tree, the
folders' graph has no cycle, and each layer includes only the layers below it (the core none
above itself). Prints what is wrong and exits 1; prints a summary and exits 0 otherwise.

usage: check_includes.py ROOT [LAYER=ALLOWED,ALLOWED ...]
Without layer rules, the project's own are used."""

import os
import re
import sys

# Which layers each layer may include besides itself; the core includes nothing above it.
PROJECT_LAYERS = {
    "model": [],
    "geo": ["model", "settings"],
    "settings": ["model"],
    "plot": ["model"],
    "report": ["model", "plot"],
    "ui": ["model", "geo", "settings", "plot", "report"],
    "cli": ["model", "geo", "settings", "plot", "report"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(root, layers):
    for layer in layers:
        for folder, _, files in os.walk(os.path.join(root, layer)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def strongly_connected(graph):
    """Tarjan's components of more than one folder (or a folder that includes itself through
    others), each as a sorted list."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = argv[1]
    layers = PROJECT_LAYERS
    if len(argv) > 2:
        layers = {}
        for rule in argv[2:]:
            layer, _, allowed = rule.partition("=")
            layers[layer] = [a for a in allowed.split(",") if a]
    problems = []
    graph = {}
    files = 0
    for path in sources(root, layers):
        files += 1
        folder = os.path.dirname(path)
        layer = path.split("/")[0]
        graph.setdefault(folder, set())
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            top = included.split("/")[0]
            if top not in layers:
                continue  # generated headers (ombrelix/version.h), moc files, tests' own
            if not os.path.isfile(os.path.join(root, included)):
                problems.append(f"{path}: includes {included}, which is not in the tree")
                continue
            if top != layer and top not in layers[layer]:
                problems.append(f"{path}: {layer}/ includes {included} from {top}/, above it")
            target = os.path.dirname(included)
            if target != folder:
                graph[folder].add(target)
    for component in strongly_connected(graph):
        chain = " <-> ".join(component)
        problems.append(f"the folders {chain} include each other")
    if problems:
        print("\n".join(problems))
        return 1
    edges = sum(len(t) for t in graph.values())
    print(f"{files} sources in {len(graph)} folders, {edges} folder includes, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
