#!/usr/bin/env bash
# The Debian package that CPack builds: its name, its control fields, a
# dependency for every shared library the program links, the page font,
# and nothing in it but the program's own files.
#
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d /tmp/vellor-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp" >cpack.log 2>&1) ||
  fail "cpack: $(cat "$tmp/cpack.log")"
arch=$(dpkg --print-architecture)
deb=$tmp/vellor_0.5.890_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp")"
dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb cannot read the package"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vellor ] || fail "Package: $(field Package)"
[ "$(field Version)" = 0.5.890 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = text ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
[ "$(head -n1 <<<"$description")" = "print plain-text files with line numbers and frames" ] ||
  fail "Description: $description"
[ "$(wc -l <<<"$description")" -gt 3 ] || fail "no long description"

# Each library the executable needs comes from a package it depends on.
depends=$(field Depends)
# The package names of Depends, one a line, without their versions.
dependencies=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
has_dependency() { grep -qxF "$1" <<<"$dependencies"; }
for package in libwxgtk3.2-1 libwxbase3.2-1 libcups2 libcairo2 libgtk-3-0 fonts-urw-base35; do
  has_dependency "$package" || fail "Depends lacks $package: $depends"
done
recommends=$(field Recommends)
grep -q 'fonts-noto-cjk' <<<"$recommends" || fail "Recommends lacks fonts-noto-cjk: $recommends"
mkdir "$tmp/root"
dpkg-deb -x "$deb" "$tmp/root"
for soname in $(objdump -p "$tmp/root/usr/bin/vellor" | awk '/NEEDED/ {print $2}'); do
  # awk reads the whole list: leaving early would break ldconfig's pipe.
  library=$(ldconfig -p | awk -v so="$soname" '$1 == so && !found {print $NF; found = 1}')
  [ -n "$library" ] || fail "$soname is not found on this system"
  owner=$(dpkg -S "$(readlink -f "$library")" 2>/dev/null || dpkg -S "$library") ||
    fail "no package holds $library"
  package=${owner%%:*}
  has_dependency "$package" || fail "$soname comes from $package, which Depends lacks: $depends"
done

# The program's files, and nothing else (no tests, no benchmark).
files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected=$(printf '%s\n' ./usr/bin/vellor ./usr/share/applications/vellor.desktop \
  ./usr/share/icons/hicolor/48x48/apps/vellor.png ./usr/share/man/man1/vellor.1.gz \
  ./usr/share/vellor/main.xrc ./usr/share/vellor/vellor.png | sort)
[ "$files" = "$expected" ] || fail "the package holds: $files"
echo "$(basename "$deb"): fields, dependencies and files all right"
