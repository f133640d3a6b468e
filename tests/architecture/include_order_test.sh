#!/usr/bin/env bash
# The include check finds every include against the order in a small tree
# made to break it, and nothing else there.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
found=$("$here/include_order.sh" "$here/upward_tree")
status=$?
if [ $status -ne 1 ]; then
  echo "the check exited $status on a tree with upward includes" >&2
  exit 1
fi
diff <(sort "$here/upward_tree/refused.txt") <(printf '%s\n' "$found" | sort)
