#!/usr/bin/env python3
"""Installs a build into a fresh prefix and fails when an installed header
declares a function that no installed library defines: a program that calls
it would not link.

  check_installed_symbols.py --build B --prefix P --cmake CMAKE --clang CLANGXX --nm NM
      --set zorv_sdk=libzorv_sdk*.so [--set relmo=librelmo*.so ...] [-- compiler flags]

For each set, the headers under P/include/<folder> are parsed together; each
function a program may call that is declared there without a body (no
template, inline, deleted, defaulted or pure one) must be among the dynamic
symbols of the libraries named so far.
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

FUNCTIONS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl"}
TEMPLATES = {"ClassTemplateDecl", "FunctionTemplateDecl", "ClassTemplatePartialSpecializationDecl"}


def declared(ast, include_dir):
    """(mangled name, header) of each function that needs a definition."""
    found = set()
    current = [""]  # the dump names a file only where it changes from the last one printed

    def follow(location):
        """Reads a location in print order; gives the file it stands in."""
        if not location:
            return current[0]
        if "spellingLoc" in location or "expansionLoc" in location:
            follow(location.get("spellingLoc"))
            return follow(location.get("expansionLoc"))
        if location.get("file"):
            current[0] = location["file"]
        return current[0]

    stack = [(ast, False, False)]
    while stack:
        node, in_template, hidden = stack.pop()
        header = follow(node.get("loc"))
        span = node.get("range") or {}
        follow(span.get("begin"))
        follow(span.get("end"))
        kind = node.get("kind")
        in_template = in_template or kind in TEMPLATES
        if (kind in FUNCTIONS and not in_template and not hidden and header.startswith(include_dir)
                and not node.get("isImplicit") and not node.get("inline") and not node.get("pure")
                and not node.get("explicitlyDeleted") and not node.get("explicitlyDefaulted")
                and node.get("mangledName")
                and not any(c.get("kind") == "CompoundStmt" for c in node.get("inner") or [])):
            found.add((node["mangledName"], os.path.relpath(header, include_dir)))
        # A class's members take the access of the last access label before
        # them; a program cannot call a private one.
        children = []
        access = "private" if node.get("tagUsed") == "class" else "public"
        for child in node.get("inner") or []:
            if child.get("kind") == "AccessSpecDecl":
                access = child.get("access", access)
            children.append((child, in_template, hidden or (kind == "CXXRecordDecl" and access == "private")))
        # Children in print order, after the node itself.
        stack.extend(reversed(children))
    return found


def exported(nm, libraries):
    names = set()
    for library in libraries:
        out = subprocess.run([nm, "-D", "--defined-only", library], check=True, capture_output=True, text=True).stdout
        names.update(line.split()[-1] for line in out.splitlines() if line.strip())
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--clang", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--set", action="append", required=True, help="include folder=library glob,...")
    parser.add_argument("flags", nargs="*")
    args = parser.parse_args()
    shutil.rmtree(args.prefix, ignore_errors=True)
    subprocess.run([args.cmake, "--install", args.build, "--prefix", args.prefix], check=True,
                   stdout=subprocess.DEVNULL)
    include_dir = os.path.join(args.prefix, "include")
    problems = []
    symbols = set()  # of the libraries named so far
    for entry in args.set:
        folder, patterns = entry.split("=", 1)
        for pattern in patterns.split(","):
            matches = sorted(glob.glob(os.path.join(args.prefix, "lib*", pattern)))
            if not matches:
                problems.append(f"no library {pattern} under {args.prefix}")
            symbols |= exported(args.nm, matches)
        headers = sorted(glob.glob(os.path.join(include_dir, folder, "**", "*.h"), recursive=True))
        if not headers:
            problems.append(f"no headers under {include_dir}/{folder}")
            continue
        with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as unit:
            unit.writelines(f'#include "{os.path.relpath(h, include_dir)}"\n' for h in headers)
        try:
            dump = subprocess.run([args.clang, "-std=c++17", "-fsyntax-only", "-I", include_dir, *args.flags,
                                   "-Xclang", "-ast-dump=json", unit.name], capture_output=True, text=True)
        finally:
            os.unlink(unit.name)
        if dump.returncode != 0:
            problems.append(f"the headers under {folder} do not compile:\n{dump.stderr}")
            continue
        wanted = declared(json.loads(dump.stdout), os.path.join(include_dir, folder) + os.sep)
        if not wanted:
            problems.append(f"no function found in the headers under {folder}")
        for name, header in sorted(wanted, key=lambda x: (x[1], x[0])):
            if name not in symbols:
                problems.append(f"{header}: {name} is declared but no installed library defines it")
        print(f"{folder}: {len(wanted)} functions declared, {len(headers)} headers")
    for line in problems:
        print(line, file=sys.stderr)
    if not problems:
        shutil.rmtree(args.prefix, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
