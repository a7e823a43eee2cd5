#!/usr/bin/env bash
# The real program next to the minimal window-surface program, one after the other on
# one private Xvfb display: time from start to the first drawn frame (and, for the program,
# to the box chooser drawn), then CPU share and resident memory while idle on the box
# chooser. Both are watched from outside by window_probe (see its opening comment).
# min_window runs once more with a session bus address that fails at once, as the
# program gives SDL where no bus and no dbus-launch are there (sdl_window.cpp): the
# difference is what that saves at start-up on this machine.
#
#   bench/idle.sh [BUILD_DIR] [ROUNDS]     BUILD_DIR: a Release build (default build-rel)
#
# Needs Xvfb. The program runs from a copy in a temporary folder with an empty "bank".
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build-rel}" && pwd)"
rounds="${2:-3}"
idle="${IDLE_SECONDS:-10}"
for f in "$build/qel2013" "$build/bench/min_window" "$build/bench/window_probe"; do
  [ -x "$f" ] || { echo "missing $f (cmake -DCMAKE_BUILD_TYPE=Release, then build)" >&2; exit 1; }
done

work="$(mktemp -d)"
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  rm -f "$work/.display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/.display" 2>"$work/.xvfb.log" &
  xpid=$!
  for _ in $(seq 200); do [ -s "$work/.display" ] && break; sleep 0.05; done
  [ -s "$work/.display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/.display")"
  sleep 0.3
}
stop_display() {
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  xpid=""
}

export SDL_AUDIODRIVER=dummy
mkdir -p "$work/qel"
cp "$build/qel2013" "$work/qel/qel2013"

# probe NAME ARGS...: one run, its key=value line prefixed with the name. The probe
# ends the program before it returns, so no window of one run is left for the next.
probe() {
  local name="$1"
  shift
  local line
  line="$("$build/bench/window_probe" -i "$idle" "$@")" || line="failed"
  echo "$name $line"
}

start_display
# The first client of a new X server pays for setting it up; that run is not counted.
probe warm-up -1 -i 0.1 -w 0 -- "$build/bench/min_window" >/dev/null

results="$work/results"
for _ in $(seq "$rounds"); do
  # The block at (360, 300) holds the start of "Loading..." in the loading frame and
  # the background in the box chooser.
  (cd "$work/qel" && probe qel2013 -x 360 -y 300 -- ./qel2013) >>"$results"
  probe min_window -1 -x 100 -y 100 -- "$build/bench/min_window" >>"$results"
  DBUS_SESSION_BUS_ADDRESS=disabled: probe min_window_nobus -1 -x 100 -y 100 -- "$build/bench/min_window" >>"$results"
done

stop_display
cat "$results"
# Medians per program; the ratios use the medians of the same run.
awk '
  function median(arr, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (arr[j] < arr[i]) { t = arr[i]; arr[i] = arr[j]; arr[j] = t }
    return (n % 2) ? arr[(n + 1) / 2] : (arr[n / 2] + arr[n / 2 + 1]) / 2
  }
  {
    p = $1
    for (i = 2; i <= NF; i++) { split($i, kv, "="); v[p, kv[1], ++cnt[p, kv[1]]] = kv[2] }
  }
  END {
    split("map_ms first_ms second_ms cpu_pct rss_kib threads gl", keys, " ")
    split("qel2013 min_window min_window_nobus", programs, " ")
    for (pi = 1; pi <= 3; pi++) {
      p = programs[pi]
      line = p " median:"
      for (k = 1; k <= 7; k++) {
        n = cnt[p, keys[k]]; delete a
        for (i = 1; i <= n; i++) a[i] = v[p, keys[k], i]
        m[p, keys[k]] = median(a, n)
        line = line " " keys[k] "=" m[p, keys[k]]
      }
      print line
    }
    printf "start to first frame: %.1f ms, to box chooser: %.1f ms\n", m["qel2013", "first_ms"], m["qel2013", "second_ms"]
    if (m["min_window", "cpu_pct"] > 0) printf "idle CPU ratio: %.2f\n", m["qel2013", "cpu_pct"] / m["min_window", "cpu_pct"]
    if (m["min_window", "rss_kib"] > 0) printf "RSS ratio: %.2f\n", m["qel2013", "rss_kib"] / m["min_window", "rss_kib"]
    printf "a bus address that fails at once: min_window first frame %.1f ms sooner\n", m["min_window", "first_ms"] - m["min_window_nobus", "first_ms"]
  }' "$results"
