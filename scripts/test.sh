#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs all tests.
# KV_SANITIZE=1 builds and runs them under AddressSanitizer and UndefinedBehaviorSanitizer instead.
# CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL set the build and test jobs (default: nproc);
# KV_WORKBOOK_CORPUS the folder of the workbook corpus, where it does not lie beside the checkout.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

if [ "${KV_SANITIZE:-0}" = "1" ]; then
  build="$root/build-asan"
  flags=(-DKV_SANITIZE=ON -DKV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build="$root/build"
  flags=(-DKV_SANITIZE=OFF -DKV_BUILD_BENCH=ON)
fi

# The workbook corpus, where it does not lie beside the checkout (../shared/workbook-corpus).
if [ -n "${KV_WORKBOOK_CORPUS:-}" ]; then
  flags+=(-DKV_WORKBOOK_CORPUS="$KV_WORKBOOK_CORPUS")
fi

cmake -S "$root" -B "$build" -G Ninja -DKV_BUILD_TESTS=ON "${flags[@]}" >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# Window tests run without a display, on the headless back end or Qt's offscreen platform.
export QT_QPA_PLATFORM=offscreen
status=0
ctest --test-dir "$build" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" || status=$?
# A test that cannot run here says why it was skipped (one that plays a second user, run by an ordinary
# user; the corpus's, without the corpus): each reason once, at the end, with how many tests it skipped.
awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
     /: Skipped$/ { getline why; if (!((test, why) in seen)) { seen[test, why] = 1; n[why]++ } }
     END { for (why in n) printf "Skipped, %d test%s: %s\n", n[why], n[why] == 1 ? "" : "s", why }' \
  "$build/Testing/Temporary/LastTest.log"
exit "$status"
