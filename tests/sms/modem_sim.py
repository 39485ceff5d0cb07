#!/usr/bin/env python3
"""A GSM modem in PDU mode on a pseudo-terminal, for the SMS tests.

It opens a pseudo-terminal, tells where its port is (--port-file, and a symbolic link with --link), and
answers the program on it the way a real modem does:

  AT, ATE0, ATE1, AT+CGMI (--model), AT+CMGF=0|1, AT+CNMI=..., AT+CMGL=..  -> "\\r\\nOK\\r\\n" (or ERROR)
  AT+CMGS=<n>              -> "\\r\\n> ", then the hexadecimal PDU up to Ctrl-Z (0x1A; ESC cancels)
  <pdu> Ctrl-Z             -> "\\r\\n+CMGS: <ref>\\r\\n\\r\\nOK\\r\\n", or "\\r\\nERROR\\r\\n"
  anything else            -> "\\r\\nERROR\\r\\n"

Commands end with a carriage return. What it receives is echoed back until ATE0. A PDU is accepted when it is
a well-formed SMS-SUBMIT and <n> is its length without the service-centre field (one more with --quirk, as
some phones want).

Misbehaviour, as real devices show it:
  --cnmi-error          ERROR to AT+CNMI
  --cmgl-error          ERROR to AT+CMGL
  --silent              never answers anything (no echo either)
  --error-every K       ERROR to every K-th PDU (the K-th, 2K-th, ... received)
  --refusal TEXT        the refusal of a PDU (--error-every, --first-cmgs-error) is this line instead of ERROR,
                        as a modem that gives its reason does ("+CMS ERROR: 500")
  --split-answers       every answer arrives in pieces of one to three bytes a few milliseconds apart, so
                        that the program reads it over several reads
  --unsolicited         during each send, lines nobody asked for: RING before the prompt, a new message
                        (+CMTI) and a status report (+CDS) before the answer to the PDU
  --first-cmgs-error    ERROR to the first PDU, whatever it holds (a refused test message 1)
  --hangup-after-pdus N after N accepted PDUs, the next AT+CMGS finds the line gone: the pseudo-terminal is
                        closed without an answer; after --return-after seconds a new one takes its place,
                        under the same --link path and in the --port-file, set up afresh (echo on)
  --delay MS            every answer waits this long
  --ring-every MS       an unsolicited "\r\nRING\r\n" this often, as on an incoming call
  --reports MODE        a status report (+CDS) for every accepted PDU that asks for one, as the network sends
                        it: "delivered", "failed" (TP-ST 0x41), "none" (never), "late" (delivered, but only after
                        the answer to the next PDU), "unknown" (delivered, for a reference never given)
  --stored-reports      refuses AT+CNMI=2,1,0,1,0 and accepts AT+CNMI=2,1,0,2,0: the reports are stored under
                        the next free index and announced with +CDSI: "SR",<index>; AT+CPMS="SR" selects that
                        store, AT+CMGR=<i> answers "+CMGR: 0,,<length>" and the PDU, AT+CMGD=<i> deletes it
  --cmgr-error          ERROR to the first AT+CMGR

Every command and every PDU received is written as one JSON line to --log, for the tests to check:
  {"kind": "command", "text": "AT+CMGF=0"}
  {"kind": "pdu", "announced": 21, "accepted": true, "pdu": "0031...", "number": "8613812345678",
   "toa": "91", "text": "abc", "udh": null, "ref": 1}
  {"kind": "hangup"}  {"kind": "return", "port": "/dev/pts/9"}
  {"kind": "store", "indices": [1, 2]}  (the stored reports, after each change)
"udh" holds {"ref", "total", "seq"} for a concatenated part; "ref" is the +CMGS reference (accepted only).

SIGTERM or SIGINT ends it cleanly: the link and the port file are removed.
"""

import argparse
import json
import os
import pty
import select
import signal
import sys
import time
import tty

