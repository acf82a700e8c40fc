#!/usr/bin/env python3
# Writes the built-in logo picture omlogo.jpg (685 bytes) to the given path; base/picture_size.cpp
# holds its bytes. Usage: make_logo.py [path]
# A 16 x 16 baseline JPEG, three components, each 8 x 8 block one flat colour (DC only).
import struct
def seg(marker, body): return bytes([0xFF, marker]) + struct.pack('>H', len(body)+2) + body
# standard tables (ITU T.81 K.3)
dc_l_bits=[0,1,5,1,1,1,1,1,1,0,0,0,0,0,0,0]; dc_l_vals=list(range(12))
dc_c_bits=[0,3,1,1,1,1,1,1,1,1,1,0,0,0,0,0]; dc_c_vals=list(range(12))
ac_l_bits=[0,2,1,3,3,2,4,3,5,5,4,4,0,0,1,0x7d]
ac_l_vals=bytes.fromhex("01020300041105122131410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9fa")
ac_c_bits=[0,2,1,2,4,4,3,4,7,5,4,4,0,1,2,0x77]
ac_c_vals=bytes.fromhex("000102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9fa")
assert len(ac_l_vals)==162 and len(ac_c_vals)==162
def codes(bits, vals):
    code=0; k=0; table={}
    for length in range(1,17):
        for _ in range(bits[length-1]):
            table[vals[k]]=(code,length); k+=1; code+=1
        code<<=1
    return table
DCL=codes(dc_l_bits,dc_l_vals); DCC=codes(dc_c_bits,dc_c_vals)
ACL=codes(ac_l_bits,ac_l_vals); ACC=codes(ac_c_bits,ac_c_vals)
q=bytes([16]*64)
def ycc(r,g,b):
    y=0.299*r+0.587*g+0.114*b; cb=-0.1687*r-0.3313*g+0.5*b+128; cr=0.5*r-0.4187*g-0.0813*b+128
    return y,cb,cr
# quadrants: navy, gold, gold, navy (a simple checker logo)
cols=[(0,40,120),(240,190,30),(240,190,30),(0,40,120)]
bits=[]
def put(code,length):
    for i in range(length-1,-1,-1): bits.append((code>>i)&1)
def dcval(diff, table):
    a=abs(diff); cat=0
    while a: cat+=1; a>>=1
    c,l=table[cat]; put(c,l)
    if cat:
        v = diff if diff>0 else diff+(1<<cat)-1
        put(v,cat)
prev=[0,0,0]
for (r,g,b) in cols:  # interleaved MCU: one block per component (1x1 sampling)
    y,cb,cr=ycc(r,g,b)
    for ci,val in enumerate((y,cb,cr)):
        dc=round((val-128)*8/16)   # DC coefficient = 8*mean (level shifted) / q
        dcval(dc-prev[ci], DCL if ci==0 else DCC); prev[ci]=dc
        c,l=(ACL if ci==0 else ACC)[0x00]; put(c,l)  # EOB
while len(bits)%8: bits.append(1)
data=bytearray()
for i in range(0,len(bits),8):
    byte=int(''.join(map(str,bits[i:i+8])),2); data.append(byte)
    if byte==0xFF: data.append(0)
app0=seg(0xE0,b'JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00')
dqt=seg(0xDB,b'\x00'+q)+seg(0xDB,b'\x01'+q)
sof=seg(0xC0,bytes([8,0,16,0,16,3, 1,0x11,0, 2,0x11,1, 3,0x11,1]))
def dht(cls_id,b,v): return bytes([cls_id])+bytes(b)+bytes(v)
dhts=seg(0xC4,dht(0x00,dc_l_bits,dc_l_vals)+dht(0x10,ac_l_bits,ac_l_vals)+dht(0x01,dc_c_bits,dc_c_vals)+dht(0x11,ac_c_bits,ac_c_vals))
sos=seg(0xDA,bytes([3,1,0x00,2,0x11,3,0x11,0,63,0]))
head=b'\xFF\xD8'+app0+dqt+sof+dhts
tail=sos+bytes(data)+b'\xFF\xD9'
pad=685-len(head)-len(tail)-4
com=seg(0xFE,(b'Ostra Mail'+b' '*pad)[:pad])
jpg=head+com+tail
assert len(jpg)==685, len(jpg)
import sys
open(sys.argv[1] if len(sys.argv) > 1 else 'omlogo.jpg', 'wb').write(jpg)

