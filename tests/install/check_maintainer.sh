#!/usr/bin/env bash
# check_maintainer.sh SOURCE_DIR CMAKE: configures the project afresh as
# builders with and without an identity of their own would, and checks the
# maintainer the Debian package and its changelog name. A builder with no
# DEBFULLNAME, DEBEMAIL or EMAIL and a checkout without a git identity (a
# fresh machine) gets the project's default maintainer, so cpack never stops
# for want of one.
set -euo pipefail
source_dir=$1
cmake=${2:-cmake}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Nobody's identity: an empty home, no global or system git settings, and a
# repository of no one's in place of the checkout's.
mkdir -p "$scratch/home"
git init -q --bare "$scratch/nobody.git"
nobody=(env -u DEBFULLNAME -u DEBEMAIL -u EMAIL HOME="$scratch/home" GIT_CONFIG_GLOBAL=/dev/null
    GIT_CONFIG_NOSYSTEM=1 GIT_DIR="$scratch/nobody.git")
build=$scratch/build

# expect_maintainer CASE EXPECTED OVERRIDE [VAR=VALUE...]: configures with the
# given -DLUMORIA_PACKAGE_MAINTAINER (empty: none) and environment.
expect_maintainer()
{
    local case=$1 expected=$2 override=$3
    shift 3
    "${nobody[@]}" "$@" "$cmake" -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DLUMORIA_PACKAGE_MAINTAINER="$override" >"$scratch/configure.log" 2>&1 || {
        cat "$scratch/configure.log"
        fail "$case: the configure failed"
    }
    local contact
    contact=$(sed -n 's/^set(CPACK_PACKAGE_CONTACT "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
    [ "$contact" = "$expected" ] || fail "$case: the package's maintainer is \"$contact\", not \"$expected\""
    grep -qF -- " -- $expected  " "$build/dist/changelog" ||
        fail "$case: the changelog is not signed by \"$expected\": $(tail -n 1 "$build/dist/changelog")"
}

expect_maintainer "no identity at all" "The Lumoria developers <developers@lumoria.invalid>" ""
expect_maintainer "Debian's variables" "Dee Builder <dee@builder.test>" "" DEBFULLNAME="Dee Builder" \
    DEBEMAIL=dee@builder.test
expect_maintainer "EMAIL for want of DEBEMAIL" "Dee Builder <mail@builder.test>" "" DEBFULLNAME="Dee Builder" \
    EMAIL=mail@builder.test
expect_maintainer "named on the command line" "Cee Packer <cee@packer.test>" "Cee Packer <cee@packer.test>" \
    DEBFULLNAME="Dee Builder" DEBEMAIL=dee@builder.test
# The builder's own identity counts again once the override is cleared.
expect_maintainer "the override cleared" "The Lumoria developers <developers@lumoria.invalid>" ""

echo "maintainer check passed"
