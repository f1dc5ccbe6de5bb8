#!/usr/bin/env bash
# Checks that the folders of src/ include each other only the way HACKING.md's layer
# rule says ("Which way the subsystems call"): every #include "folder/..." of ours is
# looked up in the table below. Prints each include that breaks the rule; exits 1 if any.
set -euo pipefail
src="${1:-$(cd "$(dirname "$0")/../src" && pwd)}"

# What each folder may include besides itself. A name with a slash is one header
# (or, for config/HostSetupFile.cpp, one file that may include more).
allowed() {
  case "$1" in
    toolkit | platform) echo "" ;;
    link) echo "platform toolkit" ;;
    forms) echo "toolkit link platform config/SetupCodes.h" ;;
    monitor) echo "forms toolkit link platform config/SetupCodes.h datafiles/RecordingTypes.h" ;;
    config) echo "monitor forms toolkit link platform" ;;
    datafiles) echo "config monitor forms toolkit link platform" ;;
    app) echo "config datafiles monitor forms toolkit link platform" ;;
    qtview) echo "app config datafiles monitor forms toolkit link platform" ;;
    *) echo "" ;;
  esac
}
# The one file that keeps every subsystem's settings.
allowed_file() {
  case "$1" in
    config/HostSetupFile.cpp) echo "app/MainLoop.h datafiles" ;;
    *) echo "" ;;
  esac
}

bad=0
while IFS= read -r file; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  [ "$folder" = "$rel" ] && continue  # main.cpp: above every layer
  while IFS= read -r inc; do
    target="${inc%%/*}"
    [ "$target" = "$folder" ] && continue
    [ -d "$src/$target" ] || continue  # a system or Qt header
    ok=0
    for a in $(allowed "$folder") $(allowed_file "$rel"); do
      if [ "$a" = "$target" ] || [ "$a" = "$inc" ]; then ok=1; fi
    done
    if [ $ok = 0 ]; then
      echo "$rel includes $inc"
      bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" -name '*.cpp' -o -name '*.h' | sort)
exit $bad
