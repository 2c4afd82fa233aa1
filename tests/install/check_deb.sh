#!/usr/bin/env bash
# check_deb.sh BUILD_DIR CPACK [HARDENED]: makes the Debian package from the
# build, checks its control fields (dependencies found by dpkg-shlibdeps) and
# contents, runs lintian over it (no errors; built hardened unless HARDENED is
# 0, as in the sanitizer build), unpacks it into a fresh root and runs the
# unpacked lumoria and lumoria-cli.
set -euo pipefail
build=$1
cpack=${2:-cpack}
hardened=${3:-1}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

(cd "$build" && "$cpack" -G DEB -B "$scratch/package") >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log"
    fail "cpack -G DEB"
}
shopt -s nullglob
debs=("$scratch"/package/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]:-none}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = lumoria ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
# Versioned library dependencies come only from dpkg-shlibdeps; the plugins
# loaded at run time are named by hand.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6multimedia6 \
    libqt6printsupport6; do
    [[ ", $depends," == *", $library (>= "* ]] || fail "Depends lacks a versioned $library: $depends"
done
for plugin in libqt6sql6-sqlite libqt6svg6; do
    [[ ", $depends," == *", $plugin"[,\ ]* ]] || fail "Depends lacks $plugin: $depends"
done
repeated=$(sed 's/, */\n/g' <<<"$depends" | sed 's/ .*//' | sort | uniq -d)
[ -z "$repeated" ] || fail "Depends names $(xargs <<<"$repeated") more than once: $depends"
# No field names an address the project does not have.
fields=$(dpkg-deb -f "$deb")
if grep -n 'example\.org' <<<"$fields"; then fail "the control fields name example.org"; fi

# lintian, as Debian's archive would run it: no error (E:), and the programs
# built with Debian's hardening (checked string functions, bind now).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup-deps.sh installs it)"
status=0
lintian --display-info --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
unhardened='^E: '
[ "$hardened" = 0 ] || unhardened='^E: |^[EWI]: lumoria: hardening-'
if [ "$status" -ne 0 ] || grep -Eq "$unhardened" "$scratch/lintian.log"; then
    cat "$scratch/lintian.log" >&2
    fail "lintian reports errors or missing hardening"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
programs=$(ls "$root/usr/bin" | tr '\n' ' ')
[ "$programs" = "lumoria lumoria-cli " ] || fail "usr/bin holds: $programs"
copyright=$root/usr/share/doc/lumoria/copyright
[ -f "$copyright" ] || fail "no copyright file"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    fail "copyright is not in the machine-readable format"
grep -q '^License: GPL-3+' "$copyright" || fail "copyright names no GPL-3+ licence"
for file in doc/lumoria/changelog.gz applications/org.lumoria.Lumoria.desktop metainfo/org.lumoria.Lumoria.metainfo.xml \
    lumoria/NY-Lumo.mdb lumoria/ballpop.wav lumoria/nyqvhelp.htm man/man1/lumoria-cli.1.gz; do
    [ -f "$root/usr/share/$file" ] || fail "the package lacks usr/share/$file"
done

# The unpacked programs run where they lie; lumoria-cli finds its sample from there.
check_text_options "$root/usr/bin/lumoria" "$(dpkg-deb -f "$deb" Version)"
check_first_use "$root/usr/bin/lumoria-cli" "$root/usr/share/lumoria"

echo "package check passed: $(basename "$deb")"
