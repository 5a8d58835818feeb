#!/usr/bin/env python3
"""Refuses a blocking wait of ours that does not announce itself.

The lock-and-wait check (model/zuenginelock.h) sees a wait for a process, a thread or a pause
only when it is announced: every such wait goes through services/zuwaitwatch.h. This check
reads our C++ files (not the tests and tools, nor the engine) as the compiler does, through
Clang's syntax tree (clang-query), and names each call of a wait outside the wrapper
(services/zuwaitwatch.cpp and .h). A call is known by the function it calls, whatever the
receiver is spelled as (a getter, a member declared in another header, a type alias, an
`auto`, a class derived from Qt's):

  std::thread::join, pthread_join; QThread::wait (and a subclass's); QWaitCondition::wait;
  std::condition_variable::wait, wait_for, wait_until; QSemaphore::acquire and tryAcquire with
  a timeout, QSystemSemaphore::acquire; the waitFor... calls of every QIODevice (QProcess,
  QLocalSocket, the sockets) and of the servers; QProcess::execute; std::system, system,
  pclose, waitpid; QThreadPool::waitForDone; QFuture's, QFutureWatcher's and
  QFutureSynchronizer's result and waitForFinished (and QFuture's conversion to its result);
  std::future's and std::shared_future's get, wait, wait_for, wait_until; QtConcurrent's
  blocking calls; the pauses QThread::sleep, msleep, usleep, std::this_thread::sleep_for and
  sleep_until, sleep, usleep, nanosleep.

The files are read with the compile commands of the build (compile_commands.json in the build
folder: $PDFQ_BUILD_DIR, else build/ of the checkout); a file the build does not compile (such
as the check's own cases) is read with the C++17 flags and Qt's include folders. What a file
was found to call is kept in the build folder (wait_check_cache.json) until the file, its
flags or anything it includes changes (by the build's record of what each file includes).
$PDFQ_WAIT_CHECK_JOBS files are read at once (8 unless set, at most one per processor).

One wait can't go through the wrapper: the PDF layer lies below the services and the lock, and
joins the script engine's start, a thread that never takes the engine lock (LOCK_FREE).

  tools/wait_check.py           every file of ours the build compiles
  tools/wait_check.py FILE...   the files given (a header: through the .cpp beside it)
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

ROOT = os.environ.get("PDFQ_ROOT") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = re.compile(r"^(tests|tools|engine|third_party_build|build[^/]*)/")
WRAPPER = {"services/zuwaitwatch.cpp", "services/zuwaitwatch.h"}
# Waits that can't go through the wrapper, each for a thread that never takes the engine lock:
# the PDF layer lies below the lock and the services, and waits for the script engine's start.
LOCK_FREE = {("pdf/doc/engine/zu_script_runtime.cpp", "std::thread::join")}

# What each refused call is named as, and the callee it is known by.
SHAPES = [
    ("std::thread::join",
     'anyOf(cxxMethodDecl(hasName("join"), ofClass(hasAnyName("::std::thread", "::std::jthread"))),'
     ' hasName("::pthread_join"))'),
    ("QThread::wait", 'cxxMethodDecl(hasName("wait"), ofClass(isSameOrDerivedFrom("::QThread")))'),
    ("QWaitCondition::wait", 'cxxMethodDecl(hasName("wait"), ofClass(hasName("::QWaitCondition")))'),
    ("std::condition_variable::wait",
     'cxxMethodDecl(hasAnyName("wait", "wait_for", "wait_until"),'
     ' ofClass(hasAnyName("::std::condition_variable", "::std::condition_variable_any")))'),
    ("QSemaphore::acquire",
     'anyOf(cxxMethodDecl(hasName("acquire"), ofClass(hasAnyName("::QSemaphore", "::QSystemSemaphore"))),'
     ' cxxMethodDecl(hasName("tryAcquire"), ofClass(hasName("::QSemaphore")), parameterCountIs(2)))'),
    ("QIODevice::waitFor...",
     'cxxMethodDecl(matchesName("::waitFor[A-Za-z]*$"), ofClass(anyOf(isSameOrDerivedFrom("::QIODevice"),'
     ' isSameOrDerivedFrom("::QLocalServer"), isSameOrDerivedFrom("::QTcpServer"))))'),
    ("QProcess::execute", 'cxxMethodDecl(hasName("execute"), ofClass(hasName("::QProcess")))'),
    ("std::system", 'functionDecl(hasAnyName("::system", "::pclose", "::waitpid"))'),
    ("QThreadPool::waitForDone",
     'cxxMethodDecl(hasName("waitForDone"), ofClass(hasName("::QThreadPool")))'),
    ("QFuture::result",
     'anyOf(cxxMethodDecl(hasAnyName("result", "resultAt", "results", "takeResult", "waitForFinished"),'
     ' ofClass(hasAnyName("::QFuture", "::QFutureWatcher", "::QFutureWatcherBase",'
     ' "::QFutureSynchronizer"))), cxxConversionDecl(ofClass(hasName("::QFuture"))))'),
    ("std::future::get",
     'cxxMethodDecl(hasAnyName("get", "wait", "wait_for", "wait_until"),'
     ' ofClass(hasAnyName("::std::future", "::std::shared_future", "::std::__basic_future")))'),
    ("QtConcurrent::blocking...", 'functionDecl(matchesName("^::QtConcurrent::blocking"))'),
    ("a pause",
     'functionDecl(hasAnyName("::QThread::sleep", "::QThread::msleep", "::QThread::usleep",'
     ' "::std::this_thread::sleep_for", "::std::this_thread::sleep_until", "::sleep", "::usleep",'
     ' "::nanosleep", "::clock_nanosleep"))'),
]

BINDS = re.compile(r'^(/[^:]+):(\d+):\d+: note: "([^"]+)" binds here$')


def query_text():
    lines = ["set traversal AsIs", "set bind-root false", "set output diag"]
    for name, callee in SHAPES:
        lines.append('match callExpr(unless(isExpansionInSystemHeader()), callee(functionDecl(%s)))'
                     '.bind("%s")' % (callee, name))
    return "\n".join(lines) + "\n"


def clang_query():
    for name in ("clang-query-14", "clang-query"):
        found = shutil.which(name)
        if found:
            return found
    if os.path.exists("/usr/lib/llvm-14/bin/clang-query"):
        return "/usr/lib/llvm-14/bin/clang-query"
    return None


def build_dir():
    return os.environ.get("PDFQ_BUILD_DIR") or os.path.join(ROOT, "build")


def load_database():
    path = os.path.join(build_dir(), "compile_commands.json")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        file = os.path.realpath(os.path.join(entry.get("directory", ""), entry["file"]))
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        commands[file] = (entry.get("directory", ROOT), arguments)
    return commands


def plain_flags():
    """C++17 and Qt's include folders: for a file the build does not compile."""
    flags = ["-std=c++17", "-fPIC", "-I" + ROOT]
    try:
        flags += shlex.split(subprocess.run(
            ["pkg-config", "--cflags", "Qt5Core", "Qt5Gui", "Qt5Widgets", "Qt5Network",
             "Qt5Concurrent"], check=True, capture_output=True, text=True).stdout)
    except (OSError, subprocess.CalledProcessError):
        flags += ["-I/usr/include/x86_64-linux-gnu/qt5"] + [
            "-I/usr/include/x86_64-linux-gnu/qt5/" + m
            for m in ("QtCore", "QtGui", "QtWidgets", "QtNetwork", "QtConcurrent")]
    return flags


