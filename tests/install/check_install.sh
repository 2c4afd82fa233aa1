#!/usr/bin/env bash
# check_install.sh BUILD_DIR CMAKE: installs the build into a fresh prefix and
# checks what a user gets there: exactly the program's files, a valid desktop
# entry and AppStream metadata, icons, manual pages and completion that agree
# with lumoria-cli's own help, and both programs working from another folder.
set -euo pipefail
build=$1
cmake=${2:-cmake}
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
    cat "$scratch/install.log"
    fail "cmake --install"
}

app=org.lumoria.Lumoria
expected_files="bin/lumoria
bin/lumoria-cli
share/applications/$app.desktop
share/bash-completion/completions/lumoria-cli
share/doc/lumoria/changelog.gz
share/doc/lumoria/copyright
share/icons/hicolor/128x128/apps/$app.png
share/icons/hicolor/256x256/apps/$app.png
share/icons/hicolor/48x48/apps/$app.png
share/icons/hicolor/scalable/apps/$app.svg
share/lumoria/NY-Lumo.mdb
share/lumoria/ballpop.wav
share/lumoria/nyqvhelp.htm
share/man/man1/lumoria-cli.1.gz
share/man/man6/lumoria.6.gz
share/metainfo/$app.metainfo.xml"
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected_files" ] || fail "installed files differ:
$(diff <(echo "$expected_files") <(echo "$installed") || true)"

