#!/usr/bin/env python3
"""Writes broken/: SZDD files each damaged in one way, named after the
fault, from a sound file that expands to "hello hello hello world\\n"."""
import os

good = bytes.fromhex('535a444488f02733410018000000bf68656c6c6f20f0f9771f6f726c640a')
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'broken')
os.makedirs(here, exist_ok=True)
cases = {
    'truncated_header': good[:10],
    'unknown_mode': good[:8] + b'B' + good[9:],
    'no_stream': good[:14],
    'cut_inside_a_group': good[:20],
    'cut_inside_a_copy': good[:22],
    'length_beyond_stream': good[:10] + bytes([0, 1, 0, 0]) + good[14:],
}
for name, data in cases.items():
    with open(os.path.join(here, name + '.lz'), 'wb') as f:
        f.write(data)
