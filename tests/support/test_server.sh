#!/usr/bin/env bash
# The throw-away PostgreSQL server of the server tests, started and stopped by ctest's
# fixture: test_server.sh start|stop DIR. restart stops and starts it again on the same
# data, ending every session (for the tests of a server restarted under a running host). The server keeps its data and its socket in DIR,
# listens on no TCP port, and trusts every local connection on that socket. The server
# refuses to run as root, so as root it runs as the postgres user.
set -euo pipefail
action="${1:?start or stop}"
dir="${2:?the folder of the server}"

bindir=""
for candidate in /usr/lib/postgresql/15/bin $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -Vr); do
  if [ -x "$candidate/pg_ctl" ] && [ -x "$candidate/initdb" ]; then bindir="$candidate"; break; fi
done
if [ -z "$bindir" ]; then
  echo "test server: PostgreSQL's server programs (initdb, pg_ctl) are not installed; run scripts/setup.sh" >&2
  exit 1
fi

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
      echo "test server: running as root, but there is no postgres user to run the server as" >&2
      exit 1
    fi
    # From a folder the postgres user may enter, whatever the caller's is.
    (cd / && runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

stop_server() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server_user "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

case "$action" in
start)
  stop_server           # a server left by an interrupted run
  rm -rf "$dir"
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  chmod 700 "$dir"
  if ! as_server_user "$bindir/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C --no-sync \
        >"$dir/initdb.log" 2>&1; then
    echo "test server: initdb failed:" >&2
    cat "$dir/initdb.log" >&2
    exit 1
  fi
  if ! as_server_user "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null; then
    echo "test server: the server did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  echo "test server: running, socket in $dir"
  ;;
restart)
  if ! as_server_user "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 restart >/dev/null; then
    echo "test server: the server did not start again:" >&2
    cat "$dir/server.log" >&2
    exit 1
  fi
  echo "test server: restarted"
  ;;
stop)
  stop_server
  rm -rf "$dir"
  echo "test server: stopped"
  ;;
*)
  echo "test server: unknown action $action (start, restart or stop)" >&2
  exit 2
  ;;
esac
