#!/usr/bin/env python3
"""Writes the image files the host's tests read: bad_images/ holds files that
must be refused, each named after its fault; odd_images/ holds unusual but
valid PNG files that must be converted. Run it from anywhere; the files are
checked in, so it only needs running again when a case is added."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


SIGNATURE = b'\x89PNG\r\n\x1a\n'


def png(width, height, depth, colour, rows, extra=b'', interlace=0, idat=None, end=True):
    ihdr = struct.pack('>IIBBBBB', width, height, depth, colour, 0, 0, interlace)
    data = idat if idat is not None else zlib.compress(b''.join(b'\0' + r for r in rows))
    out = SIGNATURE + chunk(b'IHDR', ihdr) + extra + chunk(b'IDAT', data)
    return out + (chunk(b'IEND', b'') if end else b'')


def tiff(width, height, spp, bps, photometric, pixels, strip_offset=None, ifd_offset=None, extra_tags=()):
    """Little-endian, one uncompressed strip, contiguous samples."""
    header_size = 8
    data_offset = header_size
    bps_offset = data_offset + len(pixels)
    bps_data = struct.pack('<%dH' % spp, *([bps] * spp)) if spp > 2 else b''
    ifd_at = bps_offset + len(bps_data)
    tags = [
        (256, 4, 1, width), (257, 4, 1, height),
        (258, 3, spp, bps_offset if spp > 2 else bps),
        (259, 3, 1, 1), (262, 3, 1, photometric),
        (273, 4, 1, strip_offset if strip_offset is not None else data_offset),
        (277, 3, 1, spp), (278, 4, 1, height), (279, 4, 1, len(pixels)), (284, 3, 1, 1),
    ] + list(extra_tags)
    tags.sort()
    ifd = struct.pack('<H', len(tags))
    for tag, kind, count, value in tags:
        packed = struct.pack('<H', value) + b'\0\0' if kind == 3 and count == 1 else struct.pack('<I', value)
        ifd += struct.pack('<HHI', tag, kind, count) + packed
    ifd += struct.pack('<I', 0)
    head = b'II*\0' + struct.pack('<I', ifd_offset if ifd_offset is not None else ifd_at)
    return head + pixels + bps_data + ifd


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


grey16 = png(16, 16, 8, 0, [bytes(range(y, y + 16)) for y in range(16)])
idat_at = grey16.index(b'IDAT')

bad = {
    'empty.png': b'',
    'not_an_image.png': b'just some text, not a picture\n',
    'truncated_signature.png': SIGNATURE[:5],
    'truncated_header.png': SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 0, 0, 0, 0))[:12],
    'truncated_image_data.png': grey16[:idat_at + 20],
    'bad_header_crc.png': grey16[:29] + bytes([grey16[29] ^ 0xFF]) + grey16[30:],
    'zero_width.png': png(0, 16, 8, 0, []),
    'too_wide_40000.png': png(40000, 1, 8, 0, [bytes(40000)]),
    'corrupt_deflate_data.png': png(16, 16, 8, 0, [], idat=b'\x78\x9c' + bytes(range(200, 255)) * 3),
    'missing_end_chunk.png': png(4, 4, 8, 0, [bytes(4)] * 4, end=False),
    'grey_with_alpha.png': png(2, 2, 8, 4, [bytes(4)] * 2),
    'rgba.png': png(2, 2, 8, 6, [bytes(8)] * 2),
    'truncated_strip.tif': tiff(8, 8, 4, 8, 5, bytes(256))[:40],
    'strip_beyond_end.tif': tiff(8, 8, 4, 8, 5, bytes(256), strip_offset=100000),
    'directory_beyond_end.tif': tiff(8, 8, 4, 8, 5, bytes(256), ifd_offset=100000),
    'too_tall_40000.tif': tiff(1, 40000, 1, 8, 1, bytes(64)),
    'cmyk_16_bit.tif': tiff(2, 2, 4, 16, 5, bytes(32)),
    'cmyk_with_alpha.tif': tiff(2, 2, 5, 8, 5, bytes(20), extra_tags=[(338, 3, 1, 2)]),
    'rgb_with_one_channel.tif': tiff(2, 2, 1, 8, 2, bytes(4)),
}
for name, data in bad.items():
    write('bad_images', name, data)

# Valid PNG files of the kinds the reader converts.
plte = chunk(b'PLTE', bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))
write('odd_images', 'palette_3x1.png', png(3, 1, 8, 3, [bytes([0, 1, 2])], extra=plte))
write('odd_images', 'grey_palette_3x1.png',
      png(3, 1, 8, 3, [bytes([2, 0, 1])], extra=chunk(b'PLTE', bytes([0, 0, 0, 128, 128, 128, 255, 255, 255]))))
write('odd_images', 'palette_with_trns_2x1.png',
      png(2, 1, 8, 3, [bytes([0, 2])], extra=plte + chunk(b'tRNS', bytes([0, 255, 255]))))
write('odd_images', 'grey_16_bit_2x1.png', png(2, 1, 16, 0, [bytes([0x12, 0x34, 0xFF, 0xFF])]))
write('odd_images', 'grey_1_bit_8x1.png', png(8, 1, 1, 0, [bytes([0b10110001])]))
# Adam7 over a 3x3 grey image whose pixel (x, y) is 10 (3y + x): only
# passes 1, 4, 5, 6 and 7 hold pixels, each row led by its filter byte.
passes = [b'\0\x00', b'\0\x14', b'\0\x3c\x50', b'\0\x0a\0\x46', b'\0\x1e\x28\x32']
write('odd_images', 'interlaced_grey_3x3.png', png(3, 3, 8, 0, [], interlace=1, idat=zlib.compress(b''.join(passes))))
