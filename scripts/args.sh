# Argument handling shared by the scripts (sourced, not run). An argument that starts with
# a dash is an option; what a script does not know is refused in one line.

# Prints the usage and exits when the only argument is -h or --help.
#   handle_help "usage: ..." "$@"
handle_help() {
  local usage=$1
  shift
  if [[ $# -ge 1 && ($1 == -h || $1 == --help) ]]; then
    echo "$usage"
    exit 0
  fi
}

# Refuses an argument: names the script and the argument, points to --help, exits 2.
#   refuse_argument "$arg"
refuse_argument() {
  echo "$(basename "$0"): unknown argument '$1' (try --help)" >&2
  exit 2
}

# Refuses every argument: for scripts that take none.
#   no_arguments "usage: ..." "$@"
no_arguments() {
  handle_help "$@"
  shift
  [[ $# -eq 0 ]] || refuse_argument "$1"
}
