#!/usr/bin/env bash
# Refuses an include against the order of src/'s folders: each folder may
# include its own headers and those of the folders it links (as
# vellor_folder_library in the top CMakeLists.txt lists them), named from
# the include root. A quoted include is found beside the including file
# before the include roots are searched, so "../settings/x.h" would reach a
# folder the roots hide; no include may climb with "..".
#
#   include_order.sh SOURCE_ROOT
# Prints each offending line and exits 1; exits 0 when there is none.
set -euo pipefail
root=${1:?usage: include_order.sh SOURCE_ROOT}

# shellcheck source=folder_order.sh
. "$(dirname "$0")/folder_order.sh" "$root"
# The entry point stands above every folder.
allowed[.]="${!allowed[*]}"

status=0
refuse() { echo "$1: $2"; status=1; }

for dir in "$root"/src/*/ "$root/src/"; do
  folder=$(basename "$dir")
  [ "$dir" = "$root/src/" ] && folder=.
  if [ -z "${allowed[$folder]+set}" ]; then
    refuse "$dir" "a folder that is no library of the build"
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    number=${rest%%:*}
    target=$(printf '%s\n' "${rest#*:}" | sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p')
    where="${file#"$root"/}:$number"
    case $target in
      */../*|../*|*/..) refuse "$where" "includes \"$target\", which climbs out of the include root"; continue ;;
    esac
    top=${target%%/*}
    [ "$top" = "$target" ] && top=
    # Only our own folders are checked; system and library headers pass.
    [ -n "$top" ] && [ -n "${allowed[$top]+set}" ] && [ "$top" != . ] || continue
    case " ${allowed[$folder]} " in
      *" $top "*) ;;
      *) refuse "$where" "$folder includes \"$target\", a folder it does not link" ;;
    esac
  done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include' "$dir"*.cpp "$dir"*.h 2>/dev/null || true)
done
exit $status
