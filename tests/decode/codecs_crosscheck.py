#!/usr/bin/env python3
"""Fixtures for the native cross-check of the codecs against Python's own codecs.

Prints one case a line: kind, charset (or "-"), input, expected output and a mask, the last
three in hexadecimal ("-" for empty). The mask has one letter per expected byte: "1" where
Python's answer is certain, "0" where Windows-1252 lacks the character (the program then shows
a stand-in letter or "?")."""
import base64, binascii, email.header, quopri, random, sys

rng = random.Random(20070305)

SINGLE = {'ISO-8859-1': 'latin-1', 'ISO-8859-15': 'iso8859_15', 'WINDOWS-1250': 'cp1250',
          'WINDOWS-1251': 'cp1251', 'WINDOWS-1252': 'cp1252', 'WINDOWS-1254': 'cp1254',
          'WINDOWS-1255': 'cp1255', 'KOI8-R': 'koi8_r', 'ISO-8859-2': 'iso8859_2',
          'ISO-8859-5': 'iso8859_5'}
MULTI = {'GB2312': 'gb2312', 'BIG5': 'big5', 'ISO-2022-JP': 'iso2022_jp', 'UTF-8': 'utf-8',
         'UTF-7': 'utf-7'}


def h(b):
    return b.hex() if b else '-'


def expect(text):
    """Python's characters as the program should show them: bytes and certainty mask."""
    out, mask = bytearray(), []
    for ch in text:
        if ch == '\ufffd':
            out.append(0x3F); mask.append('1'); continue
        if 0x80 <= ord(ch) < 0xA0 or ord(ch) > 0xFFFF:
            out.append(0x3F); mask.append('0'); continue
        try:
            out += ch.encode('cp1252'); mask.append('1')
        except UnicodeEncodeError:
            out.append(0x3F); mask.append('0')
    return bytes(out), ''.join(mask)


def emit(kind, charset, data, text=None, exact=None):
    if exact is not None:
        print(kind, charset, h(data), h(exact), '1' * len(exact) or '-')
    else:
        out, mask = expect(text)
        print(kind, charset, h(data), h(out), mask or '-')


def repertoire(codec, count):
    """Random characters that the codec can write, with ASCII among them."""
    chars = []
    while len(chars) < count:
        r = rng.random()
        if r < 0.3:
            chars.append(chr(rng.randrange(0x20, 0x7F)))
            continue
        if codec in ('utf-8', 'utf-7'):
            cp = rng.choice([rng.randrange(0xA0, 0x800), rng.randrange(0x800, 0xD800),
                             rng.randrange(0xE000, 0x10000), rng.randrange(0x10000, 0x110000)])
            chars.append(chr(cp))
            continue
        if codec == 'iso2022_jp':
            raw = b'\x1b$B' + bytes([rng.randrange(0x21, 0x7F), rng.randrange(0x21, 0x7F)]) + b'\x1b(B'
        elif codec == 'gb2312':
            raw = bytes([rng.randrange(0xA1, 0xF8), rng.randrange(0xA1, 0xFF)])
        else:
            raw = bytes([rng.randrange(0xA1, 0xFA), rng.choice([rng.randrange(0x40, 0x7F), rng.randrange(0xA1, 0xFF)])])
        try:
            ch = raw.decode(codec)
        except UnicodeDecodeError:
            continue
        if len(ch) == 1:
            chars.append(ch)
    return ''.join(chars)


for name, codec in SINGLE.items():
    data = bytes(range(0x20, 0x100))
    if name in ('ISO-8859-1', 'WINDOWS-1252'):
        emit('charset', name, data, exact=data)  # the program's own code page (Latin-1 read as it)
        continue
    # Bytes a charset leaves undefined are "?" in the program; Python marks them U+FFFD.
    emit('charset', name, data, data.decode(codec, errors='replace'))

for name, codec in MULTI.items():
    for _ in range(20):
        text = repertoire(codec, rng.randrange(1, 40))
        emit('charset', name, text.encode(codec), text)

for _ in range(300):
    data = bytes(rng.choice([rng.randrange(0, 0x100), rng.randrange(0x80, 0xC0), rng.randrange(0xC0, 0xF8), 0x41])
                 for _ in range(rng.randrange(1, 30)))
    emit('utf8', '-', data, data.decode('utf-8', errors='replace'))

for _ in range(100):
    name, codec = rng.choice(list(MULTI.items()) + list(SINGLE.items()))
    if name == 'ISO-8859-1':
        continue
    pieces, words = [], []
    for _ in range(rng.randrange(1, 4)):
        text = repertoire(codec, rng.randrange(1, 12)) if name in MULTI else \
            bytes(rng.randrange(0x20, 0x100) for _ in range(8)).decode(codec, errors='ignore')
        raw = text.encode(codec)
        if rng.random() < 0.5:
            word = '=?%s?B?%s?=' % (name, base64.b64encode(raw).decode())
        else:
            word = '=?%s?Q?%s?=' % (name, ''.join('=%02X' % b for b in raw))
        words.append(word)
        pieces.append(text)
    header = 'Re: ' + ' '.join(words)
    decoded = ''.join(part.decode(cs or 'ascii') if isinstance(part, bytes) else part
                      for part, cs in email.header.decode_header(header))
    assert decoded == 'Re: ' + ''.join(pieces), (header, decoded)
    emit('words', '-', header.encode(), 'Re: ' + ''.join(pieces))

for _ in range(100):
    data = bytes(rng.randrange(0, 0x100) for _ in range(rng.randrange(0, 300)))
    # Line breaks are text to quoted-printable, not data: keep them out of the data.
    text = data.replace(b'\r', b'').replace(b'\n', b'')
    emit('qp', '-', quopri.encodestring(text).replace(b'\n', b'\r\n'), exact=text)
    emit('qp', '-', quopri.encodestring(text, quotetabs=True), exact=text)
    emit('b64', '-', base64.encodebytes(data), exact=data)
    emit('b64enc', '-', data, exact=base64.b64encode(data))
    lines = b''.join(binascii.b2a_uu(data[i:i + 45], backtick=rng.random() < 0.5) for i in range(0, len(data), 45))
    emit('uu', '-', b'begin 644 x.bin\n' + lines + b'`\nend\n', exact=data)
