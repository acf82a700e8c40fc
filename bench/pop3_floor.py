#!/usr/bin/python3
"""The download benchmark's floor: a raw POP3 reader over one connection that sends USER, PASS
and STAT together, then every RETR at once, and reads the replies in one pass.

  files: each message (dot-unstuffed, no status line, no "." line) into a file of its own
  fsync: the same, each file flushed to the disk before it is closed
  none:  the messages read and unstuffed, nothing written

"settle <result>" only writes what waits to be written to the disk, so that the next timed road
does not pay for the writeback of the one before.

Writes "<milliseconds> <messages>" into the result file last (the benchmark polls for it)."""
import os
import socket
import sys
import time

from bench_result import write_result


def main():
    if sys.argv[1] == 'settle':
        start = time.monotonic()
        os.sync()
        write_result(sys.argv[2], start, 0)
        return
    mode, port, user, password, folder, result = sys.argv[1:7]
    os.makedirs(folder, exist_ok=True)
    start = time.monotonic()
    s = socket.create_connection(('127.0.0.1', int(port)))
    buf = bytearray()
    pos = 0

    def line():
        nonlocal pos
        while True:
            end = buf.find(b'\r\n', pos)
            if end >= 0:
                text = bytes(buf[pos:end])
                pos = end + 2
                return text
            chunk = s.recv(1 << 20)
            if not chunk:
                raise EOFError
            buf.extend(chunk)

    def block():
        nonlocal pos
        while True:
            if buf.startswith(b'.\r\n', pos):  # an empty message
                pos += 3
                return b''
            end = buf.find(b'\r\n.\r\n', pos)
            if end >= 0:
                body = bytes(buf[pos:end + 2])
                pos = end + 5
                if pos > (1 << 22):
                    del buf[:pos]
                    pos = 0
                return body.replace(b'\r\n..', b'\r\n.')[1:] if body.startswith(b'..') else body.replace(b'\r\n..', b'\r\n.')
            chunk = s.recv(1 << 20)
            if not chunk:
                raise EOFError
            buf.extend(chunk)

    line()  # greeting
    s.sendall(b'USER %s\r\nPASS %s\r\nSTAT\r\n' % (user.encode(), password.encode()))
    line()
    line()
    count = int(line().split()[1])
    s.sendall(b''.join(b'RETR %d\r\n' % n for n in range(1, count + 1)) + b'QUIT\r\n')
    done = 0
    for n in range(1, count + 1):
        if not line().startswith(b'+OK'):
            break
        message = block()
        if mode != 'none':
            with open(os.path.join(folder, 'msg%05d.eml' % n), 'wb') as f:
                f.write(message)
                if mode == 'fsync':
                    f.flush()
                    os.fsync(f.fileno())
        done += 1
    line()  # QUIT's reply
    s.close()
    write_result(result, start, done)


if __name__ == '__main__':
    main()
