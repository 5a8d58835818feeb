#!/usr/bin/env python3
"""The symbols a module loaded at run time leaves to the program that loads it.

   module_imports.py MODULE DYNAMIC_LIST LINKER_SCRIPT

Reads the module's undefined dynamic symbols and drops those that one of the shared libraries
it links (as the loader finds them) defines, and weak ones: what is left is the program's to
give. Writes them as a dynamic list (the program exports these and no others) and as a linker
script of EXTERN lines (the program keeps them even where it calls none of them itself, so
that loading the module never fails on a symbol the program's link left out).
"""
import subprocess
import sys


def dynamic_symbols(path, *options):
    out = subprocess.run(["nm", "-D", "--format=posix", *options, path], check=True,
                         capture_output=True, text=True).stdout
    symbols = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2:
            symbols.append((fields[0].split("@")[0], fields[1]))
    return symbols


def needed_libraries(path):
    out = subprocess.run(["ldd", path], check=True, capture_output=True, text=True).stdout
    libraries = []
    for line in out.splitlines():
        if "=>" in line:
            target = line.split("=>", 1)[1].strip().split(" ")[0]
            if target.startswith("/"):
                libraries.append(target)
        elif line.strip().startswith("/"):
            libraries.append(line.strip().split(" ")[0])
    return libraries


def main():
    module, dynamic_list, linker_script = sys.argv[1:4]
    undefined = {name for name, kind in dynamic_symbols(module, "--undefined-only")
                 if kind == "U"}
    for library in needed_libraries(module):
        undefined -= {name for name, _ in dynamic_symbols(library, "--defined-only")}
    imports = sorted(undefined)
    with open(dynamic_list, "w") as f:
        f.write("{\n" + "".join("  %s;\n" % name for name in imports) + "};\n")
    with open(linker_script, "w") as f:
        f.write("".join("EXTERN(%s)\n" % name for name in imports))


if __name__ == "__main__":
    main()
