#!/usr/bin/env python3
"""A raw UDP peer on loopback for the CLI tests, doing what no gateway should.

usage: udp_peer.py PORT_FILE LENGTH
Answers every request with a datagram of LENGTH bytes: the request's first byte, then 0xFF bytes.
It binds 127.0.0.1 on a free port, writes the port into PORT_FILE and serves until killed.
"""
import socket
import sys


def main():
    port_file, length = sys.argv[1], int(sys.argv[2])
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    peer.bind(("127.0.0.1", 0))
    with open(port_file, "w") as out:
        out.write(f"{peer.getsockname()[1]}\n")
    while True:
        request, sender = peer.recvfrom(65535)
        peer.sendto(bytes(request[:1]) + b"\xff" * (length - 1), sender)


if __name__ == "__main__":
    main()
