#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the page (scripts/build-web.sh) and serves build-web/ on 127.0.0.1
# only, on port 8640 or, when that one is taken, on a free port; prints the
# URL to open. Ctrl+C stops the server. Usage: web.sh [PORT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/build-web.sh"
cd "$root/build-web"
exec python3 - "${1:-8640}" <<'PY'
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler)
except OSError:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("frelna: serving the page at http://127.0.0.1:%d/frelna.html (Ctrl+C stops)"
      % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
