#!/usr/bin/env python3
"""Writes a page as a browser that took it for UTF-7 reads it: the bytes decoded as UTF-7 (what
cannot be read becomes U+FFFD) and written as UTF-8 behind a byte order mark, which every browser
obeys over any declaration in the page. Chromium has no UTF-7 of its own; this lets it show what
a browser that guesses UTF-7 would run.

Usage: utf7_reading.py PAGE OUTPUT"""
import sys


def main():
    with open(sys.argv[1], 'rb') as f:
        data = f.read()
    with open(sys.argv[2], 'wb') as f:
        f.write(b'\xef\xbb\xbf' + data.decode('utf-7', errors='replace').encode('utf-8'))


if __name__ == '__main__':
    main()