for size in 48 128 256; do
    kind=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png")
    [[ $kind == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "${size}px icon is: $kind"
done

desktop=$prefix/share/applications/$app.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_name" ] || fail "the desktop entry starts $exec_name, which is not installed"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "no icon named $icon_name"
grep -Eq '^Categories=.*\b(Game|Utility);' "$desktop" || fail "the desktop entry has no Game or Utility category"
grep -q '^Keywords=.' "$desktop" || fail "the desktop entry has no keywords"

metainfo=$prefix/share/metainfo/$app.metainfo.xml
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
# The metainfo, the desktop entry and the icons together, as software centres read them.
report=$(appstreamcli validate-tree --no-net --no-color "$prefix" 2>&1) || fail "appstreamcli validate-tree: $report"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" || fail "metainfo names another desktop entry"
grep -Eq '<release version="2\.1" date="[0-9]{4}-[0-9]{2}-[0-9]{2}"' "$metainfo" || fail "metainfo has no release 2.1 with a date"
# The home page and the screenshot are named only when the project's address
# is configured; the screenshot is the one this tree ships.
project_url=$(sed -n 's/^LUMORIA_PROJECT_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ -n "$project_url" ]; then
    grep -qF "<url type=\"homepage\">$project_url" "$metainfo" || fail "metainfo does not name $project_url"
    grep -q "<image>${project_url%/}/screenshots/main-window.png</image>" "$metainfo" ||
        fail "metainfo names another screenshot"
else
    ! grep -Eq '<url|<screenshot' "$metainfo" || fail "metainfo names an address the project does not have"
fi
shot=$(dirname "${BASH_SOURCE[0]}")/../../dist/screenshots/main-window.png
[[ $(file -b "$shot") == "PNG image data, "* ]] || fail "the tree has no screenshot of the main window"
if grep -n 'example\.org' "$metainfo" "$prefix/share/doc/lumoria/copyright"; then
    fail "the metadata names example.org"
fi
[ "$(zcat "$prefix/share/doc/lumoria/changelog.gz" | dpkg-parsechangelog -l- -SVersion)" = \
    "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    fail "the changelog's latest entry is not this version"

cli=$prefix/bin/lumoria-cli
commands=$("$cli" --help | sed -n '/^Commands:/,/^$/{/^  /s/^ *\([a-z-]*\).*/\1/p}')
[ -n "$commands" ] || fail "no commands in lumoria-cli --help"

# Every manual page renders without a warning; lumoria-cli's names every
# command and option the program has.
for page in man1/lumoria-cli.1 man6/lumoria.6; do
    warnings=$(zcat "$prefix/share/man/$page.gz" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
manual=$(zcat "$prefix/share/man/man1/lumoria-cli.1.gz" | sed 's/\\-/-/g')

# lumoria prints its options without a window, and lumoria(6) names each.
check_text_options "$prefix/bin/lumoria" "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
gui_manual=$(zcat "$prefix/share/man/man6/lumoria.6.gz" | sed 's/\\-/-/g')
for option in $("$prefix/bin/lumoria" --help | grep -E '^ +-' | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$gui_manual" || fail "lumoria(6) does not name $option"
done

# The dates history prints are written in the form lumoria-cli(1) gives for it.
first=$(HOME=$scratch/dates-user "$cli" history --db "$prefix/share/lumoria/NY-Lumo.mdb" | sed -n 's/^first\t//p')
case $first in
[0-9]/*/[0-9][0-9][0-9][0-9] | [0-9][0-9]/*/[0-9][0-9][0-9][0-9]) form=M/D/YYYY ;;
[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]) form=YYYY-MM-DD ;;
*) fail "history printed the first date as \"$first\"" ;;
esac
sed -n '/^\.B history/,/^\.TP/p' <<<"$manual" | grep -qF "$form" ||
    fail "lumoria-cli(1) does not say that history prints dates as $form"

# Completion: the commands and each command's options, as the program lists them.
source "$prefix/share/bash-completion/completions/lumoria-cli"
complete_words()
{
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _lumoria_cli
    printf '%s\n' "${COMPREPLY[@]}"
}
offered=$(complete_words lumoria-cli "")
for command in $commands; do
    grep -qx "$command" <<<"$offered" || fail "completion does not offer the command $command"
    grep -q "^\.B $command\b" <<<"$manual" || fail "the manual page does not describe $command"
    options=$("$cli" "$command" --help | grep -E '^ +-' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
    offered_options=$(complete_words lumoria-cli "$command" --)
    for option in $options; do
        grep -qx -- "$option" <<<"$offered_options" ||
            fail "completion does not offer $option for $command (offers: $offered_options)"
        [[ $option == --help* ]] || grep -qF -- "$option" <<<"$manual" ||
            fail "the manual page does not name $option"
    done
done
[ "$(complete_words lumoria-cli pick "")" = $'quick\nsuper' ] || fail "pick does not complete its kinds"
[ -z "$(complete_words lumoria-cli pick quick "")" ] || fail "pick offers a second kind"
[ "$(complete_words lumoria-cli backtest --method s)" = super ] || fail "--method does not complete"
mkdir -p "$scratch/completion" && touch "$scratch/completion/NY-Lumo.mdb"
(cd "$scratch/completion" && [ "$(complete_words lumoria-cli history --db NY)" = NY-Lumo.mdb ]) ||
    fail "--db does not complete file names"
(cd "$scratch/completion" && [ "$(complete_words lumoria-cli history --db = NY)" = NY-Lumo.mdb ]) ||
    fail "--db=PATH does not complete file names"

# lumoria-cli from another folder, as a new user.
check_first_use "$cli" "$prefix/share/lumoria"

# lumoria started as from the menu: not in the folder of a history, a new user.
home=$scratch/menu-user
mkdir -p "$home" "$scratch/menu-folder"
(cd "$scratch/menu-folder" && exec env -u XDG_DATA_HOME -u LUMORIA_DATA_DIR HOME="$home" \
    QT_QPA_PLATFORM=offscreen "$prefix/bin/lumoria") >"$scratch/gui.log" 2>&1 &
gui=$!
copied=$home/.local/share/lumoria/NY-Lumo.mdb
for _ in $(seq 300); do
    [ -f "$copied" ] && break
    kill -0 "$gui" 2>/dev/null || break
    sleep 0.1
done
running=yes
kill -0 "$gui" 2>/dev/null || running=no
kill "$gui" 2>/dev/null || true
wait "$gui" 2>/dev/null || true
[ "$running" = yes ] || fail "lumoria ended by itself: $(cat "$scratch/gui.log")"
cmp -s "$copied" "$prefix/share/lumoria/NY-Lumo.mdb" || fail "lumoria did not copy the sample to its data folder"
[ -z "$(ls -A "$scratch/menu-folder")" ] || fail "lumoria wrote into its working folder"

echo "install check passed: $prefix"
