# Tab completion of corvalen-cli in fish: the commands, each command's options, and at each
# argument the files or folders it takes (sync lists, a destination folder, audio files).

# How many operands the command line holds after the command, up to the word being completed:
# options do not count, and after "--" every word is one.
function __corvalen_cli_operands
    set -l words (commandline -opc)
    set -l count 0
    set -l ended 0
    set -l value 0
    for word in $words[3..-1]
        if test $value = 1
            # The value of an option that takes one is no operand.
            set value 0
        else if test $ended = 0; and contains -- $word --profile --cover-file --cover-size --convert-to --quality --keep-formats
            set value 1
        else if test $ended = 1; or not string match -q -- '-?*' $word
            set count (math $count + 1)
        else if test $word = --
            set ended 1
        end
    end
    echo $count
end

# Whether the command is `command` and the word being completed is its operand number `index`
# (0 for the first).
function __corvalen_cli_operand -a command index
    __fish_seen_subcommand_from $command; and test (__corvalen_cli_operands) = $index
end

# The sync lists (.xml files) whose names start with the word being completed, and the folders
# on the way to them.
function __corvalen_cli_lists
    set -l token (string replace -r '^~' $HOME -- (commandline -ct))
    for path in $token*
        if test -d $path
            echo $path/
        else if string match -qir -- '\.xml$' $path
            echo $path
        end
    end
end

set -l commands info add list sync export
complete -c corvalen-cli -f

complete -c corvalen-cli -n "not __fish_seen_subcommand_from $commands" -a info \
    -d 'Print what Corvalen reads from each audio file as JSON'
complete -c corvalen-cli -n "not __fish_seen_subcommand_from $commands" -a add \
    -d 'Add audio files, playlists and folders to a sync list'
complete -c corvalen-cli -n "not __fish_seen_subcommand_from $commands" -a list \
    -d 'Print a sync list as a tree'
complete -c corvalen-cli -n "not __fish_seen_subcommand_from $commands" -a sync \
    -d 'Copy a sync list into a folder on a player, a card or a disk'
complete -c corvalen-cli -n "not __fish_seen_subcommand_from $commands" -a export \
    -d 'Write the files of a sync list as an M3U playlist'
complete -c corvalen-cli -s h -l help -d 'Show the help and exit'
complete -c corvalen-cli -n "not __fish_seen_subcommand_from $commands" -s V -l version \
    -d 'Show the version and exit'

complete -c corvalen-cli -n '__fish_seen_subcommand_from info' -F

complete -c corvalen-cli -n '__fish_seen_subcommand_from add' -l artist-folders \
    -d 'File each song into a folder named after its artist'
complete -c corvalen-cli -n '__fish_seen_subcommand_from add' -l album-folders \
    -d 'And into an album folder inside it'
complete -c corvalen-cli -n '__fish_seen_subcommand_from add' -l flat \
    -d 'Add the files of a folder without list folders'
complete -c corvalen-cli -n '__corvalen_cli_operand add 0' -a '(__corvalen_cli_lists)'
complete -c corvalen-cli -n '__fish_seen_subcommand_from add; and not __corvalen_cli_operand add 0' -F

complete -c corvalen-cli -n '__fish_seen_subcommand_from list' -l paths \
    -d 'Show each file by its full path'
complete -c corvalen-cli -n '__corvalen_cli_operand list 0' -a '(__corvalen_cli_lists)'

complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l profile -x \
    -a 'phone rockbox car card' -d 'Start from the settings of a kind of device'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l keep-names \
    -d 'Write names as the list holds them'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l ascii-names \
    -d 'Write names in 7-bit ASCII'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l cover-file -x \
    -d 'Write a folder image of this name into each folder of songs'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l cover-size -x \
    -d 'Scale folder images down to at most this many pixels'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l keep-order \
    -d 'Put each folder in the list\'s order for players that play by entry'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l all \
    -d 'Copy every file again, unchanged ones too'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l playlists \
    -d 'Write playlists that play on the device'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l remove-stale \
    -d 'Remove files an earlier sync wrote that the list no longer holds'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l skip-missing \
    -d 'Leave out the files whose source is missing'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l dry-run \
    -d 'Print what the sync would do and change nothing'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l convert-to -x \
    -a 'mp3 opus aac none' -d 'Convert the files the device cannot play'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l quality -x \
    -a 'V0 V2 V4 128k 160k 192k 256k 320k' -d 'The quality of the converted files'
complete -c corvalen-cli -n '__fish_seen_subcommand_from sync' -l keep-formats -x \
    -a 'mp3,aac,vorbis,opus mp3,aac,vorbis,opus,flac none' -d 'The formats copied as they are'
complete -c corvalen-cli -n '__corvalen_cli_operand sync 0' -a '(__corvalen_cli_lists)'
complete -c corvalen-cli -n '__corvalen_cli_operand sync 1' -a '(__fish_complete_directories)'

complete -c corvalen-cli -n '__fish_seen_subcommand_from export' -l legacy-encoding \
    -d 'Write the legacy 8-bit encoding, losing what it cannot hold'
complete -c corvalen-cli -n '__fish_seen_subcommand_from export' -l utf8 -d 'Write UTF-8'
complete -c corvalen-cli -n '__corvalen_cli_operand export 0' -a '(__corvalen_cli_lists)'
complete -c corvalen-cli -n '__corvalen_cli_operand export 1' -F
