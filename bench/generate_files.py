#!/usr/bin/env python3
"""Writes the benchmark's reproducible input files into the given folder:
source.c (100 MB, C-like, tabs, about 80 columns), log.txt (100 MB, lines of
150 to 400 characters), line.txt (one line of 20 MB), random.bin (10 MB of
random bytes). The same seed always gives the same files."""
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

def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    jobs = [("source.c", source, 100_000_000), ("log.txt", log, 100_000_000),
            ("line.txt", one_line, 20_000_000), ("random.bin", random_bytes, 10_000_000)]
    for name, make, size in jobs:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            make(path, size)

main()
