# Serves the built page on 127.0.0.1: each file as it is, or its .gz
# beside it (web/build.sh makes them) to a browser that accepts gzip, with
# the type of the file itself. Run by web/serve.sh.
import http.server
import os
import sys

TYPES = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.mjs': 'text/javascript',
         '.webmanifest': 'application/manifest+json', '.hlp': 'text/plain; charset=utf-8'}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?')[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        accepts = 'gzip' in self.headers.get('Accept-Encoding', '')
        # A .gz older than its file (the file changed since the build) is not it.
        if (accepts and os.path.isfile(path) and os.path.isfile(path + '.gz')
                and os.path.getmtime(path + '.gz') >= os.path.getmtime(path)):
            try:
                f = open(path + '.gz', 'rb')
            except OSError:
                return super().send_head()
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(size))
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return f
        return super().send_head()

    def end_headers(self):
        # The page's files change with each build; the service worker keeps
        # what it needs offline, so the browser's own cache asks each time.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()


if __name__ == '__main__':
    site, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *a, **k: Handler(*a, directory=site, **k)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'Serving the savers at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)', flush=True)
        server.serve_forever()
