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

declare -A floor_of
for i in "${!FLOORS[@]}"; do
  for room in ${FLOORS[$i]}; do floor_of[$room]=$i; done
done

failed=0
for dir in "$src"/*/; do
  room=$(basename "$dir")
  if [ -z "${floor_of[$room]+set}" ]; then
    echo "$src/$room: a room on no floor (add it to FLOORS in $0)"
    failed=1
    continue
  fi
  floor=${floor_of[$room]}
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    include=${rest#*:}
    include=${include#"${include%%[![:space:]]*}"}
    target=$(sed -nE 's/^#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/p' <<<"$include")
    toolkit=$(sed -nE 's/^#[[:space:]]*include[[:space:]]*[<"](forms\.h|X11\/).*/\1/p' <<<"$include")
    if [ -n "$toolkit" ] && [ "$room" != ui ]; then
      echo "$file:$line: $include"
      failed=1
    elif [ -n "$target" ]; then
      if [ -z "${floor_of[$target]+set}" ] || [ "${floor_of[$target]}" -gt "$floor" ]; then
        echo "$file:$line: $include"
        failed=1
      fi
    fi
  done < <(grep -rnE --include='*.h' --include='*.cc' '^#[[:space:]]*include' "${dir%/}")
done

if [ "$failed" -ne 0 ]; then
  echo "A room includes only its own floor and the floors below it (floors in $0)." >&2
  exit 1
fi
