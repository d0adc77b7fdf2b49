#!/usr/bin/env bash
# Runs the sanitizer build's tests. LeakSanitizer's stop-the-world tracer now and then crashes at a
# process's exit while driver threads (Mesa's) wind down; that is the tool failing, not the test.
# Tests that failed only that way run once more; any other failure fails at once.
set -uo pipefail
# The tracer reads the dynamic TLS blocks it saw handed out, and Mesa's (a driver loaded at run
# time) come out garbled in its books on this C library, so that whether it crashes depends on the
# memory layout, the environment's size included. Not tracking them only narrows the roots the leak
# check starts from: it can report more, never hide a leak.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
jobs=${1:-2}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --preset asan -j "$jobs" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
[ "$rc" -eq 0 ] && exit 0
failed=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(' "$log")
tracer=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log")
if [ "$failed" -eq 0 ] || [ "$tracer" -lt "$failed" ]; then
  exit "$rc"
fi
echo "asan-test: $failed test(s) failed only by the leak checker's tracer crashing; running them again"
ctest --preset asan --rerun-failed
