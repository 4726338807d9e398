#!/usr/bin/env python3
"""Writes malformed_directories/: resource directories each broken in one
way, named after the fault. The good one is a type "PIMI" holding one
resource named "one" of 4 bytes; every other file changes one thing."""
import os
import struct

def directory(**f):
    types = f.get('types', [(0x80000000 | 80, 0, 1)])
    resources = f.get('resources', [(0x80000000 | 85, 92, 4)])
    body = b''.join(struct.pack('<III', *t) for t in types)
    body += b''.join(struct.pack('<III', *r) for r in resources)
    body += bytes(64 - len(body))  # the pool starts at 80
    pool = b'\x04PIMI' + b'\x03one' + b'\0\0\0' + b'DATA'  # strings at 80, 85; data at 92
    size = f.get('size', 16 + len(body) + len(pool))
    head = f.get('magic', b'URSC') + struct.pack('<HHII', f.get('version', 1),
                                                   f.get('type_count', len(types)),
                                                   f.get('resource_count', len(resources)), size)
    return head + body + pool

T, N = 0x80000000 | 80, 0x80000000 | 85

cases = {
    'bad_magic': directory(magic=b'URSX'),
    'bad_version': directory(version=2),
    'truncated_header': directory()[:10],
    'size_beyond_end': directory(size=97),
    'size_short_of_end': directory(size=95),
    'type_table_beyond_end': directory(type_count=0xFFFF),
    'resource_table_beyond_end': directory(resource_count=6),
    'data_beyond_end': directory(resources=[(N, 92, 5)]),
    'data_offset_wraps': directory(resources=[(N, 0xFFFFFFF0, 0x20)]),
    'name_string_beyond_end': directory(resources=[(0x80000000 | 96, 92, 4)]),
    'name_string_length_beyond_end': directory(resources=[(0x80000000 | 92, 92, 4)]),
    'name_string_empty': directory(resources=[(0x80000000 | 89, 92, 4)]),
    'name_string_in_header': directory(resources=[(0x80000000 | 3, 92, 4)]),
    'id_neither_number_nor_string': directory(resources=[(0x10000, 92, 4)]),
    'type_range_beyond_resources': directory(types=[(T, 0, 2)]),
    'type_range_out_of_order': directory(types=[(T, 1, 0), (10, 0, 1)]),
    'resources_not_covered': directory(types=[(T, 0, 0)]),
}
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'malformed_directories')
os.makedirs(here, exist_ok=True)
with open(os.path.join(os.path.dirname(here), 'good_directory.bin'), 'wb') as f:
    f.write(directory())
for name, data in cases.items():
    with open(os.path.join(here, name + '.bin'), 'wb') as f:
        f.write(data)
