#!/usr/bin/env bash
# The deployment files in dist/server on this machine: the systemd unit
# passes systemd-analyze verify, and the nginx site, with a self-signed
# certificate in a temporary folder and its ports moved to free loopback
# ones, serves roadside-server over HTTPS and HTTP/2: the API, the game's
# files with the caching the server set, plain HTTP sent to HTTPS, and no
# /metrics from outside. Skips (77) what this machine lacks.
#   dist.test.sh SERVER_BINARY SOURCE_DIR
set -euo pipefail
server=$1
source=$2
unit=$source/dist/server/roadside-server.service
site=$source/dist/server/roadside.nginx
tmp=$(mktemp -d /tmp/roadside-dist-test-XXXXXX)
server_pid="" nginx_pid=""
cleanup() {
    [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "dist.test: $*" >&2; exit 1; }

# The unit, with ExecStart pointing at the binary just built.
if command -v systemd-analyze >/dev/null; then
    sed "s|/usr/bin/roadside-server|$(realpath "$server")|" "$unit" >"$tmp/roadside-server.service"
    out=$(systemd-analyze verify --man=no "$tmp/roadside-server.service" 2>&1) || fail "unit: $out"
    [ -z "$out" ] || fail "unit: $out"
fi

[ -x /usr/sbin/nginx ] || { echo "dist.test: nginx not installed (scripts/install-deps)"; exit 77; }
command -v openssl >/dev/null && command -v curl >/dev/null || { echo "dist.test: openssl or curl missing"; exit 77; }
# Two different free loopback ports (both held while they are picked).
free_ports() {
    python3 -c 'import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])'
}

mkdir -p "$tmp/site"
echo '<!doctype html><title>Roadside</title>' >"$tmp/site/index.html"
echo 'console.log(1)' >"$tmp/site/game.0123abcd.js"
"$server" --listen 127.0.0.1:0 --database "$tmp/server.sqlite" --site "$tmp/site" --proxy-from 127.0.0.1 \
    --connections-per-address 0 >"$tmp/server.out" 2>"$tmp/server.log" &
server_pid=$!
for _ in $(seq 600); do grep -q '^listening on ' "$tmp/server.out" && break; sleep 0.05; done
backend=$(sed -n 's|^listening on http://127.0.0.1:||p' "$tmp/server.out")
[ -n "$backend" ] || fail "the server did not start: $(cat "$tmp/server.log")"

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=roadside.example" \
    -keyout "$tmp/key.pem" -out "$tmp/cert.pem" 2>/dev/null
read -r plain tls < <(free_ports)
# The site as shipped, on this test's ports, certificate and server; IPv4 only.
sed -e "s|listen 80;|listen 127.0.0.1:$plain;|" -e "s|listen 443 ssl http2;|listen 127.0.0.1:$tls ssl http2;|" \
    -e '/listen \[::\]/d' -e "s|127.0.0.1:8000|127.0.0.1:$backend|" \
    -e "s|/etc/ssl/certs/roadside.pem|$tmp/cert.pem|" -e "s|/etc/ssl/private/roadside.key|$tmp/key.pem|" \
    "$site" >"$tmp/site.conf"
chmod 755 "$tmp"
cat >"$tmp/nginx.conf" <<CONF
worker_processes 1;
error_log $tmp/error.log;
pid $tmp/nginx.pid;
events { worker_connections 256; }
http {
  access_log $tmp/access.log;
  client_body_temp_path $tmp/body; proxy_temp_path $tmp/proxy; fastcgi_temp_path $tmp/fastcgi;
  uwsgi_temp_path $tmp/uwsgi; scgi_temp_path $tmp/scgi;
  include $tmp/site.conf;
}
CONF
/usr/sbin/nginx -p "$tmp" -c "$tmp/nginx.conf" -t 2>"$tmp/nginx-t.log" || fail "nginx -t: $(cat "$tmp/nginx-t.log")"
/usr/sbin/nginx -p "$tmp" -c "$tmp/nginx.conf" -g 'daemon off;' 2>>"$tmp/error.log" &
nginx_pid=$!
for _ in $(seq 600); do curl -sk -o /dev/null "https://127.0.0.1:$tls/healthz" && break; sleep 0.05; done

get() { curl -sk --http2 --resolve "roadside.example:$tls:127.0.0.1" "$@"; }
base=https://roadside.example:$tls
[ "$(get -o /dev/null -w '%{http_version} %{http_code}' "$base/healthz")" = "2 200" ] || fail "healthz over HTTP/2"
token=$(get -X POST -d '{"name": "Over TLS"}' "$base/api/v1/players" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
[ -n "$token" ] || fail "no player made through nginx"
reply=$(get -H "Authorization: Bearer $token" -d '{"score": 12}' "$base/api/v1/scores")
[ "$reply" = '{"best":12,"rank":1}' ] || fail "score post: $reply"
headers=$(get -D - -o /dev/null "$base/game.0123abcd.js")
echo "$headers" | grep -qi '^cache-control: public, max-age=31536000, immutable' || fail "hashed file caching: $headers"
headers=$(get -D - -o /dev/null "$base/")
echo "$headers" | grep -qi '^cache-control: no-cache' || fail "page caching: $headers"
echo "$headers" | grep -qi '^etag:' || fail "page ETag: $headers"
echo "$headers" | grep -qi '^strict-transport-security:' || fail "HSTS: $headers"
[ "$(get -o /dev/null -w '%{http_code}' "$base/metrics")" = 404 ] || fail "/metrics reachable through nginx"
redirect=$(curl -s -o /dev/null -w '%{http_code} %{redirect_url}' -H 'Host: roadside.example' "http://127.0.0.1:$plain/x")
[ "$redirect" = "301 https://roadside.example/x" ] || fail "plain HTTP: $redirect"
# The server saw the client, not nginx, and logged it so.
grep -q '^[^ ]* 127.0.0.1 "POST /api/v1/scores' "$tmp/server.log" || fail "server log: $(cat "$tmp/server.log")"
echo "dist.test: the unit and the nginx site work"
