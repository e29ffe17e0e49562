#!/usr/bin/env bash
# A PostgreSQL server on this computer with a clinic's database, made by the
# script an installation ships (server/clinic-tables.sql and the delivered
# rows), so that several desks can be tried on one computer; the tests start
# a throwaway one the same way. It listens on a socket in its folder only (no
# network port), and has a login for each of the desks' two roles: desk
# (registers, tests, scores, deletes) and reader (sees and prints only).
#
#   scripts/clinic-server.sh start FOLDER [--throwaway]
#   scripts/clinic-server.sh stop FOLDER [--remove]
#
# A desk then connects with "host=FOLDER dbname=clinic user=desk". A started
# folder is started again as it is, its records kept; --throwaway makes it
# anew without forcing anything to disk (for tests), --remove removes it
# after stopping. The engine refuses to run as root: under root it runs as
# the postgres account Debian's package makes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
action=${1:-}
folder=${2:-}
option=${3:-}
[[ -n "$folder" ]] || { echo "usage: $0 start FOLDER [--throwaway] | stop FOLDER [--remove]" >&2; exit 2; }
folder=$(realpath -m "$folder")
# The socket's path must fit the system's limit of about a hundred bytes.
(( ${#folder} <= 80 )) || { echo "the folder's path is too long for a socket: $folder" >&2; exit 2; }
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[[ -x "$bin/initdb" ]] || { echo "no PostgreSQL server: run scripts/install-deps.sh" >&2; exit 1; }

as_server() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  if [[ -f "$folder/data/postmaster.pid" ]]; then
    as_server "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null 2>&1 ||
      as_server "$bin/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

make_clinic() {
  local sql=$folder/clinic.sql
  cmake -DTABLES="$root/server/clinic-tables.sql" -DDELIVERED="$root/data/pentarix.sql" -DOUT="$sql" \
    -P "$root/server/make_clinic_sql.cmake"
  chmod a+r "$sql"
  as_server "$bin/createdb" -h "$folder" -U postgres -E UTF8 -T template0 clinic
  as_server "$bin/psql" -h "$folder" -U postgres -d clinic -q -v ON_ERROR_STOP=1 -f "$sql" >/dev/null
  # A login for each of the roles, as a clinic's administrator grants them.
  as_server "$bin/psql" -h "$folder" -U postgres -d clinic -q -v ON_ERROR_STOP=1 \
    -c "CREATE ROLE desk LOGIN IN ROLE pentarix_desk; CREATE ROLE reader LOGIN IN ROLE pentarix_reader;" >/dev/null
}

case $action in
start)
  settings="-k $folder -c listen_addresses="
  if [[ "$option" == --throwaway ]]; then
    stop
    rm -rf "$folder"
    # Speed over safety: a throwaway server holds nothing worth a power cut.
    settings+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  fi
  fresh=false
  if [[ ! -d "$folder/data" ]]; then
    fresh=true
    mkdir -p "$folder"
    if [[ $(id -u) -eq 0 ]]; then chown postgres: "$folder"; fi
    as_server "$bin/initdb" -D "$folder/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 --no-sync \
      >"$folder/initdb.log"
  fi
  stop
  as_server "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 -o "$settings" start >/dev/null
  if $fresh; then make_clinic; fi
  echo "the clinic's server is up: host=$folder dbname=clinic user=desk (or user=reader)"
  ;;
stop)
  stop
  if [[ "$option" == --remove ]]; then rm -rf "$folder"; fi
  ;;
*)
  echo "usage: $0 start FOLDER [--throwaway] | stop FOLDER [--remove]" >&2
  exit 2
  ;;
esac
