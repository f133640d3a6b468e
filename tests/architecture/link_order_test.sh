#!/usr/bin/env bash
# The link check finds a call into a folder a library does not link, made
# by a declaration written by hand (which no include check sees), and
# nothing else, in small libraries built here in the order of upward_tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

library() { # folder source
  printf '%s\n' "$2" >"$work/$1.cpp"
  "${CXX:-c++}" -c "$work/$1.cpp" -o "$work/$1.o"
  ar rc "$work/libvellor_$1.a" "$work/$1.o"
}
library platform 'int PlatformValue() { return 1; }'
library settings 'int PlatformValue(); int SettingValue() { return PlatformValue(); }'
library print 'int PlatformValue(); int JobValue(int); int PageValue() { return JobValue(PlatformValue()); }'
library jobs 'int PageValue(); int SettingValue(); int JobValue(int n) { return n + PageValue() + SettingValue(); }'

set +e
found=$("$here/link_order.sh" "$here/upward_tree" "$work")
status=$?
set -e
if [ $status -ne 1 ]; then
  echo "the check exited $status on libraries with an upward call" >&2
  exit 1
fi
diff <(echo "print uses JobValue(int) of jobs, a folder it does not link") <(printf '%s\n' "$found")
