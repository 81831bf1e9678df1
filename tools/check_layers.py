#!/usr/bin/env python3
"""The product code's layers, as ./test.sh checks them.

Each folder may include only from its own layer and the layers below it:

    skin/core < skin/win < client < game < login < app

(resources/ holds the resource ids every layer may name). The login overlay makes
the game window, so login/ sits above game/; start-up makes the login window. A
second check refuses include cycles between files: a header that includes, however
indirectly, a file that includes it. A third keeps the page boundary: no page
engine's COM type (VARIANT, BSTR, IDispatch, IWebBrowser2, ...) or header in the
windows' layers (client/, game/, login/) or in the portable core; the kit's browser
control hands them plain values. A fourth keeps the navigation policy in client/:
no function of client/NavigationPolicy.h (nor one of the kit's old names for them)
is declared or defined in skin/.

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
# The page engine's types and headers, which stay inside the kit's browser control.
ENGINE_TYPES = re.compile(r"\b(VARIANT|VARIANTARG|VARIANT_BOOL|BSTR|IDispatch|IWebBrowser2|IHTMLDocument2|"
                          r"DISPPARAMS|DWebBrowserEvents2|ICoreWebView2\w*)\b|"
                          r"#\s*include\s*<(exdisp|exdispid|mshtml|mshtmhst|mshtmdid|oaidl)\.h>")
ENGINE_FREE = ["skin/core", "client", "game", "login"]
POLICY_HEADER = "client/NavigationPolicy.h"
# Names the kit once used for policy of its own.
OLD_POLICY_NAMES = ["UiNavigationAllowed", "UiHostListed"]
DECLARED_FUNCTION = re.compile(r"^[A-Za-z_][\w:<>,\s\*&]*?\b([A-Za-z_]\w*)\s*\(", re.M)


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


def text_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        # Comments may name what they keep out.
        return re.sub(r"//[^\n]*|/\*.*?\*/", "", f.read(), flags=re.S)


def engine_types(root, files):
    faults = []
    for path in files:
        if not any(path.startswith(folder + "/") for folder in ENGINE_FREE):
            continue
        for m in ENGINE_TYPES.finditer(text_of(root, path)):
            faults.append(f"{path} names the page engine's {m.group(1) or m.group(2) + '.h'}: "
                          "windows and the core get plain values from the browser control")
    return faults


def policy_names(root):
    path = os.path.join(root, POLICY_HEADER)
    names = set(OLD_POLICY_NAMES)
    if os.path.exists(path):
        for line in text_of(root, POLICY_HEADER).splitlines():
            m = DECLARED_FUNCTION.match(line)
            if m and not line.lstrip().startswith(("return", "#")):
                names.add(m.group(1))
    return names


def policy_in_kit(root, files):
    names = policy_names(root)
    faults = []
    for path in files:
        if not path.startswith("skin/"):
            continue
        for line in text_of(root, path).splitlines():
            m = DECLARED_FUNCTION.match(line)
            if m and m.group(1) in names:
                faults.append(f"{path} declares {m.group(1)}: where a page may go is decided in {POLICY_HEADER}")
    return faults


def check(root, quiet=False):
    files = product_files(root)
    results = []
    for name, faults in (("layers", upward_includes(root, files)), ("include cycles", include_cycles(root, files)),
                         ("page boundary", engine_types(root, files)),
                         ("navigation policy", policy_in_kit(root, files))):
        if not quiet:
            print(f"{name}: " + ("none above their layer" if name == "layers" and not faults else
                                 "no engine type outside the kit" if name == "page boundary" and not faults else
                                 "only in client/" if name == "navigation policy" and not faults else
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
        "client/NavigationPolicy.h": "bool PageMayNavigate(const std::wstring& url);\n"
                                     "const NavigationPolicy& ClientNavigationPolicy();\n",
        "skin/win/Browser.h": "// IDispatch and VARIANT stay in here.\n"
                              "void OnBeforeNavigate(IDispatch* page, VARIANT_BOOL* cancel);\n"
                              "bool PolicyAllows(const UiPageNavigation& navigation) const;\n",
    }
    planted = [
        ("game includes login", "game/Game.h", '#include "login/Login.h"\n', 0),
        ("game includes app", "game/Game.h", '#include "app/App.cpp"\n', 0),
        ("login includes app", "login/Login.h", '#include "app/App.cpp"\n', 0),
        ("kit includes client", "skin/win/Win.h", '#include "client/Client.h"\n', 0),
        ("core includes the Win32 half", "skin/core/Core.h", '#include "skin/win/Win.h"\n', 0),
        ("two files include each other", "client/Client.h", '#include "client/Other.h"\n', 1),
        ("a COM type in a client header", "client/Client.h", "void Navigated(VARIANT* url);\n", 2),
        ("a browser in a game header", "game/Game.h", "IWebBrowser2* Browser();\n", 2),
        ("a BSTR in a login header", "login/Login.h", "void Title(BSTR title);\n", 2),
        ("an engine header in the core", "skin/core/Core.h", "#include <exdisp.h>\n", 2),
        ("a policy function in the kit", "skin/core/Core.h", "bool PageMayNavigate(const std::wstring& url);\n", 3),
        ("the kit's old policy", "skin/win/Win.h", "bool UiHostListed(const std::wstring& h, const std::wstring& l);\n",
         3),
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
        if check(tmp, quiet=True) != [True, True, True, True]:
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
