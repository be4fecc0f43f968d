#!/usr/bin/python3
"""A slow or stalling link between X clients and a local X server, for tests: it listens as a
display of its own, on TCP (127.0.0.1:6000+N, as a remote display is reached) or on a Unix socket
(:N, a display that looks local), and passes each connection's bytes on to the server's socket,
at most RATE bytes a second each way, with at most 256 KiB on its way in each direction, as a
real link buffers. Descriptors a client passes are dropped, as no link carries them: a server
then refuses shared memory offered that way.

  x_relay.py --listen tcp|unix --server PATH --ready FILE [--rate BYTES_PER_S] [--stats FILE]

It takes the first free display number from 64 on and writes it to FILE once it listens.

SIGUSR1 stalls both directions, SIGUSR2 only the client's (client to server), SIGCONT lets
everything through again. With --stats, "UP DOWN" (bytes passed so far, client to server and
back, over the open connections) is written to FILE ten times a second.
"""
import argparse
import os
import selectors
import signal
import socket
import sys
import time

BUFFERED = 256 * 1024
CHUNK = 64 * 1024


class Direction:
    """One way of one connection: bytes read from src wait in pending until they may go to dst."""

    def __init__(self, src, dst):
        self.src, self.dst = src, dst
        self.pending = bytearray()
        self.passed = 0
        self.allowance = 0.0
        self.closed = False

    def read(self):
        try:
            data, _, _, _ = self.src.recvmsg(CHUNK, socket.CMSG_SPACE(64 * 4))
        except BlockingIOError:
            return
        except OSError:
            data = b""
        if data:
            self.pending += data
        else:
            self.closed = True

    def write(self, rate):
        n = len(self.pending) if rate <= 0 else min(len(self.pending), int(self.allowance))
        if n <= 0:
            return
        try:
            sent = self.dst.send(self.pending[:n])
        except BlockingIOError:
            return
        except OSError:
            self.closed = True
            return
        del self.pending[:sent]
        self.passed += sent
        self.allowance -= sent


def listen(kind, ready):
    """The first display number from 64 on that is free for `kind`, listened on."""
    for n in range(64, 1000):
        if kind == "tcp":
            listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            names = [("127.0.0.1", 6000 + n)]
        else:
            if os.path.exists("/tmp/.X%d-lock" % n):
                continue
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            # Xlib tries the abstract name first, then the path: both must be this relay's.
            names = ["\0/tmp/.X11-unix/X%d" % n, "/tmp/.X11-unix/X%d" % n]
        sockets = []
        try:
            for name in names:
                sock = listener if not sockets else socket.socket(socket.AF_UNIX,
                                                                  socket.SOCK_STREAM)
                sockets.append(sock)
                sock.bind(name)
        except OSError:
            for sock in sockets:
                sock.close()
            continue
        for sock in sockets:
            sock.listen(8)
            sock.setblocking(False)
        paths = [name for name in names if isinstance(name, str) and name.startswith("/")]
        with open(ready + ".new", "w") as f:
            f.write("%d\n" % n)
        os.replace(ready + ".new", ready)
        return sockets, paths
    sys.exit("x_relay.py: no free display number")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", choices=["tcp", "unix"], required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--rate", type=float, default=0.0)
    parser.add_argument("--stats")
    args = parser.parse_args()
    listeners, paths = listen(args.listen, args.ready)
    try:
        relay(args, listeners)
    finally:
        for path in paths:
            os.unlink(path)


def relay(args, listeners):
    flowing = {"up": True, "down": True}
    signal.signal(signal.SIGUSR1, lambda *_: flowing.update(up=False, down=False))
    signal.signal(signal.SIGUSR2, lambda *_: flowing.update(up=False))
    signal.signal(signal.SIGCONT, lambda *_: flowing.update(up=True, down=True))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))

    connections = []  # (up, down) per client
    stats_at = 0.0

    def write_stats():
        up = sum(c[0].passed for c in connections)
        down = sum(c[1].passed for c in connections)
        with open(args.stats + ".new", "w") as f:
            f.write("%d %d\n" % (up, down))
        os.replace(args.stats + ".new", args.stats)

    last = time.monotonic()
    while True:
        now = time.monotonic()
        elapsed, last = now - last, now
        sel = selectors.DefaultSelector()
        for listener in listeners:
            sel.register(listener, selectors.EVENT_READ, None)
        # Signals do not end a select (it goes on for the rest of its time-out): a change of state
        # is seen within this.
        wait = 0.02
        for up, down in connections:
            for d, name in ((up, "up"), (down, "down")):
                if args.rate > 0:
                    # At most a tenth of a second's worth saved up, as a link has no more.
                    d.allowance = min(d.allowance + elapsed * args.rate, args.rate / 10 + CHUNK)
                if not flowing[name]:
                    continue
                events = {}
                if len(d.pending) < BUFFERED:
                    events[d.src] = selectors.EVENT_READ
                if d.pending:
                    if args.rate <= 0 or d.allowance >= min(len(d.pending), 4096):
                        events[d.dst] = selectors.EVENT_WRITE
                    else:
                        wait = min(wait, 0.002)
                for sock, event in events.items():
                    try:
                        key = sel.get_key(sock)
                        sel.modify(sock, key.events | event, key.data + [(d, event)])
                    except KeyError:
                        sel.register(sock, event, [(d, event)])
        try:
            ready = sel.select(wait)
        except InterruptedError:
            ready = []
        for key, mask in ready:
            if key.data is None:
                try:
                    client, _ = key.fileobj.accept()
                except BlockingIOError:
                    continue
                server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                server.connect(args.server)
                client.setblocking(False)
                server.setblocking(False)
                connections.append((Direction(client, server), Direction(server, client)))
                continue
            for d, event in key.data:
                if mask & event & selectors.EVENT_READ:
                    d.read()
                if mask & event & selectors.EVENT_WRITE:
                    d.write(args.rate)
        sel.close()
        for up, down in connections:
            if up.closed or down.closed:
                for sock in (up.src, up.dst):
                    sock.close()
        connections[:] = [c for c in connections if not (c[0].closed or c[1].closed)]
        if args.stats and now - stats_at >= 0.1:
            write_stats()
            stats_at = now


if __name__ == "__main__":
    main()
