#!/usr/bin/env python3
"""Reads what `pmlog export` writes back with Python's csv and json modules, field for field.

Usage: export_readback_test.py PMLOG PMLOG_DEMO
"""
import csv
import datetime
import io
import json
import os
import struct
import subprocess
import sys
import tempfile

RECORD = struct.Struct("<IiiiI16s20s256s")
ENV = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8")

# Time, Thread, Object, Event, IP, MessageId, Description (bytes as the server stores them).
TRICKY = [
    (1720044000, 7, -1, 135, b"10.0.0.1", b"", b"plain"),
    (1720044001, -2147483648, 2147483647, 136, b"192.168.100.200", b"AbC",
     b'Spam, rejected: "quoted", twice ""'),
    (1720044002, 1, 2, 3, b"10.1.2.3", "Ωμέγα-id".encode(), "Grüße, Привет, 日本語 — ok".encode()),
    (1720044003, 4, 5, 6, b"", b"", b"line one\r\nline two\nthree,\"four\""),
    (1720044004, 8, 9, 10, b"10.0.0.2", b"x" * 20, b"\xe9t\xe9 latin-1, cut \xc3"),
    (1720044005, 11, 12, 13, b"1" * 16, b"", b"d" * 256),
    (1720044006, 0, 0, 0, b"", b"", b",leading comma and trailing comma,"),
]


def write_log(path):
    with open(path, "wb") as out:
        for time, thread, obj, event, ip, message_id, description in TRICKY:
            out.write(RECORD.pack(time, thread, obj, event, 0, ip, message_id, description))


def field_text(raw):
    """A text field as the viewer shows it: up to its first NUL, invalid UTF-8 replaced."""
    return raw.split(b"\0", 1)[0].decode("utf-8", errors="replace")


def expected_rows():
    rows = []
    for index, (time, thread, obj, event, ip, message_id, description) in enumerate(TRICKY):
        moment = datetime.datetime.fromtimestamp(time, datetime.timezone.utc)
        rows.append({
            "Record": str(index),
            "DateTime": moment.strftime("%Y-%m-%dT%H:%M:%S"),
            "Time": moment.strftime("%H:%M:%S"),
            "Thread": str(thread),
            "Object": str(obj),
            "Event": str(event),
            "IP": field_text(ip[:16]),
            "MessageId": field_text(message_id[:20]),
            "Description": field_text(description[:256]),
        })
    return rows


def run(*args):
    return subprocess.run(list(args), env=ENV, check=True, stdout=subprocess.PIPE).stdout


def check(condition, message):
    if not condition:
        print("FAIL:", message)
        sys.exit(1)


def main():
    pmlog, demo = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "tricky.pmlog")
        write_log(log)
        expected = expected_rows()

        # CSV to a file, read with the csv module (newline="" as the module asks).
        target = os.path.join(folder, "all.csv")
        run(pmlog, "export", log, "--format", "csv", "--output", target)
        with open(target, newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
        check(len(rows) == len(expected), f"{len(rows)} rows, expected {len(expected)}")
        for got, want in zip(rows, expected):
            check(got == want, f"CSV row differs:\n got  {got}\n want {want}")
        with open(target, "rb") as f:
            raw = f.read()
        check(raw.count(b"\r\n") >= len(expected) + 1, "CSV lines end with CR LF")

        # JSON Lines on standard output.
        lines = run(pmlog, "export", log, "--format", "jsonl").decode("utf-8").splitlines()
        check(len(lines) == len(expected), f"{len(lines)} JSON lines, expected {len(expected)}")
        for line, want in zip(lines, expected):
            got = json.loads(line)
            check(got["record"] == int(want["Record"]), f"record {got['record']}")
            check(got["dateTime"] == want["DateTime"], f"dateTime {got['dateTime']}")
            for key, column in (("time", "Time"), ("ip", "IP"), ("messageId", "MessageId"),
                                ("description", "Description")):
                check(got[key] == want[column], f"{key}: {got[key]!r} != {want[column]!r}")
            for key, column in (("thread", "Thread"), ("object", "Object"), ("event", "Event")):
                check(got[key] == int(want[column]), f"{key}: {got[key]} != {want[column]}")

        # A demo log: the flagged records' CSV agrees with the dump text of the same records.
        demo_log = os.path.join(folder, "demo.pmlog")
        run(demo, "--out", demo_log, "--records", "20000", "--seed", "3")
        flagged = os.path.join(folder, "spam.csv")
        run(pmlog, "export", demo_log, "--flag", "UbeBlock Reject/Delete", "", "--format", "csv",
            "--output", flagged)
        with open(flagged, newline="", encoding="utf-8") as f:
            csv_rows = list(csv.DictReader(f))
        indices = run(pmlog, "flag", demo_log, "UbeBlock Reject/Delete", "", "--indices").split()
        check(len(csv_rows) == len(indices) > 0, f"{len(csv_rows)} rows, {len(indices)} flags")
        dump = run(pmlog, "flag", demo_log, "UbeBlock Reject/Delete", "")
        dump_lines = dump.decode("utf-8", errors="replace").split("\r\n")[1:-1]
        for row, index, line in zip(csv_rows, indices, dump_lines):
            check(row["Record"] == index.decode(), f"record {row['Record']} != {index}")
            fields = line.split(",  ", 6)
            check([row[c] for c in ("Time", "Thread", "Object", "Event", "IP", "MessageId",
                                    "Description")] == fields, f"{row} != {fields}")
    print("CSV and JSON Lines read back field for field")


if __name__ == "__main__":
    main()
