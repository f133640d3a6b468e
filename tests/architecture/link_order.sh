#!/usr/bin/env bash
# Refuses a call against the order of src/'s folders. The static library of
# each folder may use what it defines and what the libraries below it
# define (as vellor_folder_library in the top CMakeLists.txt lists them);
# every library ends in one link, so a call into a higher folder, declared
# by hand, would link without a word. Here, a symbol a library needs that a
# library it does not link defines is refused.
#
#   link_order.sh SOURCE_ROOT ARCHIVE_DIR
# ARCHIVE_DIR holds libvellor_<folder>.a for every folder. Prints each
# refused symbol (demangled) and exits 1; exits 0 when there is none.
set -euo pipefail
root=${1:?usage: link_order.sh SOURCE_ROOT ARCHIVE_DIR}
archives=${2:?usage: link_order.sh SOURCE_ROOT ARCHIVE_DIR}

# shellcheck source=folder_order.sh
. "$(dirname "$0")/folder_order.sh" "$root"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in "${!allowed[@]}"; do
  archive=$archives/libvellor_$folder.a
  [ -f "$archive" ] || { echo "no $archive" >&2; exit 2; }
  nm -g --undefined-only "$archive" | awk 'NF == 2 && $1 == "U" { print $2 }' |
    sort -u >"$work/$folder.needs"
  # Strong definitions only: an inline function or a template is defined
  # weakly wherever it is used.
  nm -g --defined-only "$archive" | awk 'NF == 3 && $2 ~ /^[TDBRG]$/ { print $3 }' |
    sort -u >"$work/$folder.defines"
done

status=0
for folder in "${!allowed[@]}"; do
  for other in "${!allowed[@]}"; do
    case " ${allowed[$folder]} " in *" $other "*) continue ;; esac
    while IFS= read -r symbol; do
      echo "$folder uses $(echo "$symbol" | c++filt) of $other, a folder it does not link"
      status=1
    done < <(comm -12 "$work/$folder.needs" "$work/$other.defines")
  done
done
exit $status
