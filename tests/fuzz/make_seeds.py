#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>.

A seed is the settings part of an input (read as the targets read it with
the FULL reach: each int a byte of 96 or more and then the value as a
32-bit word) followed by the file's bytes. Run it again after changing what
the targets read first.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The settings table in order: (kind, sane low) for ints, "bool", "face".
DIGITS, TABS, WRAP, NUP, FONT, OFFSET = (-12, -2, -1, -1, 4, 0)
TABLE = (["bool", ("int", DIGITS), ("int", TABS), "face", "bool", "bool", "bool",
          ("int", WRAP), ("int", NUP), ("int", FONT)] + [("int", OFFSET)] * 8
         + [("int", FONT)] + [("int", OFFSET)] * 8 + [("int", FONT)] + [("int", OFFSET)] * 8
         + ["string", ("int", OFFSET), "string"])


def word(value, low=0):
    return struct.pack(">I", (value - low) & 0xFFFFFFFF)


def settings(numbered=True, digits=4, tabs=4, wrap=2, nup=0, font=10, border=True):
    values = {0: numbered, 1: digits, 2: tabs, 4: border, 5: True, 6: True, 7: wrap, 8: nup,
              9: font, 18: font, 27: font}
    out = b""
    for index, kind in enumerate(TABLE):
        if kind == "bool":
            out += bytes([1 if values.get(index, False) else 0])
        elif kind == "face":
            out += word(0)
        elif kind == "string":
            pass
        else:
            out += b"\xff" + word(values.get(index, kind[1]))
    return out


TEXTS = {
    "c-source": b"#include <stdio.h>\n\nint main(void)\n{\n\tprintf(\"%d\\n\", 42);\n"
                b"\treturn 0;\t/* done */\n}\n",
    "long-line": b"word " * 120 + b"\n" + b"x" * 700 + b"\nend\n",
    "cr-only": (b"a line that ends in a lone CR " * 3 + b"\r") * 6,
    "crlf-and-tabs": b"one\r\n\ttwo\r\n\t\tthree  \r\n\r\nfour",
    "bytes": bytes(range(256)) + b"\n" + bytes(range(255, -1, -1)),
    "blank-lines": b"\n\n  \n\t\n\f\v\nlast",
}


def write(target, name, data):
    with open(os.path.join(HERE, "corpus", target, name), "wb") as f:
        f.write(data)


def main():
    for name, text in TEXTS.items():
        for wrap in (0, 1, 2):
            # line layout: char width 8, even widths, text width 400, rows left 3
            layout = word(8, 1) + b"\0" + word(400, 1) + b"\1" + word(3, 1)
            write("line_layout", f"{name}-wrap{wrap}",
                  settings(wrap=wrap, numbered=wrap != 1) + layout + text)
            # pagination: cell 8x16, 600 dpi, Letter
            context = word(8, 1) + word(16, 1) + word(600, 72) + word(216, 50) + word(279, 50)
            write("pagination", f"{name}-wrap{wrap}-nup{wrap}",
                  settings(wrap=wrap, nup=wrap, numbered=wrap != 2) + context + text)
    write("ini", "fresh", b"PrefVersion=3\n[LINE_NO]\nWanted=1\nDigits=4\n[TABS]\nSpaces=4\n"
          b"[FONT]\nName=Courier\n[2-UP]\nFONTSIZE=8\nLet-2-x=1016\n[LAST_DIR]\nPath=/\n"
          b"[LAST_PAT]\nPattern=0\n[LAST_Printer]\nName=\n[MainFrame]\nx=50\ny=50\n")
    write("ini", "hand-edited", b"PrefVersion=3\n[LINE_NO]\nWanted=2\n=orphan\n!Digits=3\n"
          b"[TABS] junk\nSpaces=99999999999\n[FONT\nName=\"  spaced\\\"\n[line_no]\n"
          b"Digits=-7\n; comment\n[4-UP/../4-UP]\nLtr-1-x=2147483647\n[LAST_DIR]\n"
          b"Path=${HOME}/x\\t\n")
    utf16 = "PrefVersion=3\r\n[FONT]\r\nName=F\u00f6nt\r\n[TABS]\r\nSpaces=7\r\n"
    write("ini", "utf-16", b"\xff\xfe" + utf16.encode("utf-16-le"))
    write("ini", "latin-1", b"PrefVersion=2\n[FONT]\nName=F\xf6nt\n[BORDER]\nWanted=0\n")


if __name__ == "__main__":
    main()
