# SPDX-License-Identifier: MIT
# bash completion for vardin-cli                                  -*- shell-script -*-

# The words of vardin-cli --help (tests/cli/cli_test.py compares them): its commands, the
# series, and the options that take a value.
_vardin_cli_commands="divider series combine"
_vardin_cli_series="E6 E12 E24 E48 E96 E192"
_vardin_cli_valued="--top --tap --bottom --solve --series --error --upper --lower --tolerance --load
--tap-current --total --current --max-power --voltage-tolerance --values --sort --best --format --jobs
--from --to --round --next --previous --target --range --parts --topology"

_vardin_cli_takes_value() {
    [[ " ${_vardin_cli_valued//$'\n'/ } " == *" $1 "* ]]
}

# The values of option, for the word cur; prefix goes before each (the "--option=" of one word).
_vardin_cli_values() {
    local option=$1 cur=$2 prefix=$3 values
    case $option in
        --solve) values="top tap bottom" ;;
        --series) values=$_vardin_cli_series ;;
        --sort) values="search error total" ;;
        --format) values="text csv json" ;;
        --parts) values="2 3" ;;
        --topology) values="series parallel mixed any" ;;
        --values)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
            return
            ;;
        *) return ;;
    esac
    mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "$values" -- "$cur")
}

_vardin_cli() {
    local words=("${COMP_WORDS[@]}") cword=$COMP_CWORD
    local cur=${words[cword]} prev=${words[cword - 1]}
    COMPREPLY=()

    # --option=value, as one word or split at '=' (COMP_WORDBREAKS holds it by default).
    if [[ $cur == --*=* ]]; then
        _vardin_cli_values "${cur%%=*}" "${cur#*=}" "${cur%%=*}="
        return
    elif [[ $cur == = ]] && _vardin_cli_takes_value "$prev"; then
        _vardin_cli_values "$prev" ""
        return
    elif [[ $prev == = ]] && ((cword >= 2)) && _vardin_cli_takes_value "${words[cword - 2]}"; then
        _vardin_cli_values "${words[cword - 2]}" "$cur"
        return
    elif _vardin_cli_takes_value "$prev"; then
        _vardin_cli_values "$prev" "$cur"
        return
    fi

    local command=${words[1]}
    [[ $cword -gt 1 && " $_vardin_cli_commands " == *" $command "* ]] || command=""

    # The options given, and whether the series is named.
    local given=" " named="" i word
    for ((i = 2; i < cword; i++)); do
        word=${words[i]}
        if [[ $word == --* ]]; then
            given+="${word%%=*} "
        elif [[ $word != = && ${words[i - 1]} != = ]] && ! _vardin_cli_takes_value "${words[i - 1]}"; then
            named=1
        fi
    done

    local options
    case $command in
        "")
            mapfile -t COMPREPLY < <(compgen -W "$_vardin_cli_commands --help --version" -- "$cur")
            return
            ;;
        divider)
            options="--top --tap --bottom --solve --series --error --upper --lower --tolerance --load
                --tap-current --total --current --max-power --voltage-tolerance --worst-case --values --sort
                --best --format --jobs --help --version"
            ;;
        combine)
            options="--target --series --values --range --parts --error --topology --best --format --help
                --version"
            # One of --series and --values.
            if [[ $given == *" --series "* ]]; then
                options=${options/--values/}
            elif [[ $given == *" --values "* ]]; then
                options=${options/--series/}
            fi
            ;;
        series)
            if [[ $cur != -* && -z $named ]]; then
                mapfile -t COMPREPLY < <(compgen -W "$_vardin_cli_series" -- "$cur")
                return
            fi
            options="--from --to --round --next --previous --help --version"
            # One of --round, --next, --previous, none of them with --from or --to.
            if [[ $given == *" --round "* || $given == *" --next "* || $given == *" --previous "* ]]; then
                options="--help --version"
            elif [[ $given == *" --from "* || $given == *" --to "* ]]; then
                options="--from --to --help --version"
            fi
            ;;
    esac
    local left="" option
    for option in $options; do
        [[ $given == *" $option "* ]] || left+="$option "
    done
    mapfile -t COMPREPLY < <(compgen -W "$left" -- "$cur")
} &&
    complete -F _vardin_cli vardin-cli
