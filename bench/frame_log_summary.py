#!/usr/bin/env python3
"""Frames per second of each burst of frames in a log the window wrote with DORVELLA_FRAME_LOG.

A burst is a run of frames each less than --gap ms after the one before (an animation); for each it
prints when it started, its frames, its frames per second over its first --head ms and over all of
it, the median and largest drawing time (wall clock and the main thread's processor time), the
largest processor time of a whole frame (drawn and presented), and the wait from the last button
released before it to its first frame presented (a tap's wait; "-" when none came).

    DORVELLA_FRAME_LOG=/tmp/frames.log build/release/program/dorvella ...
    bench/frame_log_summary.py /tmp/frames.log
"""
import argparse
import re
import statistics
import sys

LINE = re.compile(r"frame (\d+) at ([\d.]+) ms: ([\d.]+) ms after the last, drawn in ([\d.]+) ms "
                  r"\(cpu ([\d.]+) ms\)(?:, presented in [\d.]+ ms \(cpu ([\d.]+) ms\))?")
INPUT = re.compile(r"input button up at ([\d.]+) ms")


def bursts(frames, gap):
    run = []
    for frame in frames:
        if run and frame["after"] >= gap:
            yield run
            run = []
        run.append(frame)
    if run:
        yield run


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("log")
    parser.add_argument("--gap", type=float, default=100, help="ms between frames that ends a burst")
    parser.add_argument("--head", type=float, default=270, help="ms at a burst's start measured apart")
    parser.add_argument("--min-frames", type=int, default=5, help="shorter bursts are left out")
    args = parser.parse_args()
    frames, releases = [], []
    with open(args.log) as log:
        for line in log:
            match = LINE.search(line)
            if match:
                frames.append({"at": float(match[2]), "after": float(match[3]), "drawn": float(match[4]),
                               "cpu": float(match[5]), "present_cpu": float(match[6] or 0)})
            elif released := INPUT.search(line):
                releases.append(float(released[1]))
    print("start ms  frames  fps(head)  fps(all)  drawn median/max ms  cpu median/max ms  frame cpu max ms  tap ms")
    for run in bursts(frames, args.gap):
        if len(run) < args.min_frames:
            continue
        # The first frame of a burst follows a pause: the intervals start at the second.
        intervals = [f["after"] for f in run[1:]]
        head, spent = [], 0.0
        for interval in intervals:
            if spent >= args.head:
                break
            head.append(interval)
            spent += interval
        fps = lambda xs: 1000 * len(xs) / sum(xs) if xs and sum(xs) > 0 else float("nan")
        drawn = [f["drawn"] for f in run]
        cpu = [f["cpu"] for f in run]
        whole = [f["cpu"] + f["present_cpu"] for f in run]
        # The release the burst answers: the last one after the frame before the burst.
        first = run[0]
        waited = [first["at"] - r for r in releases if first["at"] - first["after"] <= r <= first["at"]]
        tap = f"{waited[-1]:6.1f}" if waited else "     -"
        print(f"{run[0]['at']:8.0f}  {len(run):6d}  {fps(head):9.1f}  {fps(intervals):8.1f}  "
              f"{statistics.median(drawn):8.2f} / {max(drawn):6.2f}  {statistics.median(cpu):8.2f} / {max(cpu):6.2f}"
              f"  {max(whole):16.2f}  {tap}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
