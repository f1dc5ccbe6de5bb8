#!/usr/bin/env bash
# The idle cost of the running program: CPU time per second of wall time with the
# logger port open, beside bare Qt programs with the same precise 5 ms timer, and the
# cost of a live stream, all in the same run, and the stream shown in the raw display.
# Goals: the program idle costs at most 1.2 times the bare program with a direct timer;
# a live 9600 baud stream at most 1.5 times the program idle, with every packet
# counted; the same stream shown in the raw display at most 1.3 times the stream with
# the display off; and a 115200 baud stream of 400-byte records every 60 ms shown in
# the raw display under 60 ms of processor a second, no 5 ms tick's handler over 10 ms.
#
#   bench/idle_cost.sh [SECONDS [ROUNDS]]        (default: 15 rounds of 10 s)
#
# In each round the programs run side by side for SECONDS; the verdicts are on the
# medians of the rounds' ratios. A round's ratio goes from 1.1 to 1.8 and back on a
# virtual machine, and no longer for longer rounds (how the programs' wake-ups fall
# against each other holds for a round): many short rounds give a steadier median. Uses (and configures when missing) the
# non-sanitized RelWithDebInfo build in build/bench-release. Exits 0 when both goals are met,
# 1 when one is not (or a streamed packet was not counted), 2 when the run failed.
set -euo pipefail

seconds=${1:-10}
rounds=${2:-15}
if ! [[ $seconds =~ ^[1-9][0-9]*$ && $rounds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS [ROUNDS]]" >&2
  exit 2
fi

root=$(cd "$(dirname "$0")/.." && pwd)
# Not build/bench: that is the bench folder of the main build in build/, whose ctest
# would then take in this build's tests as well.
build=$root/build/bench-release
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if grep -q '^KVHOST_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "$build is a sanitized build: its figures would say nothing" >&2
  exit 2
fi
cmake --build "$build" -j4 --target kvhost kvlogger-sim bench_idle_host bench_bare_qt_timer >/dev/null

# The programs run in a folder of their own, on the offscreen platform.
# shellcheck source=scratch.sh
source "$root/bench/scratch.sh"
scratch_folder idle

# start_sim LINK LOG OPTION...: a simulated logger on a pty linked at LINK; its pid in $sim_pid.
start_sim() {
  local link=$1 log=$2
  shift 2
  "$build/kvlogger-sim" --link "$link" "$@" >"$log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    [[ -L $link ]] && return 0
    sleep 0.1
  done
  echo "the simulated logger did not start:" >&2
  cat "$log" >&2
  exit 2
}

# The silent logger holds its pty for every round; COM1 of the idle program is its link.
link=$work/com1
start_sim "$link" sim.log --bare --silent
sim=$sim_pid
pids=("$sim")

# The streaming logger, new in every round: a status record a second and a data packet
# of 40 bytes (76 on the line) every 100 ms, 892 bytes a second, 93 % of a 9600 baud line.
stream_link=$work/stream
# The raw display's round has a logger of its own streaming as that one.
raw_link=$work/raw
stream_interval_ms=100
stream_options=(--bare --baud 9600 --data-interval-ms "$stream_interval_ms" --data-bytes 40)
# The fast logger of the raw display's round at 115200: a status record a second and a
# record of 400 bytes (436 on the line) every 60 ms, about 7400 bytes a second, 64 % of
# the line.
fast_link=$work/fast
fast_interval_ms=60
fast_options=(--bare --baud 115200 --data-interval-ms "$fast_interval_ms" --data-bytes 400)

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
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
divide() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "inf" }'; }

hz=$(getconf CLK_TCK)
# field NAME FILE: the value of NAME=... in the first line of FILE that has one.
field() { grep -o "\<$1=[0-9.]*" "$2" | head -1 | cut -d= -f2; }

# The measured programs share one processor, so that each round's figures are taken in
# the same conditions: on a virtual machine a process that wakes every 5 ms costs up to
# twice as much on one processor as on another, and from minute to minute.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$(($(nproc) - 1))"); fi

