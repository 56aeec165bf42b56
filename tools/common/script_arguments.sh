# The long scripts' first look at their arguments, before any work: --help
# prints the usage and ends the script, an unknown option is refused. The
# script defines usage() and sources this file.
#
#   answer_help_and_options NAME "$@"
answer_help_and_options() {
  local name="$1" arg
  shift
  for arg in "$@"; do
    case "$arg" in
      -h|--help) usage; exit 0 ;;
      -*) refuse_arguments "$name" "unknown argument '$arg'" ;;
    esac
  done
}

# Says why, then the usage, and ends with status 2.
refuse_arguments() {
  echo "$1: $2" >&2
  usage >&2
  exit 2
}
