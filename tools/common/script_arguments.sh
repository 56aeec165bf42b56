# What the scripts share, so that each answers its command line as the tools
# do and checks everything before its work: --help prints the usage and ends
# the script with 0; a wrong word, number or file prints what is wrong and
# the usage, and ends it with 2. The script defines usage() and sources this
# file.

# --help or -h anywhere prints the usage; an unknown option is refused.
#
#   answer_help_and_options NAME "$@"
answer_help_and_options() {
  local name="$1" arg
  shift
  for arg in "$@"; do
    case "$arg" in
      -h|--help) usage; exit 0 ;;
    esac
  done
  for arg in "$@"; do
    case "$arg" in
      -?*) refuse_arguments "$name" "unknown option '$arg'" ;;
    esac
  done
}

# Says why, then the usage line (the usage up to its first blank line), and
# ends with status 2.
refuse_arguments() {
  echo "$1: $2" >&2
  usage | sed '/^$/,$d' >&2
  exit 2
}

# Each named variable of the environment, when set, is a whole number from
# MIN on, or from MIN to MAX:
#   require_numbers NAME MIN VAR...
#   require_numbers_within NAME MIN MAX VAR...
require_numbers() {
  local name="$1" min="$2"
  shift 2
  check_numbers "$name" "$min" "" "$@"
}

require_numbers_within() {
  local name="$1" min="$2" max="$3"
  shift 3
  check_numbers "$name" "$min" "$max" "$@"
}

# MAX "" for none.
check_numbers() {
  local name="$1" min="$2" max="$3" var value wanted
  shift 3
  wanted="from $min up"
  [ -z "$max" ] || wanted="from $min to $max"
  for var in "$@"; do
    [ -n "${!var+set}" ] || continue
    value="${!var}"
    if ! [[ "$value" =~ ^[0-9]{1,9}$ ]] || [ "$((10#$value))" -lt "$min" ] ||
       { [ -n "$max" ] && [ "$((10#$value))" -gt "$max" ]; }; then
      refuse_arguments "$name" "$var='$value' is not a whole number $wanted"
    fi
  done
}

# A regular file that can be read:   require_readable NAME FILE
require_readable() {
  if [ -d "$2" ]; then refuse_arguments "$1" "cannot read $2: it is a folder"; fi
  if [ ! -e "$2" ]; then refuse_arguments "$1" "cannot read $2: No such file or directory"; fi
  if ! { : < "$2"; } 2>/dev/null; then refuse_arguments "$1" "cannot read $2: Permission denied"; fi
}

# The folder of FILE exists and takes a new file, and FILE is no folder:
#   require_writable NAME FILE
require_writable() {
  local folder probe
  if [ -d "$2" ]; then refuse_arguments "$1" "cannot write $2: it is a folder"; fi
  folder="$(dirname -- "$2")"
  if [ ! -d "$folder" ]; then refuse_arguments "$1" "cannot write $2: No such file or directory"; fi
  if ! probe="$(mktemp -p "$folder" .script-probe-XXXXXX 2>/dev/null)"; then
    refuse_arguments "$1" "cannot write $2: the folder $folder takes no new file"
  fi
  rm -f -- "$probe"
}

# A program that can be run, by path or on PATH:   require_program NAME WHAT PROGRAM
require_program() {
  if ! command -v -- "$3" >/dev/null 2>&1 || [ -d "$3" ]; then
    refuse_arguments "$1" "$2 '$3' is not a program"
  fi
}

# "1:02" or "1:02:03" for a number of seconds.
format_duration() {
  if [ "$1" -ge 3600 ]; then
    printf '%d:%02d:%02d' $(($1 / 3600)) $(($1 / 60 % 60)) $(($1 % 60))
  else
    printf '%d:%02d' $(($1 / 60)) $(($1 % 60))
  fi
}

# One line of progress on standard error, as the tools print it: rewritten
# in place on a terminal, a line of its own otherwise.
#   show_progress WHAT DONE TOTAL START_EPOCH_SECONDS [last]
show_progress() {
  local what="$1" done="$2" total="$3" start="$4" elapsed line
  elapsed=$(($(date +%s) - start))
  line="$what $done of $total, $(format_duration "$elapsed") so far"
  if [ "${5:-}" = last ]; then
    line="$line, done"
  elif [ "$done" -gt 0 ] && [ "$done" -lt "$total" ]; then
    line="$line, about $(format_duration $((elapsed * (total - done) / done))) left"
  fi
  if [ -t 2 ]; then
    printf '\r%s\033[K' "$line" >&2
    if [ "${5:-}" = last ]; then echo >&2; fi
  else
    echo "$line" >&2
  fi
}

# Stops every process this script started, and their children, when the
# script is stopped by Ctrl-C or SIGTERM; ends it with 130 or 143. CLEANUP,
# if set, names a function run before the end.
stop_children_on_signals() {
  trap 'stop_children 130' INT
  trap 'stop_children 143' TERM
}

stop_children() {
  trap - INT TERM
  local pids
  pids="$(descendants $$)"
  # shellcheck disable=SC2086
  [ -z "$pids" ] || kill -TERM $pids 2>/dev/null || true
  wait 2>/dev/null || true
  if [ -n "${CLEANUP:-}" ]; then "$CLEANUP"; fi
  exit "$1"
}

# The processes below PID, deepest first.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    descendants "$child"
    echo "$child"
  done
}
