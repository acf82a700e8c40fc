#!/usr/bin/env python3
"""One headless Chromium shared by the tests' page checks.

Starting Chromium costs seconds; a test suite shows many pages. The first client starts a server
that keeps one browser open (DevTools over a pipe, no network port) and shows each page in a
browser context of its own, with the calling test's logging proxy as that context's proxy.
The browser itself talks to a proxy on a closed loopback port, so nothing it asks for on its
own leaves the machine. The server ends after a while without pages.

  chromium_server.py show --url URL --port-file FILE --screenshot PNG [--dom FILE]
      shows one page at 640 x 480 (by default) through the proxy whose port FILE holds, its
      timers run for 2000 ms of virtual time; prints "ok" or the error.
"""
import base64
import fcntl
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

RUN_DIR = os.path.join(tempfile.gettempdir(), 'oml-chromium-%d' % os.getuid())
SOCKET = os.path.join(RUN_DIR, 'server.sock')
LOCK = os.path.join(RUN_DIR, 'start.lock')
IDLE_SECONDS = 90
MAX_PAGES = 4  # pages shown at once
PAGE_SECONDS = 60


class Browser:
    """Chromium with DevTools on fds 3 (to it) and 4 (from it), messages ended by NUL."""

    def __init__(self, profile):
        to_r, self.to_w = os.pipe()
        self.from_r, from_w = os.pipe()
        args = ['chromium', '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + profile, '--proxy-server=http://127.0.0.1:9',
                '--proxy-bypass-list=<-loopback>', '--hide-scrollbars', '--remote-debugging-pipe',
                'about:blank']

        def fds():
            # Through spare numbers first, so that neither pipe end is overwritten on its way.
            a, b = os.dup(to_r), os.dup(from_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        # Every other descriptor of ours is closed on exec (not inheritable); 3 and 4 stay.
        self.proc = subprocess.Popen(args, preexec_fn=fds, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     close_fds=False)
        os.close(to_r)
        os.close(from_w)
        self.lock = threading.Lock()
        self.next_id = 0
        self.waiting = {}  # id -> [event, reply]
        self.listeners = []  # (session, method, callback)
        self.alive = True
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buf = b''
        while True:
            chunk = os.read(self.from_r, 1 << 16)
            if not chunk:
                break
            buf += chunk
            while b'\0' in buf:
                raw, buf = buf.split(b'\0', 1)
                msg = json.loads(raw)
                if 'id' in msg:
                    with self.lock:
                        slot = self.waiting.pop(msg['id'], None)
                    if slot:
                        slot[1] = msg
                        slot[0].set()
                else:
                    with self.lock:
                        listeners = list(self.listeners)
                    for session, method, callback in listeners:
                        if method == msg.get('method') and session == msg.get('sessionId'):
                            callback(msg.get('params', {}))
        self.alive = False
        with self.lock:
            for slot in self.waiting.values():
                slot[0].set()

    def call(self, method, params=None, session=None, timeout=PAGE_SECONDS):
        event = threading.Event()
        slot = [event, None]
        with self.lock:
            self.next_id += 1
            mid = self.next_id
            self.waiting[mid] = slot
            msg = {'id': mid, 'method': method, 'params': params or {}}
            if session:
                msg['sessionId'] = session
            os.write(self.to_w, json.dumps(msg).encode() + b'\0')
        if not event.wait(timeout) or slot[1] is None:
            raise RuntimeError('%s: no answer' % method)
        if 'error' in slot[1]:
            raise RuntimeError('%s: %s' % (method, slot[1]['error']))
        return slot[1].get('result', {})

    def listen(self, session, method):
        """An event that is set when `method` arrives for `session`."""
        event = threading.Event()
        entry = (session, method, lambda params: event.set())
        with self.lock:
            self.listeners.append(entry)
        return event, entry

    def forget(self, entries):
        with self.lock:
            self.listeners = [e for e in self.listeners if e not in entries]


def show(browser, req):
    context = browser.call('Target.createBrowserContext',
                           {'proxyServer': 'http://' + req['proxy'], 'proxyBypassList': '<-loopback>',
                            'disposeOnDetach': True})['browserContextId']
    entries = []
    try:
        target = browser.call('Target.createTarget', {'url': 'about:blank', 'browserContextId': context,
                                                      'width': req['width'], 'height': req['height']})['targetId']
        session = browser.call('Target.attachToTarget', {'targetId': target, 'flatten': True})['sessionId']
        browser.call('Page.enable', session=session)
        browser.call('Emulation.setDeviceMetricsOverride',
                     {'width': req['width'], 'height': req['height'], 'deviceScaleFactor': 1, 'mobile': False},
                     session=session)
        browser.call('Emulation.setScrollbarsHidden', {'hidden': True}, session=session)
        loaded, entry = browser.listen(session, 'Page.loadEventFired')
        entries.append(entry)
        browser.call('Page.navigate', {'url': req['url']}, session=session)
        loaded.wait(PAGE_SECONDS)
        # The page's own timers run for the budget in virtual time, as --virtual-time-budget does.
        expired, entry = browser.listen(session, 'Emulation.virtualTimeBudgetExpired')
        entries.append(entry)
        browser.call('Emulation.setVirtualTimePolicy',
                     {'policy': 'pauseIfNetworkFetchesPending', 'budget': req['budget_ms']}, session=session)
        expired.wait(PAGE_SECONDS)
        if req.get('dom'):
            doc = browser.call('Runtime.evaluate', {
                'expression': "(document.doctype ? new XMLSerializer().serializeToString(document.doctype) + '\\n' : '')"
                              " + document.documentElement.outerHTML",
                'returnByValue': True}, session=session)
            with open(req['dom'], 'w', encoding='utf-8') as f:
                f.write(doc.get('result', {}).get('value', '') + '\n')
        shot = browser.call('Page.captureScreenshot', {'format': 'png'}, session=session)
        with open(req['screenshot'], 'wb') as f:
            f.write(base64.b64decode(shot['data']))
        browser.call('Target.closeTarget', {'targetId': target})
    finally:
        browser.forget(entries)
        try:
            browser.call('Target.disposeBrowserContext', {'browserContextId': context}, timeout=10)
        except RuntimeError:
            pass


def serve(listener):
    profile = tempfile.mkdtemp(prefix='profile-', dir=RUN_DIR)
    browser = Browser(profile)
    slots = threading.Semaphore(MAX_PAGES)
    state = {'busy': 0, 'last': time.time()}
    state_lock = threading.Lock()

    def handle(conn):
        with state_lock:
            state['busy'] += 1
        try:
            data = b''
            while not data.endswith(b'\n'):
                chunk = conn.recv(65536)
                if not chunk:
                    break
                data += chunk
            req = json.loads(data)
            with slots:
                try:
                    show(browser, req)
                    answer = 'ok'
                except Exception as e:  # the client reports it; the server goes on
                    answer = 'error: %s' % e
            conn.sendall(answer.encode() + b'\n')
        finally:
            conn.close()
            with state_lock:
                state['busy'] -= 1
                state['last'] = time.time()

    listener.settimeout(5)
    try:
        while browser.alive:
            try:
                conn, _ = listener.accept()
            except socket.timeout:
                with state_lock:
                    if state['busy'] == 0 and time.time() - state['last'] > IDLE_SECONDS:
                        break
                continue
            with state_lock:
                state['last'] = time.time()
            threading.Thread(target=handle, args=(conn,), daemon=True).start()
    finally:
        try:
            os.unlink(SOCKET)
        except OSError:
            pass
        listener.close()
        browser.proc.terminate()
        try:
            browser.proc.wait(10)
        except subprocess.TimeoutExpired:
            browser.proc.kill()
        shutil.rmtree(profile, ignore_errors=True)


def connect():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(SOCKET)
        return s
    except OSError:
        s.close()
        return None


def server_connection():
    """A connection to the running server; the first caller starts one."""
    s = connect()
    if s:
        return s
    os.makedirs(RUN_DIR, exist_ok=True)
    with open(LOCK, 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        s = connect()
        if s:
            return s
        try:
            os.unlink(SOCKET)
        except OSError:
            pass
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(SOCKET)
        listener.listen(64)
        if os.fork() == 0:
            os.setsid()
            if os.fork() == 0:
                lock.close()
                devnull = os.open(os.devnull, os.O_RDWR)
                for fd in (0, 1, 2):
                    os.dup2(devnull, fd)
                try:
                    serve(listener)
                finally:
                    os._exit(0)
            os._exit(0)
        os.wait()
        listener.close()
    return connect()


def main():
    import argparse
    parser = argparse.ArgumentParser(description='Shows one page in the shared headless Chromium.')
    parser.add_argument('command', choices=['show'])
    parser.add_argument('--url', required=True)
    parser.add_argument('--port-file', required=True, help="the file holding the test's proxy port")
    parser.add_argument('--screenshot', required=True)
    parser.add_argument('--dom', default='')
    parser.add_argument('--width', type=int, default=640)
    parser.add_argument('--height', type=int, default=480)
    parser.add_argument('--budget-ms', type=int, default=2000)
    args = parser.parse_args()
    with open(args.port_file) as f:
        port = f.read().strip()
    req = {'url': args.url, 'proxy': '127.0.0.1:' + port, 'width': args.width, 'height': args.height,
           'budget_ms': args.budget_ms, 'screenshot': os.path.abspath(args.screenshot),
           'dom': os.path.abspath(args.dom) if args.dom else ''}
    s = server_connection()
    if not s:
        print('error: no page server')
        return 1
    with s:
        s.sendall(json.dumps(req).encode() + b'\n')
        s.settimeout(3 * PAGE_SECONDS)
        answer = b''
        while not answer.endswith(b'\n'):
            chunk = s.recv(4096)
            if not chunk:
                break
            answer += chunk
    text = answer.decode().strip() or 'error: the page server closed the connection'
    print(text)
    return 0 if text == 'ok' else 1


if __name__ == '__main__':
    sys.exit(main())
