"""Samples a rendered picture of the plan: every job's bar of the first chart drawing in a
PNG is where the drawing puts it. Standard library only.

usage: picture_pixels.py PNG SVG_OR_HTML {svg|page}

For svg the PNG is the drawing rendered at its own size; for page it is a screenshot of the
web page, and the first chart part is found by its axis rule, a grey line as wide as the
chart. Each bar's fill is sampled two pixels below its top edge, in its middle, and a pixel
four to the right of its end must not have that fill."""
import re
import sys
import xml.etree.ElementTree as ElementTree
import zlib

FILLS = {"bar": (0x9C, 0xC3, 0xE6), "bar critical": (0xE0, 0x66, 0x66)}


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                near = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + near) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def pixel(png, x, y):
    width, height, channels, rows = png
    if not (0 <= x < width and 0 <= y < height):
        return None
    return tuple(rows[y][x * channels:x * channels + 3])


def near(a, b):
    return a is not None and all(abs(p - q) <= 10 for p, q in zip(a, b))


def first_drawing(path):
    text = open(path, encoding="utf-8").read()
    # The drawing that holds the first bar.
    first_bar = text.find("data-job=")
    start = text.rfind("<svg", 0, first_bar)
    end = text.find("</svg>", first_bar) + len("</svg>")
    drawing = re.sub(r"<style>.*?</style>", "", text[start:end], flags=re.S)
    return ElementTree.fromstring(drawing)


def axis_rule(png, want_width):
    """The left end and row of the first grey horizontal line at least want_width long."""
    width, height, _, _ = png
    for y in range(height):
        run = 0
        for x in range(width):
            p = pixel(png, x, y)
            grey = p[0] == p[1] == p[2] and p[0] < 160
            run = run + 1 if grey else 0
            if run >= want_width:
                return x - run + 1, y
    return None


def main():
    png = read_png(sys.argv[1])
    root = first_drawing(sys.argv[2])
    ns = "{http://www.w3.org/2000/svg}"
    bars = [e for e in root.iter(ns + "rect") if e.get("data-job")]
    assert bars, "no bars in the drawing"
    ox, oy = 0, 0
    if sys.argv[3] == "page":
        rule = [e for e in root.iter(ns + "line") if e.get("class") == "rule"][0]
        found = axis_rule(png, int(float(rule.get("x2"))) - 40)
        assert found, "no axis rule in the screenshot"
        ox, oy = found[0], found[1] - int(float(rule.get("y1"))) + 1
    failures = 0
    for bar in bars:
        x, y = float(bar.get("x")), float(bar.get("y"))
        w = float(bar.get("width"))
        fill = FILLS[bar.get("class")]
        inside = pixel(png, int(ox + x + w / 2), int(oy + y + 2))
        after = pixel(png, int(ox + x + w + 4), int(oy + y + 2))
        if not near(inside, fill) or near(after, fill):
            failures += 1
            print("job %s: %s inside, %s after the bar, wanted %s" % (
                bar.get("data-job"), inside, after, fill))
    print("%d bars sampled, %d misplaced" % (len(bars), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
