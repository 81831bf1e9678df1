#!/usr/bin/env python3
"""The product code's layers, as ./test.sh checks them.

Each folder may include only from its own layer and the layers below it:

    skin/core < skin/win < client < game < login < app

(resources/ holds the resource ids every layer may name). The login overlay makes
the game window, so login/ sits above game/; start-up makes the login window. A
second check refuses include cycles between files: a header that includes, however
indirectly, a file that includes it.

    tools/check_layers.py [ROOT]     checks the tree (default: the repository)
    tools/check_layers.py --self-test  plants each kind of fault in a scratch tree
                                       and expects the checks to refuse it

Ends with "N passed, N failed".
"""
import os
import re
import sys
import tempfile

LAYERS = ["skin/core", "skin/win", "client", "game", "login", "app"]
SHARED = ["resources"]  # ids and constants that every layer may name
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for rank, folder in enumerate(LAYERS):
        if path.startswith(folder + "/"):
            return rank
    return None


def product_files(root):
    files = []
    for folder in LAYERS:
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for name in sorted(os.listdir(base)):
            if name.endswith((".h", ".cpp")):
                files.append(folder + "/" + name)
    return files


def includes_of(root, path):
    """The quoted includes of a file, as paths from the root (a name beside the
    file, as the kit's core writes them, is resolved against the file's folder)."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        found = INCLUDE.findall(f.read())
    here = os.path.dirname(path)
    return [inc if "/" in inc or not os.path.exists(os.path.join(root, here, inc)) else here + "/" + inc
            for inc in found]


def upward_includes(root, files):
    faults = []
    for path in files:
        rank = layer_of(path)
        for inc in includes_of(root, path):
            if any(inc.startswith(s + "/") for s in SHARED):
                continue
            target = layer_of(inc)
            if target is None:
                faults.append(f"{path} includes {inc}, which is in no layer")
            elif target > rank:
                faults.append(f"{path} ({LAYERS[rank]}) includes {inc} ({LAYERS[target]}), a layer above it")
    return faults


def include_cycles(root, files):
    known = set(files)
    graph = {p: [i for i in includes_of(root, p) if i in known] for p in files}
    faults, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph[node]:
            if state.get(nxt) == "open":
                cycle = stack[stack.index(nxt):] + [nxt]
                faults.append("include cycle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for p in files:
        if p not in state:
            visit(p)
    return faults


def check(root, quiet=False):
    files = product_files(root)
    results = []
    for name, faults in (("layers", upward_includes(root, files)), ("include cycles", include_cycles(root, files))):
        if not quiet:
            print(f"{name}: " + ("none above their layer" if name == "layers" and not faults else
                                 "none" if not faults else f"FAILED ({len(faults)})"))
            for fault in faults:
                print("  " + fault)
        results.append(not faults)
    return results


def self_test():
    """Each planted fault must be refused; the clean tree must pass."""
    clean = {
        "skin/core/Core.h": "",
        "skin/win/Win.h": '#include "skin/core/Core.h"\n',
        "client/Client.h": '#include "skin/win/Win.h"\n#include "resources/resource.h"\n',
        "game/Game.h": '#include "client/Client.h"\n',
        "login/Login.h": '#include "game/Game.h"\n',
        "app/App.cpp": '#include "login/Login.h"\n',
    }
    planted = [
        ("game includes login", "game/Game.h", '#include "login/Login.h"\n', 0),
        ("game includes app", "game/Game.h", '#include "app/App.cpp"\n', 0),
        ("login includes app", "login/Login.h", '#include "app/App.cpp"\n', 0),
        ("kit includes client", "skin/win/Win.h", '#include "client/Client.h"\n', 0),
        ("core includes the Win32 half", "skin/core/Core.h", '#include "skin/win/Win.h"\n', 0),
        ("two files include each other", "client/Client.h", '#include "client/Other.h"\n', 1),
    ]
    extra = {"client/Other.h": '#include "client/Client.h"\n'}
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        def write(tree):
            for path, text in tree.items():
                os.makedirs(os.path.join(tmp, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(tmp, path), "w") as f:
                    f.write(text)
        write(clean)
        if check(tmp, quiet=True) != [True, True]:
            print("self-test: the clean tree was refused")
            ok = False
        for what, path, line, which in planted:
            write(clean)
            write(extra if which == 1 else {})
            write({path: clean[path] + line})
            result = check(tmp, quiet=True)
            if result[which]:
                print(f"self-test: not refused: {what}")
                ok = False
            for p in extra:
                os.remove(os.path.join(tmp, p)) if os.path.exists(os.path.join(tmp, p)) else None
    print("self-test: " + ("every planted fault refused" if ok else "FAILED"))
    return ok


def main():
    if sys.argv[1:] == ["--self-test"]:
        ok = self_test()
        print(f"{int(ok)} passed, {int(not ok)} failed")
        return 0 if ok else 1
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    results = check(root) + [self_test()]
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if passed == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
