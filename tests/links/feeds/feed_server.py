# A feed server for the download tests: prints its port, then serves the
# cases below until stdin closes. /stats tells how often each path was asked.
import base64, http.server, json, ssl, sys, threading, time

FEED = (b'<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0"><channel><title>Served</title>'
        b'<item><title>One</title><link>http://x/1</link></item>'
        b'<item><title>Two</title><link>http://x/2</link></item></channel></rss>\n')
counts = {}
# The most /slow requests answered at once, as "/slow peak" in /stats.
slow_now = 0
slow_lock = threading.Lock()
# /grow/NAME serves a feed that gains two items each time /bump/NAME is asked.
sizes = {}

def grown(name):
    items = b''.join(b'<item><title>%s item %d</title><link>http://x/%s/%d</link></item>'
                     % (name.encode(), i, name.encode(), i) for i in range(sizes.get(name, 2), 0, -1))
    return (b'<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0"><channel><title>Grows</title>'
            + items + b'</channel></rss>\n')

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def send(self, status, body, kind='text/xml', length=None, extra=()):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(body) if length is None else length))
        self.send_header('Connection', 'close')
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    # A body that trickles in for a long time.
    def slow(self):
        global slow_now
        with slow_lock:
            slow_now += 1
            counts['/slow peak'] = max(counts.get('/slow peak', 0), slow_now)
        try:
            self.send_response(200)
            self.send_header('Content-Type', 'text/xml')
            self.send_header('Content-Length', '1000000')
            self.end_headers()
            for _ in range(1000):
                self.wfile.write(b'<' * 1000)
                self.wfile.flush()
                time.sleep(0.05)
        except OSError:
            pass
        finally:
            with slow_lock:
                slow_now -= 1

    def do_GET(self):
        path = self.path.split('?')[0]
        if path != '/stats':
            counts[path] = counts.get(path, 0) + 1
        if path == '/stats':
            self.send(200, json.dumps(counts).encode(), 'application/json')
        elif path.startswith('/grow/'):
            self.send(200, grown(path[6:]))
        elif path.startswith('/bump/'):
            sizes[path[6:]] = sizes.get(path[6:], 2) + 2
            self.send(200, b'ok', 'text/plain')
        elif path in ('/feed.xml', '/other.xml'):
            self.send(200, FEED)
        elif path == '/late':
            # A feed from a server that takes a moment to answer.
            time.sleep(0.05)
            self.send(200, FEED)
        elif path == '/etag':
            # A feed with both validators; a request that sends them back
            # gets 304 (counted as "/etag 304").
            tag, date = '"v1"', 'Tue, 01 Dec 2026 10:00:00 GMT'
            if self.headers.get('If-None-Match') == tag and self.headers.get('If-Modified-Since') == date:
                counts['/etag 304'] = counts.get('/etag 304', 0) + 1
                self.send_response(304)
                self.send_header('ETag', tag)
                self.send_header('Connection', 'close')
                self.end_headers()
            else:
                self.send(200, FEED, extra=[('ETag', tag), ('Last-Modified', date)])
        elif path == '/silent':
            # Takes the request and never answers.
            time.sleep(600)
        elif path == '/endless':
            # A feed that never ends: an item every 20 ms, without a length.
            self.send_response(200)
            self.send_header('Content-Type', 'text/xml')
            self.send_header('Connection', 'close')
            self.end_headers()
            try:
                self.wfile.write(b'<?xml version="1.0"?><rss version="2.0"><channel><title>E</title>')
                n = 0
                while True:
                    self.wfile.write(b'<item><title>%d</title></item>' % n)
                    self.wfile.flush()
                    n += 1
                    time.sleep(0.02)
            except OSError:
                pass
        elif path == '/missing':
            self.send(404, b'not here', 'text/html')
        elif path == '/empty':
            self.send(200, b'')
        elif path == '/auth':
            good = 'Basic ' + base64.b64encode(b'ann:pw').decode()
            if self.headers.get('Authorization') == good:
                self.send(200, FEED)
            else:
                self.send(401, b'no', 'text/html', extra=[('WWW-Authenticate', 'Basic realm="feeds"')])
        elif path == '/rss-no-declaration':
            self.send(200, b'<rss version="2.0"><channel><title>Bare</title></channel></rss>')
        elif path == '/page.html':
            # The title runs across the first two 1024-byte chunks.
            body = b'<html><head>' + b' ' * (1024 - 12 - 10) + b'<title>A Page &amp; Its Title</title></head></html>'
            self.send(200, body, 'text/html')
        elif path.startswith('/slow'):
            self.slow()
        elif path == '/cut':
            self.send_response(200)
            self.send_header('Content-Type', 'text/xml')
            self.send_header('Content-Length', '5000')
            self.end_headers()
            self.wfile.write(FEED[:60])
            self.wfile.flush()
            self.connection.shutdown(2)
        elif path == '/huge-length':
            self.send_response(200)
            self.send_header('Content-Type', 'text/xml')
            self.send_header('Content-Length', str(1 << 30))
            self.end_headers()
            self.wfile.write(FEED)
            self.wfile.flush()
            self.connection.shutdown(2)
        elif path == '/big':
            size = int(self.path.split('=')[1]) if '=' in self.path else 50 * 1024 * 1024
            self.send_response(200)
            self.send_header('Content-Type', 'application/octet-stream')
            self.send_header('Content-Length', str(size))
            self.end_headers()
            block = b'x' * 65536
            left = size
            while left > 0:
                self.wfile.write(block[:min(left, len(block))])
                left -= len(block)
        else:
            self.send(500, b'?', 'text/html')

# Room for the twenty probes of a feed discovery connecting at once (the
# default backlog of 5 drops connections the client then retries a second
# later).
http.server.ThreadingHTTPServer.request_queue_size = 64
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
if len(sys.argv) > 2:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
