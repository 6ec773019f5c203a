#!/usr/bin/env bash
# Builds the fuzzing harnesses (clang with libFuzzer, AddressSanitizer and UndefinedBehavior-
# Sanitizer) and runs all five at once for FUZZ_SECONDS each (default 600), seeded from
# fuzz/seeds, the shipped content and the tests' fixtures. The corpora grow in build/fuzz/work
# from run to run. Prints each harness's executions and coverage; an input that crashes one is
# kept in build/fuzz/crashes/<harness>/ and fails the run: minimise it (the harness with
# -minimize_crash=1), mend the fault, and add it to tests/fixtures/fuzz/<harness>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-600}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"

declare -A seeds=(
  [stored_settings]="fuzz/seeds/stored_settings"
  [saved_text]="fuzz/seeds/saved_text"
  [content_document]="content/Scenes content/Templates tests/engine/boot/fixture/Scenes tests/engine/boot/fixture/Templates"
  [level_description]="content/Levels"
  [input_script]="fuzz/seeds/input_script"
)

work=build/fuzz/work
pids=()
names=()
for name in "${!seeds[@]}"; do
  corpus="$work/$name/corpus"
  crashes="build/fuzz/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  for folder in ${seeds[$name]} "tests/fixtures/fuzz/$name"; do
    if [ -d "$folder" ]; then cp -f "$folder"/* "$corpus"/ 2>/dev/null || true; fi
  done
  "build/fuzz/fuzz/fuzz_$name" "$corpus" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$crashes/" >"$work/$name/log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  log="$work/$name/log"
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || echo "cov: ?")
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: $runs executions, $cov, no crash"
  else
    echo "fuzz $name: FAILED after $runs executions; see $log and build/fuzz/crashes/$name/"
    tail -n 30 "$log"
    failed=1
  fi
done
exit "$failed"
