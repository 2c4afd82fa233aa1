#!/usr/bin/env bash
# check_manuals.sh SOURCE_DIR: the manual pages agree with the README where
# both describe the same thing: lumoria-cli's exit statuses (each status, and
# the commands named for it), and the window's menu entries for keeping the
# history, which lumoria(6) describes.
set -euo pipefail
source_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readme=$source_dir/README.md
cli_page=$source_dir/dist/lumoria-cli.1
gui_page=$source_dir/dist/lumoria.6

# The commands lumoria-cli(1) describes: ".B name" at the start of each item.
commands=$(sed -n '/^\.SH COMMANDS/,/^\.SH /s/^\.B \([a-z]*\).*/\1/p' "$cli_page" | sort -u)
[ -n "$commands" ] || fail "lumoria-cli(1) describes no commands"
is_command()
{
    grep -qx -- "$1" <<<"$commands"
}

# Reads "STATUS<TAB>words" lines; prints "STATUS: command ..." with the
# words that are commands, sorted.
statuses_of()
{
    local status words word
    while IFS=$'\t' read -r status words; do
        local named=()
        for word in $words; do
            if is_command "$word"; then named+=("$word"); fi
        done
        echo "$status:$( ((${#named[@]})) && printf '%s\n' "${named[@]}" | sort -u | xargs)"
    done
}

# README: "Exit statuses: 0 done; 1 nothing found (`find`), ...; 2 ...": the
# commands are the words in backquotes.
readme_statuses=$(awk '/^Exit statuses:/{p=1} p&&/^$/{exit} p' "$readme" | tr '\n' ' ' |
    sed 's/^Exit statuses: *//; s/; \([0-9]\) /\n\1 /g' |
    while read -r status text || [ -n "$status" ]; do
        printf '%s\t%s\n' "$status" "$(grep -o '`[a-z-]*`' <<<"$text" | tr -d '`' | xargs)"
    done | statuses_of)
[ -n "$readme_statuses" ] || fail "README.md has no \"Exit statuses:\" paragraph"

# lumoria-cli(1): ".TP", ".B STATUS", then its text: the commands are the
# words of the bold macro lines (".RB ( find ),", ".BR ticket ,").
page_statuses=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH [^E]/p' "$cli_page" |
    awk '/^\.B [0-9]+$/ { if (status != "") print status "\t" words; status = $2; words = ""; next }
         /^\.(B|BR|RB) / { $1 = ""; words = words " " $0 }
         END { if (status != "") print status "\t" words }' |
    sed 's/[(),.]/ /g' | statuses_of)
[ -n "$page_statuses" ] || fail "lumoria-cli(1) has no EXIT STATUS section"
[ "$page_statuses" = "$readme_statuses" ] || fail "the exit statuses of lumoria-cli(1) and README.md differ:
$(diff <(echo "$readme_statuses") <(echo "$page_statuses") || true)"

# lumoria(6) describes every window entry the README names for keeping the
# history ("**File → Import Results…**").
entries=$(grep -o '\*\*[A-Z][a-z]* → [^*]*\*\*' "$readme" | sed 's/^\*\*[A-Za-z]* → //; s/…\*\*$//; s/\*\*$//')
[ -n "$entries" ] || fail "README.md names no menu entries"
gui_text=$(groff -man -Tutf8 -P-cbou "$gui_page" 2>/dev/null | tr -s ' \n' '  ')
while IFS= read -r entry; do
    grep -qF -- "$entry" <<<"$gui_text" || fail "lumoria(6) does not describe \"$entry\""
done <<<"$entries"

echo "manual check passed: $(xargs <<<"$readme_statuses")"