CR, LF, CTRL_Z, ESC = b"\r", b"\n", b"\x1a", b"\x1b"
OK = b"\r\nOK\r\n"
ERROR = b"\r\nERROR\r\n"


def encode_semi_octets(digits):
    if len(digits) % 2:
        digits += "F"
    return "".join(digits[i + 1] + digits[i] for i in range(0, len(digits), 2))


def time_stamp():
    t = time.localtime()
    fields = "%02d%02d%02d%02d%02d%02d00" % (t.tm_year % 100, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)
    return encode_semi_octets(fields)


def status_report_pdu(ref, number, toa, status):
    """An SMS-STATUS-REPORT without the service centre: its length in octets (as +CDS and +CMGR give it), its PDU."""
    stamp = time_stamp()
    pdu = "0006%02X%02X%s%s%s%s%02X" % (ref, len(number), toa, encode_semi_octets(number), stamp, stamp, status)
    return len(pdu) // 2 - 1, pdu.encode("ascii")


def status_report(ref, number, toa, status):
    """A status report as a modem passes it on at once: "+CDS: <length>" and the PDU."""
    return b"\r\n+CDS: %d\r\n%s\r\n" % status_report_pdu(ref, number, toa, status)


def decode_semi_octets(data, digit_count):
    """Swapped semi-octets back to the digits ("683118325476F8", 13 -> "8613812345678")."""
    digits = ""
    for octet in data:
        digits += "%X%X" % (octet & 0x0F, octet >> 4)
    return digits[:digit_count]


