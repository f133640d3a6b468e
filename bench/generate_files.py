#!/usr/bin/env python3
"""Writes the benchmark's reproducible input files into the given folder:
source.c (100 MB, C-like, tabs, about 80 columns), log.txt (100 MB, lines of
150 to 400 characters), line.txt (one line of 20 MB), random.bin (10 MB of
random bytes), notes-utf8.txt (10 MB of commented source whose comments are
in French, Greek, Russian and Japanese, with combining marks and emoji) and
notes-ascii.txt (the same text with each character replaced by ASCII
letters of the same width in cells, so that both make the same pages).
The same seed always gives the same files."""
import os
import random
import sys

def source(path, size):
    r = random.Random(1)
    words = ["if", "for", "while", "return", "int", "char", "static", "const", "struct",
             "buffer", "count", "index", "value", "result", "length", "(", ")", "{", "}",
             "==", "+=", "->", "NULL", "0", "1", "sizeof", "printf(\"%d\\n\",", "x);"]
    with open(path, "w") as f:
        written = 0
        while written < size:
            depth = r.randint(0, 4)
            line = "\t" * depth
            while len(line) + depth * 7 < r.randint(20, 78):
                line += r.choice(words) + " "
            line = line.rstrip() + ";\n"
            f.write(line)
            written += len(line)

def log(path, size):
    r = random.Random(2)
    words = ["GET", "POST", "/api/v1/items", "200", "404", "user=", "session", "latency",
             "ms", "INFO", "WARN", "request", "completed", "upstream", "cache", "miss"]
    with open(path, "w") as f:
        written = 0
        n = 0
        while written < size:
            target = r.randint(150, 400)
            line = "2024-06-%02d 12:%02d:%02d.%03d " % (n % 28 + 1, n % 60, n % 59, n % 1000)
            while len(line) < target:
                line += r.choice(words) + ("=%d " % r.randint(0, 99999) if r.random() < 0.3 else " ")
            line = line[:target].rstrip() + "\n"
            f.write(line)
            written += len(line)
            n += 1

def one_line(path, size):
    r = random.Random(3)
    words = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"]
    parts = []
    total = 0
    while total < size:
        w = r.choice(words)
        parts.append(w)
        total += len(w) + 1
    with open(path, "w") as f:
        f.write(" ".join(parts))

def random_bytes(path, size):
    r = random.Random(4)
    with open(path, "wb") as f:
        f.write(bytes(r.getrandbits(8) for _ in range(size)))

# Words of the notes, each with its ASCII stand-in of the same cells.
NOTE_WORDS = [("\u00e9t\u00e9", "ete"), ("na\u00efve", "naive"), ("fen\u00eatre", "fenetre"),
              ("\u03b1\u03c1\u03c7\u03b5\u03af\u03bf", "arxeio"), ("\u0444\u0430\u0439\u043b", "fajl"),
              ("\u6f22\u5b57", "kkjj"), ("\u30c6\u30b9\u30c8", "tesuto"), ("e\u0301", "e"),
              ("\U0001f44d", "ok"), ("\u2014", "-"), ("\u201cquoted\u201d", "\"quoted\""),
              ("\u20ac5", "E5"), ("buffer", "buffer"), ("count", "count"), ("the", "the")]

def notes(path_utf8, path_ascii, size):
    r = random.Random(5)
    code = ["if (x) {", "return count;", "}", "int index = 0;", "buffer[index] = value;"]
    with open(path_utf8, "w", encoding="utf-8") as fu, open(path_ascii, "w") as fa:
        written = 0
        while written < size:
            depth = "\t" * r.randint(0, 3)
            if r.random() < 0.5:
                statement = depth + r.choice(code) + "\n"
                fu.write(statement)
                fa.write(statement)
            words = [r.choice(NOTE_WORDS) for _ in range(r.randint(3, 12))]
            line_u = depth + "/* " + " ".join(w for w, _ in words) + " */\n"
            line_a = depth + "/* " + " ".join(a for _, a in words) + " */\n"
            fu.write(line_u)
            fa.write(line_a)
            written += len(line_u.encode("utf-8"))

def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    jobs = [("source.c", source, 100_000_000), ("log.txt", log, 100_000_000),
            ("line.txt", one_line, 20_000_000), ("random.bin", random_bytes, 10_000_000)]
    for name, make, size in jobs:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            make(path, size)
    utf8, ascii_copy = (os.path.join(folder, n) for n in ("notes-utf8.txt", "notes-ascii.txt"))
    if not os.path.exists(utf8) or not os.path.exists(ascii_copy):
        notes(utf8, ascii_copy, 10_000_000)

if __name__ == "__main__":
    main()
