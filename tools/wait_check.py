#!/usr/bin/env python3
"""Refuses a blocking wait of ours that does not announce itself.

The lock-and-wait check (model/zuenginelock.h) sees a wait for a process or a thread only when
it is announced: every such wait goes through services/zuwaitwatch.h. This check reads our C++
files (not the tests and tools, nor the engine) and names each direct call of

  QProcess::waitForStarted, waitForFinished, waitForReadyRead, waitForBytesWritten,
  QThread::wait, QThreadPool::waitForDone, std::future::get and wait, QFuture::result and
  waitForFinished

outside services/zuwaitwatch.cpp. A call is known by its name and, for the names other classes
have too (wait, get, result, waitForFinished), by what its receiver is declared as in the same
file or its header: a QProcess, a QThread or one of our classes derived from it, a
std::future, a QFuture, or a container of these.

  tools/wait_check.py           every file of ours
  tools/wait_check.py FILE...   the files given
"""

import os
import re
import subprocess
import sys

ROOT = os.environ.get("PDFQ_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = re.compile(r"^(tests|tools|engine|third_party_build|build[^/]*)/")
WRAPPER = {"services/zuwaitwatch.cpp", "services/zuwaitwatch.h"}

# Names no class of ours has: every call is one of Qt's waits.
ALWAYS = ["waitForStarted", "waitForReadyRead", "waitForBytesWritten", "waitForDone"]
# Names of waits by the receiver's type.
BY_TYPE = {
    "wait": ["QThread", "std::future", "std::shared_future"],
    "get": ["std::future", "std::shared_future"],
    "result": ["QFuture"],
    "waitForFinished": ["QProcess", "QFuture"],
}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r'"(\\.|[^"\\])*"', '""', text)


def thread_classes(files):
    """Our classes derived from QThread."""
    names = set()
    for path in files:
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        names.update(re.findall(r"class\s+(\w+)\s*(?:final\s*)?:\s*public\s+QThread\b", text))
    return names


def declared(text, types):
    """Names declared in text with one of types (directly, as a pointer or smart pointer, or
    as the element of a container)."""
    names = set()
    alternatives = "|".join(re.escape(t) for t in types)
    # TYPE<...> name / TYPE* name / container<..., TYPE<...>> name
    for match in re.finditer(
        r"(?:^|[^\w:])(?:" + alternatives + r")\b[^;(){}]*?[>*&\s]\s*(\w+)\s*(?=[;=({\[,)])",
        text,
    ):
        names.add(match.group(1))
    # name = new TYPE / std::make_unique<TYPE> / std::async(
    for match in re.finditer(
        r"(\w+)\s*=\s*(?:new\s+(?:" + alternatives + r")\b|std::make_(?:unique|shared)<(?:"
        + alternatives + r")\b)",
        text,
    ):
        names.add(match.group(1))
    if "std::future" in types:
        for match in re.finditer(r"(\w+)\s*=\s*std::async\s*\(", text):
            names.add(match.group(1))
    return names


def check(path, threads):
    full = os.path.join(ROOT, path)
    with open(full, encoding="utf-8", errors="replace") as f:
        text = strip_comments(f.read())
    context = text
    header = re.sub(r"\.cpp$", ".h", full)
    if header != full and os.path.exists(header):
        with open(header, encoding="utf-8", errors="replace") as f:
            context += "\n" + strip_comments(f.read())
    found = []
    lines = text.split("\n")
    for number, line in enumerate(lines, 1):
        for name in ALWAYS:
            if re.search(r"(\.|->|(?<!ZuWaitWatch)::)\s*" + name + r"\s*\(", line):
                found.append((number, name))
    for name, types in BY_TYPE.items():
        kinds = types + (sorted(threads) if "QThread" in types else [])
        receivers = declared(context, kinds)
        for number, line in enumerate(lines, 1):
            for match in re.finditer(r"(\w+)\s*(?:\[[^\]]*\])?\s*(?:\.|->)\s*" + name + r"\s*\(",
                                     line):
                if match.group(1) in receivers:
                    found.append((number, match.group(1) + "." + name))
    return ["%s:%d: %s called directly; wait through ZuWaitWatch (services/zuwaitwatch.h)"
            % (path, number, what) for number, what in sorted(set(found))]


def main():
    listed = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT, check=True,
                            capture_output=True, text=True).stdout.split()
    ours = [p for p in listed if not SKIP.match(p)]
    files = [os.path.relpath(os.path.abspath(p), ROOT) for p in sys.argv[1:]] or ours
    threads = thread_classes(ours)
    problems = []
    for path in files:
        if path in WRAPPER or SKIP.match(path) or not os.path.isfile(os.path.join(ROOT, path)):
            continue
        problems += check(path, threads)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