def compile_flags(directory, arguments, file):
    """The flags of a compile command that matter for reading the file: no compiler, no
    output, no dependency files, not the file itself."""
    flags = []
    skip = False
    for argument in arguments[1:]:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD"):
            continue
        if not argument.startswith("-") and os.path.realpath(os.path.join(directory, argument)) == file:
            continue
        flags.append(argument)
    return flags


def object_file(arguments):
    for i, argument in enumerate(arguments[:-1]):
        if argument == "-o":
            return arguments[i + 1]
    return None


def dependencies():
    """Every object's dependencies as the build's last compile of it found them (ninja's
    record): the files whose change changes what the check reads."""
    try:
        dump = subprocess.run(["ninja", "-C", build_dir(), "-t", "deps"], check=True,
                              capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    found = {}
    current = None
    for line in dump.splitlines():
        if line.startswith("    "):
            if current is not None:
                current.append(line.strip())
        elif ": #deps " in line:
            current = [] if "(VALID)" in line else None
            if current is not None:
                found[line.split(": #deps ")[0]] = current
        else:
            current = None
    return found


def cache_key(query, flags, deps):
    """What the result of one file depends on: the query, the flags and each dependency's
    size and time; None when a dependency is gone."""
    digest = hashlib.sha1(query.encode())
    digest.update("\0".join(flags).encode())
    for dep in deps:
        path = dep if os.path.isabs(dep) else os.path.join(build_dir(), dep)
        try:
            info = os.stat(path)
        except OSError:
            return None
        digest.update(("%s\0%d\0%d\0" % (dep, info.st_mtime_ns, info.st_size)).encode())
    return digest.hexdigest()


def relative(path):
    real = os.path.realpath(path)
    rel = os.path.relpath(real, ROOT)
    return None if rel.startswith("..") else rel


def run_batch(tool, query_file, directory, flags, files):
    command = [tool, "-f", query_file] + files + ["--", "-w", "-Wno-unknown-warning-option"] + flags
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    output = done.stdout + done.stderr
    found = []
    for line in output.splitlines():
        match = BINDS.match(line)
        if match:
            found.append((match.group(1), int(match.group(2)), match.group(3)))
    errors = [line for line in output.splitlines() if ": error: " in line or ": fatal error: " in line]
    return found, errors


def main():
    tool = clang_query()
    if not tool:
        print("wait_check: clang-query (Debian's clang-tools-14) is missing; tools/setup.sh "
              "installs it", file=sys.stderr)
        return 2
    database = load_database()
    given = sys.argv[1:]
    jobs = []  # (directory, flags, file, object)
    if given:
        plain = None
        for path in given:
            full = os.path.realpath(path)
            if full.endswith(".h") and os.path.exists(full[:-2] + ".cpp"):
                full = full[:-2] + ".cpp"
            if not os.path.isfile(full):
                print("wait_check: no file %s" % path, file=sys.stderr)
                return 2
            if database and full in database:
                directory, arguments = database[full]
                jobs.append((directory, compile_flags(directory, arguments, full), full,
                             object_file(arguments)))
            else:
                plain = plain or plain_flags()
                jobs.append((ROOT, plain, full, None))
    else:
        if database is None:
            print("wait_check: no compile commands in %s: build first (tools/build.sh)"
                  % build_dir(), file=sys.stderr)
            return 2
        for full, (directory, arguments) in sorted(database.items()):
            rel = relative(full)
            if rel is None or SKIP.match(rel) or not full.endswith(".cpp"):
                continue
            jobs.append((directory, compile_flags(directory, arguments, full), full,
                         object_file(arguments)))

    # A file read before is not read again while nothing it depends on has changed.
    query_string = query_text()
    cache_path = os.path.join(build_dir(), "wait_check_cache.json")
    cache = {}
    if database is not None:
        try:
            with open(cache_path, encoding="utf-8") as f:
                cache = json.load(f)
        except (OSError, ValueError):
            cache = {}
    deps = dependencies() if database is not None else {}
    found = set()
    errors = []
    todo = []
    changed = False
    for directory, flags, full, obj in jobs:
        key = cache_key(query_string, flags, deps[obj]) if obj in deps else None
        entry = cache.get(full)
        if key and entry and entry.get("key") == key:
            found.update(tuple(f) for f in entry["found"])
        else:
            todo.append((directory, flags, full, key))

    if len(todo) > 20:
        print("wait_check: reading %d files (%d unchanged since the last check)"
              % (len(todo), len(jobs) - len(todo)), file=sys.stderr, flush=True)
    with tempfile.NamedTemporaryFile("w", suffix=".query", delete=False) as query:
        query.write(query_string)
    try:
        workers = int(os.environ.get("PDFQ_WAIT_CHECK_JOBS") or min(os.cpu_count() or 1, 8))
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, workers)) as pool:
            results = pool.map(lambda job: run_batch(tool, query.name, job[0], job[1], [job[2]]),
                               todo)
            for (directory, flags, full, key), (file_found, file_errors) in zip(todo, results):
                found.update(file_found)
                errors += file_errors
                if key and not file_errors:
                    cache[full] = {"key": key, "found": sorted(file_found)}
                    changed = True
    finally:
        os.unlink(query.name)
    if changed:
        try:
            with tempfile.NamedTemporaryFile("w", dir=build_dir(), prefix="wait_check_cache.",
                                             delete=False, encoding="utf-8") as f:
                json.dump(cache, f)
            os.replace(f.name, cache_path)
        except OSError:
            pass

    explicit = {os.path.realpath(p) for p in given}
    problems = set()
    for path, line, what in found:
        real = os.path.realpath(path)
        rel = relative(real)
        if rel is None or rel in WRAPPER or (rel, what) in LOCK_FREE:
            continue
        if SKIP.match(rel) and real not in explicit:
            continue
        problems.add((rel, line, what))
    for error in errors:
        print("wait_check: can't read: %s" % error, file=sys.stderr)
    for rel, line, what in sorted(problems):
        print("%s:%d: %s called directly; wait through ZuWaitWatch (services/zuwaitwatch.h)"
              % (rel, line, what))
    return 1 if problems or errors else 0


if __name__ == "__main__":
    sys.exit(main())
