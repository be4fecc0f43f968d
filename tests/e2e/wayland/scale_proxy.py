#!/usr/bin/python3
"""A compositor that lies about the scale: a Wayland proxy between one client and a real
compositor, which passes every message and file descriptor through unchanged except the
fractional scale the compositor prefers for a surface (wp_fractional_scale_v1.preferred_scale).

  scale_proxy.py LISTEN_SOCKET UPSTREAM_SOCKET MODE
      MODE "say:N": every preferred_scale says N (in 120ths) instead
      MODE "flap:A,B,...": after each wl_surface.commit of the client, one more preferred_scale,
                           the next of A, B, ... in turn (a scale that changes every frame)
      MODE "burst:A,B,...": after each wl_surface.commit, a burst: preferred_scale A, B, ... all
                            at once, and the surface leaving and entering every output it bound

Serves one client, then exits when either side closes. Prints READY once listening.
"""
import os
import select
import socket
import struct
import sys

listen_path, upstream_path, mode = sys.argv[1], sys.argv[2], sys.argv[3]
kind, _, values = mode.partition(":")
values = [int(v) for v in values.split(",")]

server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(listen_path)
server.listen(1)
print("READY", flush=True)
client, _ = server.accept()
upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
upstream.connect(upstream_path)

registries = set()  # wl_registry ids the client made
managers = set()    # wp_fractional_scale_manager_v1 ids it bound
fractional = set()  # wp_fractional_scale_v1 ids it got
surfaces = set()    # wl_surface ids (wl_compositor.create_surface)
compositors = set()
outputs = set()     # wl_output ids it bound
flap = 0


def messages(buffer):
    """Whole messages at the front of buffer: (object, opcode, body bytes, whole bytes)."""
    out, pos = [], 0
    while len(buffer) - pos >= 8:
        obj, word = struct.unpack_from("<II", buffer, pos)
        size = word >> 16
        if size < 8 or len(buffer) - pos < size:
            break
        out.append((obj, word & 0xFFFF, buffer[pos + 8:pos + size], buffer[pos:pos + size]))
        pos += size
    return out, buffer[pos:]


def wl_string(body, pos):
    length = struct.unpack_from("<I", body, pos)[0]
    text = body[pos + 4:pos + 4 + length - 1].decode()
    return text, pos + 4 + ((length + 3) & ~3)


def preferred_scale(obj, value):
    return struct.pack("<III", obj, (12 << 16) | 0, value)


def surface_event(surface, opcode, output):  # wl_surface.enter (0) or leave (1)
    return struct.pack("<III", surface, (12 << 16) | opcode, output)


def from_client(data):
    """Learns the ids that matter; returns extra bytes for the client (flapping scales)."""
    global flap
    extra = b""
    for obj, opcode, body, _ in data:
        if obj == 1 and opcode == 1:  # wl_display.get_registry(new id)
            registries.add(struct.unpack_from("<I", body)[0])
        elif obj in registries and opcode == 0:  # wl_registry.bind(name, interface, version, id)
            interface, pos = wl_string(body, 4)
            new_id = struct.unpack_from("<I", body, pos + 4)[0]
            if interface == "wp_fractional_scale_manager_v1":
                managers.add(new_id)
            elif interface == "wl_compositor":
                compositors.add(new_id)
            elif interface == "wl_output":
                outputs.add(new_id)
        elif obj in managers and opcode == 1:  # get_fractional_scale(new id, surface)
            fractional.add(struct.unpack_from("<I", body)[0])
        elif obj in compositors and opcode == 0:  # wl_compositor.create_surface(new id)
            surfaces.add(struct.unpack_from("<I", body)[0])
        elif obj in surfaces and opcode == 6 and kind == "flap":  # wl_surface.commit
            for f in fractional:
                extra += preferred_scale(f, values[flap % len(values)])
            flap += 1
        elif obj in surfaces and opcode == 6 and kind == "burst":
            for f in fractional:
                extra += b"".join(preferred_scale(f, v) for v in values)
            for o in outputs:
                extra += surface_event(obj, 1, o) + surface_event(obj, 0, o)
    return extra


def from_compositor(data):
    out = b""
    for obj, opcode, body, whole in data:
        if obj in fractional and opcode == 0 and kind == "say":
            whole = preferred_scale(obj, values[0])
        out += whole
    return out


pending = {client: b"", upstream: b""}
other = {client: upstream, upstream: client}
while True:
    ready, _, _ = select.select([client, upstream], [], [])
    for side in ready:
        try:
            data, fds, _, _ = socket.recv_fds(side, 65536, 64)
        except OSError:  # reset by a side that went away
            sys.exit(0)
        if not data:
            sys.exit(0)
        whole, pending[side] = messages(pending[side] + data)
        if side is client:
            extra = from_client(whole)
            out = b"".join(m[3] for m in whole)
        else:
            extra = b""
            out = from_compositor(whole)
        if out or fds:
            socket.send_fds(other[side], [out], fds) if fds else other[side].sendall(out)
        if extra:
            client.sendall(extra)
        for fd in fds:
            os.close(fd)
