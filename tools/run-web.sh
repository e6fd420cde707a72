#!/usr/bin/env bash
# Serves the browser game that tools/build-web.sh built (build/web/web) with Debian's nginx on
# loopback, in the foreground until Ctrl+C:   tools/run-web.sh [PORT]   (8080 by default)
# Then open http://127.0.0.1:PORT/ in a browser. The files are static: any web server or CDN
# serves them the same way, given the wasm type (Debian's mime.types has it) and compression.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
site="$root/build/web/web"
[ -f "$site/tarvolo.wasm" ] || { echo "run-web: no game in $site: run tools/build-web.sh" >&2; exit 1; }
state="$root/build/web/nginx"
mkdir -p "$state"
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
  }
}
CONF
echo "run-web: serving $site on http://127.0.0.1:$port/"
exec nginx -p "$state" -c "$state/nginx.conf"
