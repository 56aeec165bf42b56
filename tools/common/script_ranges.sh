# shellcheck shell=bash
# Numbers of the environment with an upper bound too, for scripts that pass
# them on to a tool with ranges, so that a wrong one is refused before any
# build or work. Source it after script_arguments.sh.

# Each named variable of the environment, when set, is a whole number from
# MIN to MAX:   require_numbers_within NAME MIN MAX VAR...
require_numbers_within() {
  local name="$1" min="$2" max="$3" var value
  shift 3
  for var in "$@"; do
    [ -n "${!var+set}" ] || continue
    value="${!var}"
    if ! [[ "$value" =~ ^[0-9]{1,9}$ ]] || [ "$((10#$value))" -lt "$min" ] || [ "$((10#$value))" -gt "$max" ]; then
      refuse_arguments "$name" "$var='$value' is not a whole number from $min to $max"
    fi
  done
}
