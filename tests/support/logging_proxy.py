#!/usr/bin/env python3
"""A proxy on loopback that forwards nothing: it logs the first line of every request a browser
sends it and refuses it. A test starts the browser with this proxy so that a page can reach no
other machine and the test sees what the page tried to fetch.

Usage: logging_proxy.py PORT_FILE LOG_FILE LIFETIME_SECONDS
The chosen port is written to PORT_FILE once the proxy listens; it ends after the lifetime."""
import socket, sys, threading, time


def serve(port_file, log_file, lifetime):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)
    listener.settimeout(0.5)
    lock = threading.Lock()
    open(log_file, 'w').close()
    with open(port_file + '.tmp', 'w') as f:
        f.write(str(listener.getsockname()[1]))
    import os
    os.replace(port_file + '.tmp', port_file)

    def handle(conn):
        conn.settimeout(5)
        try:
            data = b''
            while b'\r\n' not in data and len(data) < 65536:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                data += chunk
            line = data.split(b'\r\n', 1)[0].decode('latin-1')
            if line:
                with lock, open(log_file, 'a') as f:
                    f.write(line + '\n')
            conn.sendall(b'HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n')
        except OSError:
            pass
        finally:
            conn.close()

    end = time.time() + lifetime
    while time.time() < end:
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


if __name__ == '__main__':
    serve(sys.argv[1], sys.argv[2], float(sys.argv[3]))
