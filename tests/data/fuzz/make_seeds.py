#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target (tests/data/fuzz/<target>/seed-*): small valid inputs
that the fuzzer mutates. Inputs that once made a target fail are kept beside them (crash-*) and are
never remade here. Run again only to remake the seeds."""

import json
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
STORE = (HERE.parent / "store" / "account" / "ob").read_bytes()
PICTURE = "C3A1E2F4-5B6C-4D7E-9F80-112233445566"
IMAGE = (HERE.parent / "store" / "account" / "im" / PICTURE).read_bytes()


def entry(uid, obj):
    return {"ref": {"uid": uid}, "object": obj}


DATA = {
    "users": [entry("00000000-0000-0000-0000-000000000000",
                    {"folders": [{"uid": "11111111-1111-1111-1111-111111111111"}]})],
    "folders": [entry("11111111-1111-1111-1111-111111111111",
                      {"name": "Все документы", "documents": [{"uid": "6F1C2A52-93B1-4C0E-8E0B-2B7F3C1D9A10"},
                                                              {"uid": "7A1C2A52-93B1-4C0E-8E0B-2B7F3C1D9A11"}]})],
    "documents": [
        entry("6F1C2A52-93B1-4C0E-8E0B-2B7F3C1D9A10",
              {"type": 110, "name": "Паспорт", "serial": "45 06", "number": "123456",
               "person": {"lastName": "Иванова", "firstName": "Анна", "birthDate": 473385600},
               "dates": {"issueDate": 1262304000}, "scans": [{"uid": "0B7D3E4F-1A2B-4C5D-8E9F-A0B1C2D3E4F5"}]}),
        entry("7A1C2A52-93B1-4C0E-8E0B-2B7F3C1D9A11", {"type": 1, "name": "Заметки", "notes": "текст"}),
    ],
    "scans": [entry("0B7D3E4F-1A2B-4C5D-8E9F-A0B1C2D3E4F5", {"image": {"uid": PICTURE}})],
}


def piece(data):
    return struct.pack(">H", len(data)) + data


def short_piece(data):
    return bytes([len(data)]) + data


def write(target, name, data):
    folder = HERE / target
    folder.mkdir(exist_ok=True)
    (folder / ("seed-" + name)).write_bytes(data)


def main():
    write("base64", "text", b"SGVsbG8sIHdvcmxkIQ==")
    write("base64", "lines", b"QUJD\nREVG\r\nR0g=\n=junk")
    write("string_table", "table", json.dumps({"ok": "Готово", "cancel": "Отмена", "n": "%d из %d"},
                                              ensure_ascii=False).encode())
    write("input_mask", "card", short_piece(b"nnnn nnnn nnnn nnnn") + short_piece(b"1234567812345678")
          + bytes([27, 3, 0, 0]) + "12.04.1985".encode())
    write("input_mask", "passport", short_piece("nn nn №nnnnnn".encode()) + short_piece(b"4506123456")
          + bytes([0, 0, 9 * 2, 0]) + "12 апреля 1985".encode())
    write("input_mask", "own-pattern", short_piece(b"G nnnnnnn") + short_piece(b"G1234567")
          + bytes([12, 1, 4, 1]) + short_piece(b"yyyy-MM-dd HH:mm") + b"2020-02-29 23:59")
    write("container", "store-data", bytes([0]) + STORE[STORE.find(b'"data":"') + 8:STORE.rfind(b'"')])
    write("container", "picture", bytes([0]) + IMAGE)
    write("container", "sealed", bytes([1]) + IMAGE[2:10] + IMAGE[18:-32])
    write("store_file", "ob", bytes([0]) + STORE)
    write("store_file", "data", bytes([1]) + json.dumps(DATA, ensure_ascii=False).encode())
    folder = bytes([0]) + piece(STORE) + short_piece(PICTURE.encode()) + piece(IMAGE) + bytes([1]) \
        + short_piece(b"notes.txt") + piece(b"text") + bytes([1])
    write("icloud_backup", "folder", folder)
    write("dropbox_backup", "folder", folder)


if __name__ == "__main__":
    main()
