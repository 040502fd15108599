#!/usr/bin/env python3
"""The balance report: the built-in player plays every level of the table at each difficulty
over several seeds, headless and in parallel, and the results go into a Markdown table, a CSV
file and an SVG chart of the win rate by level and difficulty.

    tools/balance/balance.py --binary build/release/lawn-defence --out docs [--seeds 3]
                             [--jobs 6] [--difficulties 1,2,3,4,5] [--levels 1,2,...]
                             [--random-seeds K]

Seeds 1 to --seeds are always played; --random-seeds adds K more drawn at random (named in the
report, so any battle can be replayed with --seed).
"""
import argparse
import concurrent.futures as futures
import csv
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from collections import Counter
from pathlib import Path

CAP_SECONDS = 1800  # a battle still running then counts as not won


def known_levels(binary, env):
    """Every level number the game knows: an unknown one is refused before a frame runs."""
    def probe(n):
        with tempfile.TemporaryDirectory(prefix="lawn-balance-probe-") as data:
            r = subprocess.run([binary, "--level", str(n), "--headless", "--frames", "1",
                                "--data-dir", data], env=env, capture_output=True)
        return n if r.returncode == 0 else None
    with futures.ThreadPoolExecutor(8) as pool:
        return [n for n in pool.map(probe, range(1, 601)) if n is not None]


def progress_before(data, level):
    """A save slot in which every level below this one is won, as for a player who got here:
    the seed chooser then offers what those levels unlocked."""
    archive = Path(data) / "Archive"
    (archive / "Player").mkdir(parents=True)
    (archive / "currentSave.txt").write_text("Player")
    levels = [{"levelNumber": n, "isCompleted": n < level} for n in range(1, 551)]
    (archive / "Player" / "levelStatus.json").write_text(json.dumps({"levels": levels}))


def play(binary, env, level, difficulty, seed):
    with tempfile.TemporaryDirectory(prefix="lawn-balance-") as data:
        progress_before(data, level)
        r = subprocess.run(
            [binary, "--level", str(level), "--headless", "--fast", "--autoplay", "--report",
             "--seed", str(seed), "--difficulty", str(difficulty), "--seconds", str(CAP_SECONDS),
             "--data-dir", data], env=env, capture_output=True, text=True)
    lines = [l for l in r.stdout.splitlines() if l.startswith("{")]
    report = json.loads(lines[-1]) if lines else {}
    report["exit"] = r.returncode
    return level, difficulty, seed, report


def summarise(runs):
    rows = []
    by_cell = {}
    for level, difficulty, seed, rep in runs:
        by_cell.setdefault((level, difficulty), []).append(dict(rep, seed=seed))
    for (level, difficulty), reps in sorted(by_cell.items()):
        through = Counter()
        for rep in reps:
            through.update(rep.get("broke_through") or {})
        top = through.most_common(1)
        num = lambda key: [rep[key] for rep in reps if isinstance(rep.get(key), (int, float))]
        med = lambda key: statistics.median(num(key)) if num(key) else None
        rows.append({
            "level": level,
            "difficulty": difficulty,
            "wins": sum(1 for rep in reps if rep.get("outcome") == "won"),
            "runs": len(reps),
            "median_time": med("game_time"),
            "median_sun_collected": med("sun_collected"),
            "median_plants_lost": med("plants_lost"),
            "mowers_used": sum(num("mowers_used")),
            "broke_through": f"{top[0][0]} ({top[0][1]})" if top else "",
            "seeds_not_won": " ".join(str(rep["seed"]) for rep in reps
                                      if rep.get("outcome") != "won"),
        })
    return rows


def fmt(v, digits=0):
    return "" if v is None else f"{v:.{digits}f}"


def write_csv(rows, path):
    with open(path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0].keys()))
        w.writeheader()
        for r in rows:
            w.writerow(r)


def colour(rate):
    """Red for never, amber half way, green for always."""
    r = int(220 - 160 * rate) if rate > 0.5 else 220
    g = int(60 + 320 * rate) if rate <= 0.5 else 190
    return f"rgb({r},{min(g, 190)},70)"


def write_svg(rows, levels, difficulties, path):
    cell, left, top = 34, 70, 40
    width = left + cell * len(levels) + 20
    height = top + cell * len(difficulties) + 60
    rate = {(r["level"], r["difficulty"]): r["wins"] / r["runs"] for r in rows}
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{width}" height="{height}" fill="#fbf8ef"/>',
           f'<text x="{left}" y="22" font-size="14">Win rate of the built-in player by level '
           f'and difficulty</text>']
    for j, d in enumerate(difficulties):
        y = top + j * cell
        out.append(f'<text x="{left - 8}" y="{y + cell / 2 + 4}" text-anchor="end">'
                   f'difficulty {d}</text>')
        for i, level in enumerate(levels):
            x = left + i * cell
            v = rate.get((level, d))
            fill = "#ddd" if v is None else colour(v)
            out.append(f'<rect x="{x}" y="{y}" width="{cell - 2}" height="{cell - 2}" '
                       f'fill="{fill}"/>')
            if v is not None:
                out.append(f'<text x="{x + cell / 2 - 1}" y="{y + cell / 2 + 4}" '
                           f'text-anchor="middle" fill="#fff">{round(v * 100)}</text>')
    y = top + len(difficulties) * cell + 14
    for i, level in enumerate(levels):
        x = left + i * cell + cell / 2
        out.append(f'<text x="{x}" y="{y}" text-anchor="end" '
                   f'transform="rotate(-60 {x} {y})">{level}</text>')
    out.append("</svg>")
    Path(path).write_text("\n".join(out) + "\n")


