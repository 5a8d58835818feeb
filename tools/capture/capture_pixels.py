# Reads the pixels of a screenshot (an 8-bit PNG, decoded here with zlib) for the capture
# scripts' checks.
#   capture_pixels.py count IMAGE X Y W H R G B [TOLERANCE]   pixels of the colour in the area
#   capture_pixels.py dark IMAGE X Y W H [LIMIT]              pixels darker than LIMIT (each channel)
#   capture_pixels.py centre IMAGE X Y W H [LIMIT]            where those dark pixels lie on
#                                                             average: "X Y COUNT" (-1 -1 0: none)
#   capture_pixels.py differ IMAGE X Y PART                   pixels of PART (a small picture)
#                                                             that differ from IMAGE's at X Y
#   capture_pixels.py whiterun IMAGE row|column N FROM TO     longest run of white pixels on
#                                                             row (or column) N between FROM and TO
import struct
import sys
import zlib


def load(path):
    """Width, height and the RGB bytes of an 8-bit PNG (the screenshots the grabbers write:
    truecolour with or without alpha, or greyscale; not interlaced), read with zlib alone."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "PNG expected"
    pos = 8
    idat = b""
    width = height = 0
    depth = kind = interlace = 0
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(kind)
    assert depth == 8 and channels and not interlace, "8-bit PNG without interlace expected"
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind_of_filter = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind_of_filter == 4:
                guess = left + up - corner
                a, b, c = abs(guess - left), abs(guess - up), abs(guess - corner)
                near = left if a <= b and a <= c else (up if b <= c else corner)
                line[i] = (line[i] + near) & 0xFF
        rows.append(line)
        previous = line
    rgb = bytearray()
    for line in rows:
        if channels == 3:
            rgb += line
        elif channels == 4:
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
        else:
            for i in range(0, stride, channels):
                rgb += bytes((line[i],)) * 3
    return width, height, bytes(rgb)


def pixels(path, x, y, w, h):
    width, height, raw = load(path)
    for row in range(max(0, y), min(height, y + h)):
        base = row * width * 3
        for col in range(max(0, x), min(width, x + w)):
            i = base + col * 3
            yield raw[i], raw[i + 1], raw[i + 2]


def main(argv):
    what, path = argv[1], argv[2]
    if what == "count":
        x, y, w, h, r, g, b = map(int, argv[3:10])
        tol = int(argv[10]) if len(argv) > 10 else 6
        print(sum(1 for p in pixels(path, x, y, w, h)
                  if abs(p[0] - r) <= tol and abs(p[1] - g) <= tol and abs(p[2] - b) <= tol))
    elif what == "dark":
        x, y, w, h = map(int, argv[3:7])
        limit = int(argv[7]) if len(argv) > 7 else 100
        print(sum(1 for p in pixels(path, x, y, w, h) if max(p) < limit))
    elif what == "centre":
        x, y, w, h = map(int, argv[3:7])
        limit = int(argv[7]) if len(argv) > 7 else 100
        width, height, raw = load(path)
        sx = sy = n = 0
        for row in range(max(0, y), min(height, y + h)):
            for col in range(max(0, x), min(width, x + w)):
                i = (row * width + col) * 3
                if max(raw[i], raw[i + 1], raw[i + 2]) < limit:
                    sx += col
                    sy += row
                    n += 1
        print(f"{sx // n} {sy // n} {n}" if n else "-1 -1 0")
    elif what == "differ":
        x, y = int(argv[3]), int(argv[4])
        width, height, raw = load(path)
        pw, ph, part = load(argv[5])
        n = 0
        for row in range(ph):
            for col in range(pw):
                i = ((y + row) * width + x + col) * 3
                j = (row * pw + col) * 3
                if y + row >= height or x + col >= width or any(abs(raw[i + k] - part[j + k]) > 24 for k in range(3)):
                    n += 1
        print(n)
    elif what == "whiterun":
        width, height, raw = load(path)
        n, start, stop = int(argv[4]), int(argv[5]), int(argv[6])
        best = run = 0
        for k in range(start, stop):
            i = (n * width + k) * 3 if argv[3] == "row" else (k * width + n) * 3
            run = run + 1 if raw[i:i + 3] == b"\xff\xff\xff" else 0
            best = max(best, run)
        print(best)
    else:
        raise SystemExit("unknown check " + what)


if __name__ == "__main__":
    main(sys.argv)
