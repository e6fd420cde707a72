#!/usr/bin/env bash
# Serves the browser game that tools/build-web.sh built with Debian's nginx on loopback, in the
# foreground until Ctrl+C (or SIGTERM):
#
#   tools/run-web.sh [--site DIR] [--reply FILE] [--config-port PORT] [--state DIR] [PORT]
#
# The game's files (build/web/web, or --site) are served on http://127.0.0.1:PORT/ (8080).
# With --reply, a second origin on --config-port (8642, the port of the build's default
# configuration address) answers the game's configuration POST with that file, as the maker's
# server would, with the CORS headers that let a page of another origin read it: the reply is
# a static text, so the whole game deploys as static files behind any web server or CDN.
# nginx runs as whoever starts it and writes only into its state folder (build/web/nginx).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
site="$root/build/web/web"
state="$root/build/web/nginx"
reply=""
port=8080
config_port=8642
usage() {
  echo "usage: tools/run-web.sh [--site DIR] [--reply FILE] [--config-port PORT] [--state DIR] [PORT]" >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --site) [ $# -ge 2 ] || usage; site="$2"; shift 2 ;;
    --reply) [ $# -ge 2 ] || usage; reply="$2"; shift 2 ;;
    --config-port) [ $# -ge 2 ] || usage; config_port="$2"; shift 2 ;;
    --state) [ $# -ge 2 ] || usage; state="$2"; shift 2 ;;
    -*) usage ;;
    *) port="$1"; shift ;;
  esac
done
is_port() { [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -ge 1 ] && [ "$1" -le 65535 ]; }
is_port "$port" && is_port "$config_port" || usage
[ -f "$site/tarvolo.wasm" ] || { echo "run-web: no game in $site: run tools/build-web.sh" >&2; exit 1; }
site="$(cd "$site" && pwd)"
if [ -n "$reply" ]; then
  [ -f "$reply" ] || { echo "run-web: no reply file $reply" >&2; exit 1; }
  reply="$(cd "$(dirname "$reply")" && pwd)/$(basename "$reply")"
fi
mkdir -p "$state"
state="$(cd "$state" && pwd)"

config_server=""
if [ -n "$reply" ]; then
  # nginx's static files answer only GET and HEAD: a POST is answered 405, which is turned
  # into the file sent with 200 (an error page's redirect reads it with GET). Any origin may
  # read the reply, which holds nothing private; no cookie goes with it.
  config_server="
  server {
    listen 127.0.0.1:$config_port;
    add_header Access-Control-Allow-Origin * always;
    add_header Access-Control-Allow-Methods 'POST, OPTIONS' always;
    add_header Access-Control-Allow-Headers Content-Type always;
    add_header Access-Control-Max-Age 86400 always;
    add_header Cache-Control no-store always;
    location = /config {
      limit_except POST OPTIONS { deny all; }
      if (\$request_method = OPTIONS) { return 204; }
      client_max_body_size 16k;
      error_page 405 =200 /reply;
      return 405;
    }
    location = /reply {
      internal;
      default_type text/plain;
      charset utf-8;
      alias $reply;
    }
    location / { return 404; }
  }"
fi

cat >"$state/nginx.conf" <<CONF
# One process, run as whoever starts it; everything it writes stays in this folder.
daemon off;
master_process off;
pid $state/nginx.pid;
error_log stderr warn;
events { worker_connections 256; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  access_log off;
  server_tokens off;
  client_body_temp_path $state/body;
  proxy_temp_path $state/proxy;
  fastcgi_temp_path $state/fastcgi;
  uwsgi_temp_path $state/uwsgi;
  scgi_temp_path $state/scgi;
  gzip on;
  gzip_types application/wasm application/javascript application/octet-stream;
  server {
    listen 127.0.0.1:$port;
    root $site;
    index index.html;
    # A new build must not meet an old page, script or pack in a cache.
    add_header Cache-Control no-cache;
  }$config_server
}
CONF
echo "run-web: serving $site on http://127.0.0.1:$port/${reply:+, the configuration reply on http://127.0.0.1:$config_port/config}"
exec nginx -p "$state" -c "$state/nginx.conf"
