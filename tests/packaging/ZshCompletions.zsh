# Usage: zsh -f ZshCompletions.zsh FOLDER COMMAND-LINE...
# Completes each command line given with the completion functions in the folder $1, in one
# interactive zsh on a pseudo-terminal, and prints one line per command line: the matches
# offered, separated by blanks.
setopt extended_glob
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "fpath=(${(q)1} \$fpath); autoload -U compinit; compinit -u -D"
# Each match added is printed after a marker, and a last marker when the completion is done
# (the markers are split in the commands, so that their echo holds none).
zpty -w z 'compadd() { local -a m; builtin compadd -O m "$@"; builtin compadd "$@"; print -rn -- ${m/#/"<<""M>>"} >/dev/tty }'
zpty -w z '__finish() { print -rn -- "<<""END>>" >/dev/tty }'
zpty -w z '__complete() { comppostfuncs=(__finish); _main_complete }'
zpty -w z 'zle -C __complete complete-word __complete; bindkey "^X" __complete'
local line out
for line in ${@[2,-1]}; do
    # Complete, read up to the end marker, then drop the line.
    zpty -n -w z "$line"$'\C-x'
    zpty -r z out '*<<END>>*' || exit 1
    zpty -n -w z $'\C-e\C-u'
    local -a parts=(${(s:<<M>>:)${out%%"<<END>>"*}})
    print -r -- ${(u)${parts[2,-1]}%%[[:space:]]#}
done
zpty -d z
