#!/usr/bin/env python3
"""Checks that every name libtarnic.so exports is declared in an installed header.

Usage: exports-declared.py <demangled exports (nm -D --defined-only -C)> <installed include dir>

A member's class must be defined there (a class head, not only a forward declaration), and a
function's or variable's own name must appear there. Prints what is missing; exits 1 if any.
"""
import os
import re
import sys

# Names the library exports that hosts do not include from it: the dependency cJSON's own C
# interface (its header is the system's), the linker's section markers and the markers a
# sanitized build adds.
FOREIGN = re.compile(r"^(cJSON_\w+|_edata|_end|__bss_start|_init|_fini|__odr_asan\..*|__asan_\w*|__ubsan_\w*)$")
PREFIXES = ("typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ", "guard variable for ",
            "non-virtual thunk to ", "virtual thunk to ", "construction vtable for ")


def strip_templates(text):
    out, depth = [], 0
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def split_name(symbol):
    """The scope parts of a demangled symbol and whether its last part is a type."""
    is_type = False
    for prefix in PREFIXES:
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
            is_type = prefix.startswith(("typeinfo", "vtable", "VTT", "construction"))
            break
    symbol = re.sub(r"\[abi:\w+\]", "", symbol)
    # The parameter list starts at the first '(' outside template arguments; a local static's
    # owner ("f()::x") keeps only its function.
    head = strip_templates(symbol).split("(")[0]
    head = head.split(" ")[-1] if " " in head and "operator" not in head else head
    return [p for p in head.split("::") if p], is_type


def main():
    exports_path, include_dir = sys.argv[1], sys.argv[2]
    text = []
    for root, _, files in os.walk(include_dir):
        for name in files:
            if name.endswith(".h"):
                with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                    text.append(f.read())
    headers = "\n".join(text)
    namespaces = set(re.findall(r"\bnamespace\s+(\w+)", headers))
    defined = set(re.findall(r"^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct|union)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{]*)?(?:\{|$)",
                             headers, re.MULTILINE))
    defined |= set(re.findall(r"\busing\s+(\w+)\s*=", headers)) | set(re.findall(r"\btypedef\b[^;]*?\b(\w+)\s*;", headers))
    words = set(re.findall(r"[A-Za-z_]\w*", headers))

    missing = set()
    with open(exports_path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(" ", 2)
            if len(fields) < 3:
                continue
            if FOREIGN.match(fields[2]):
                continue
            parts, is_type = split_name(fields[2])
            if not parts or FOREIGN.match(parts[-1]):
                continue
            scopes = parts if is_type else parts[:-1]
            for scope in scopes:
                if scope not in namespaces and scope not in defined:
                    missing.add("class " + scope)
            last = parts[-1].lstrip("~")
            # The run-time class macro pastes these names together from the class's.
            owner = parts[-2] if len(parts) > 1 else ""
            if owner and last in ("CreateRuntime" + owner, "GetRunTimeInfo" + owner, "helper" + owner):
                continue
            if not is_type and not last.startswith("operator") and last not in words:
                missing.add("::".join(parts))
    for item in sorted(missing):
        print("not declared in an installed header: " + item)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
