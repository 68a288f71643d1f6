#!/usr/bin/env bash
# The machine's g++ as one whose link-time optimisation ran the constructors
# of globals in link order: it links the objects it is given in reverse.
set -euo pipefail
objects=()
others=()
output=false
for argument in "$@"; do
    if ! $output && [[ $argument == *.o ]]; then
        objects=("$argument" "${objects[@]}")
    else
        others+=("$argument")
    fi
    [[ $argument == -o ]] && output=true || output=false
done
exec g++ "${others[@]}" "${objects[@]}"
