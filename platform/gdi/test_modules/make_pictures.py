#!/usr/bin/env python3
"""Writes the pictures of the GDI test module: faces.bmp and thumb.ico.

faces.bmp: 4 x 2 pixels of 8 bits with a table of 3 colours; picture rows
from the top: red green blue red / blue blue green green.
thumb.ico: the slider thumb, 32 x 32 of 4 bits, transparent except for an
8 x 17 grip at its top-left corner.
"""
import struct
import sys
from pathlib import Path

here = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent


def info_header(width, height, bits, colors):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, colors, 0)


def faces():
    table = bytes([0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0])  # red, green, blue as B G R x
    rows_top_down = [[0, 1, 2, 0], [2, 2, 1, 1]]
    pixels = b"".join(bytes(r) for r in reversed(rows_top_down))  # bottom-up, 4 bytes a row
    body = info_header(4, 2, 8, 3) + table + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, 14 + 40 + len(table)) + body


GRIP = [".KKKKKK.", "KWWWWWWK"] + ["KWLWDLDK"] * 13 + ["KDDDDDDK", ".KKKKKK."]


def thumb():
    colors = [(0, 0, 0), (255, 255, 255), (192, 192, 192), (128, 128, 128)] + [(0, 0, 0)] * 12
    table = b"".join(bytes([b, g, r, 0]) for r, g, b in colors)
    index = {"K": 0, "W": 1, "L": 2, "D": 3, ".": 0}
    picture, mask = b"", b""
    for y in reversed(range(32)):
        row = [GRIP[y][x] if y < 17 and x < 8 else "." for x in range(32)]
        picture += bytes((index[row[x]] << 4) | index[row[x + 1]] for x in range(0, 32, 2))
        bits = "".join("1" if c == "." else "0" for c in row)
        mask += int(bits, 2).to_bytes(4, "big")
    image = info_header(32, 64, 4, 0) + table + picture + mask
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


(here / "faces.bmp").write_bytes(faces())
(here / "thumb.ico").write_bytes(thumb())
