# Sourced by the bench scripts. scratch_folder NAME makes a scratch folder of its own
# ($work), in which the programs then run on the offscreen platform, and at exit stops
# the processes still listed in $pids and removes the folder.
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
