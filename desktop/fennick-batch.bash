# bash completion for fennick-batch: its options (as its own --help lists them), the
# values of those that take a word, and image files and folders.
_fennick_batch()
{
    local cur prev words cword
    _init_completion || return

    case $prev in
        --format | -f)
            COMPREPLY=($(compgen -W 'jpeg webp avif jxl png' -- "$cur"))
            return
            ;;
        --on-clash)
            COMPREPLY=($(compgen -W 'number skip replace' -- "$cur"))
            return
            ;;
        --if-larger)
            COMPREPLY=($(compgen -W 'copy skip save' -- "$cur"))
            return
            ;;
        --anchor)
            COMPREPLY=($(compgen -W 'centre top bottom left right top-left top-right bottom-left bottom-right interesting' -- "$cur"))
            return
            ;;
        --rotate)
            COMPREPLY=($(compgen -W '90 180 270' -- "$cur"))
            return
            ;;
        --flip)
            COMPREPLY=($(compgen -W 'h v' -- "$cur"))
            return
            ;;
        --shape)
            COMPREPLY=($(compgen -W '1:1 4:5 3:2 4:3 16:9 9:16' -- "$cur"))
            return
            ;;
        -o | --output)
            _filedir -d
            return
            ;;
        --files-from)
            _filedir
            return
            ;;
        --preset)
            # The names --list-presets gives, each before its ": "; one with a space
            # is offered with it escaped.
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "$("$1" --list-presets 2>/dev/null | sed 's/: .*//')" -- "$cur"))
            COMPREPLY=("${COMPREPLY[@]// /\\ }")
            return
            ;;
        --shorter | --longer | -l | --width | -w | --height | --percent | --size | --quality | -q | --under-kb | --colours | --name | --max-memory | --shard | --jobs | --box)
            return
            ;;
        --help | --version | -h | -v)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
        return
    fi
    # The file types it reads, in either case; folders are always offered.
    _filedir '@(jpg|jpeg|jpe|jfif|png|gif|webp|tif|tiff|heic|heif|avif|jxl|bmp|ico|cur|xpm|xbm|pbm|pgm|ppm|pnm|tga|wbmp)'
} &&
    complete -F _fennick_batch fennick-batch
