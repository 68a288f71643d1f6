"""Turns rmkit-bench's JSON report into a Markdown table: the median time of
each toolkit routine beside each reference on the same inputs, and the ratio
(below 1.0: the toolkit is faster). The refresh wait is set against its
nominal 10,000 x 30.17 us.

    python3 bench/summary.py REPORT.json
"""
import json
import sys

NOMINAL_REFRESH_MS = 10_000 * 30.17 / 1000  # 301.7 ms
TIME_IN_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(report):
    """(measure, routine) -> median real time in ns, in the order run."""
    found = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") != "median":
            continue
        name = entry["run_name"].split("/iterations:")[0]
        measure, routine = name.split(":", 1)
        found[(measure, routine)] = entry["real_time"] * TIME_IN_NS[entry["time_unit"]]
    return found


def show_ns(ns):
    return f"{ns:.1f} ns" if ns < 10_000 else f"{ns / 1e6:.2f} ms"


def table(found):
    rows = ["| Measure | Toolkit | Median | Reference | Median | Ratio |", "|---|---|---|---|---|---|"]
    by_measure = {}
    for (measure, routine), ns in found.items():
        by_measure.setdefault(measure, []).append((routine, ns))
    for measure, routines in by_measure.items():
        (toolkit, toolkit_ns), references = routines[0], routines[1:]
        if not references:
            rows.append(f"| {measure} | {toolkit} | {show_ns(toolkit_ns)} | | | |")
        for reference, reference_ns in references:
            rows.append(f"| {measure} | {toolkit} | {show_ns(toolkit_ns)} | {reference} | "
                        f"{show_ns(reference_ns)} | {toolkit_ns / reference_ns:.2f} |")
    return rows


def refresh_line(found):
    for (measure, routine), ns in found.items():
        if measure.startswith("refresh_wait/"):
            ms = ns / 1e6
            error = (ms / NOMINAL_REFRESH_MS - 1) * 100
            return (f"{routine}(10000) on the host: median {ms:.2f} ms against the nominal "
                    f"{NOMINAL_REFRESH_MS:.1f} ms, error {error:+.3f} %")
    return None


def main():
    with open(sys.argv[1]) as report_file:
        found = medians(json.load(report_file))
    refresh = refresh_line(found)
    print("\n".join(table({key: ns for key, ns in found.items() if not key[0].startswith("refresh_wait/")})))
    if refresh:
        print()
        print(refresh)


if __name__ == "__main__":
    main()
