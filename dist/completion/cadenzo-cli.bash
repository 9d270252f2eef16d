# bash completion for cadenzo-cli: commands, each command's options, and audio, cue and output
# file names where an option or command takes them.

_cadenzo_cli() {
    local cur prev words cword
    _init_completion || return

    local commands="info peaks split remove-silence join edit play devices record"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]} options audio="@(mp3|MP3|wav|WAV)"
    case $command in
        info) options="--json --quiet" ;;
        peaks) options="--columns --from --to --quiet" ;;
        split) options="-o --parts --size --duration --every --at --cue --silence --threshold
                        --min-silence --min-sound --snap-to-silence --name --title --no-seamless --cue-out
                        --overwrite --quiet" ;;
        remove-silence) options="-o --threshold --min-silence --min-sound --overwrite --quiet" ;;
        join) options="-o --no-seamless --cue-out --overwrite --quiet" ;;
        edit) options="-o --delete --trim --insert-silence --paste --fade-in --fade-out --gain
                       --normalize --tag --no-seamless --overwrite --quiet" ;;
        play) options="--from --volume --seconds" ;;
        devices) options="" ;;
        record) options="-o --seconds --input --loopback --bitrate --rate --level --skip-silence
                         --pre-record --overwrite --quiet"
                 audio="@(mp3|MP3)" ;;
        *) return ;;
    esac
    options+=" --help"

    case $prev in
        -o)
            if [[ $command == split ]]; then
                _filedir -d
            else
                _filedir "$audio"
            fi
            return ;;
        --cue | --cue-out)
            _filedir '@(cue|CUE)'
            return ;;
        --paste)
            _filedir "$audio"
            return ;;
        --input)
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$(cadenzo-cli devices 2>/dev/null)" -- "$cur"))
            COMPREPLY=("${COMPREPLY[@]// /\\ }")
            return ;;
        --tag)
            COMPREPLY=($(compgen -S = -W "title artist album comment genre track year partOfSet bpm
                                          composer publisher copyright url" -- "$cur"))
            compopt -o nospace
            return ;;
        --columns | --from | --to | --parts | --size | --duration | --every | --at | --threshold | \
            --min-silence | --min-sound | --delete | --trim | --insert-silence | --fade-in | \
            --fade-out | --gain | --volume | --seconds | --bitrate | --rate | --level | --pre-record | \
            --snap-to-silence | --name | --title)
            return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    elif [[ $command != devices && $command != record ]]; then
        _filedir "$audio"
    fi
} &&
    complete -F _cadenzo_cli cadenzo-cli
