"""Turns rmkit-bench's JSON report into a Markdown table: the median time of
each toolkit routine beside each reference on the same inputs, the ratio
(below 1.0: the toolkit is faster) and the spread of each over the
repetitions (its coefficient of variation, toolkit / reference). The refresh wait is set against its
nominal 10,000 x 30.17 us.

    python3 bench/summary.py REPORT.json
"""
import json
import sys

NOMINAL_REFRESH_MS = 10_000 * 30.17 / 1000  # 301.7 ms
TIME_IN_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def aggregates(report, aggregate):
    """(measure, routine) -> the aggregate's real time (in ns) or ratio, in the order the
    benchmarks were registered (each toolkit routine before its references), whatever
    order their repetitions ran in."""
    found = []
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") != aggregate:
            continue
        name = entry["run_name"].split("/iterations:")[0]
        measure, routine = name.split(":", 1)
        unit = 1.0 if entry.get("aggregate_unit") == "percentage" else TIME_IN_NS[entry["time_unit"]]
        found.append((entry["family_index"], (measure, routine), entry["real_time"] * unit))
    return {key: value for _, key, value in sorted(found, key=lambda item: item[0])}


def show_ns(ns):
    return f"{ns:.1f} ns" if ns < 10_000 else f"{ns / 1e6:.2f} ms"


def show_cv(spread, measure, routine):
    cv = spread.get((measure, routine))
    return "" if cv is None else f"{cv * 100:.0f} %"


def table(found, spread):
    rows = ["| Measure | Toolkit | Median | Reference | Median | Ratio | Spread |",
            "|---|---|---|---|---|---|---|"]
    by_measure = {}
    for (measure, routine), ns in found.items():
        by_measure.setdefault(measure, []).append((routine, ns))
    for measure, routines in by_measure.items():
        (toolkit, toolkit_ns), references = routines[0], routines[1:]
        if not references:
            rows.append(f"| {measure} | {toolkit} | {show_ns(toolkit_ns)} | | | | "
                        f"{show_cv(spread, measure, toolkit)} |")
        for reference, reference_ns in references:
            rows.append(f"| {measure} | {toolkit} | {show_ns(toolkit_ns)} | {reference} | "
                        f"{show_ns(reference_ns)} | {toolkit_ns / reference_ns:.2f} | "
                        f"{show_cv(spread, measure, toolkit)} / {show_cv(spread, measure, reference)} |")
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
        report = json.load(report_file)
    found = aggregates(report, "median")
    spread = aggregates(report, "cv")
    refresh = refresh_line(found)
    timed = {key: ns for key, ns in found.items() if not key[0].startswith("refresh_wait/")}
    print("\n".join(table(timed, spread)))
    if refresh:
        print()
        print(refresh)


if __name__ == "__main__":
    main()
