"""The result file of the POP3 benchmarks' host peers: "<milliseconds> <messages>", written under
a temporary name and renamed, so that the benchmark polling for it never reads half of it."""
import os
import time


def write_result(path, start, done):
    """The time since `start` (time.monotonic()) and the number of messages done."""
    ms = (time.monotonic() - start) * 1000
    with open(path + '.part', 'w') as f:
        f.write('%.0f %d\n' % (ms, done))
    os.replace(path + '.part', path)