# One round: all programs side by side for $seconds.
#   idle     bench_idle_host, the logger port open, the logger silent;
#   stream   bench_idle_host against the streaming logger at 9600 baud;
#   direct   bench_bare_qt_timer: the baseline, its timer connected directly;
#   queued   the baseline's timer connected queued;
#   q+watch  queued, with a read notifier on a silent pty, as the view watches a port;
#   clock    direct, its window showing the time as the host clock does: what showing a
#            clock costs any Qt program, for reference;
#   no port  for reference: kvhost as a person starts it, no port chosen, sampled from
#            outside after a second of start-up;
#   raw      the stream program against a second logger streaming as the first, the raw
#            display on, showing the logger's bytes;
#   fast     the same against a logger at 115200 baud, a 400-byte record every 60 ms.
round() {
  start_sim "$stream_link" stream.log "${stream_options[@]}"
  local streamer=$sim_pid
  start_sim "$raw_link" raw.log "${stream_options[@]}"
  local raw_streamer=$sim_pid
  start_sim "$fast_link" fast.log "${fast_options[@]}"
  local fast_streamer=$sim_pid
  pids=("$sim" "$streamer" "$raw_streamer" "$fast_streamer")
  KVHOST_COM1=$link "${pin[@]}" "$build/bench_idle_host" "$seconds" >idle.out 2>idle.err &
  local idle=$!
  KVHOST_COM1=$stream_link "${pin[@]}" "$build/bench_idle_host" "$seconds" --stream >stream.out 2>stream.err &
  local stream=$!
  "${pin[@]}" "$build/bench_bare_qt_timer" "$seconds" >direct.out 2>direct.err &
  local direct=$!
  "${pin[@]}" "$build/bench_bare_qt_timer" "$seconds" --queued >queued.out 2>queued.err &
  local queued=$!
  "${pin[@]}" "$build/bench_bare_qt_timer" "$seconds" --queued --watch >watch.out 2>watch.err &
  local watch=$!
  "${pin[@]}" "$build/bench_bare_qt_timer" "$seconds" --clock >clock.out 2>clock.err &
  local clock=$!
  KVHOST_COM1=$raw_link "${pin[@]}" "$build/bench_idle_host" "$seconds" --stream --raw \
    >raw.out 2>raw.err &
  local raw=$!
  KVHOST_COM1=$fast_link "${pin[@]}" "$build/bench_idle_host" "$seconds" --stream --raw --115200 \
    >fast.out 2>fast.err &
  local fast=$!
  "${pin[@]}" "$build/kvhost" >kvhost.out 2>&1 &
  local plain=$!
  pids+=("$idle" "$stream" "$direct" "$queued" "$watch" "$clock" "$raw" "$fast" "$plain")
  sleep 1
  local t0 w0 t1 w1
  t0=$(proc_ticks "$plain")
  w0=$(date +%s%N)
  local status=0
  for pid in "$idle" "$stream" "$direct" "$queued" "$watch" "$clock" "$raw" "$fast"; do
    wait "$pid" || status=$?
  done
  t1=$(proc_ticks "$plain")
  w1=$(date +%s%N)
  kill "$plain" "$streamer" "$raw_streamer" "$fast_streamer" 2>/dev/null || true
  for pid in "$plain" "$streamer" "$raw_streamer" "$fast_streamer"; do
    wait "$pid" 2>/dev/null || true
  done
  pids=("$sim")

  for out in idle.out stream.out direct.out queued.out watch.out clock.out raw.out fast.out; do
    grep -q '^cpu_ms=' "$out" || status=1
  done
  for log in stream.log raw.log fast.log; do
    grep -q '^stopped ' "$log" || status=1
  done
  if [[ $status -ne 0 ]]; then
    echo "a measured program failed (status $status):" >&2
    for f in idle stream direct queued watch clock raw fast; do cat "$f.out" "$f.err" >&2; done
    cat stream.log raw.log fast.log >&2
    exit 2
  fi
  idle_rates+=("$(per_second idle.out)")
  stream_rates+=("$(per_second stream.out)")
  direct_rates+=("$(per_second direct.out)")
  queued_rates+=("$(per_second queued.out)")
  watch_rates+=("$(per_second watch.out)")
  clock_rates+=("$(per_second clock.out)")
  plain_rates+=("$(awk -v t=$((t1 - t0)) -v hz="$hz" -v w=$((w1 - w0)) \
    'BEGIN { printf "%.2f", t * 1000 / hz / (w / 1e9) }')")
  raw_rates+=("$(per_second raw.out)")
  fast_rates+=("$(per_second fast.out)")
  idle_ratios+=("$(divide "${idle_rates[-1]}" "${direct_rates[-1]}")")
  stream_ratios+=("$(divide "${stream_rates[-1]}" "${idle_rates[-1]}")")
  clock_ratios+=("$(divide "${idle_rates[-1]}" "${clock_rates[-1]}")")
  raw_ratios+=("$(divide "${raw_rates[-1]}" "${stream_rates[-1]}")")
  fast_max_ms+=("$(ms "$(field tick_cpu_max_us fast.out)")")

  local stream_packets raw_packets fast_packets
  stream_packets=$(packets_verdict stream "$stream_interval_ms")
  raw_packets=$(packets_verdict raw "$stream_interval_ms")
  fast_packets=$(packets_verdict fast "$fast_interval_ms")
  [[ "$stream_packets $raw_packets $fast_packets" == *LOST* ]] && lost=1
  printf '%5d  %7s  %7s  %7s  %7s  %7s  %7s  %7s  %6s  %6s  %6s   %s\n' \
    "${#idle_ratios[@]}" "${idle_rates[-1]}" "${stream_rates[-1]}" "${direct_rates[-1]}" \
    "${queued_rates[-1]}" "${watch_rates[-1]}" "${clock_rates[-1]}" "${plain_rates[-1]}" \
    "${idle_ratios[-1]}" "${clock_ratios[-1]}" "${stream_ratios[-1]}" \
    "$stream_packets"
  printf '       raw %7s  raw/stream %6s   fast %7s  ticks %5s  own p99 %5s max %5s ms (wall %5s)   %s; %s\n' \
    "${raw_rates[-1]}" "${raw_ratios[-1]}" "${fast_rates[-1]}" "$(field ticks fast.out)" \
    "$(ms "$(field tick_cpu_p99_us fast.out)")" "${fast_max_ms[-1]}" \
    "$(ms "$(field tick_max_us fast.out)")" "$raw_packets" "$fast_packets"
}

