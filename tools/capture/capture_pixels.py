# Reads the pixels of a screenshot (PNG, through "convert FILE.png ppm:-") for the capture
# scripts' checks.
#   capture_pixels.py count IMAGE X Y W H R G B [TOLERANCE]   pixels of the colour in the area
#   capture_pixels.py dark IMAGE X Y W H [LIMIT]              pixels darker than LIMIT (each channel)
#   capture_pixels.py centre IMAGE X Y W H [LIMIT]            where those dark pixels lie on
#                                                             average: "X Y COUNT" (-1 -1 0: none)
#   capture_pixels.py differ IMAGE X Y PART                   pixels of PART (a small picture)
#                                                             that differ from IMAGE's at X Y
#   capture_pixels.py whiterun IMAGE row|column N FROM TO     longest run of white pixels on
#                                                             row (or column) N between FROM and TO
import subprocess
import sys


def load(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    assert fields[0] == b"P6" and fields[3] == b"255", "8-bit PPM expected"
    return int(fields[1]), int(fields[2]), data[pos:]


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


main(sys.argv)
