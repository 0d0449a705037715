#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan) in
# build-fuzz/ and runs each for a set time. Not part of CI.
#
#   scripts/fuzz.sh [seconds-per-target] [target ...]
#
# Targets: message_file queue_reader record_xml smtp_reply xls_reader (default: all, 600 s
# each). Each keeps its growing corpus in build-fuzz/corpus/<target>/, seeded
# from fuzz/seeds/<target>/; a crash leaves its input in
# build-fuzz/crashes/<target>/ and stops that target (the script goes on and
# exits non-zero at the end). Install clang first: scripts/setup-fuzz.sh.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(message_file queue_reader record_xml smtp_reply xls_reader)

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHBQD_BUILD_FUZZ=ON -DHBQD_BUILD_TESTS=OFF -DHBQD_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target "${targets[@]/#/fuzz_}"

failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  crashes="$build/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  seeds=()
  [ -d "$root/fuzz/seeds/$t" ] && seeds=("$root/fuzz/seeds/$t")
  echo "== $t: $seconds s"
  if ! QT_QPA_PLATFORM=offscreen "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${seeds[@]}"; then
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Crashes in: ${failed[*]} (inputs under $build/crashes/)" >&2
  exit 1
fi
echo "All targets ran clean."
