# Sourced by the packaging tests: what `corvalen-cli --help` and each command's help list.
# Set `cli` to the program first.

# The commands of the help's "Commands:" part, one a line.
help_commands() {
    "$cli" --help | awk '/^Commands:/ { inside = 1; next } /^$/ { inside = 0 }
        inside && /^  [a-z]/ { print $1 }'
}

# The options of command $1 as its help lists them: the options in its part of "Commands:".
help_command_options() {
    "$cli" "$1" --help | awk -v command="$1" '/^Commands:/ { inside = 1; next } /^$/ { inside = 0 }
        inside && /^  [a-z]/ { mine = ($1 == command) } inside && mine' |
        grep -oE -- '(^|[[ |(])--?[a-zA-Z][a-zA-Z0-9-]*' | grep -oE -- '--?[a-zA-Z][a-zA-Z0-9-]*' |
        sort -u
}

# The options of the help's "Options:" part ("--" included).
help_global_options() {
    "$cli" --help | awk '/^Options:/ { inside = 1; next } /^$/ { inside = 0 } inside' |
        grep -oE -- '(^|[ ,])(--?[a-zA-Z][a-zA-Z0-9-]*|--)([ ,]|$)' | tr -d ' ,' | sort -u
}

# Reports a failed check and counts it.
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
