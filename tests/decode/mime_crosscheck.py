#!/usr/bin/env python3
"""Cross-check of the program's MIME unpacking against Python's email package.

Arguments: triples of a message file, the folder the program unpacked it into, and the name of
the page the program wrote there ("-" for none). For every message Python extracts the parts the
program saves under a name of the message (a file name in the header; base64, or text,
application and attached-message types otherwise), skipping bodies that are only blanks and line
breaks. The files in the folder, the page aside, must be exactly those parts (compared by
sha256), and a part whose name is already a plain file name must be saved under that name.
Prints "ok <message>" or "bad <message>: <why>" per message."""
import collections, email, email.policy, hashlib, os, re, sys

PLAIN = re.compile(r'^[A-Za-z0-9_-][A-Za-z0-9._-]*[A-Za-z0-9_-]$')
# Windows device names, which the program renames.
DEVICE = re.compile(r'^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\.|$)', re.I)
UNENCODED_TYPES = ('text/plain', 'text/html', 'message/rfc822')


def sha(data):
    return hashlib.sha256(data).hexdigest()


def expected_parts(message):
    parts = []
    for part in message.walk():
        if part.is_multipart():
            continue
        name = part.get_filename()
        if not name:
            continue
        encoding = str(part.get('Content-Transfer-Encoding', '')).strip().lower()
        ctype = part.get_content_type()
        if encoding != 'base64' and ctype not in UNENCODED_TYPES and not ctype.startswith('application/'):
            continue
        data = part.get_payload(decode=True) or b''
        if not data.strip(b' \r\n'):
            continue
        parts.append((name, sha(data)))
    return parts


def check(message_path, folder, page):
    with open(message_path, 'rb') as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    want = expected_parts(message)
    ours = {}
    for name in os.listdir(folder):
        if name == page:
            continue
        with open(os.path.join(folder, name), 'rb') as f:
            ours[name] = sha(f.read())
    if collections.Counter(h for _, h in want) != collections.Counter(ours.values()):
        return 'python %s, program %s' % (sorted(want), sorted(ours.items()))
    names = collections.Counter(n.lower() for n, _ in want)  # Windows names ignore case
    for name, digest in want:
        if PLAIN.match(name) and not DEVICE.match(name) and names[name.lower()] == 1 and ours.get(name) != digest:
            return 'part %s is not saved under its own name (program: %s)' % (name, sorted(ours))
    return None


def main(args):
    for i in range(0, len(args) - 2, 3):
        message_path, folder, page = args[i:i + 3]
        label = os.path.basename(message_path)
        try:
            problem = check(message_path, folder, page)
        except Exception as e:  # a fixture Python cannot read is a failure of the check
            problem = 'python failed: %r' % e
        print('ok %s' % label if problem is None else 'bad %s: %s' % (label, problem))


if __name__ == '__main__':
    main(sys.argv[1:])
