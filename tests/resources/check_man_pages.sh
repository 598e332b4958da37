#!/usr/bin/env bash
# check_man_pages.sh MAN_DIR [VOK_CLI [VOK_EDITOR]]
#
# The manual pages format without a warning from man, and they describe
# every command and option the programs' --help lists: each vok-cli command
# has a subsection of its own, each option of either program appears in its
# page. A program that was not built is left out.
set -euo pipefail

man_dir=$1
cli=${2:-}
editor=${3:-}

if ! command -v man >/dev/null 2>&1; then
    echo "SKIPPED: man is not installed (bash scripts/install-deps.sh installs man-db)"
    exit 77
fi

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}

for page in "$man_dir"/*.1; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot format $page"
    [[ -z $warnings ]] || fail "man warns about $(basename "$page"): $warnings"
done

# The page as a reader sees it, in plain ASCII.
rendered() {
    LC_ALL=C MANWIDTH=200 man -l "$man_dir/$1" 2>/dev/null
}

# Every --long option (and -o) named in a help text must appear in the page.
check_options() { # PAGE HELP_TEXT
    local page=$1 help=$2 text option
    text=$(rendered "$page")
    while IFS= read -r option; do
        grep -qF -- "$option" <<<"$text" || fail "$page does not describe $option"
    done < <(grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' <<<"$help" |
        sed -E 's/^[^-]*//' | sort -u)
}

if [[ -n $cli ]]; then
    help=$("$cli" --help)
    check_options vok-cli.1 "$help"
    # The commands: "  NAME ARGUMENTS" lines under "Commands:".
    while IFS= read -r command; do
        grep -qxF ".SS $command" "$man_dir/vok-cli.1" || fail "vok-cli.1 has no subsection for the command $command"
        rendered vok-cli.1 | grep -qE "^ +vok-cli $command " ||
            fail "vok-cli.1 does not show how $command is called"
    done < <(sed -n '/^Commands:/,/^$/p' <<<"$help" | sed -nE 's/^  ([a-z][a-z-]*) .*/\1/p')
fi

if [[ -n $editor ]]; then
    help=$(QT_QPA_PLATFORM=offscreen "$editor" --help)
    check_options vok-editor.1 "$help"
fi

if ((failed)); then
    exit 1
fi
echo "manual pages: no warnings, every command and option described"
