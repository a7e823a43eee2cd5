#!/usr/bin/env bash
# End-to-end cases of the update check: update_cases.sh CASE PROGRAM EXPECTED_TITLE HOST
# The program asks HOST, port 80, for the newest version. Each case runs in namespaces
# of its own: a network of the loopback alone, an /etc/hosts that names HOST as
# 127.0.0.1, a version server on port 80 there, and a process tree that ends with the
# case. Without root the namespaces come with a user namespace that maps us to root.
if [ -z "${E2E_IN_NAMESPACES:-}" ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(--map-root-user)
  exec env E2E_IN_NAMESPACES=1 unshare "${as_root[@]}" --net --mount --pid --fork --mount-proc \
    bash "$0" "$@"
fi

here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
case_name="$1"; program="$2"; title="$3"; host="$4"

ip link set lo up || fail "no loopback in the network namespace"
hosts="$(mktemp)"
printf '127.0.0.1 localhost\n127.0.0.1 %s\n' "$host" >"$hosts"
mount --bind "$hosts" /etc/hosts || fail "cannot put our /etc/hosts in place"
getent hosts "$host" | grep -q '^127\.0\.0\.1 ' || fail "$host does not resolve to 127.0.0.1"

# serve_version TEXT: the version server, answering TEXT as the version file. It answers
# a second late, so that the question comes once the program's window has been found
# (xdotool's window search can hang when a window appears in the middle of it).
serve_version() {
  local www="$E2E_WORK/www"
  mkdir -p "$www/downloads/launcherdata"
  printf '%s\n' "$1" >"$www/downloads/launcherdata/version_info_qel2013.txt"
  python3 -c '
import functools, http.server, sys, time
class Late(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        time.sleep(1)
        super().do_GET()
handler = functools.partial(Late, directory=sys.argv[1])
http.server.ThreadingHTTPServer(("127.0.0.1", 80), handler).serve_forever()
' "$www" >"$E2E_WORK/.http.log" 2>&1 &
  for _ in $(seq 200); do
    (exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null && return 0
    sleep 0.05
  done
  fail "the version server did not start"
}

case "$case_name" in
question_escape|question_quit)
  # The server names another version, so the question is shown; the program ended by
  # Escape or by "Beenden" takes its open question with it.
  e2e_setup "$program"
  serve_version "0.5.0"
  e2e_start
  e2e_wait_for_box "the update question"
  grep -q 'GET /downloads/launcherdata/version_info_qel2013.txt' "$E2E_WORK/.http.log" ||
    fail "the version server was not asked"
  [ "$(e2e_program_processes | wc -l)" -ge 2 ] || fail "the question runs in no process of its own"
  e2e_shot question_open
  if [ "$case_name" = question_escape ]; then
    e2e_hold_escape
  else
    e2e_click 50 40  # "Beenden"
  fi
  e2e_wait_exit 10
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS"
  e2e_expect_nothing_left
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS: $case_name"
