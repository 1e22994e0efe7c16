#!/usr/bin/env bash
# The manual pages are kept with the program: every command and option that corvalen-cli's
# help lists (the general help and each command's) is described in corvalen-cli(1), each
# command's options in that command's part, and both pages render without a warning.
# Usage: ManPagesTest.sh CORVALEN-CLI SOURCE-DIR
set -uo pipefail
cli=$1
pages=$2/dist/man
source "$(dirname "$0")/CliHelp.sh"
if ! command -v man >/dev/null || ! command -v groff >/dev/null; then
    echo "SKIP: man and groff are needed to render the pages"
    exit 77
fi

for page in "$pages"/corvalen.1 "$pages"/corvalen-cli.1; do
    # The check lintian makes.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings: $warnings"
done

# The page as plain text, on lines long enough that no option is broken.
text=$(groff -man -Tascii -rLL=300n -rHY=0 -P-cbou "$pages/corvalen-cli.1" 2>/dev/null)
commands=$(help_commands)
[ -n "$commands" ] || fail "corvalen-cli --help lists no command"

# The lines of the COMMANDS section that describe `command`, from its heading to the next.
command_part() {
    awk -v command="$1" -v all="$(echo $commands)" '
        BEGIN { n = split(all, names, " "); for (i = 1; i <= n; i++) known[names[i]] = 1 }
        /^[A-Z]/ { section = $0; mine = 0; next }
        section == "COMMANDS" && /^       [a-z]/ && known[$1] { mine = ($1 == command) }
        mine' <<<"$text"
}

has_word() { grep -qE -- "(^|[^a-zA-Z0-9-])$2([^a-zA-Z0-9-]|$)" <<<"$1"; }

for command in $commands; do
    part=$(command_part "$command")
    if [ -z "$part" ]; then
        fail "corvalen-cli.1 has no part for the command '$command'"
        continue
    fi
    has_word "$(sed -n '/^SYNOPSIS/,/^[A-Z]/p' <<<"$text")" "corvalen-cli $command" ||
        fail "the SYNOPSIS of corvalen-cli.1 lacks the command '$command'"
    for option in $(help_command_options "$command"); do
        has_word "$part" "$option" || fail "corvalen-cli.1 lacks '$option' in the part of '$command'"
    done
done
for option in $(help_global_options); do
    has_word "$(sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$text")" "$option" ||
        fail "the OPTIONS of corvalen-cli.1 lack '$option'"
done

[ "$failures" -eq 0 ] || exit 1
echo "The manual pages describe every command and option of the help."
