# Sourced by the bench scripts, after they set $root.
# bench_seconds DEFAULT [ARG] sets $seconds to ARG (DEFAULT when not given), a whole
# number of seconds, or gives the script's usage and exits 2.
# bench_build TARGET... builds the targets in $build (BUILD, else build/bench-release,
# configured RelWithDebInfo when missing).
# scratch_folder NAME makes a scratch folder of its own ($work), in which the programs
# then run on the offscreen platform, and at exit stops the processes still listed in
# $pids and removes the folder.
bench_seconds() {
  seconds=${2:-$1}
  if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
  fi
}

bench_build() {
  build=${BUILD:-$root/build/bench-release}
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j3 --target "$@" >/dev/null
}

scratch_folder() {
  work=$(mktemp -d "/tmp/kvhost-$1-XXXXXX")
  pids=()  # the processes started and not yet waited for
  trap scratch_cleanup EXIT
  export QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  cd "$work"
}

scratch_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