# packets_verdict NAME INTERVAL_MS: every packet the logger of NAME.log sent while the
# program of NAME.out listened was counted: no sequence gap among the data packets,
# about the number the rate gives for the measured time (the program listens a little
# longer), and no more than the logger sent.
packets_verdict() {
  local counted data gaps sent want verdict=ok
  counted=$(field packets "$1.out")
  data=$(field data_packets "$1.out")
  gaps=$(field data_gaps "$1.out")
  sent=$(field packets_sent "$1.log")
  want=$((seconds * 1000 / $2 * 95 / 100))
  if ((gaps != 0 || data < want || counted > sent || counted < data)); then
    verdict=LOST
  fi
  echo "$counted/$sent, $data data, $gaps gaps: $verdict"
}

idle_rates=() stream_rates=() direct_rates=() queued_rates=() watch_rates=() clock_rates=()
plain_rates=() idle_ratios=() stream_ratios=() clock_ratios=() raw_rates=() fast_rates=()
raw_ratios=() fast_max_ms=()
lost=0
echo "CPU ms per wall second; $rounds round(s) of $seconds s"
echo "round     idle   stream   direct   queued  q+watch    clock  no port  idle/   idle/   stream/  stream packets"
echo "                                                                       direct  clock   idle     counted/sent"
for _ in $(seq "$rounds"); do round; done
idle_ratio=$(median 3 "${idle_ratios[@]}")
stream_ratio=$(median 3 "${stream_ratios[@]}")
clock_ratio=$(median 3 "${clock_ratios[@]}")
raw_ratio=$(median 3 "${raw_ratios[@]}")
fast_rate=$(median 2 "${fast_rates[@]}")
fast_max=$(printf '%s\n' "${fast_max_ms[@]}" | sort -g | tail -1)
printf 'median  %7s  %7s  %7s  %7s  %7s  %7s  %7s  %6s  %6s  %6s\n' \
  "$(median 2 "${idle_rates[@]}")" "$(median 2 "${stream_rates[@]}")" \
  "$(median 2 "${direct_rates[@]}")" "$(median 2 "${queued_rates[@]}")" \
  "$(median 2 "${watch_rates[@]}")" "$(median 2 "${clock_rates[@]}")" \
  "$(median 2 "${plain_rates[@]}")" "$idle_ratio" "$clock_ratio" "$stream_ratio"
printf '       raw %7s  raw/stream %6s   fast %7s  slowest own tick of all rounds %s ms\n' \
  "$(median 2 "${raw_rates[@]}")" "$raw_ratio" "$fast_rate" "$fast_max"
echo "idle: bench_idle_host, logger port open, logger silent; stream: the same against a"
echo "  logger streaming at 9600 baud; direct, queued: a bare Qt program with one 5 ms"
echo "  precise timer connected directly or queued; q+watch: queued, and a read notifier"
echo "  on a silent pty; clock: direct, its window showing the time, its text set once a"
echo "  second (for reference, no goal); no port: kvhost as a person starts it, from /proc"
echo "  at ${hz} Hz; raw: the stream program with the raw display on, showing the logger's"
echo "  bytes; fast: the same against a logger at 115200 baud sending a 400-byte record"
echo "  every 60 ms: its 5 ms ticks, the 99th percentile and the slowest of the program's"
echo "  own time in a tick (its thread's processor time) and the slowest in wall time"
met=0
verdict() {  # verdict NAME RATIO GOAL
  if awk -v r="$2" -v g="$3" 'BEGIN { exit !(r <= g) }'; then
    echo "median $1 $2 (goal <= $3): met"
  else
    echo "median $1 $2 (goal <= $3): NOT met"
    met=1
  fi
}
verdict "idle/direct" "$idle_ratio" 1.2
echo "median idle/clock $clock_ratio (no goal: the program against the bare timer showing a clock)"
verdict "stream/idle" "$stream_ratio" 1.5
verdict "raw/stream" "$raw_ratio" 1.3
if awk -v r="$fast_rate" 'BEGIN { exit !(r < 60) }'; then
  echo "median fast $fast_rate ms a second (goal < 60): met"
else
  echo "median fast $fast_rate ms a second (goal < 60): NOT met"
  met=1
fi
if awk -v m="$fast_max" 'BEGIN { exit !(m <= 10) }'; then
  echo "slowest 5 ms tick of fast, the program's own time, $fast_max ms (goal <= 10 in every round): met"
else
  echo "slowest 5 ms tick of fast, the program's own time, $fast_max ms (goal <= 10 in every round): NOT met"
  met=1
fi
if ((lost)); then
  echo "the program did not count every streamed packet in every round: NOT met"
  met=1
fi
exit "$met"
