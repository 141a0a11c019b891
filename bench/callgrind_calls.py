# SPDX-License-Identifier: MIT
"""Calls and inclusive instructions per call of named functions, read from a
callgrind output file (the raw format, so that inlined code is counted with
the function it was inlined into)."""
import re
import sys
from collections import defaultdict


def main(path, wanted):
    names = {}  # compressed id -> demangled name
    self_cost = defaultdict(int)
    call_cost = defaultdict(int)  # cost of the calls a function makes
    calls = defaultdict(int)
    current = None
    callee = None
    pending_call = False

    def name_of(field):
        m = re.match(r"\((\d+)\)(?: (.*))?", field)
        if not m:
            return field
        if m.group(2) is not None:
            names[m.group(1)] = m.group(2)
        return names[m.group(1)]

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("fn="):
                current = name_of(line[3:])
            elif line.startswith("cfn="):
                callee = name_of(line[4:])
            elif line.startswith("calls="):
                calls[callee] += int(line[6:].split()[0])
                pending_call = True
            elif line and (line[0].isdigit() or line[0] in "+-*"):
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if pending_call:
                    call_cost[current] += cost
                    pending_call = False
                elif current is not None:
                    self_cost[current] += cost

    def short(full):
        # "ns::Name(args)"; lambdas and other local entities of a function
        # ("Name(args)::{lambda...}") are not the function itself.
        full = full.replace("(anonymous namespace)::", "")
        m = re.match(r"^(?:[\w:]*::)?(\w+)\((?!.*\)::)", full)
        return m.group(1) if m else None

    print(f"{'function':<18} {'calls':>8} {'instr/call':>12}")
    for want in wanted:
        total = n = 0
        for full in set(self_cost) | set(call_cost):
            if short(full) == want:
                total += self_cost[full] + call_cost[full]
                n += calls[full]
        if n:
            print(f"{want:<18} {n:>8} {total / n:>12.0f}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
