# What the scripts share, so that each answers its command line as the tools
# do and checks everything before its work: --help prints the usage and ends
# the script with 0; a wrong word or number prints what is wrong and the
# usage, and ends it with 2; a file that cannot be read or written says so
# and ends it with 1. The script defines usage() and sources this file.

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

# Each named variable, when set, is a whole decimal number from MIN to MAX,
# leading zeros allowed; it is then set to the number as the script and
# what it starts use it (010 is 10, never octal 8):
#   require_numbers NAME MIN MAX VAR...
require_numbers() {
  local name="$1" min="$2" max="$3" var value
  shift 3
  for var in "$@"; do
    [ -n "${!var+set}" ] || continue
    value="${!var}"
    # Ten digits at most past the zeros: beyond any range and bash's own.
    if ! [[ "$value" =~ ^0*([0-9]{1,10})$ ]] || [ "$((10#${BASH_REMATCH[1]}))" -lt "$min" ] ||
       [ "$((10#${BASH_REMATCH[1]}))" -gt "$max" ]; then
      refuse_arguments "$name" "$var='$value' is not a whole number from $min to $max"
    fi
    printf -v "$var" '%d' "$((10#${BASH_REMATCH[1]}))"
  done
}

# A file that cannot be read or written ends the script with 1, as it ends
# the tools, after saying why:   fail_file NAME WHAT
fail_file() {
  echo "$1: $2" >&2
  exit 1
}

# A regular file that can be read:   require_readable NAME FILE
require_readable() {
  if [ -d "$2" ]; then fail_file "$1" "cannot read $2: it is a folder"; fi
  if [ ! -e "$2" ]; then fail_file "$1" "cannot read $2: No such file or directory"; fi
  if ! { : < "$2"; } 2>/dev/null; then fail_file "$1" "cannot read $2: Permission denied"; fi
}

# The folder of FILE exists and takes a new file, and FILE is no folder:
#   require_writable NAME FILE
require_writable() {
  if [ ! -d "$(dirname -- "$2")" ]; then fail_file "$1" "cannot write $2: No such file or directory"; fi
  require_creatable "$1" "$2"
}

# FILE is no folder, and the nearest folder above it that exists takes new
# files, so that make_folders_for can make the rest:
#   require_creatable NAME FILE
require_creatable() {
  local folder probe
  if [ -d "$2" ]; then fail_file "$1" "cannot write $2: it is a folder"; fi
  folder="$(dirname -- "$2")"
  while [ ! -e "$folder" ] && [ ! -L "$folder" ]; do folder="$(dirname -- "$folder")"; done
  if [ ! -d "$folder" ]; then fail_file "$1" "cannot write $2: $folder is not a folder"; fi
  if ! probe="$(mktemp -p "$folder" .script-probe-XXXXXX 2>/dev/null)"; then
    fail_file "$1" "cannot write $2: the folder $folder takes no new file"
  fi
  rm -f -- "$probe"
}

# Makes the folders above FILE that are missing, once every check has
# passed; remove_made_folders takes them away again, if they stayed empty,
# after a run that wrote nothing there.
#   make_folders_for NAME FILE
made_folders=()
make_folders_for() {
  local folder missing=()
  folder="$(dirname -- "$2")"
  while [ ! -e "$folder" ]; do
    missing=("$folder" "${missing[@]}")
    folder="$(dirname -- "$folder")"
  done
  for folder in "${missing[@]}"; do
    mkdir -- "$folder" 2>/dev/null || fail_file "$1" "cannot make the folder $folder"
    made_folders=("$folder" "${made_folders[@]}")
  done
}

remove_made_folders() {
  local folder
  for folder in "${made_folders[@]}"; do rmdir -- "$folder" 2>/dev/null || true; done
  made_folders=()
}

# Whether two paths name one file, as the tools judge it: the same file
# when both exist, else the same path once links, "." and ".." are resolved.
same_file() {
  [ "$1" -ef "$2" ] ||
    { [ ! -e "$1" ] && [ ! -e "$2" ] && [ "$(realpath -m -- "$1")" = "$(realpath -m -- "$2")" ]; }
}

# Refuses an output that is the same file as an input or as another output,
# as the tools do; each file named as the usage names it:
#   require_distinct NAME OUTPUT_WHAT OUTPUT... -- INPUT_WHAT INPUT...
# (pairs of words, outputs before "--").
require_distinct() {
  local name="$1" outputs=() inputs=() i j
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do outputs+=("$1" "$2"); shift 2; done
  [ $# -eq 0 ] || shift
  inputs=("$@")
  for ((i = 0; i < ${#outputs[@]}; i += 2)); do
    for ((j = 0; j < ${#inputs[@]}; j += 2)); do
      if same_file "${outputs[i + 1]}" "${inputs[j + 1]}"; then
        refuse_arguments "$name" "${outputs[i]} ${outputs[i + 1]} would overwrite the input ${inputs[j]} ${inputs[j + 1]}"
      fi
    done
    for ((j = 0; j < i; j += 2)); do
      if same_file "${outputs[i + 1]}" "${outputs[j + 1]}"; then
        refuse_arguments "$name" "${outputs[j]} ${outputs[j + 1]} and ${outputs[i]} ${outputs[i + 1]} are the same file"
      fi
    done
  done
}

# Puts each SOURCE in the place of its TARGET, all or none, as the tools
# replace several outputs: each is copied beside its target first, with the
# target's mode (a link has its target replaced), and only when every copy
# is whole are they renamed into place. A device or a pipe is written in
# place. A failure says "NAME: cannot write TARGET: reason", leaves every
# target as it was and ends the script with 1. The copies not yet in place
# are named in `replacing`, for a script stopped meanwhile to remove.
#   replace_together NAME SOURCE TARGET [SOURCE TARGET]...
replacing=()
replace_together() {
  local name="$1" target place temporary reason mode i
  shift
  local targets=() places=()
  replacing=()
  while [ $# -ge 2 ]; do
    target="$2"
    place="$(realpath -m -- "$target")"
    if [ -e "$place" ] && [ ! -f "$place" ] && [ ! -d "$place" ]; then
      # Nothing to keep in a device or a pipe.
      if ! reason="$({ cat -- "$1" > "$place"; } 2>&1)"; then
        discard_replacing
        fail_file "$name" "cannot write $target: ${reason##*: }"
      fi
      shift 2
      continue
    fi
    if ! temporary="$(mktemp -p "$(dirname -- "$place")" ".$(basename -- "$place").new-XXXXXX" 2>&1)"; then
      discard_replacing
      fail_file "$name" "cannot write $target: ${temporary##*: }"
    fi
    replacing+=("$temporary")
    targets+=("$target")
    places+=("$place")
    if [ -f "$place" ]; then
      mode="$(stat -c %a -- "$place")"
    else
      mode="$(printf '%o' $((0666 & ~$(umask))))"
    fi
    if ! reason="$({ chmod "$mode" -- "$temporary" && cat -- "$1" > "$temporary" && sync -- "$temporary"; } 2>&1)"; then
      discard_replacing
      fail_file "$name" "cannot write $target: ${reason##*: }"
    fi
    shift 2
  done
  for i in "${!places[@]}"; do
    if ! reason="$(mv -fT -- "${replacing[0]}" "${places[i]}" 2>&1)"; then
      discard_replacing
      fail_file "$name" "cannot write ${targets[i]}: ${reason##*: }"
    fi
    replacing=("${replacing[@]:1}")
  done
}

discard_replacing() {
  rm -f -- "${replacing[@]}"
  replacing=()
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
