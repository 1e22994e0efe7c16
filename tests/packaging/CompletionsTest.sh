#!/usr/bin/env bash
# The shell completions of corvalen-cli offer every command and every option that its help
# lists, each command's options after that command, and the right files and folders, as bash,
# fish and zsh complete them.
# Usage: CompletionsTest.sh CORVALEN-CLI SOURCE-DIR
set -uo pipefail
cli=$1
completions=$2/dist/completions
source "$(dirname "$0")/CliHelp.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir Card
touch Car.xml Cat.mp3

commands=$(help_commands)
globals=$(help_global_options | grep -vx -- '--')
[ -n "$commands" ] || fail "corvalen-cli --help lists no command"

# Fails unless every word of $2 is among the lines of $3; $1 names the case.
expect_all() {
    local word
    for word in $2; do
        grep -qxF -- "$word" <<<"$3" || fail "$1 does not offer '$word' (offers: $(echo $3))"
    done
}
# Fails unless the lines of $3 are exactly the words of $2.
expect_exactly() {
    [ "$(tr ' ' '\n' <<<"$2" | sort)" = "$(sort <<<"$3")" ] ||
        fail "$1 offers '$(echo $3)', not '$2'"
}

# bash: the completion function, called as bash calls it, with the words typed so far.
bash_offers() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
        _corvalen_cli; printf "%s\n" "${COMPREPLY[@]}"' bash "$completions/corvalen-cli.bash" "$@" \
        2>>"$scratch/errors"
}
expect_all "bash after corvalen-cli" "$commands $globals" "$(bash_offers corvalen-cli '')"
for command in $commands; do
    expect_all "bash after '$command'" "$(help_command_options "$command") --help" \
        "$(bash_offers corvalen-cli "$command" -)"
done
expect_exactly "bash for the list of sync" "Car.xml Card" "$(bash_offers corvalen-cli sync C)"
expect_exactly "bash for the folder of sync" "Card" \
    "$(bash_offers corvalen-cli sync --all Car.xml C)"
expect_exactly "bash for the files of info" "Car.xml Card Cat.mp3" \
    "$(bash_offers corvalen-cli info -- C)"

# fish: what it completes for a command line.
if command -v fish >/dev/null; then
    fish_offers() {
        fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$completions/corvalen-cli.fish" \
            "$1" 2>>"$scratch/errors" | cut -f1
    }
    expect_all "fish after corvalen-cli" "$commands" "$(fish_offers 'corvalen-cli ')"
    expect_all "fish after corvalen-cli -" "$globals" "$(fish_offers 'corvalen-cli -')"
    for command in $commands; do
        expect_all "fish after '$command'" "$(help_command_options "$command") --help" \
            "$(fish_offers "corvalen-cli $command -")"
    done
    expect_exactly "fish for the list of sync" "Car.xml Card/" "$(fish_offers 'corvalen-cli sync C')"
    expect_exactly "fish for the folder of sync" "Card/" \
        "$(fish_offers 'corvalen-cli sync --all Car.xml C')"
else
    echo "fish is not installed: its completion is not tried"
fi

# zsh: what it completes for each command line, asked all at once (a zsh starts slowly).
if command -v zsh >/dev/null; then
    zsh_lines=("corvalen-cli " "corvalen-cli -" "corvalen-cli sync C" "corvalen-cli sync --all Car.xml C")
    for command in $commands; do
        zsh_lines+=("corvalen-cli $command -")
    done
    mapfile -t zsh_offers < <(timeout 120 zsh -f "$(dirname "$0")/ZshCompletions.zsh" "$completions" \
        "${zsh_lines[@]}" 2>>"$scratch/errors")
    zsh_offer() { tr ' ' '\n' <<<"${zsh_offers[$1]:-}"; }
    expect_all "zsh after corvalen-cli" "$commands" "$(zsh_offer 0)"
    expect_all "zsh after corvalen-cli -" "$globals" "$(zsh_offer 1)"
    expect_exactly "zsh for the list of sync" "Car.xml Card" "$(zsh_offer 2)"
    expect_exactly "zsh for the folder of sync" "Card" "$(zsh_offer 3)"
    index=4
    for command in $commands; do
        expect_all "zsh after '$command'" "$(help_command_options "$command") --help" "$(zsh_offer $index)"
        index=$((index + 1))
    done
else
    echo "zsh is not installed: its completion is not tried"
fi

[ -s "$scratch/errors" ] && fail "the shells reported errors: $(sort -u "$scratch/errors")"
[ "$failures" -eq 0 ] || exit 1
echo "The completions offer every command and option of the help."
