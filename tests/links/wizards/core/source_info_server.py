# The news-search service's source lookup for the import wizard's tests:
# prints its port, then serves until stdin closes. Only the user "me" with
# the digest of "secret" is served.
import sys, threading, hashlib
from xmlrpc.server import SimpleXMLRPCServer, SimpleXMLRPCRequestHandler
import xmlrpc.client

class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ('/RPC',)
    def log_message(self, *args):
        pass

server = SimpleXMLRPCServer(('127.0.0.1', 0), requestHandler=Handler, logRequests=False, allow_none=True)
digest = hashlib.md5(b'secret').hexdigest()

def getSourceInfo(user, password, ident):
    if user != 'me' or password != digest:
        raise xmlrpc.client.Fault(812, 'bad login')
    if ident == 2:
        raise xmlrpc.client.Fault(807, 'no such source')
    if ident == 3:
        return {'title': 'No feed here'}
    if ident == 4:
        return {'rssfile': 'http://127.0.0.1/late.xml', 'title': 'read too late'}
    if ident == 1:
        return {'title': 'A <b>: one\r\n', 'rssfile': 'http://127.0.0.1/One.xml?A=1'}
    return {'title': '\u00dcber %d' % ident, 'rssfile': 'http://127.0.0.1/feed%d.xml' % ident}

server.register_function(getSourceInfo, 'hpe.getSourceInfo')
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
