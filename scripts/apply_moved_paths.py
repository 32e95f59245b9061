#!/usr/bin/env python3
"""Rewrites paths that name moved files (scripts/moved-paths.txt: "old -> new" per line) in every
tracked text file, for branches that were started before the move. Usage: apply_moved_paths.py"""
import os
import re
import subprocess
import sys

root = subprocess.check_output(["git", "rev-parse", "--show-toplevel"], text=True).strip()
os.chdir(root)
table = "scripts/moved-paths.txt"
moves = dict(line.strip().split(" -> ") for line in open(table) if " -> " in line)
pattern = re.compile(r"(?<![\w/])(" + "|".join(re.escape(o) for o in sorted(moves, key=len, reverse=True)) + r")(?![\w])")
changed = 0
for f in subprocess.check_output(["git", "ls-files"], text=True).split():
    if f == table or not re.search(r"\.(h|cpp|txt|cmake|md|py|scn|sh)$|Makefile$", f):
        continue
    try:
        text = open(f, encoding="utf-8").read()
    except (UnicodeDecodeError, FileNotFoundError):
        continue
    new = pattern.sub(lambda m: moves[m.group(1)], text)
    if new != text:
        open(f, "w", encoding="utf-8").write(new)
        print(f)
        changed += 1
sys.exit(0)
