#!/usr/bin/env python3
"""Writes decode/charset_tables.cpp: the tables that turn the charsets of encoded words into
Windows-1252. Run by hand after changing the rules below; the output is committed, so the
program needs nothing at run time."""
import codecs, os, sys, unicodedata

# Characters Windows-1252 lacks that still have a plain stand-in (letters with a stroke and the
# like, which have no decomposition, and a few signs).
SPECIAL = {
    0x0110: 'D', 0x0111: 'd', 0x0126: 'H', 0x0127: 'h', 0x0131: 'i', 0x0138: 'k', 0x0141: 'L',
    0x0142: 'l', 0x014A: 'N', 0x014B: 'n', 0x0166: 'T', 0x0167: 't',
    0x0150: '\u00d6', 0x0151: '\u00f6', 0x0170: '\u00dc', 0x0171: '\u00fc',
    0x02DA: '\u00b0', 0x02DD: '"', 0x2015: '\u2014', 0x2017: '_', 0x2044: '/',
    0x2212: '-', 0xFB01: 'f', 0xFB02: 'f', 0x3000: ' ',
}


def ansi(cp):
    """The Windows-1252 byte for a code point, or None for '?'."""
    if cp < 0x80:
        return cp
    if 0x80 <= cp < 0xA0 or 0xD800 <= cp < 0xE000:
        return None
    ch = chr(cp)
    try:
        return ch.encode('cp1252')[0]
    except UnicodeEncodeError:
        pass
    if cp in SPECIAL:
        return SPECIAL[cp].encode('cp1252')[0]
    base = ''.join(c for c in unicodedata.normalize('NFKD', ch) if not unicodedata.combining(c))
    # Spacing accents decompose to a blank and their mark: no stand-in for those.
    if base == ' ' and unicodedata.category(ch) != 'Zs':
        return None
    if len(base) == 1 and base != ch:
        b = ansi(ord(base))
        if b is not None and b >= 0x20:
            return b
    return None


def single_byte(name):
    row = []
    for b in range(0x80, 0x100):
        try:
            u = bytes([b]).decode(name)
            a = ansi(ord(u))
        except UnicodeDecodeError:
            a = None
        row.append(ord('?') if a is None else a)
    return row


def double_byte(name, leads, trails, wrap=lambda b: b):
    pairs = []
    for lead in leads:
        for trail in trails:
            code = bytes([lead, trail])
            try:
                u = wrap(code).decode(name)
            except UnicodeDecodeError:
                continue
            if len(u) != 1:
                continue
            a = ansi(ord(u))
            if a is not None and a != ord('?'):
                pairs.append(((lead << 8) | trail, a))
    return pairs


def array(name, values, per_line=16, fmt='0x{:02X}'):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append('    ' + ', '.join(fmt.format(v) for v in values[i:i + per_line]) + ',')
    return lines


def pair_array(name, pairs):
    out = [f'const CodeByte {name}[] = {{']
    for i in range(0, len(pairs), 6):
        out.append('    ' + ' '.join(f'{{0x{c:04X}, 0x{b:02X}}},' for c, b in pairs[i:i + 6]))
    out.append('};')
    out.append(f'const size_t {name}Count = sizeof({name}) / sizeof({name}[0]);')
    return out


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    singles = [('Iso8859_15', 'iso8859_15'), ('Windows1250', 'cp1250'), ('Windows1251', 'cp1251'),
               ('Windows1254', 'cp1254'), ('Windows1255', 'cp1255'), ('Koi8R', 'koi8_r'),
               ('Iso8859_2', 'iso8859_2'), ('Iso8859_5', 'iso8859_5')]
    wide = []
    for cp in range(0x100, 0x10000):
        if 0xD800 <= cp < 0xE000:
            continue
        a = ansi(cp)
        if a is not None:
            wide.append((cp, a))
    gb = double_byte('gb2312', range(0xA1, 0xF8), range(0xA1, 0xFF))
    big5 = double_byte('big5', range(0x81, 0xFF), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))
    jis = double_byte('iso2022_jp', range(0x21, 0x7F), range(0x21, 0x7F),
                      lambda c: b'\x1b$B' + c + b'\x1b(B')
    out = ['// Made by scripts/gen-charset-tables.py from Python ' + sys.version.split()[0] +
           "'s codecs; do not edit by hand.",
           '#include "decode/charset_tables.h"', '']
    for ident, codec in singles:
        out.append(f'// {codec}: the bytes 0x80 to 0xFF in Windows-1252.')
        out.append(f'const unsigned char {ident}High[128] = {{')
        out += array(ident, single_byte(codec))
        out.append('};')
        out.append('')
    out.append('// Code points above 0xFF that Windows-1252 has, or stands in for by a plain letter.')
    out += pair_array('WideToAnsi', wide)
    out.append('')
    out.append('// EUC-CN (GB2312) codes whose character Windows-1252 has or stands in for.')
    out += pair_array('Gb2312ToAnsi', gb)
    out.append('')
    out.append('// Big5 codes whose character Windows-1252 has or stands in for.')
    out += pair_array('Big5ToAnsi', big5)
    out.append('')
    out.append('// JIS X 0208 codes (as in ISO-2022-JP) whose character Windows-1252 has or stands in for.')
    out += pair_array('Jis0208ToAnsi', jis)
    with open(os.path.join(top, 'decode', 'charset_tables.cpp'), 'w', newline='\n') as f:
        f.write('\n'.join(out) + '\n')
    print(f'wide {len(wide)}, gb2312 {len(gb)}, big5 {len(big5)}, jis {len(jis)}')


main()
