#!/usr/bin/env python3
"""Reads a SWAP_LOG file (one presented frame a line, monotonic nanoseconds) and prints the frame
rate, the longest and the median gap between frames and a histogram of the gaps.

    frame_gaps.py LOG [--skip SECONDS] [--start NS --end NS] [--json]

--skip leaves out the first seconds (start-up). --start and --end (monotonic nanoseconds) look only
at that window and count its edges as frames, so that a stretch with no frame at all shows as one
gap. --json prints one JSON object instead, for tests.
"""
import argparse
import json
import sys

BUCKETS_MS = [1, 2, 5, 10, 17, 20, 34, 50, 100, 250, 500, 1000]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("log")
    parser.add_argument("--skip", type=float, default=0.0)
    parser.add_argument("--start", type=int)
    parser.add_argument("--end", type=int)
    parser.add_argument("--json", action="store_true")
    args = parser.parse_args()
    with open(args.log) as f:
        times = [int(line) for line in f if line.strip().isdigit()]
    if times:
        start = times[0] + int(args.skip * 1e9)
        times = [t for t in times if t >= start]
    if args.start is not None and args.end is not None:
        times = [args.start] + [t for t in times if args.start < t < args.end] + [args.end]
    gaps = [(b - a) / 1e6 for a, b in zip(times, times[1:])]
    span = (times[-1] - times[0]) / 1e9 if len(times) > 1 else 0.0
    result = {
        "frames": len(times),
        "seconds": round(span, 3),
        "fps": round((len(times) - 1) / span, 2) if span > 0 else 0.0,
        "max_gap_ms": round(max(gaps), 3) if gaps else 0.0,
        "median_gap_ms": round(sorted(gaps)[len(gaps) // 2], 3) if gaps else 0.0,
        "histogram_ms": {},
    }
    for gap in gaps:
        bucket = next((f"<={b}" for b in BUCKETS_MS if gap <= b), f">{BUCKETS_MS[-1]}")
        result["histogram_ms"][bucket] = result["histogram_ms"].get(bucket, 0) + 1
    if args.json:
        json.dump(result, sys.stdout)
        print()
        return
    print(f"frames {result['frames']} over {result['seconds']} s: {result['fps']} frames/s, "
          f"longest gap {result['max_gap_ms']} ms, median gap {result['median_gap_ms']} ms")
    for bucket in [f"<={b}" for b in BUCKETS_MS] + [f">{BUCKETS_MS[-1]}"]:
        if bucket in result["histogram_ms"]:
            print(f"  gap {bucket:>7} ms: {result['histogram_ms'][bucket]}")


if __name__ == "__main__":
    main()
