#!/usr/bin/env python3
"""After the Wine tests: the tests that needed their second run, the ten slowest, and the tests whose
process outlived its last line. Usage: test-report.py BUILD_DIR

Reads BUILD_DIR/wine-tests.log (ctest's output) and BUILD_DIR/wine-tests.xml (its JUnit file).
The tests that needed a second run are kept in BUILD_DIR/retried-tests.txt, so that a test that
needs it in two runs in a row is named as a fault to mend.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

RESULT = re.compile(r"Test\s+#\d+: (\S+) \.*\s*(\*\*\*)?(\w[\w ]*?)\s+[\d.]+ sec")
GTEST_OK = re.compile(r"\[\s+(?:OK|FAILED)\s+\] \S+ \((\d+) ms\)")


def results(log_path):
    """Each test's results in the order ctest reported them."""
    seen = {}
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            m = RESULT.search(line)
            if m:
                seen.setdefault(m.group(1), []).append(m.group(3).strip())
    return seen


def times(xml_path):
    """(ctest seconds, seconds the test's own output accounts for, or None) by test name."""
    out = {}
    if not os.path.exists(xml_path):
        return out
    for case in ET.parse(xml_path).getroot().iter("testcase"):
        name = case.get("name")
        total = float(case.get("time") or 0)
        own = None
        text = "".join(node.text or "" for node in case.iter("system-out"))
        ms = [int(m.group(1)) for m in GTEST_OK.finditer(text)]
        if ms:
            own = sum(ms) / 1000.0
        out[name] = (total, own)
    return out


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    seen = results(os.path.join(build, "wine-tests.log"))
    retried = sorted(n for n, r in seen.items() if len(r) > 1 and r[-1] == "Passed")
    failed = sorted(n for n, r in seen.items() if r[-1] != "Passed")
    state = os.path.join(build, "retried-tests.txt")
    before = set()
    if os.path.exists(state):
        with open(state, encoding="utf-8") as f:
            before = {line.strip() for line in f if line.strip()}
    with open(state, "w", encoding="utf-8") as f:
        f.writelines(n + "\n" for n in retried)

    t = times(os.path.join(build, "wine-tests.xml"))
    added = sum(v[0] for v in t.values())
    print(f"Wine tests: {len(seen)} run, {len(failed)} failed, {added:.0f} s added up")
    if retried:
        print(f"Needed their second run ({len(retried)}):")
        for n in retried:
            mark = "  <- in the run before too: a fault to mend" if n in before else ""
            print(f"  {n} ({', '.join(seen[n])}){mark}")
    else:
        print("No test needed its second run.")
    for n in failed:
        print(f"  failed: {n} ({', '.join(seen[n])})")
    restarted = os.path.join(build, "restarted-tests.log")
    if os.path.exists(restarted):
        with open(restarted, encoding="utf-8", errors="replace") as f:
            starts = [line.split(" ", 1) for line in f if line.strip()]
        if starts:
            print(f"Test programs that ended before their main ran and were started again ({len(starts)}):")
            for code, command in starts:
                print(f"  wine ended with {code}: {command.strip()}")
    if t:
        print("The ten slowest tests:")
        for name, (total, own) in sorted(t.items(), key=lambda kv: -kv[1][0])[:10]:
            print(f"  {total:7.2f} s  {name}")
        # A process that went on long after its test finished left something behind (a thread,
        # a window, a child process).
        late = [(total - own, name) for name, (total, own) in t.items() if own is not None and total - own > 10]
        if late:
            print("Tests whose process outlived its last line by more than 10 s:")
            for extra, name in sorted(late, reverse=True):
                print(f"  {extra:7.2f} s  {name}")


if __name__ == "__main__":
    main()
