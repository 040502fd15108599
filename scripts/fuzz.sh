#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the fuzz targets (clang, ASan and UBSan) and runs each
# named target, or every one, for SECONDS (default 60) in turn. The corpus grows in
# build/fuzz/corpus/TARGET, seeded from the shipped assets and fuzz/regressions/TARGET; new
# crashes are kept in fuzz/crashes/TARGET. Exits 1 when any target found one.
# LAWN_FUZZ_NO_BUILD=1 skips the build (for several runs started in parallel).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
[ "${LAWN_FUZZ_NO_BUILD:-0}" = 1 ] || ./scripts/build.sh fuzz >/dev/null

bin=build/fuzz/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for b in "$bin"/fuzz_*; do targets+=("${b##*/fuzz_}"); done
fi

# Seeds: the shipped files each parser reads.
seeds() {
  case "$1" in
    templates) echo assets/Prefabs assets/Scenes ;;
    animation) echo assets/Animations ;;
    schedule) echo assets/Json/ZombieData ;;
    input_script) echo fuzz/seeds/input_script ;;
    prefs) echo fuzz/seeds/prefs ;;
    svg_size) echo assets/Sprites ;;
    level_status) echo fuzz/seeds/level_status ;;
    update_page) echo fuzz/seeds/update_page ;;
    achievements) echo fuzz/seeds/achievements ;;
    coins) echo fuzz/seeds/coins ;;
    dialogue) echo assets/Json/Dialog ;;
    json) echo assets/Json assets/Animations/Clips ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
mkdir -p build/fuzz/logs
for t in "${targets[@]}"; do
  exe=$bin/fuzz_$t
  [ -x "$exe" ] || { echo "fuzz.sh: no target $t" >&2; exit 2; }
  corpus=build/fuzz/corpus/$t
  crashes=fuzz/crashes/$t
  mkdir -p "$corpus" "$crashes" "fuzz/regressions/$t"
  dirs=()
  for d in $(seeds "$t") "fuzz/regressions/$t"; do [ -d "$d" ] && dirs+=("$d"); done
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  log=build/fuzz/logs/$t.log
  # The SVG sizing reads only the root tag: short inputs keep the mutations where it looks.
  maxlen=()
  [ "$t" = svg_size ] && maxlen=(-max_len=4096)
  set +e
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "${dict[@]}" "${maxlen[@]}" "$corpus" "${dirs[@]}" >"$log" 2>&1
  rc=$?
  set -e
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || true)
  if [ $rc -eq 0 ]; then
    echo "fuzz $t: ${execs:-?} runs in ${seconds}s, ${cov:-no coverage line}, nothing found"
  else
    failed+=("$t")
    echo "fuzz $t: FOUND A FAULT after ${execs:-?} runs (exit $rc); input kept in $crashes/," \
         "log in $log:" >&2
    grep -m1 -A12 'ERROR\|runtime error\|==ERROR\|deadly signal\|timeout' "$log" >&2 || tail -20 "$log" >&2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: faults in: ${failed[*]}. Mend them, then move each input into" \
       "fuzz/regressions/TARGET/ so the tests replay it." >&2
  exit 1
fi
