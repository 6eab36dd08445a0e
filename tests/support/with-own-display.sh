#!/usr/bin/env bash
# Runs a test program on an X server of its own, so that window tests running in parallel never
# see, cover or click each other's windows. Xvfb picks a free display itself (-displayfd).
# -noreset: by default the server resets whenever its last client leaves, and a client that
# connects in that instant (an application started right after the previous one was closed)
# is dropped with it and cannot open the display.
set -u
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" 2>/dev/null &
server=$!
# Waits up to ten seconds for the server to name its display, longer by the tests' time factor
# (tests/support/Waiting.h) on a slow or busy machine.
polls=$(awk -v factor="${FW_TEST_TIME_FACTOR:-1}" 'BEGIN { f = factor + 0; if (f < 1) f = 1; print int(200 * f) }')
for _ in $(seq "$polls"); do
  [ -s "$display_file" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$display_file" ]; then
  echo "with-own-display: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  rm -f "$display_file"
  exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
rm -f "$display_file"
"$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
