#!/usr/bin/env bash
# The idle cost of the running program: CPU time per second of wall time with the
# logger port open and the logger silent, beside a bare Qt program with the same
# precise 5 ms timer, both in the same run. Goal: at most 1.5 times the bare program's.
#
#   bench/idle_cost.sh [SECONDS [ROUNDS]]        (default: 3 rounds of 30 s)
#
# In each round the programs run side by side for SECONDS; the verdict is on the median
# of the rounds' ratios (a single idle figure varies by a factor of two from run to run
# on a shared machine). Uses (and configures when missing) the non-sanitized
# RelWithDebInfo build in build/bench. Exits 0 when the goal is met, 1 when not, 2 when
# the run failed.
set -euo pipefail

seconds=${1:-30}
rounds=${2:-3}
if ! [[ $seconds =~ ^[1-9][0-9]*$ && $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS [ROUNDS]]" >&2
  exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if grep -q '^KVHOST_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "$build is a sanitized build: its figures would say nothing" >&2
  exit 2
fi
cmake --build "$build" --target kvhost kvlogger-sim bench_idle_host bench_bare_qt_timer >/dev/null

work=$(mktemp -d /tmp/kvhost-idle-XXXXXX)
pids=()  # the processes started and not yet waited for
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The programs run in a folder of their own, on the offscreen platform.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
cd "$work"

# The silent logger holds the pty; COM1 is the link to its slave.
link=$work/com1
"$build/kvlogger-sim" --link "$link" --silent >sim.log 2>&1 &
sim=$!
pids=("$sim")
for _ in $(seq 50); do
  [[ -L $link ]] && break
  sleep 0.1
done
if [[ ! -L $link ]]; then
  echo "the simulated logger did not start:" >&2
  cat sim.log >&2
  exit 2
fi

# CPU ticks (user + system) of a process, from /proc/PID/stat.
proc_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # past the command name, which may hold spaces
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))  # utime and stime: fields 14 and 15 of the line
}

# "cpu_ms=X wall_ms=Y ..." -> CPU milliseconds per wall second.
per_second() {
  awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
         printf "%.2f", v["cpu_ms"] * 1000 / v["wall_ms"] }' "$1"
}
# median DECIMALS VALUE...
median() {
  local decimals=$1
  shift
  printf '%s\n' "$@" | sort -g | awk -v d="$decimals" '{ a[NR] = $1 }
    END { printf "%.*f", d, NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
divide() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "inf" }'; }

hz=$(getconf CLK_TCK)
# One round: all four programs side by side for $seconds.
#   bench_idle_host      the program with the logger port open, the logger silent;
#   bench_bare_qt_timer  the baseline;
#   ... --queued         for reference: the baseline's timer connected as the view
#                        connects the program's timers;
#   kvhost               for reference: the program as a person starts it, no port
#                        chosen, sampled from outside after a second of start-up.
round() {
  KVHOST_COM1=$link "$build/bench_idle_host" "$seconds" >host.out 2>host.err &
  local host=$!
  "$build/bench_bare_qt_timer" "$seconds" >bare.out 2>bare.err &
  local bare=$!
  "$build/bench_bare_qt_timer" "$seconds" --queued >queued.out 2>queued.err &
  local queued=$!
  "$build/kvhost" >kvhost.out 2>&1 &
  local plain=$!
  pids=("$sim" "$host" "$bare" "$queued" "$plain")
  sleep 1
  local t0 w0 t1 w1
  t0=$(proc_ticks "$plain")
  w0=$(date +%s%N)
  local status=0
  wait "$host" || status=$?
  wait "$bare" || status=$?
  wait "$queued" || status=$?
  t1=$(proc_ticks "$plain")
  w1=$(date +%s%N)
  kill "$plain" 2>/dev/null || true
  wait "$plain" 2>/dev/null || true
  pids=("$sim")

  for out in host.out bare.out queued.out; do
    grep -q '^cpu_ms=' "$out" || status=1
  done
  if [[ $status -ne 0 ]]; then
    echo "a measured program failed (status $status):" >&2
    cat host.out host.err bare.out bare.err queued.out queued.err >&2
    exit 2
  fi
  host_rates+=("$(per_second host.out)")
  bare_rates+=("$(per_second bare.out)")
  queued_rates+=("$(per_second queued.out)")
  plain_rates+=("$(awk -v t=$((t1 - t0)) -v hz="$hz" -v w=$((w1 - w0)) \
    'BEGIN { printf "%.2f", t * 1000 / hz / (w / 1e9) }')")
  ratios+=("$(divide "${host_rates[-1]}" "${bare_rates[-1]}")")
  printf '%5d  %8s  %8s  %6s  %8s  %8s   %s\n' "${#ratios[@]}" "${host_rates[-1]}" \
    "${bare_rates[-1]}" "${ratios[-1]}" "${queued_rates[-1]}" "${plain_rates[-1]}" \
    "$(head -1 host.out | cut -d' ' -f3-)"
}

host_rates=() bare_rates=() queued_rates=() plain_rates=() ratios=()
echo "CPU ms per wall second; $rounds round(s) of $seconds s"
echo "round    kvhost   bare Qt   ratio  (queued   no port)   kvhost run"
for _ in $(seq "$rounds"); do round; done
ratio=$(median 3 "${ratios[@]}")
printf 'median  %8s  %8s  %6s  %8s  %8s\n' "$(median 2 "${host_rates[@]}")" \
  "$(median 2 "${bare_rates[@]}")" "$ratio" "$(median 2 "${queued_rates[@]}")" \
  "$(median 2 "${plain_rates[@]}")"
echo "kvhost: bench_idle_host, logger port open, logger silent; bare Qt: one 5 ms precise timer"
echo "for reference: (queued) the bare timer connected queued as the view's timers are;"
echo "  (no port) kvhost as a person starts it, no port chosen, from /proc at ${hz} Hz"
if awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }'; then
  echo "median ratio $ratio (goal <= 1.5): met"
else
  echo "median ratio $ratio (goal <= 1.5): NOT met"
  exit 1
fi
