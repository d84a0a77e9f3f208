#!/usr/bin/env python3
"""Instructions per call of the named functions in a callgrind profile, for benchmarks on a loaded
machine: a frame or request kept out of line in the benchmark is counted alone.

    valgrind --tool=callgrind --callgrind-out-file=out build/bench/bench/bench_render --benchmark_min_time=5
    bench/callgrind_per_call.py out draw composeScreen
"""
import re
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    tree = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=caller", "--threshold=100", sys.argv[1]],
                          capture_output=True, text=True, check=True).stdout
    for name in sys.argv[2:]:
        # A block: the callers ("<" lines with their call counts), then the function ("*" line).
        pattern = re.compile(r"^\s*([\d,]+) .*\*  \S*[:\s](?:\(anonymous namespace\)::)?" + re.escape(name) + r"\(")
        calls, found = 0, False
        block = []
        for line in tree.splitlines():
            if not line.strip():
                block = []
                continue
            match = pattern.match(line)
            if match:
                for caller in block:
                    count = re.search(r"\((\d[\d,]*)x\)", caller)
                    if count:
                        calls += int(count.group(1).replace(",", ""))
                cost = int(match.group(1).replace(",", ""))
                print(f"{name}: {cost / max(calls, 1):,.0f} instructions per call ({calls} calls)")
                found = True
                break
            block.append(line)
        if not found:
            print(f"{name}: not in the profile")


if __name__ == "__main__":
    main()
