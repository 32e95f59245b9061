#!/usr/bin/env python3
"""Runs the benchmark suite and the peers, and writes the figures' table of bench/README.md.

The table sits between the markers "<!-- figures:begin -->" and "<!-- figures:end -->"; the text
around it is left alone. Each row: the workload, its target, our median of the repetitions at each
size, and the peer's figure with the ratio peer / ours where a peer does the same work in the same
run. Peers are optional: a missing one is named in the table's notes.

Usage: bench_report.py BENCH_BINARY [--repetitions N] [--readme PATH] [--no-peers]
"""
import argparse
import datetime
import json
import os
import platform
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEGIN = "<!-- figures:begin -->"
END = "<!-- figures:end -->"

NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def run_ours(binary, repetitions):
    out = subprocess.run([binary, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        # With one repetition there are no aggregates: the run itself is the median.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        figures[b["run_name"].split("/iterations:")[0]] = b
    return figures


def run_godot():
    godot = shutil.which("godot3-server")
    if not godot:
        return None, "Godot 3 headless (godot3-server) is not installed: no engine peer figures"
    try:
        out = subprocess.run([godot, "--path", os.path.join(ROOT, "bench/peers/godot")], capture_output=True,
                             text=True, timeout=600).stdout
    except subprocess.TimeoutExpired:
        return None, "the Godot peer timed out"
    figures = {}
    for line in out.splitlines():
        if line.startswith("{"):
            f = json.loads(line)
            figures[(f["workload"], f["n"])] = f["ns"]
    return figures, None


def ns_of(b):
    return b["real_time"] * NS[b["time_unit"]]


def counter_ns(b, key):
    return b[key] * 1e9  # Google Benchmark reports inverted rates in seconds


def fmt_ns(ns):
    if ns is None:
        return ""
    if ns < 1e3:
        return f"{ns:.3g} ns"
    if ns < 1e6:
        return f"{ns / 1e3:.3g} µs"
    return f"{ns / 1e6:.3g} ms"


def ratio(peer, ours):
    if peer is None or not ours:
        return ""
    return f"{peer / ours:.1f}x"


def rows(ours, peer):
    """(workload, target, ours, peer, ratio) for every figure the suite has."""
    table = []

    def add(workload, target, ours_ns, peer_ns=None, ours_text=None, peer_text=None):
        table.append((workload, target, ours_text or fmt_ns(ours_ns), peer_text or fmt_ns(peer_ns),
                      ratio(peer_ns, ours_ns)))

    def peer_ns(key):
        return peer.get(key) if peer else None

    for n, target in [(1000, ""), (10000, "<= 12 ns"), (100000, "<= 20 ns")]:
        b = ours.get(f"BM_FrameDispatch/{n}")
        if b:
            add(f"per-frame dispatch, {n // 1000}k behaviours (per behaviour)", target,
                counter_ns(b, "ns_per_behaviour"), peer_ns(("frame_dispatch", n)))
    for n in (1000, 10000, 100000):
        b = ours.get(f"BM_FindWithTag/{n}")
        if b:
            add(f"find by tag among {n // 1000}k objects", "<= 100 ns, constant", ns_of(b),
                peer_ns(("find_by_tag", n)))
    for n in (1000, 10000, 100000):
        b = ours.get(f"BM_FindByName/{n}")
        if b:
            add(f"find by name among {n // 1000}k objects", "<= 100 ns, constant", ns_of(b),
                peer_ns(("find_by_name", n)))
    b = ours.get("BM_Spawn10ObjectTemplate")
    if b:
        add("spawn a 10-object template", "< 2 µs", counter_ns(b, "ns_per_spawn"), peer_ns(("spawn_10_objects", 2000)))
    b = ours.get("BM_Destroy10ObjectCopies")
    if b:
        add("destroy copies of that template, 256 in one frame (per copy)", "", counter_ns(b, "ns_per_copy"))
    b = ours.get("BM_DelayedCallScheduleAndFire")
    if b:
        add("delayed call scheduled and fired", "< 100 ns", counter_ns(b, "ns_per_call"),
            peer_ns(("delayed_call", 10000)))
    load = {n: ours.get(f"BM_SceneLoad/{n}") for n in (1000, 3000, 10000, 30000)}
    per_object = {n: ns_of(b) / n for n, b in load.items() if b}
    for n, b in load.items():
        if not b:
            continue
        target = "< 20 ms" if n == 10000 else ("per object <= 1.3x that at 1k" if n == 30000 else "")
        text = f"{fmt_ns(ns_of(b))} ({fmt_ns(per_object[n])} per object)"
        add(f"load a {n // 1000}k-object scene", target, ns_of(b) / n, peer_ns(("scene_load", n)), ours_text=text,
            peer_text=(fmt_ns(peer_ns(("scene_load", n))) + " per node") if peer_ns(("scene_load", n)) else "")
    if 1000 in per_object and 30000 in per_object:
        table.append(("scene load growth, per object at 30k / at 1k", "<= 1.3", f"{per_object[30000] / per_object[1000]:.2f}", "", ""))
    b, p = ours.get("BM_StoreFrameOfTenIntWrites"), ours.get("BM_Peer_SqliteTenInserts")
    if b:
        text = f"median {b['median_us']:.1f} µs, p99 {b['p99_us']:.1f} µs, max {b['max_us']:.0f} µs, {b['frames_over_1ms']:.0f} frames over 1 ms"
        ptext = f"median {p['median_us']:.1f} µs, p99 {p['p99_us']:.1f} µs, max {p['max_us']:.0f} µs" if p else ""
        table.append(("store: a frame of 10 writes, commit (20,000 frames)", "median <= 60 µs, p99 <= 150 µs, none over 1 ms",
                      text, ptext + (" (SQLite's own commit)" if p else ""),
                      ratio(p["median_us"], b["median_us"]) if p else ""))
    b = ours.get("BM_StoreFrameOfTenTextWritesWhileCheckpointing")
    if b:
        table.append(("store: 10 text writes while checkpoints run", "no frame waits for a checkpoint",
                      f"median {b['median_us']:.1f} µs, p99 {b['p99_us']:.1f} µs, max {b['max_us']:.0f} µs", "", ""))
    b, p = ours.get("BM_StoreReadInt"), ours.get("BM_Peer_UnorderedMapRead")
    if b:
        add("store: one read", "< 30 ns", ns_of(b), ns_of(p) if p else None,
            peer_text=(fmt_ns(ns_of(p)) + " (std::unordered_map)") if p else "")
    for kind in ("Encrypt", "Decrypt"):
        b, p = ours.get(f"BM_Rijndael256Cbc{kind}_Ours"), ours.get(f"BM_Rijndael256Cbc{kind}_Libmcrypt")
        if b:
            mine = b["bytes_per_second"] / 1e6
            theirs = p["bytes_per_second"] / 1e6 if p else None
            table.append((f"Rijndael-256 CBC {kind.lower()}, 64 KB", ">= 1.5x libmcrypt", f"{mine:.0f} MB/s",
                          f"{theirs:.0f} MB/s (libmcrypt)" if theirs else "",
                          f"{mine / theirs:.1f}x faster" if theirs else ""))
    b = ours.get("BM_StringCipherDecrypt64KB")
    if b:
        add("decipher a 64 KB document (key derivation included)", "", ns_of(b))
    for level in (3, 10):
        b = ours.get(f"BM_LoadGameplayScene/{level}")
        if b:
            add(f'load "PV_GamePlay" playing level {level}, creation steps included', "< 200 ms", ns_of(b))
        b = ours.get(f"BM_GameplayFrame/{level}")
        if b:
            add(f"a frame of level {level} in play, headless ({b.get('enemies', 0):.0f} enemies)", "< 2 ms", ns_of(b))
    for name, label, target in [("BM_NodeRelay", "graph: one node relay", "< 50 ns"),
                                ("BM_ThousandRelaysInAFrame", "graph: a frame with 1000 relays", "< 50 µs"),
                                ("BM_PhysicsStep", "physics: one step, 200 bodies, 50 triggers", "< 1 ms"),
                                ("BM_Raycast", "physics: one ray cast", ""),
                                ("BM_EnemyAISteps", "kit: 100 enemies' AI steps", "< 0.5 ms"),
                                ("BM_YardFrame", "a frame of a busy yard scene", "")]:
        b = ours.get(name)
        if b:
            add(label, target, ns_of(b))
    return table


def machine():
    cpu = ""
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    return f"{cpu or platform.processor()}, {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}"


def render(table, notes, repetitions):
    lines = [BEGIN,
             f"Written by `make bench` on {datetime.date.today()} ({machine()}); medians of {repetitions} repetitions.",
             "",
             "| workload | target | ours | peer | peer / ours |",
             "|---|---|---|---|---|"]
    lines += [f"| {w} | {t} | {o} | {p} | {r} |" for w, t, o, p, r in table]
    if notes:
        lines.append("")
        lines += [f"- {n}" for n in notes]
    lines.append(END)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--readme", default=os.path.join(ROOT, "bench/README.md"))
    parser.add_argument("--no-peers", action="store_true")
    args = parser.parse_args()

    ours = run_ours(args.binary, args.repetitions)
    notes = []
    peer = None
    if args.no_peers:
        notes.append("peers not run (--no-peers)")
    else:
        peer, missing = run_godot()
        if missing:
            notes.append(missing)
        else:
            notes.append("engine peer: Godot 3 headless (godot3-server, bench/peers/godot), frame sleep off")
    if "BM_Rijndael256CbcEncrypt_Libmcrypt" not in ours:
        notes.append("libmcrypt is not linked into this benchmark build: no Rijndael-256 peer")
    block = render(rows(ours, peer), notes, args.repetitions)
    text = open(args.readme, encoding="utf-8").read()
    if BEGIN in text and END in text:
        text = text[: text.index(BEGIN)] + block + text[text.index(END) + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n## Figures\n\n" + block + "\n"
    open(args.readme, "w", encoding="utf-8").write(text)
    print(block)
    return 0


if __name__ == "__main__":
    sys.exit(main())
