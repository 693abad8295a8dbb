# SPDX-License-Identifier: MIT
# bash completion for vardin-cli                                  -*- shell-script -*-

_vardin_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local words=("${COMP_WORDS[@]}") cword=$COMP_CWORD

    local series="E6 E12 E24 E48 E96 E192"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            divider | series)
                command=${words[i]}
                break
                ;;
        esac
    done

    case $prev in
        --solve)
            COMPREPLY=($(compgen -W "top tap bottom" -- "$cur"))
            return
            ;;
        --series)
            COMPREPLY=($(compgen -W "$series" -- "$cur"))
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W "search error total" -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "text csv json" -- "$cur"))
            return
            ;;
        --values)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --top | --tap | --bottom | --error | --upper | --lower | --tolerance | --best | \
            --from | --to | --round | --next | --previous)
            return
            ;;
    esac

    case $command in
        "")
            COMPREPLY=($(compgen -W "divider series --help --version" -- "$cur"))
            ;;
        divider)
            COMPREPLY=($(compgen -W "--top --tap --bottom --solve --series --error --upper --lower
                --tolerance --values --sort --best --format --help" -- "$cur"))
            ;;
        series)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--from --to --round --next --previous --help" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "$series" -- "$cur"))
            fi
            ;;
    esac
} &&
    complete -F _vardin_cli vardin-cli
