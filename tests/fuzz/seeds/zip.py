#!/usr/bin/python3
"""zip.py OUTDIR TEXT... : small archives around each text for the zip fuzz
seeds: deflated and stored members, a picture member before the text, a
member named "a.txt", and members written as a stream (sizes in data
descriptors after the data)."""
import os
import sys
import zipfile


class Stream:
    """A file that cannot seek, as a pipe: zipfile then writes descriptors."""

    def __init__(self, f):
        self.f = f

    def write(self, b):
        return self.f.write(b)

    def flush(self):
        self.f.flush()


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for n, path in enumerate(sys.argv[2:]):
        with open(path, "rb") as f:
            text = f.read()[:4000]
        base = os.path.join(out, "%s-%d" % (os.path.basename(path), n))
        with zipfile.ZipFile(base + "-deflated.zip", "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("book/book.txt", text)
        with zipfile.ZipFile(base + "-stored.zip", "w", zipfile.ZIP_STORED) as z:
            z.writestr("fig01.png", b"\x89PNG\r\n\x1a\n" + bytes(24))
            z.writestr("BOOK.TXT", text)
        with zipfile.ZipFile(base + "-named.zip", "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("readme.txt", b"readme")
            z.writestr("a.txt", text[:600])
        with open(base + "-streamed.zip", "wb") as f:
            with zipfile.ZipFile(Stream(f), "w", zipfile.ZIP_DEFLATED) as z:
                z.writestr("fig01.png", b"\x89PNG\r\n\x1a\n" + bytes(24))
                z.writestr("book.txt", text)


if __name__ == "__main__":
    main()
