"""A real SMTP server for the tests: aiosmtpd on a free loopback port.

Prints "PORT <n>" when it listens, then one JSON line per finished connection:
{"transcript": base64 of every byte the client sent (after STARTTLS: the
decrypted bytes), "messages": [{"mail_from", "rcpt_tos", "content": base64}]}.
With --count-only it prints only "SESSION <messages>" per connection.

Options: --auth-user/--auth-password-env (AUTH LOGIN without TLS required),
--cert/--key (offers STARTTLS), --no-auth (AUTH not offered without TLS).
"""
import argparse
import asyncio
import base64
import json
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class RecordingSMTP(SMTP):
    def __init__(self, *args, report, **kwargs):
        super().__init__(*args, **kwargs)
        self.transcript = bytearray()
        self.received = []
        self.report = report

    def data_received(self, data):
        self.transcript += data
        super().data_received(data)

    def connection_lost(self, error):
        self.report(self)
        super().connection_lost(error)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        server.received.append({
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "content": base64.b64encode(envelope.original_content).decode("ascii"),
        })
        return "250 OK"


def main():
    # The tests judge what the client did; the server's own complaints
    # (a handshake the client broke off, deprecations) are noise here.
    logging.getLogger("mail.log").addHandler(logging.NullHandler())
    logging.getLogger("mail.log").propagate = False
    warnings.simplefilter("ignore")
    parser = argparse.ArgumentParser()
    parser.add_argument("--auth-user")
    parser.add_argument("--auth-password-env", help="environment variable that holds the password")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--count-only", action="store_true")
    parser.add_argument("--no-auth", action="store_true", help="offer no AUTH (a relay that takes anything)")
    args = parser.parse_args()

    authenticator = None
    if args.auth_user is not None:
        password = os.environ.get(args.auth_password_env or "", "")

        def authenticator(server, session, envelope, mechanism, auth_data):
            ok = (isinstance(auth_data, LoginPassword)
                  and auth_data.login.decode() == args.auth_user
                  and auth_data.password.decode() == password)
            # handled=False: the server itself answers a refusal with 535.
            return AuthResult(success=ok, handled=False)

    tls_context = None
    if args.cert:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.cert, args.key)

    def report(protocol):
        if args.count_only:
            line = "SESSION %d" % len(protocol.received)
        else:
            line = json.dumps({
                "transcript": base64.b64encode(bytes(protocol.transcript)).decode("ascii"),
                "messages": protocol.received,
            })
        sys.stdout.write(line + "\n")
        sys.stdout.flush()

    handler = Handler()

    def factory():
        return RecordingSMTP(handler, report=report, authenticator=authenticator,
                             auth_require_tls=args.no_auth, tls_context=tls_context,
                             hostname="smtp.test")

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    sys.stdout.write("PORT %d\n" % server.sockets[0].getsockname()[1])
    sys.stdout.flush()
    loop.run_forever()


if __name__ == "__main__":
    main()
