#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build for the given seconds, each from a working copy of
# its corpus (new inputs stay in the build folder), and prints libFuzzer's final figures.
#   run_fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for corpus in scene scenario cipher image config cooked; do
  work="$build/fuzz-work/$corpus"
  crashes="$build/fuzz-crashes/$corpus"
  mkdir -p "$work" "$crashes"
  echo "== fuzz_$corpus for ${seconds}s"
  if ! "$build/fuzz/fuzz_$corpus" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
       "$work" "$root/fuzz/corpus/$corpus" 2>"$build/fuzz-work/$corpus.log"; then
    echo "fuzz_$corpus found a crash: $(ls "$crashes" | head -1) (log: $build/fuzz-work/$corpus.log)"
    status=1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)|cov: ' "$build/fuzz-work/$corpus.log" | tail -4 || true
done
exit $status