def decode_submit(hex_text):
    """A hexadecimal SMS-SUBMIT -> (TPDU length in octets, fields dict). Raises ValueError when malformed."""
    raw = bytes.fromhex(hex_text)  # ValueError on anything but hexadecimal pairs
    pos = 0

    def take(n):
        nonlocal pos
        if pos + n > len(raw):
            raise ValueError("PDU ends early")
        part = raw[pos:pos + n]
        pos += n
        return part

    smsc_len = take(1)[0]
    take(smsc_len)
    tpdu_start = pos
    first = take(1)[0]
    if first & 0x03 != 0x01:
        raise ValueError("not an SMS-SUBMIT")
    take(1)  # TP-MR
    digit_count = take(1)[0]
    toa = take(1)[0]
    number = decode_semi_octets(take((digit_count + 1) // 2), digit_count)
    take(1)  # TP-PID
    dcs = take(1)[0]
    vpf = (first >> 3) & 0x03
    take({0: 0, 2: 1}.get(vpf, 7))
    udl = take(1)[0]
    ucs2 = dcs & 0x0C == 0x08
    if not ucs2:
        raise ValueError("only UCS2 messages are expected")
    user_data = take(udl)
    if pos != len(raw):
        raise ValueError("bytes after the user data")
    udh = None
    if first & 0x40:
        header_len = user_data[0]
        header = user_data[1:1 + header_len]
        user_data = user_data[1 + header_len:]
        i = 0
        while i + 1 < len(header):
            iei, iel = header[i], header[i + 1]
            value = header[i + 2:i + 2 + iel]
            if iei == 0x00 and iel == 3:
                udh = {"ref": value[0], "total": value[1], "seq": value[2]}
            elif iei == 0x08 and iel == 4:
                udh = {"ref": value[0] << 8 | value[1], "total": value[2], "seq": value[3]}
            i += 2 + iel
    if len(user_data) % 2:
        raise ValueError("odd UCS2 user data")
    text = user_data.decode("utf-16-be", errors="surrogatepass")
    fields = {"number": number, "toa": "%02X" % toa, "text": text, "udh": udh}
    return len(raw) - tpdu_start, fields


class Modem:
    """One modem: its line (a pseudo-terminal pair), its state and its misbehaviour."""

    def __init__(self, args):
        self.args = args
        self.log = open(args.log, "a", encoding="utf-8") if args.log else None
        self.master = self.slave = None
        self.pending = []  # (due time, bytes) answers waiting for --delay
        self.accepted = 0
        self.received_pdus = 0
        self.next_ref = 1
        self.hung_up = False
        self.return_at = None
        self.stopping = False
        self.next_ring = None
        self.late_report = None  # --reports late: sent after the next answer
        self.store = {}  # --stored-reports: index -> (length, pdu)
        self.memory = "SM"  # where AT+CMGR and AT+CMGD read
        self.cmgr_errors = 1 if args.cmgr_error else 0
        self.open_line()

    # --- the line -------------------------------------------------------------------------------------------

    def open_line(self):
        self.master, self.slave = pty.openpty()
        # Raw until the program opens it: nothing is echoed or translated by the line discipline. The slave
        # stays open here too, so the master never reads end-of-file while the program has it closed.
        tty.setraw(self.slave)
        os.set_blocking(self.master, False)
        self.path = os.ttyname(self.slave)
        self.buffer = b""
        self.echo = True
        self.in_pdu = False
        self.announced = 0
        self.pending = []
        if self.args.ring_every:
            self.next_ring = time.monotonic() + self.args.ring_every / 1000.0
        if self.args.link:
            temp = self.args.link + ".new"
            if os.path.lexists(temp):
                os.unlink(temp)
            os.symlink(self.path, temp)
            os.replace(temp, self.args.link)
        if self.args.port_file:
            temp = self.args.port_file + ".new"
            with open(temp, "w", encoding="utf-8") as f:
                f.write(self.path + "\n")
            os.replace(temp, self.args.port_file)

    def close_line(self):
        for fd in (self.master, self.slave):
            if fd is not None:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self.master = self.slave = None
        self.pending = []

    def hang_up(self):
        self.record({"kind": "hangup"})
        self.close_line()
        self.hung_up = True
        self.return_at = time.monotonic() + self.args.return_after

    def come_back(self):
        self.return_at = None
        self.open_line()
        self.record({"kind": "return", "port": self.path})

    # --- output ---------------------------------------------------------------------------------------------

    def record(self, entry):
        if self.log:
            self.log.write(json.dumps(entry, ensure_ascii=False) + "\n")
            self.log.flush()

    def send(self, data, answer=True):
        if self.args.silent or self.master is None:
            return
        due = time.monotonic() + (self.args.delay / 1000.0 if answer else 0)
        if self.pending:
            due = max(due, self.pending[-1][0])  # in order, whatever the delays
        if not self.args.split_answers:
            self.pending.append((due, data))
            return
        i = 0
        while i < len(data):
            size = 1 + (i * 7 + len(data)) % 3
            self.pending.append((due, data[i:i + size]))
            due += 0.004
            i += size

    def flush_due(self):
        now = time.monotonic()
        while self.pending and self.pending[0][0] <= now and self.master is not None:
            data = self.pending.pop(0)[1]
            try:
                os.write(self.master, data)
            except OSError:
                pass

    # --- input ----------------------------------------------------------------------------------------------

    def feed(self, data):
        if self.echo:
            self.send(data, answer=False)
        self.buffer += data
        while self.master is not None:
            if self.in_pdu:
                ends = [i for i in (self.buffer.find(CTRL_Z), self.buffer.find(ESC)) if i >= 0]
                if not ends:
                    return
                end = min(ends)
                body, mark, self.buffer = self.buffer[:end], self.buffer[end:end + 1], self.buffer[end + 1:]
                self.in_pdu = False
                if mark == CTRL_Z:
                    self.on_pdu(body.decode("latin-1").strip())
                continue
            end = self.buffer.find(CR)
            if end < 0:
                return
            line, self.buffer = self.buffer[:end], self.buffer[end + 1:]
            line = line.decode("latin-1").strip("\n ").strip()
            if line:
                self.on_command(line)

    def on_command(self, line):
        # As a real modem does, everything before the "AT" prefix is ignored (an ESC sent to leave a PDU, noise).
        start = line.upper().find("AT")
        if start > 0:
            line = line[start:]
        self.record({"kind": "command", "text": line})
        upper = line.upper()
        if upper.startswith("AT+CMGS="):
            if self.args.hangup_after_pdus is not None and not self.hung_up \
                    and self.accepted >= self.args.hangup_after_pdus:
                self.hang_up()
                return
            try:
                self.announced = int(line[len("AT+CMGS="):])
            except ValueError:
                self.send(ERROR)
                return
            self.in_pdu = True
            if self.args.unsolicited:
                self.send(b"\r\nRING\r\n")
            self.send(b"\r\n> ")
        elif upper in ("AT", "AT+CMGF=0", "AT+CMGF=1"):
            self.send(OK)
        elif upper == "ATE0":
            self.echo = False
            self.send(OK)
        elif upper == "ATE1":
            self.echo = True
            self.send(OK)
        elif upper == "AT+CGMI":
            self.send(b"\r\n" + self.args.model.encode("latin-1") + b"\r\n" + OK)
        elif upper.startswith("AT+CNMI="):
            refused = self.args.cnmi_error or (self.args.stored_reports and upper == "AT+CNMI=2,1,0,1,0")
            self.send(ERROR if refused else OK)
        elif upper.startswith("AT+CPMS="):
            memory = line[len("AT+CPMS="):].split(",")[0].strip('"').upper()
            if memory in ("SR", "SM", "ME"):
                self.memory = memory
                self.send(b"\r\n+CPMS: %d,10,0,10,0,10\r\n" % len(self.store) + OK)
            else:
                self.send(ERROR)
        elif upper.startswith("AT+CMGR=") or upper.startswith("AT+CMGD="):
            self.on_store_command(upper[:len("AT+CMGR")], line[len("AT+CMGR="):])
        elif upper.startswith("AT+CMGL"):
            self.send(ERROR if self.args.cmgl_error else OK)
        else:
            self.send(ERROR)

    def on_store_command(self, command, index_text):
        try:
            index = int(index_text.split(",")[0])
        except ValueError:
            index = -1
        if self.memory != "SR" or index not in self.store:
            self.send(ERROR)
            return
        if command == "AT+CMGR":
            if self.cmgr_errors:
                self.cmgr_errors -= 1
                self.send(ERROR)
                return
            length, pdu = self.store[index]
            self.send(b"\r\n+CMGR: 0,,%d\r\n%s\r\n" % (length, pdu) + OK)
            return
        del self.store[index]
        self.record({"kind": "store", "indices": sorted(self.store)})
        self.send(OK)

    def on_pdu(self, hex_text):
        self.received_pdus += 1
        entry = {"kind": "pdu", "announced": self.announced, "accepted": False, "pdu": hex_text,
                 "number": None, "toa": None, "text": None, "udh": None, "ref": None}
        refusal = None
        try:
            length, fields = decode_submit(hex_text)
            entry.update(fields)
            expected = length + 1 if self.args.quirk else length
            if self.announced != expected:
                refusal = "announced %d, expected %d" % (self.announced, expected)
        except ValueError as e:
            refusal = str(e)
        k = self.args.error_every
        if refusal is None and self.args.first_cmgs_error and self.received_pdus == 1:
            refusal = "first message refused"
        if refusal is None and k and self.received_pdus % k == 0:
            refusal = "every %d-th refused" % k
        if self.args.unsolicited:
            self.send(b"\r\n+CMTI: \"SM\",3\r\n")
            self.send(b"\r\n+CDS: 25\r\n0006D60B911326880736F4111011719551401110117195714000\r\n")
        if refusal is None:
            entry["accepted"] = True
            entry["ref"] = self.next_ref
            self.accepted += 1
            self.send(b"\r\n+CMGS: %d\r\n" % self.next_ref + OK)
            self.report(hex_text, entry)
            self.next_ref = self.next_ref % 255 + 1
        else:
            entry["refusal"] = refusal
            self.send(b"\r\n" + self.args.refusal.encode("latin-1") + b"\r\n" if self.args.refusal else ERROR)
        self.record(entry)

    def report(self, hex_text, entry):
        mode = self.args.reports
        late, self.late_report = self.late_report, None
        if late:
            self.send(late)
        # TP-SRR, bit 5 of the first octet after the (empty) service-centre field.
        if mode in (None, "none") or not int(hex_text[2:4], 16) & 0x20:
            return
        ref = (self.next_ref + 100) % 256 if mode == "unknown" else self.next_ref
        status = 0x41 if mode == "failed" else 0x00
        if self.args.stored_reports:
            index = next(i for i in range(1, len(self.store) + 2) if i not in self.store)
            self.store[index] = status_report_pdu(ref, entry["number"], entry["toa"], status)
            self.record({"kind": "store", "indices": sorted(self.store)})
            self.send(b'\r\n+CDSI: "SR",%d\r\n' % index)
            return
        line = status_report(ref, entry["number"], entry["toa"], status)
        if mode == "late":
            self.late_report = line
        else:
            self.send(line)

    # --- main loop ------------------------------------------------------------------------------------------

    def run(self):
        while not self.stopping:
            now = time.monotonic()
            if self.return_at is not None and now >= self.return_at:
                self.come_back()
            if self.next_ring is not None and now >= self.next_ring and self.master is not None:
                self.send(b"\r\nRING\r\n", answer=False)
                self.next_ring = now + self.args.ring_every / 1000.0
            waits = [0.2]
            if self.pending:
                waits.append(max(0.0, self.pending[0][0] - now))
            for at in (self.return_at, self.next_ring if self.master is not None else None):
                if at is not None:
                    waits.append(max(0.0, at - now))
            fds = [self.master] if self.master is not None else []
            try:
                ready, _, _ = select.select(fds, [], [], min(waits))
            except InterruptedError:
                continue
            if ready:
                try:
                    data = os.read(self.master, 4096)
                except BlockingIOError:
                    data = b""
                except OSError:
                    data = b""
                if data:
                    self.feed(data)
            self.flush_due()

    def shut_down(self):
        self.close_line()
        if self.args.link and os.path.islink(self.args.link):
            os.unlink(self.args.link)
        if self.args.port_file and os.path.exists(self.args.port_file):
            os.unlink(self.args.port_file)
        if self.log:
            self.log.close()


def parse_args(argv):
    p = argparse.ArgumentParser(description="A GSM modem in PDU mode on a pseudo-terminal.")
    p.add_argument("--port-file", help="write the port's path here (replaced whole when it changes)")
    p.add_argument("--link", help="a symbolic link to the port, re-pointed when the port comes back")
    p.add_argument("--log", help="append one JSON line per command and PDU received")
    p.add_argument("--model", default="SIMCOM_Ltd", help="the answer to AT+CGMI")
    p.add_argument("--quirk", action="store_true", help="expect AT+CMGS to announce one octet more")
    p.add_argument("--cnmi-error", action="store_true")
    p.add_argument("--cmgl-error", action="store_true")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--error-every", type=int, default=0, metavar="K")
    p.add_argument("--first-cmgs-error", action="store_true")
    p.add_argument("--refusal", default=None, metavar="TEXT")
    p.add_argument("--split-answers", action="store_true")
    p.add_argument("--unsolicited", action="store_true")
    p.add_argument("--hangup-after-pdus", type=int, default=None, metavar="N")
    p.add_argument("--return-after", type=float, default=2.0, metavar="SECONDS")
    p.add_argument("--delay", type=int, default=0, metavar="MS")
    p.add_argument("--ring-every", type=int, default=0, metavar="MS")
    p.add_argument("--stored-reports", action="store_true")
    p.add_argument("--cmgr-error", action="store_true")
    p.add_argument("--reports", choices=["delivered", "failed", "none", "late", "unknown"], default=None)
    return p.parse_args(argv)


def main(argv):
    args = parse_args(argv)
    modem = Modem(args)

    def stop(_signum, _frame):
        modem.stopping = True

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(modem.path, flush=True)
    try:
        modem.run()
    finally:
        modem.shut_down()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
