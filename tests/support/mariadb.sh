#!/usr/bin/env bash
# A throwaway MariaDB server for the tests.
#
#   mariadb.sh start DIR   fresh data folder DIR/data, server on the socket DIR/sock and a free TCP port
#                          on 127.0.0.1 (written to DIR/port), database qz9 and the test user
#   mariadb.sh stop DIR    stops the server started in DIR and removes its data folder
#
# After start, DIR holds: sock (the socket), port, pid, user, password, server.log.
# The test user (ORVANE_TEST_MYSQL_USER / _PASSWORD below) has every right on qz9, from the socket
# (user@localhost) and from 127.0.0.1. Root logs in without a password, through the socket only.
# No host name is looked up (the host's own name and "localhost" need not resolve).
set -u

TEST_USER=${ORVANE_TEST_MYSQL_USER:-orvane_test}
TEST_PASSWORD=${ORVANE_TEST_MYSQL_PASSWORD:-Orv4ne-test}

valid_name() { [[ "$1" =~ ^[A-Za-z0-9_-]+$ ]]; }

die() { echo "mariadb.sh: $*" >&2; exit 1; }

find_tool() {
    local name
    for name in "$@"; do
        if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return 0; fi
        for dir in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
            if [ -x "$dir/$name" ]; then echo "$dir/$name"; return 0; fi
        done
    done
    return 1
}

alive() { [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; }

# A port nobody listens on, between 20000 and 59999.
free_port() {
    local p tries
    for tries in $(seq 1 50); do
        p=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
    done
    return 1
}

stop_server() {
    local dir=$1 pid=""
    [ -f "$dir/pid" ] && pid=$(cat "$dir/pid")
    if alive "$pid"; then
        kill -TERM "$pid" 2>/dev/null
        for _ in $(seq 1 300); do alive "$pid" || break; sleep 0.1; done
        if alive "$pid"; then kill -KILL "$pid" 2>/dev/null; sleep 0.2; fi
    fi
    rm -f "$dir/pid"
}

start() {
    local dir=$1
    valid_name "$TEST_USER" && valid_name "$TEST_PASSWORD" || die "test user and password: letters, digits, _ and - only"
    mkdir -p "$dir" || die "cannot create $dir"
    dir=$(cd "$dir" && pwd)
    local sock="$dir/sock"
    [ ${#sock} -lt 100 ] || die "socket path too long (${#sock} characters): $sock"

    local installdb mariadbd admin client
    installdb=$(find_tool mariadb-install-db mysql_install_db) || die "mariadb-install-db not found (apt-get install mariadb-server)"
    mariadbd=$(find_tool mariadbd mysqld) || die "mariadbd not found (apt-get install mariadb-server)"
    admin=$(find_tool mariadb-admin mysqladmin) || die "mariadb-admin not found (apt-get install mariadb-client)"
    client=$(find_tool mariadb mysql) || die "mariadb client not found (apt-get install mariadb-client)"

    # A server left running by an earlier run of this folder goes first.
    stop_server "$dir"
    rm -rf "$dir/data" "$dir/sock" "$dir/sock.lock" "$dir/port" "$dir/user" "$dir/password"

    # A host whose name does not resolve (a minimal container without /etc/hosts) stops
    # mariadb-install-db at its look-up of the host name unless it is forced past it; the grant
    # tables then name hosts by address, as the server (--skip-name-resolve) matches them.
    "$installdb" --no-defaults --user=root --datadir="$dir/data" --force --skip-name-resolve \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 \
        || { cat "$dir/install.log" >&2; die "mariadb-install-db failed (its output above, in $dir/install.log)"; }

    local attempt port pid up
    for attempt in 1 2 3 4 5; do
        port=$(free_port) || die "no free port"
        setsid "$mariadbd" --no-defaults --user=root --datadir="$dir/data" --socket="$sock" --port="$port" \
            --bind-address=127.0.0.1 --skip-name-resolve >"$dir/server.log" 2>&1 </dev/null &
        pid=$!
        echo "$pid" >"$dir/pid"
        up=0
        for _ in $(seq 1 600); do
            if ! alive "$pid"; then break; fi
            if "$admin" --no-defaults --socket="$sock" -uroot --connect-timeout=2 ping >/dev/null 2>&1; then
                up=1; break
            fi
            sleep 0.1
        done
        [ $up = 1 ] && break
        stop_server "$dir"
        # A port taken between the check and the bind makes the server exit; try another one.
        grep -q -i 'address already in use\|bind on tcp/ip port' "$dir/server.log" || break
    done
    if [ $up != 1 ]; then
        tail -n 30 "$dir/server.log" >&2
        die "the server did not start within 60 s on $sock and 127.0.0.1:$port (the end of $dir/server.log above)"
    fi
    echo "$port" >"$dir/port"

    "$client" --no-defaults --socket="$sock" -uroot <<SQL || { stop_server "$dir"; die "cannot create the database and the test user"; }
CREATE DATABASE IF NOT EXISTS qz9;
CREATE USER '$TEST_USER'@'localhost' IDENTIFIED BY '$TEST_PASSWORD';
CREATE USER '$TEST_USER'@'127.0.0.1' IDENTIFIED BY '$TEST_PASSWORD';
GRANT ALL PRIVILEGES ON qz9.* TO '$TEST_USER'@'localhost';
GRANT ALL PRIVILEGES ON qz9.* TO '$TEST_USER'@'127.0.0.1';
FLUSH PRIVILEGES;
SQL
    # mariadb-install-db also makes root for 127.0.0.1, ::1 and the host's name, without a password:
    # root keeps the socket only.
    local host
    for host in $("$client" --no-defaults --socket="$sock" -uroot -N -B \
                  -e "SELECT Host FROM mysql.user WHERE User = 'root' AND Host <> 'localhost'"); do
        [[ "$host" =~ ^[A-Za-z0-9.:_-]+$ ]] || { stop_server "$dir"; die "unexpected root host: $host"; }
        "$client" --no-defaults --socket="$sock" -uroot -e "DROP USER 'root'@'$host'" \
            || { stop_server "$dir"; die "cannot drop root@$host"; }
    done
    echo "$TEST_USER" >"$dir/user"
    echo "$TEST_PASSWORD" >"$dir/password"
    echo "mariadb.sh: server $pid on $sock and 127.0.0.1:$port"
}

stop() {
    local dir=$1
    [ -d "$dir" ] || exit 0
    stop_server "$dir"
    rm -rf "$dir/data" "$dir/sock" "$dir/sock.lock"
}

case "${1:-}" in
    start) [ $# = 2 ] || die "usage: $0 start DIR"; start "$2" ;;
    stop) [ $# = 2 ] || die "usage: $0 stop DIR"; stop "$2" ;;
    *) die "usage: $0 start|stop DIR" ;;
esac
