#!/usr/bin/env python3
"""Writes tests/data/store/account/ ("ob" and "im/<uid>") without the program's code: hashlib for
PBKDF2 and HMAC, the openssl command for AES-256-CBC; the picture is picture.jpg beside it (24 x 16
pixels, red left half, blue right half). Run it again only to remake the fixture; the tests read
the files it leaves."""

import base64
import hashlib
import hmac
import json
import os
import pathlib
import subprocess

PASSWORD = "fixture-пароль"
HINT = "подсказка"
USER = "00000000-0000-0000-0000-000000000000"
FOLDER = "11111111-1111-1111-1111-111111111111"
DOCUMENT = "6F1C2A52-93B1-4C0E-8E0B-2B7F3C1D9A10"
SCAN = "0B7D3E4F-1A2B-4C5D-8E9F-A0B1C2D3E4F5"
IMAGE = "C3A1E2F4-5B6C-4D7E-9F80-112233445566"


def key(password, salt):
    prepared = base64.b64encode(password.encode("utf-8"))
    return hashlib.pbkdf2_hmac("sha1", prepared, salt, 10000, 32)


def seal(plaintext, password):
    salt_e, salt_m, iv = os.urandom(8), os.urandom(8), os.urandom(16)
    ciphertext = subprocess.run(
        ["openssl", "enc", "-aes-256-cbc", "-K", key(password, salt_e).hex(), "-iv", iv.hex()],
        input=plaintext, capture_output=True, check=True).stdout
    body = bytes([2, 1]) + salt_e + salt_m + iv + ciphertext
    return body + hmac.new(key(password, salt_m), body, hashlib.sha256).digest()


def password_hash(password):
    salt = os.urandom(8)
    return base64.b64encode(salt + key(password, salt)).decode()


def entry(uid, obj):
    return {"ref": {"uid": uid}, "object": obj}


def main():
    root = pathlib.Path(__file__).resolve().parent / "account"
    (root / "im").mkdir(parents=True, exist_ok=True)
    data = {
        "users": [entry(USER, {"folders": [{"uid": FOLDER}]})],
        "folders": [entry(FOLDER, {"name": "Все документы", "documents": [{"uid": DOCUMENT}]})],
        "documents": [entry(DOCUMENT, {"type": 110, "name": "Паспорт", "scans": [{"uid": SCAN}]})],
        "scans": [entry(SCAN, {"image": {"uid": IMAGE}})],
        "extra": {"kept": True},
    }
    plaintext = json.dumps(data, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    header = {"passwordType": 0, "passwordHash": password_hash(PASSWORD), "passwordHint": HINT,
              "settings": {"passwordGuardInterval": 2, "selfDestructionEnabled": False}}
    store = {"account": header, "data": base64.b64encode(seal(plaintext, PASSWORD)).decode()}
    (root / "ob").write_text(json.dumps(store, ensure_ascii=False, separators=(",", ":")), encoding="utf-8")
    jpeg = pathlib.Path(__file__).resolve().parent / "picture.jpg"
    (root / "im" / IMAGE).write_bytes(seal(jpeg.read_bytes(), PASSWORD))


if __name__ == "__main__":
    main()
