#!/usr/bin/env bash
# Each room of src/ includes only itself, the rooms on its own floor and the rooms below it, and
# only src/ui includes the toolkit (forms.h, X11/). Prints every include that breaks the rule as
# "file:line: include" and fails; a directory of src/ missing from the floors below fails too.
#
# Usage: check_room_includes.sh [source directory, default: the src/ beside tests/]
#
# The floors, from the ground up; the rooms of one floor may include each other. ARCHITECTURE.md
# draws the same house from this list.
FLOORS=(
  "collections"
  "output"
  "seam"
  "logic"
  "display design paths"
  "lqn"
  "scenarios"
  "designfile"
  "controllers"
  "ui"
)

set -u
src=${1:-"$(dirname "$0")/../src"}
src=${src%/}
if [ ! -d "$src" ]; then
  echo "no source directory $src" >&2
  exit 2
fi

floors=$(printf '%s\n' "${FLOORS[@]}")
find "$src" -mindepth 1 -maxdepth 1 -type d | sort | while IFS= read -r dir; do
  find "$dir" -type f \( -name '*.h' -o -name '*.cc' \) | sort
done | xargs -r awk -v floors="$floors" -v src="$src" -v me="$0" '
  BEGIN {
    n = split(floors, lines, "\n")
    for (i = 1; i <= n; ++i) {
      m = split(lines[i], rooms, " ")
      for (j = 1; j <= m; ++j) floor_of[rooms[j]] = i
    }
    failed = 0
  }
  FNR == 1 {
    path = substr(FILENAME, length(src) + 2)
    room = substr(path, 1, index(path, "/") - 1)
    if (!(room in floor_of) && !(room in told)) {
      print src "/" room ": a room on no floor (add it to FLOORS in " me ")"
      told[room] = 1
      failed = 1
    }
  }
  /^#[ \t]*include/ {
    include = $0
    if (match(include, /[<"](forms\.h|X11\/)/) && room != "ui") {
      print FILENAME ":" FNR ": " include
      failed = 1
    } else if (match(include, /"[a-z_]+\//)) {
      target = substr(include, RSTART + 1, RLENGTH - 2)
      if (room in floor_of && (!(target in floor_of) || floor_of[target] > floor_of[room])) {
        print FILENAME ":" FNR ": " include
        failed = 1
      }
    }
  }
  END { exit failed }
'
status=$?
if [ "$status" -ne 0 ]; then
  echo "A room includes only its own floor and the floors below it (floors in $0)." >&2
  exit 1
fi
