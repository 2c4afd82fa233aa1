# Shared by the install checks: a scratch folder removed on exit, failure
# reports, and a run of an installed lumoria-cli as a new user would run it.

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# run_as_new_user HOME FOLDER PROGRAM ARGS...: runs from FOLDER with nothing of
# the caller's data folder settings; standard output and error go to
# $scratch/out and $scratch/err.
run_as_new_user()
{
    local home=$1 folder=$2
    shift 2
    mkdir -p "$home" "$folder"
    (cd "$folder" && env -u XDG_DATA_HOME -u LUMORIA_DATA_DIR HOME="$home" "$@") \
        >"$scratch/out" 2>"$scratch/err"
}

# check_first_use CLI SHARE: a new user's first "lumoria-cli history" from a
# folder without a history copies the installed sample into the user's data
# folder, says so on standard error only, and prints the sample's statistics;
# the second use copies nothing.
check_first_use()
{
    local cli=$1 share=$2 home=$scratch/new-user
    run_as_new_user "$home" "$scratch/elsewhere" "$cli" history --db "$share/NY-Lumo.mdb" ||
        fail "lumoria-cli history --db <installed sample>: $(cat "$scratch/err")"
    # Numbers drawn equally often are ranked in random order: the rows are compared sorted.
    local expected
    expected=$(sort "$scratch/out")
    [[ $(head -c 6 "$scratch/out") == games$'\t' ]] || fail "unexpected history output: $(head -c 80 "$scratch/out")"

    run_as_new_user "$home" "$scratch/elsewhere" "$cli" history ||
        fail "lumoria-cli history from another folder: $(cat "$scratch/err")"
    [ "$(sort "$scratch/out")" = "$expected" ] || fail "first use did not print the sample's statistics"
    local copied=$home/.local/share/lumoria/NY-Lumo.mdb
    grep -qF "Copied the sample history to $copied" "$scratch/err" ||
        fail "first use did not tell where the sample went: $(cat "$scratch/err")"
    cmp -s "$copied" "$share/NY-Lumo.mdb" || fail "the copy differs from the sample"
    [ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the working folder got files: $(ls -A "$scratch/elsewhere")"

    run_as_new_user "$home" "$scratch/elsewhere" "$cli" history || fail "second use: $(cat "$scratch/err")"
    [ "$(sort "$scratch/out")" = "$expected" ] || fail "second use printed something else"
    [ ! -s "$scratch/err" ] || fail "second use said: $(cat "$scratch/err")"
}

# check_text_options LUMORIA VERSION: "lumoria --help" and "--version" print
# and end with 0 without opening a window: with no display at all, and with
# one (offscreen), where a window would keep the program running.
check_text_options()
{
    local program=$1 version=$2 platform option
    for platform in none offscreen; do
        local environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
        [ "$platform" = none ] || environment+=(QT_QPA_PLATFORM="$platform")
        for option in --help -h --version -v; do
            local status=0
            "${environment[@]}" timeout 20 "$program" "$option" >"$scratch/out" 2>"$scratch/err" || status=$?
            [ "$status" -eq 0 ] ||
                fail "lumoria $option ($platform display) ended with $status: $(cat "$scratch/err")"
            case $option in
            --help | -h)
                grep -Eq '^Usage: [^ ]*lumoria ' "$scratch/out" && grep -q -- '--version' "$scratch/out" ||
                    fail "lumoria $option printed: $(cat "$scratch/out")"
                ;;
            *)
                [ "$(cat "$scratch/out")" = "Lumoria $version" ] ||
                    fail "lumoria $option printed: $(cat "$scratch/out")"
                ;;
            esac
        done
    done
}