def totals(rows):
    """Wins and runs by difficulty, over every level."""
    out = {}
    for r in rows:
        wins, runs = out.get(r["difficulty"], (0, 0))
        out[r["difficulty"]] = (wins + r["wins"], runs + r["runs"])
    return dict(sorted(out.items()))


def flips(rows):
    """Levels won more often at a higher difficulty than at the one below it."""
    rate = {(r["level"], r["difficulty"]): r["wins"] / r["runs"] for r in rows}
    return [(level, d, d + 1) for (level, d) in sorted(rate)
            if (level, d + 1) in rate and rate[(level, d + 1)] > rate[(level, d)]]


def write_markdown(rows, path, command, wall, seeds, jobs, load):
    lines = ["# Balance report", "",
             "The built-in player (`--autoplay`) plays every level of the table at difficulties "
             f"1 to 5, {len(seeds)} seeds each ({', '.join(map(str, seeds))}), headless, {jobs} "
             "at a time, each from a save slot in "
             "which every level below it is won. A battle still running after "
             f"{CAP_SECONDS} s of game time counts as not won. Times and sun are medians over the "
             "runs; mowers are summed; the walker named is the one that most often set off a "
             "mower or reached the house.", "",
             f"Command: `{command}`", "",
             f"Wall time of the whole report: {wall:.0f} s, {jobs} battles at a time, on "
             f"{os.cpu_count()} cores shared with other work (load average {load[0]:.0f} at the "
             f"start, {load[1]:.0f} at the end).", "",
             "Wins by difficulty, over all levels: " + ", ".join(
                 f"{d}: {w}/{n}" for d, (w, n) in totals(rows).items()) + ".", "",
             "Levels won more often at a higher difficulty than at the one below: " + (
                 ", ".join(f"{l} ({a} -> {b})" for l, a, b in flips(rows)) or "none") + ".", "",
             "![win rate by level and difficulty](balance.svg)", "",
             "| level | difficulty | wins | median time (s) | sun collected | plants lost | mowers "
             "used | broke through most | seeds not won |",
             "|---:|---:|---:|---:|---:|---:|---:|---|---|"]
    for r in rows:
        lines.append(f"| {r['level']} | {r['difficulty']} | {r['wins']}/{r['runs']} | "
                     f"{fmt(r['median_time'])} | {fmt(r['median_sun_collected'])} | "
                     f"{fmt(r['median_plants_lost'])} | {r['mowers_used']} | "
                     f"{r['broke_through']} | {r['seeds_not_won']} |")
    Path(path).write_text("\n".join(lines) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True)
    ap.add_argument("--out", default="docs")
    ap.add_argument("--seeds", type=int, default=3)
    ap.add_argument("--random-seeds", type=int, default=0)
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--difficulties", default="1,2,3,4,5")
    ap.add_argument("--levels", default="")
    ap.add_argument("--command", default=" ".join(sys.argv))
    a = ap.parse_args()
    start = time.monotonic()
    load_start = os.getloadavg()[0]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    levels = [int(x) for x in a.levels.split(",") if x] or known_levels(a.binary, env)
    difficulties = [int(x) for x in a.difficulties.split(",")]
    seeds = list(range(1, a.seeds + 1))
    drawn = random.SystemRandom()
    while len(seeds) < a.seeds + a.random_seeds:
        s = drawn.randrange(a.seeds + 1, 1_000_000)
        if s not in seeds:
            seeds.append(s)
    jobs = [(l, d, s) for l in levels for d in difficulties for s in seeds]
    runs = []
    with futures.ThreadPoolExecutor(a.jobs) as pool:
        for done, result in enumerate(pool.map(lambda j: play(a.binary, env, *j), jobs), 1):
            runs.append(result)
            if done % 25 == 0 or done == len(jobs):
                print(f"{done}/{len(jobs)} battles", file=sys.stderr, flush=True)
    rows = summarise(runs)
    wall = time.monotonic() - start
    out = Path(a.out)
    out.mkdir(parents=True, exist_ok=True)
    write_csv(rows, out / "balance.csv")
    write_svg(rows, levels, difficulties, out / "balance.svg")
    write_markdown(rows, out / "balance.md", a.command, wall, seeds, a.jobs,
                   (load_start, os.getloadavg()[0]))
    print(f"{len(runs)} battles in {wall:.0f} s; wrote {out}/balance.md, .csv and .svg")
    print("wins by difficulty: " + ", ".join(f"{d}: {w}/{n}" for d, (w, n) in totals(rows).items()))
    for level, lo, hi in flips(rows):
        print(f"  level {level} is won more often at difficulty {hi} than at {lo}")
    for r in rows:
        if r["wins"] < r["runs"]:
            print(f"  level {r['level']} difficulty {r['difficulty']}: {r['wins']}/{r['runs']}, "
                  f"{r['broke_through']}, seeds {r['seeds_not_won']}")


if __name__ == "__main__":
    main()
