#!/usr/bin/env python3
"""tools/wait_check.py on one case file of tests/services/waitcheck: it names exactly the lines
marked "// refused", as called directly, and passes a file without marks (the wrapper's own
use) with status 0.

  tests/services/waitcheck_test.py CASE.cpp
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    case = os.path.abspath(sys.argv[1])
    with open(case, encoding="utf-8") as f:
        expected = {n for n, line in enumerate(f, 1) if line.rstrip().endswith("// refused")}
    done = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "wait_check.py"), case],
                          capture_output=True, text=True)
    rel = os.path.relpath(case, ROOT)
    reported = set()
    for line in done.stdout.splitlines():
        match = re.match(re.escape(rel) + r":(\d+): .* called directly; wait through ZuWaitWatch",
                         line)
        if not match:
            print("unexpected line: " + line)
            return 1
        reported.add(int(match.group(1)))
    problems = []
    if done.stderr.strip():
        problems.append("the check said on stderr:\n" + done.stderr)
    for n in sorted(expected - reported):
        problems.append("line %d is a wait, not refused" % n)
    for n in sorted(reported - expected):
        problems.append("line %d is refused, but it is no direct wait" % n)
    if done.returncode != (1 if expected else 0):
        problems.append("status %d, expected %d" % (done.returncode, 1 if expected else 0))
    for problem in problems:
        print(problem)
    print(done.stdout, end="")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
