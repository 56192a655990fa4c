# Where the single-instance lock lives. A copy holding it is stood in for by
# flock(1) on the file; the probe runs without a display, so it ends with 0
# when it saw the lock held, and with 255 (no window) once past the check.
# Unsafe places are refused, and the probe says it runs without the check.
source "$(dirname "$0")/lib.sh"
uid=$(id -u)
noDisplay=(-u DISPLAY SDL_VIDEODRIVER=x11)

# hold FILE [COMMAND...]: COMMAND FILE (flock by default) holds it until the
# end of the test. The holder waits for the lock, so that the look below,
# which takes it for an instant, cannot make it give up.
hold() {
  local file=$1
  shift
  [ $# -gt 0 ] || set -- flock
  start_bg "holder$RANDOM" "$@" "$file" sleep 120
  local deadline=$((SECONDS + 20))
  while [ "$SECONDS" -le "$deadline" ]; do
    flock --nonblock "$file" true 2>/dev/null || return 0
    sleep 0.05
  done
  fail "could not hold $file"
}

# run NAME CODE [env...]: the probe with these variables ends with CODE.
run() {
  local name=$1 code=$2
  shift 2
  start_app "$name" "${noDisplay[@]}" "$@"
  expect_exit "$BG_PID" "$code" 10
}

unchecked() { grep -q 'without the single-instance check' "$WORK/$1.err" || fail "$1: ran without the check silently"; }

# The user's runtime directory.
rt="$WORK/rt1" && mkdir -m 700 "$rt"
hold "$rt/vellumba.lock"
run runtime 0 XDG_RUNTIME_DIR="$rt"

# No runtime directory: a private one of our own under TMPDIR, made 0700.
tmp="$WORK/tmp1" && mkdir "$tmp"
run tmp-made 255 -u XDG_RUNTIME_DIR TMPDIR="$tmp"
dir="$tmp/vellumba-$uid"
[ "$(stat -c '%a %u' "$dir")" = "700 $uid" ] || fail "made $(stat -c '%a %u' "$dir") for $dir"
[ -f "$dir/vellumba.lock" ] || fail "no lock file in $dir"
hold "$dir/vellumba.lock"
run tmp-held 0 -u XDG_RUNTIME_DIR TMPDIR="$tmp"

# A runtime directory others may write to is passed over for the private one.
open="$WORK/open" && mkdir -m 777 "$open"
run runtime-open 0 XDG_RUNTIME_DIR="$open" TMPDIR="$tmp"
[ ! -e "$open/vellumba.lock" ] || fail "a lock was made in a directory open to all"

# A relative runtime directory would be another place from every working
# directory: it is ignored, and a copy started beside one finds the lock in
# the private directory held.
mkdir -m 700 "$WORK/beside" "$WORK/beside/run"
cd "$WORK/beside"
run relative-runtime 0 XDG_RUNTIME_DIR=run TMPDIR="$tmp"
cd - >/dev/null
[ ! -e "$WORK/beside/run/vellumba.lock" ] || fail "a lock was made in a relative runtime directory"

# No other user can stop the game. Here a runtime directory they may search
# holds a lock file they may read, as a session might leave them; another
# user's shared lock on it must not count, so the directory is passed over.
if [ "$uid" = 0 ]; then
  other=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 711 "$WORK"
  shared="$WORK/shared" && mkdir -m 755 "$shared"
  install -m 644 /dev/null "$shared/vellumba.lock"
  if "${other[@]}" test -r "$shared/vellumba.lock"; then
    tmp2="$WORK/tmp2" && mkdir "$tmp2"
    hold "$shared/vellumba.lock" "${other[@]}" flock --shared
    run other-user 255 XDG_RUNTIME_DIR="$shared" TMPDIR="$tmp2"
    ! grep -q 'without the single-instance check' "$WORK/other-user.err" ||
      fail "other-user: ran without the check instead of in the private directory"
    [ -f "$tmp2/vellumba-$uid/vellumba.lock" ] ||
      fail "other-user: no lock in the private directory"
    note "other-user: another user's shared lock did not stop the game"
  else
    note "SKIPPED other-user: user 65534 cannot reach $WORK (TMPDIR closed to others)"
  fi
else
  note "SKIPPED other-user: not root, so no other user can be made to hold the lock"
fi

# Places that are not safe: no lock at all, and said so.
# name : how the private directory's name is taken beforehand
unsafe=(
  "link:ln -s $WORK/elsewhere"
  "open-mode:mkdir -m 755"
  "lock-is-link:mkdir -m 700 @ && ln -s $WORK/elsewhere/file @/vellumba.lock"
)
if [ "$uid" = 0 ] && id nobody >/dev/null 2>&1; then
  unsafe+=("other-owner:mkdir -m 700 @ && chown nobody @")
fi
mkdir -m 700 "$WORK/elsewhere" && : >"$WORK/elsewhere/file"
for u in "${unsafe[@]}"; do
  name=${u%%:*} make=${u#*:}
  base="$WORK/base-$name" && mkdir "$base"
  dir="$base/vellumba-$uid"
  if [[ $make == *@* ]]; then eval "${make//@/$dir}"; else $make "$dir"; fi
  run "$name" 255 -u XDG_RUNTIME_DIR TMPDIR="$base"
  unchecked "$name"
  [ ! -e "$WORK/elsewhere/vellumba.lock" ] || fail "$name: a lock was made through a link"
  note "$name: refused"
done
