#!/usr/bin/python3
"""A loopback SMTP server for the tests: aiosmtpd with AUTH LOGIN, PLAIN and CRAM-MD5 for one
test user. Each message is saved as msgNNN.eml (the bytes received between DATA and the final
dot), its parts as the email package decodes them (msgNNN.parts/), the header texts as that
package reads them (msgNNN.headers, UTF-8), and last msgNNN.env with the envelope and the log-in,
so that a reader can poll for the .env file.

Started by Windows test programs under Wine, which cannot wait on host processes: the server
writes its port into --port-file once it listens, and ends when --stop-file appears or after
--lifetime seconds."""
import argparse
import asyncio
import email
import email.policy
import hmac
import os
import random
import secrets
import sys
import time
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def write_atomic(path, data):
    with open(path + '.part', 'wb') as f:
        f.write(data)
    os.replace(path + '.part', path)


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def auth_CRAM__MD5(self, server, args):
        challenge = '<%s.%d@loopback.test>' % (secrets.token_hex(self.args.challenge_bytes // 2), time.time_ns())
        answer = await server.challenge_auth(challenge)
        if not isinstance(answer, bytes):
            return AuthResult(success=False, handled=False)
        login, _, digest = answer.partition(b' ')
        expected = hmac.new(self.args.password.encode(), challenge.encode(), 'md5').hexdigest().encode()
        ok = login == self.args.user.encode() and hmac.compare_digest(digest, expected)
        return AuthResult(success=ok, handled=False, auth_data=LoginPassword(login, b'') if ok else None)

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.args.folder, 'msg%03d' % self.count)
        raw = envelope.original_content
        write_atomic(base + '.eml', raw)
        if self.args.raw_only:
            write_atomic(base + '.env', b'MAIL FROM:%s\n' % envelope.mail_from.encode())
            return self.args.final_reply
        parts_dir = base + '.parts'
        os.makedirs(parts_dir, exist_ok=True)
        index = []
        message = email.message_from_bytes(raw, policy=email.policy.compat32)
        for n, part in enumerate(message.walk(), 1):
            if part.is_multipart():
                index.append('%d\t%s\t\t' % (n, part.get_content_type()))
                continue
            payload = part.get_payload(decode=True) or b''
            with open(os.path.join(parts_dir, 'part%d.bin' % n), 'wb') as f:
                f.write(payload)
            index.append('%d\t%s\t%s\t%s' % (n, part.get_content_type(), part.get_filename() or '',
                                              (part.get('Content-ID') or '').strip('<>')))
        write_atomic(os.path.join(parts_dir, 'index.txt'), ('\n'.join(index) + '\n').encode())
        write_atomic(base + '.headers', header_texts(raw))
        login = ''
        if session.authenticated and isinstance(session.auth_data, LoginPassword):
            login = session.auth_data.login.decode(errors='replace')
        env = ['MAIL FROM:' + envelope.mail_from]
        env += ['RCPT TO:' + r for r in envelope.rcpt_tos]
        env.append('AUTH:' + login)
        env.append('HELO:' + (session.host_name or ''))
        write_atomic(base + '.env', ('\n'.join(env) + '\n').encode())
        return self.args.final_reply


class LimitingHandler(Handler):
    """Offers PIPELINING in its EHLO reply when asked, and answers 452 to every recipient beyond
    --max-recipients of one transaction (RFC 5321 lets a server do so)."""

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if self.args.pipelining:
            responses.insert(len(responses) - 1, '250-PIPELINING')
        return responses

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.args.max_recipients and len(envelope.rcpt_tos) >= self.args.max_recipients:
            return '452 4.5.3 Too many recipients'
        envelope.rcpt_tos.append(address)
        envelope.rcpt_options.extend(rcpt_options)
        return '250 OK'


def header_texts(raw):
    """'field<TAB>text' lines: the decoded texts of the fields a sender writes from typed text, and
    'field-name<TAB>display name' for the first address of each address field."""
    message = email.message_from_bytes(raw, policy=email.policy.default)
    lines = []
    for field in ('Subject', 'From', 'To', 'Cc', 'Reply-To'):
        value = message[field]
        if value is None:
            continue
        lines.append('%s\t%s' % (field, str(value)))
        addresses = getattr(value, 'addresses', ())
        if addresses:
            lines.append('%s-name\t%s' % (field, addresses[0].display_name))
    for part in message.walk():
        if part.get_content_disposition() == 'attachment':
            lines.append('attachment\t%s' % part.get_filename())
    return ('\n'.join(lines) + '\n').encode('utf-8')


def authenticator(args):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        return AuthResult(success=ok, auth_data=auth_data if ok else None)
    return check


async def main(args):
    loop = asyncio.get_running_loop()
    handler = LimitingHandler(args) if args.pipelining or args.max_recipients else Handler(args)
    offered = {'LOGIN', 'PLAIN', 'CRAM-MD5'}
    wanted = set(m for m in args.mechanisms.split(',') if m)
    factory = lambda: SMTP(handler, hostname='loopback.test', auth_require_tls=False,
                           auth_required=bool(wanted), authenticator=authenticator(args),
                           auth_exclude_mechanism=offered - wanted, data_size_limit=None, timeout=120)
    if args.four_digit_port:
        # The account file keeps a port in four characters.
        server = None
        for port in random.sample(range(2000, 10000), 200):
            try:
                server = await loop.create_server(factory, '127.0.0.1', port)
                break
            except OSError:
                continue
    else:
        server = await loop.create_server(factory, '127.0.0.1', 0)
    port = server.sockets[0].getsockname()[1]
    write_atomic(args.port_file, b'%d\n' % port)
    end = time.monotonic() + args.lifetime
    while time.monotonic() < end and not os.path.exists(args.stop_file):
        await asyncio.sleep(0.1)
    server.close()


if __name__ == '__main__':
    warnings.filterwarnings('ignore')
    import logging
    logging.disable(logging.CRITICAL)
    parser = argparse.ArgumentParser()
    parser.add_argument('--folder', required=True)
    parser.add_argument('--port-file', required=True)
    parser.add_argument('--stop-file', required=True)
    parser.add_argument('--user', default='tester')
    parser.add_argument('--password', default='s3cret pass')
    parser.add_argument('--mechanisms', default='LOGIN,PLAIN,CRAM-MD5')
    parser.add_argument('--challenge-bytes', type=int, default=32)
    parser.add_argument('--final-reply', default='250 OK message accepted')
    parser.add_argument('--lifetime', type=float, default=300)
    parser.add_argument('--four-digit-port', action='store_true')
    parser.add_argument('--raw-only', action='store_true')  # no parts, for timing runs
    parser.add_argument('--pipelining', action='store_true')
    parser.add_argument('--max-recipients', type=int, default=0)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    asyncio.run(main(args))
