#!/usr/bin/env bash
# Runs a test program on an X server of its own, so that window tests running in parallel never
# see, cover or click each other's windows. Xvfb picks a free display itself (-displayfd).
set -u
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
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
