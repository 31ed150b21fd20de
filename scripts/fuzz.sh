#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs them.
#
#   scripts/fuzz.sh TARGET|all MINUTES     run one target, or every one, for MINUTES each
#   scripts/fuzz.sh --list                 the targets
#
# Targets: items docx_open_save docx_layout xlsx emf zip edits. Each runs with a 10 s timeout per
# input, 2 GB of memory at most (resident and per allocation), its dictionary and a seed
# corpus made by tovu_fuzz_seeds from the project's own writers and fixtures. A run goes on
# past what it finds; the inputs that crash, time out or run out of memory are kept.
# At most FUZZ_PARALLEL targets (3 by default) run at once; the build uses FUZZ_BUILD_JOBS
# (4) cores.
#
# In FUZZ_DIR (build-fuzz/fuzz by default):
#   corpus/<target>/     what the runs found worth keeping, the next run's start
#   seeds/<target>/      the seed corpus, made anew each time
#   artifacts/<target>/  crash-*, timeout-*, oom-*: the inputs with findings
#   logs/<target>.log    libFuzzer's output
# Minimise a finding with
#   build-fuzz/bin/fuzz_<target> -minimize_crash=1 -runs=10000 -exact_artifact_path=small INPUT
# and keep it under tests/fixtures/fuzz/<target>/ (or pending/<target>/ until its fix lands),
# where the normal test run replays it (fuzz_replay_tests).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

TARGETS=(items docx_open_save docx_layout xlsx emf zip edits)
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
OUT=${FUZZ_DIR:-$BUILD/fuzz}
PARALLEL=${FUZZ_PARALLEL:-3}
JOBS=${FUZZ_BUILD_JOBS:-4}

usage() {
    sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'
    exit 2
}

dictionary() {
    case $1 in
        items) echo "$OUT/seeds/items.dict" ;;
        docx_open_save | docx_layout) echo "$ROOT/tests/fuzz/dict/docx.dict" ;;
        *) echo "$ROOT/tests/fuzz/dict/$1.dict" ;;
    esac
}

max_len() {
    case $1 in
        emf) echo 131072 ;;
        edits) echo 256 ;;
        *) echo 65536 ;;
    esac
}

[[ $# -ge 1 && $1 == --list ]] && { printf '%s\n' "${TARGETS[@]}"; exit 0; }
[[ $# -eq 2 ]] || usage
if [[ $1 == all ]]; then
    chosen=("${TARGETS[@]}")
else
    [[ " ${TARGETS[*]} " == *" $1 "* ]] || { echo "fuzz.sh: no target $1 (--list shows them)" >&2; exit 2; }
    chosen=("$1")
fi
MINUTES=$2
[[ $MINUTES =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "fuzz.sh: MINUTES must be a number" >&2; exit 2; }
SECONDS_EACH=$(awk -v m="$MINUTES" 'BEGIN { s = int(m * 60 + 0.5); print (s < 1 ? 1 : s) }')

command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVU_FUZZ=ON \
    -DTOVU_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$BUILD" --parallel "$JOBS" --target tovu_fuzz_seeds "${chosen[@]/#/fuzz_}"

# Qt on the offscreen platform; the scratch files the targets read live in memory.
scratch=$(mktemp -d "${FUZZ_TMP:-/dev/shm}/tovu-fuzz.XXXXXX" 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 -p "$scratch/runtime"
export QT_QPA_PLATFORM=offscreen TMPDIR=$scratch XDG_RUNTIME_DIR=$scratch/runtime
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

rm -rf "$OUT/seeds"
"$BUILD/bin/tovu_fuzz_seeds" "$OUT/seeds" >/dev/null

# One target for its time. libFuzzer stops at a finding: the finding is kept, and the run
# starts again from the corpus it has grown, until the time is up. (Its fork mode would go
# on by itself, but restarts Qt and reloads the corpus every few seconds, a quarter of the
# executions and fewer findings.)
run_one() {
    local t=$1 log=$OUT/logs/$1.log
    local end=$(($(date +%s) + SECONDS_EACH)) left sessions=0
    : >"$log"
    while left=$((end - $(date +%s))); ((left > 2 && sessions < 500)); do
        sessions=$((sessions + 1))
        echo "=== session $sessions, ${left}s left" >>"$log"
        "$BUILD/bin/fuzz_$t" -max_total_time="$left" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
            -max_len="$(max_len "$t")" -dict="$(dictionary "$t")" -artifact_prefix="$OUT/artifacts/$t/" \
            -print_final_stats=1 "$OUT/corpus/$t" "$OUT/seeds/$t" >>"$log" 2>&1 || true
        # A finding made by an input of the corpus would end every session at its start.
        local written
        written=$(sed -nE 's/.*Test unit written to .*\/[a-z]+-([0-9a-f]{40}).*/\1/p' "$log" | tail -1)
        [[ -n $written ]] && rm -f "$OUT/corpus/$t/$written"
    done
}

echo "fuzz.sh: ${chosen[*]} for $MINUTES min each, $PARALLEL at a time; logs in $OUT/logs"
declare -A before
for t in "${chosen[@]}"; do
    mkdir -p "$OUT/corpus/$t" "$OUT/artifacts/$t" "$OUT/logs"
    before[$t]=$(find "$OUT/artifacts/$t" -type f | wc -l)
done
running=0
for t in "${chosen[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if ((running >= PARALLEL)); then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

printf '\n%-16s %8s %12s %8s %8s  %s\n' target minutes executions cov ft findings
for t in "${chosen[@]}"; do
    log=$OUT/logs/$t.log
    # Executions summed over the sessions; coverage as the last status line gives it.
    runs=$(awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }' "$log")
    last=$(grep -E '^#[0-9]+[[:space:]].* cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
    cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
    ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
    mins=$(awk -v s="$SECONDS_EACH" 'BEGIN { printf "%.1f", s / 60 }')
    now=$(find "$OUT/artifacts/$t" -type f | wc -l)
    kinds=$(find "$OUT/artifacts/$t" -type f -newer "$OUT/seeds/$t" -printf '%f\n' | sed -E 's/-.*//' | sort | uniq -c |
        awk '{ printf "%s%s %s", (NR > 1 ? ", " : ""), $1, $2 }')
    printf '%-16s %8s %12s %8s %8s  %s\n' "$t" "$mins" "${runs:-?}" "${cov:-?}" "${ft:-?}" \
        "$((now - before[$t])) new${kinds:+ ($kinds)}"
done
echo
echo "Findings are in $OUT/artifacts/<target>/; a target whose numbers show '?' did not start (see its log)."
