#!/usr/bin/python3
"""sfnt_tables.py TAG OUTDIR FONT... : writes the table TAG of every face of
each font file (OpenType, TrueType or a collection) to OUTDIR as one file per
face, for the fuzz seeds of the table readers."""
import hashlib
import os
import struct
import sys


def faces(data):
    if data[:4] == b"ttcf":
        count = struct.unpack(">I", data[8:12])[0]
        return [struct.unpack(">I", data[12 + 4 * i:16 + 4 * i])[0] for i in range(count)]
    return [0]


def table(data, offset, tag):
    count = struct.unpack(">H", data[offset + 4:offset + 6])[0]
    for i in range(count):
        rec = offset + 12 + 16 * i
        if data[rec:rec + 4] == tag:
            start, length = struct.unpack(">II", data[rec + 8:rec + 16])
            return data[start:start + length]
    return None


def main():
    tag = sys.argv[1].encode("ascii").ljust(4)
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    seen = set()
    for path in sys.argv[3:]:
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            continue
        for n, offset in enumerate(faces(data)):
            t = table(data, offset, tag)
            if t and hashlib.sha1(t).digest() not in seen:
                seen.add(hashlib.sha1(t).digest())
                name = "%s-%d.%s" % (os.path.basename(path), n, tag.decode().strip())
                with open(os.path.join(out, name), "wb") as f:
                    f.write(t)


if __name__ == "__main__":
    main()
