# Tab completion of corvalen-cli in bash: the commands, each command's options, and at each
# argument the files or folders it takes (sync lists, a destination folder, audio files).

_corvalen_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local -A options=(
        [info]=""
        [add]="--artist-folders --album-folders --flat"
        [list]="--paths"
        [sync]="--profile --keep-names --ascii-names --all --playlists --cover-file --cover-size
                --keep-order --remove-stale --skip-missing --dry-run --convert-to --quality
                --keep-formats"
        [export]="--legacy-encoding --utf8"
    )
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "info add list sync export -h --help -V --version" \
            -- "$cur")
        return
    fi
    local command=${COMP_WORDS[1]}
    [[ -v "options[$command]" ]] || return
    # The options that take a value, and what the value is.
    case $command:${COMP_WORDS[COMP_CWORD - 1]} in
    sync:--profile)
        mapfile -t COMPREPLY < <(compgen -W "phone rockbox car card" -- "$cur")
        return
        ;;
    sync:--cover-file | sync:--cover-size) return ;;
    sync:--convert-to)
        mapfile -t COMPREPLY < <(compgen -W "mp3 opus aac none" -- "$cur")
        return
        ;;
    sync:--quality)
        mapfile -t COMPREPLY < <(compgen -W "V0 V2 V4 128k 160k 192k 256k 320k" -- "$cur")
        return
        ;;
    sync:--keep-formats)
        mapfile -t COMPREPLY < <(compgen -W "mp3,aac,vorbis,opus mp3,aac,vorbis,opus,flac none" \
            -- "$cur")
        return
        ;;
    esac

    # Which operand the word is: options do not count, and after "--" every word is one.
    local index word operand=0 ended=0
    for ((index = 2; index < COMP_CWORD; index++)); do
        word=${COMP_WORDS[index]}
        if ((!ended)) && [[ $word == --profile || $word == --cover-file || $word == --cover-size ||
            $word == --convert-to || $word == --quality || $word == --keep-formats ]]; then
            index=$((index + 1))
        elif ((ended)) || [[ $word != -* || $word == - ]]; then
            operand=$((operand + 1))
        elif [[ $word == -- ]]; then
            ended=1
        fi
    done
    if ((!ended)) && [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${options[$command]} -h --help --" -- "$cur")
        return
    fi

    local kind
    case $command:$operand in
    info:*) kind=files ;;
    add:0 | list:0 | sync:0 | export:0) kind=lists ;;
    add:*) kind=files ;;
    sync:1) kind=folders ;;
    export:1) kind=files ;;
    *) return ;;
    esac
    compopt -o filenames 2>/dev/null
    case $kind in
    files) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
    folders) mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
    # Sync lists, and the folders on the way to them.
    lists) mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X '!*.[xX][mM][lL]' -- "$cur") ;;
    esac
}
complete -F _corvalen_cli corvalen-cli
