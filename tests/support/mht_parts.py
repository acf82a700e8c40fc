#!/usr/bin/env python3
"""Reads a web archive or MIME message with Python's email package and writes each text/html
part, decoded by its transfer encoding, as part-N.htm beside a list parts.txt ("name encoding"
a line). Usage: mht_parts.py MESSAGE OUTPUT_FOLDER"""
import email
import os
import sys
from email import policy


def main():
    source, folder = sys.argv[1], sys.argv[2]
    with open(source, 'rb') as f:
        message = email.message_from_bytes(f.read(), policy=policy.compat32)
    rows = []
    for part in message.walk():
        if part.get_content_type() != 'text/html':
            continue
        name = 'part-%d.htm' % (len(rows) + 1)
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(part.get_payload(decode=True) or b'')
        encoding = (part.get('Content-Transfer-Encoding') or '7bit').strip().lower()
        rows.append('%s %s' % (name, encoding))
    with open(os.path.join(folder, 'parts.txt'), 'w') as f:
        f.write(''.join(row + '\n' for row in rows))


if __name__ == '__main__':
    main()
