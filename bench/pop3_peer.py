#!/usr/bin/python3
"""The POP3 benchmarks' plain peer: Python's poplib doing the program's work one command at a time.

  check:    LIST n and TOP n 20 for every waiting message.
  download: one UIDL, then RETR n for every message, each written to a file of its own as the
            program stores it (the server's status line, then the message with CR LF line ends),
            flushed to the disk and closed.

Writes "<milliseconds> <messages>" into the result file last (the benchmark polls for it)."""
import os
import poplib
import sys
import time

from bench_result import write_result


def main():
    mode, port, user, password, folder, result = sys.argv[1:7]
    os.makedirs(folder, exist_ok=True)
    start = time.monotonic()
    pop = poplib.POP3('127.0.0.1', int(port))
    pop.user(user)
    pop.pass_(password)
    count = pop.stat()[0]
    done = 0
    if mode == 'check':
        for n in range(1, count + 1):
            pop.list(n)
            pop.top(n, 20)
            done += 1
    else:
        pop.uidl()
        for n in range(1, count + 1):
            status, lines, _ = pop.retr(n)
            with open(os.path.join(folder, 'msg%05d.eml' % n), 'wb') as f:
                f.write(status + b'\r\n' + b''.join(line + b'\r\n' for line in lines))
                f.flush()
                os.fsync(f.fileno())
            done += 1
    pop.quit()
    write_result(result, start, done)


if __name__ == '__main__':
    main()
