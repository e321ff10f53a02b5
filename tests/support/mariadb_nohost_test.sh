#!/usr/bin/env bash
# Starts the throwaway MariaDB (mariadb.sh) where neither the host's name nor "localhost" resolves:
# an empty /etc/hosts and a new host name, in mount and host-name namespaces of their own. The test
# user must then reach qz9 through the socket and through 127.0.0.1. Exit 77 (skipped) where such
# namespaces cannot be made (no root, or a sandbox that refuses them).
#   mariadb_nohost_test.sh DIR
set -u
[ $# = 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
mkdir -p "$dir" && dir=$(cd "$dir" && pwd)
if [ "$(id -u)" != 0 ] || ! unshare -mu true 2>/dev/null; then
    echo "no mount and host-name namespaces here: skipped"
    exit 77
fi
: >"$dir/hosts"
exec unshare -mu bash -c '
    set -u
    here=$1 dir=$2
    mount --bind "$dir/hosts" /etc/hosts && hostname orvane-unresolved || exit 77
    if getent hosts localhost >/dev/null || getent hosts orvane-unresolved >/dev/null; then
        echo "the names still resolve: skipped"; exit 77
    fi
    user=${ORVANE_TEST_MYSQL_USER:-orvane_test} password=${ORVANE_TEST_MYSQL_PASSWORD:-Orv4ne-test}
    bash "$here/mariadb.sh" start "$dir/db" || exit 1
    client=$(command -v mariadb || command -v mysql)
    rc=0
    for how in "--socket=$dir/db/sock" "--protocol=tcp -h127.0.0.1 -P$(cat "$dir/db/port")"; do
        # shellcheck disable=SC2086
        if ! "$client" --no-defaults $how -u"$user" -p"$password" qz9 \
                -e "CREATE TABLE nohost_probe (a INT); DROP TABLE nohost_probe"; then
            echo "the test user cannot work on qz9 with $how" >&2; rc=1
        fi
    done
    bash "$here/mariadb.sh" stop "$dir/db"
    exit $rc
' bash "$here" "$dir"
