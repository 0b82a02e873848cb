# The news-search service's stand-in for the client tests: prints its port,
# then serves until stdin closes. Plain python xmlrpc.server, so the replies
# are what a real XML-RPC server writes.
import sys, threading
from xmlrpc.server import SimpleXMLRPCServer, SimpleXMLRPCRequestHandler
import xmlrpc.client

class Handler(SimpleXMLRPCRequestHandler):
    rpc_paths = ('/RPC',)
    def log_message(self, *args):
        pass

server = SimpleXMLRPCServer(('127.0.0.1', 0), requestHandler=Handler, logRequests=False, allow_none=True)
users = {}

def createUser(key, user, password, name, mail, language):
    if user in users:
        raise xmlrpc.client.Fault(804, 'user exists')
    users[user] = (password, name, mail, language)
    return True

def testUser(key, user, password):
    if users.get(user, (None,))[0] != password:
        raise xmlrpc.client.Fault(812, 'bad login')
    return True

def searchSources(key, user, password, text):
    if text == 'none':
        raise xmlrpc.client.Fault(801, 'nothing found')
    return [{'name': 'Alpha & Co', 'description': 'first', 'id': '11'},
            {'name': 'NoId', 'description': 'dropped'},
            {'name': 'Beta', 'description': 'second <b>', 'id': '12'}]

def getSourceInfo(key, user, password, ident):
    if ident == 0:
        raise xmlrpc.client.Fault(807, 'no such source')
    return {'title': 'Source %d' % ident, 'rssfile': 'http://127.0.0.1/feed%d.xml' % ident}

def echo(*args):
    return list(args)

for f in (createUser, testUser, searchSources, getSourceInfo, echo):
    server.register_function(f, 'hpe.' + f.__name__)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
