#!/usr/bin/env python3
"""The symbols a module loaded at run time leaves to the program that loads it.

   module_imports.py MODULE DYNAMIC_LIST LINKER_SCRIPT SOURCE

Reads the module's undefined dynamic symbols and drops those that one of the shared libraries
it links (as the loader finds them) defines, and weak ones: what is left is the program's to
give. Writes them as a dynamic list (the program exports these and no others) and as a linker
script of EXTERN lines (the program keeps them even where it calls none of them itself, so
that loading the module never fails on a symbol the program's link left out). SOURCE is a
C++ file for the library that carries these link options: it changes with the imports, so that
every program linking that library is linked again. A file whose content stays is not written.
"""
import hashlib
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
    module, dynamic_list, linker_script, source = sys.argv[1:5]
    undefined = {name for name, kind in dynamic_symbols(module, "--undefined-only")
                 if kind == "U"}
    for library in needed_libraries(module):
        undefined -= {name for name, _ in dynamic_symbols(library, "--defined-only")}
    imports = sorted(undefined)
    write(dynamic_list, "{\n" + "".join("  %s;\n" % name for name in imports) + "};\n")
    write(linker_script, "".join("EXTERN(%s)\n" % name for name in imports))
    digest = hashlib.sha256("\n".join(imports).encode()).hexdigest()
    write(source, "// %d symbols the module takes from the program, %s.\n" % (len(imports), digest))


def write(path, text):
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
