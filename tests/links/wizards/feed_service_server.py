# The news-search service and its category list for the import wizard's
# service pages: prints the XML-RPC port and the HTTP port on two lines,
# then serves until stdin closes. Only "me" with the digest of "secret"
# signs in; "busy" is told the server is overloaded; "mute" gets an empty
# answer. hpe.calls tells what was asked so far.
import sys, threading, hashlib, os
from http.server import ThreadingHTTPServer, BaseHTTPRequestHandler
from xmlrpc.server import SimpleXMLRPCServer, SimpleXMLRPCRequestHandler
import xmlrpc.client

calls = []
digest = hashlib.md5(b'secret').hexdigest()
opml = open(sys.argv[1], 'rb').read()

class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ('/RPC',)
    def log_message(self, *args):
        pass
    def do_POST(self):
        length = int(self.headers.get('Content-Length', 0))
        body = self.rfile.read(length)
        if b'<string>mute</string>' in body:
            self.send_response(200)
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        self.rfile = __import__('io').BytesIO(body)
        super().do_POST()

def signed(user, password):
    if user == 'busy':
        raise xmlrpc.client.Fault(812, 'overloaded')
    if user != 'me' or password != digest:
        raise xmlrpc.client.Fault(801, 'bad login')

def testUser(user, password):
    calls.append('testUser %s' % user)
    signed(user, password)
    return True

def searchSources(user, password, text, language, *category):
    calls.append('searchSources %s|%s|%s|%s' % (user, text, language, '|'.join(str(c) for c in category)))
    signed(user, password)
    if text == 'none':
        raise xmlrpc.client.Fault(807, 'nothing found')
    return [{'name': 'Feed %d' % i, 'description': 'About %d & more' % i, 'id': str(i)} for i in (11, 12, 13)]

def getSourceInfo(user, password, ident):
    calls.append('getSourceInfo %d' % ident)
    signed(user, password)
    if ident == 13:
        raise xmlrpc.client.Fault(807, 'Source 13 is gone')
    return {'title': 'Feed %d' % ident, 'rssfile': 'http://127.0.0.1/Feed%d.xml' % ident}

def listCalls():
    return calls

rpc = SimpleXMLRPCServer(('127.0.0.1', 0), requestHandler=Handler, logRequests=False, allow_none=True)
for name, f in (('testUser', testUser), ('searchSources', searchSources), ('getSourceInfo', getSourceInfo),
                ('calls', listCalls)):
    rpc.register_function(f, 'hpe.' + name)

class Opml(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        calls.append('GET ' + self.path)
        self.send_response(200)
        self.send_header('Content-Type', 'text/xml')
        self.send_header('Content-Length', str(len(opml)))
        self.end_headers()
        self.wfile.write(opml)

web = ThreadingHTTPServer(('127.0.0.1', 0), Opml)
print(rpc.server_address[1], flush=True)
print(web.server_address[1], flush=True)
threading.Thread(target=rpc.serve_forever, daemon=True).start()
threading.Thread(target=web.serve_forever, daemon=True).start()
sys.stdin.read()
