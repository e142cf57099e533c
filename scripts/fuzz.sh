#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/ and keeps what they find.
#
#   scripts/fuzz.sh [seconds per target] [targets...]
#
# Installs clang when missing, builds the targets in build-fuzz/ (clang,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for the given
# time (default 600 s; every target of fuzz/CMakeLists.txt when none is named),
# one after the other at low priority. New inputs land in
# build-fuzz/runs/<target>/; afterwards a minimizing merge copies into
# fuzz/corpus/<target>/ the fewest of them that reach what the corpus does not,
# and every crash, leak, time-out or out-of-memory input goes to
# fuzz/regressions/<target>/, where the test command replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
[ "$#" -gt 0 ] && shift
if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(sed -n 's/^quantum_fuzz_target(\([A-Za-z0-9_]*\))$/\1/p' fuzz/CMakeLists.txt)
fi

scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUANTUM_FUZZ=ON -DBUILD_TESTING=OFF -DQUANTUM_BENCHMARKS=OFF > /dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

# Small inputs keep the committed corpus small and the runs fast.
max_len=4096
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Saving syncs the file to disk; temporary files in memory keep that fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

summary=()
found=0
for target in "${targets[@]}"; do
  program=build-fuzz/fuzz/fuzz_$target
  run=build-fuzz/runs/$target
  corpus=fuzz/corpus/$target
  regressions=fuzz/regressions/$target
  mkdir -p "$run/new" "$run/findings" "$corpus"
  echo "== $target: fuzzing for $seconds s"

  # The first folder receives new inputs; the committed ones are only read.
  seeds=("$corpus")
  [ -d "$regressions" ] && seeds+=("$regressions")
  status=0
  nice -n 10 "$program" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$run/findings/" "$run/new" "${seeds[@]}" \
      > "$run/log" 2>&1 || status=$?

  findings=0
  for finding in "$run"/findings/*; do
    [ -e "$finding" ] || continue
    mkdir -p "$regressions"
    mv "$finding" "$regressions/"
    echo "   finding: $regressions/$(basename "$finding")"
    findings=$((findings + 1))
  done
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then
    echo "   the fuzzer stopped with status $status; see $run/log"
    findings=1
  fi
  found=$((found + findings))

  # Merging waits until the target runs clean: a failing routine's coverage
  # is no guide to what is worth keeping.
  before=$(find "$corpus" -type f | wc -l)
  if [ "$findings" -eq 0 ]; then
    nice -n 10 "$program" -set_cover_merge=1 -max_len="$max_len" -timeout=10 \
        -artifact_prefix="$run/" "$corpus" "$run/new" > "$run/merge.log" 2>&1 ||
      echo "   merge failed; see $run/merge.log"
  fi
  after=$(find "$corpus" -type f | wc -l)

  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$run/log" | tail -1 || true)
  bytes=$(find "$corpus" -type f -exec cat {} + | wc -c)
  summary+=("$(printf '%-14s executions %-10s %-20s findings %d  corpus %d -> %d files, %d bytes' \
      "$target" "${executions:-?}" "${coverage:-cov: ? ft: ?}" "$findings" "$before" "$after" \
      "$bytes")")
done

echo
printf '%s\n' "${summary[@]}"
[ "$found" -eq 0 ]
