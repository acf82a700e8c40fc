#!/usr/bin/env python3
"""Reads back messages written by the program's MIME writer with Python's email package.

Arguments: pairs of a message file and its expectation file. Each expectation line is
"text <file>", "html <file>", "inline <content-id> <content-type> <file>",
"attach <filename> <file>" or "attachnamed <name file> <file>" (the file's path may hold blanks
there): the decoded part must equal the
file's bytes exactly, and the message must hold no other embedded or attached part. Names and
header texts outside ASCII are given in files, in the program's code page (Windows-1252):
"header <field> <file>" (the field's text as the email package reads it) and
"name <field> <file>" (the display name of the field's first address; "namechars" compares it
without its blanks); "attachnamed" also wants
the name from Content-Type. Prints "ok <message>" or "bad <message>: <why>"."""
import email, email.policy, sys


def check(message_path, expect_path):
    with open(message_path, 'rb') as f:
        raw = f.read()
    for line in raw.split(b'\r\n'):
        if line.startswith(b'.'):
            return 'a line starts with a dot'
    if b'\n' in raw.replace(b'\r\n', b''):
        return 'a bare line feed'
    for line in raw.split(b'\r\n\r\n', 1)[0].split(b'\r\n'):
        if len(line) > 78 or any(b > 126 for b in line):
            return 'header line not fit to send: %r' % line
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    modern = email.message_from_bytes(raw, policy=email.policy.default)
    type_names = {}
    for part in modern.walk():
        if part.get_content_disposition() == 'attachment':
            type_names[part.get_filename()] = part['content-type'].params.get('name')
    text = html = None
    inline, attach = {}, {}
    for part in message.walk():
        if part.defects:
            return 'defects %s in %s' % (part.defects, part.get_content_type())
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True)
        cid = part.get('Content-ID')
        if part.get_content_disposition() == 'attachment':
            attach[part.get_filename()] = payload
        elif cid:
            inline[cid.strip('<>')] = (part.get_content_type(), payload)
        elif part.get_content_type() == 'text/plain' and text is None:
            text = payload
        elif part.get_content_type() == 'text/html' and html is None:
            html = payload
        else:
            return 'unexpected part %s' % part.get_content_type()
    seen_inline, seen_attach = set(), set()
    with open(expect_path, encoding='latin-1') as f:
        for line in f.read().splitlines():
            words = line.split(' ', 2 if line.startswith('attachnamed ') else -1)
            want = open(words[-1].encode('latin-1'), 'rb').read()  # the path's own bytes
            if words[0] == 'text' and text != want:
                return 'text differs: %r against %r' % (text[:200], want[:200])
            if words[0] == 'html' and html != want:
                return 'html differs: %r against %r' % (html[:300], want[:300])
            if words[0] == 'inline':
                got = inline.get(words[1])
                if got is None or got[0] != words[2] or got[1] != want:
                    return 'inline %s differs or is missing' % words[1]
                seen_inline.add(words[1])
            if words[0] == 'attach':
                if attach.get(words[1]) != want:
                    return 'attachment %s differs or is missing' % words[1]
                seen_attach.add(words[1])
            if words[0] == 'attachnamed':
                name = open(words[1], 'rb').read().decode('cp1252')
                if attach.get(name) != want:
                    return 'attachment %r differs or is missing among %r' % (name, list(attach))
                if type_names.get(name) != name:
                    return 'Content-Type name %r, not %r' % (type_names.get(name), name)
                seen_attach.add(name)
            if words[0] == 'header':
                typed = want.decode('cp1252')
                if str(modern[words[1]]) != typed:
                    return '%s reads %r, not %r' % (words[1], str(modern[words[1]]), typed)
            if words[0] in ('name', 'namechars'):
                typed = want.decode('cp1252')
                got = modern[words[1]].addresses[0].display_name
                if words[0] == 'namechars':
                    # A name too long for one encoded word: this package puts a blank between
                    # the words, which RFC 2047 says a reader drops.
                    got, typed = got.replace(' ', ''), typed.replace(' ', '')
                if got != typed:
                    return 'the %s name reads %r, not %r' % (words[1], got, typed)
    if set(inline) != seen_inline or set(attach) != seen_attach:
        return 'extra parts: %s %s' % (set(inline) - seen_inline, set(attach) - seen_attach)
    return None


args = sys.argv[1:]
for i in range(0, len(args), 2):
    why = check(args[i], args[i + 1])
    print(('ok ' + args[i]) if why is None else ('bad %s: %s' % (args[i], why)))
