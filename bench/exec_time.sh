#!/usr/bin/env bash
# Exec to exit of program files started without a display, in turns: each loads its
# shared libraries, runs its start-up up to opening the window, finds no display and
# ends. What linking the libraries in saves shows here without a display server's noise.
#
#   bench/exec_time.sh [ROUNDS] PROGRAM...
#
# e.g. a Release build against one configured with -DQEL_STATIC_LIBS=OFF:
#   bench/exec_time.sh 400 build-bench/qel2013 build-bench-shared/qel2013
# Each program runs from a copy in a temporary folder of its own; the order of the
# programs turns each round. Prints per program the median and quartiles in ms.
set -euo pipefail

rounds=200
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  rounds="$1"
  shift
fi
[ "$#" -ge 1 ] || { echo "usage: $0 [ROUNDS] PROGRAM..." >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
programs=("$@")
for i in "${!programs[@]}"; do
  [ -x "${programs[$i]}" ] || { echo "missing ${programs[$i]}" >&2; exit 1; }
  mkdir -p "$work/$i"
  cp "${programs[$i]}" "$work/$i/qel2013"
done

unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
n="${#programs[@]}"
for r in $(seq "$rounds"); do
  for k in $(seq 0 $((n - 1))); do
    i=$(((k + r) % n))
    cd "$work/$i"
    start="$EPOCHREALTIME"
    ./qel2013 >/dev/null 2>&1 || true
    end="$EPOCHREALTIME"
    echo "$i $start $end" >>"$work/times"
  done
done
cd "$work"

for i in "${!programs[@]}"; do
  awk -v i="$i" '$1 == i { print ($3 - $2) * 1000 }' "$work/times" | sort -g |
    awk -v name="${programs[$i]}" '
      { v[NR] = $1 }
      END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s: exec to exit %.2f ms (quartiles %.2f .. %.2f, %d runs)\n", name, m, v[int(NR / 4) + 1], v[int(3 * NR / 4)], NR
      }'
done
