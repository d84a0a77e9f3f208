#!/usr/bin/env python3
"""Remakes resources/countries.json, the country list of a person's citizenship.

Each entry is {"code": ISO 3166-1 numeric code, "ru": Russian name, "en": English name}. The codes
are the ISO numeric ones because citizenship stored by the older release is read by that code.
Names come from Debian's iso-codes: the English short names of iso_3166-1.json and their Russian
translations in the iso_3166-1 message catalogue (read with Python's own .mo reader, so gettext's
tools are not needed). The output is committed; run this only to refresh it:

    python3 tools/make_countries.py [--iso-json PATH] [--ru-mo PATH] [--output PATH]
"""

import argparse
import gettext
import json
import pathlib
import sys

DEFAULT_ISO_JSON = "/usr/share/iso-codes/json/iso_3166-1.json"
DEFAULT_RU_MO = "/usr/share/locale/ru/LC_MESSAGES/iso_3166-1.mo"
DEFAULT_OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "countries.json"

# Names the catalogue may not translate yet (it lags behind renames of the English short name).
RUSSIAN_FALLBACKS = {
    "TR": "Турция",
}

# The document editors preselect citizenship by this exact name.
REQUIRED_RUSSIAN_NAMES = {"RU": "Российская Федерация", "UA": "Украина"}


def is_cyrillic_text(text):
    return any("\u0400" <= ch <= "\u04ff" for ch in text)


def build_entries(iso_entries, translations):
    entries = []
    problems = []
    for entry in iso_entries:
        alpha2 = entry["alpha_2"]
        english = entry["name"]
        russian = translations.gettext(english)
        if russian == english or not is_cyrillic_text(russian):
            russian = RUSSIAN_FALLBACKS.get(alpha2)
        if russian is None:
            problems.append(f"{alpha2} ({english}) has no Russian name")
            continue
        entries.append({"code": int(entry["numeric"]), "ru": russian, "en": english})
    entries.sort(key=lambda e: e["code"])

    codes = [e["code"] for e in entries]
    if len(codes) != len(set(codes)):
        problems.append("numeric codes are not unique")
    by_alpha2 = {e["alpha_2"]: int(e["numeric"]) for e in iso_entries}
    for alpha2, name in REQUIRED_RUSSIAN_NAMES.items():
        code = by_alpha2.get(alpha2)
        if not any(e["code"] == code and e["ru"] == name for e in entries):
            problems.append(f"{alpha2} must read {name!r}")
    return entries, problems


def write_json(entries, output):
    # One country a line keeps the committed file readable in diffs.
    lines = [json.dumps(e, ensure_ascii=False, separators=(", ", ": ")) for e in entries]
    text = "[\n  " + ",\n  ".join(lines) + "\n]\n"
    output.write_text(text, encoding="utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--iso-json", default=DEFAULT_ISO_JSON)
    parser.add_argument("--ru-mo", default=DEFAULT_RU_MO)
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT))
    args = parser.parse_args(argv)

    with open(args.iso_json, encoding="utf-8") as f:
        iso_entries = json.load(f)["3166-1"]
    with open(args.ru_mo, "rb") as f:
        translations = gettext.GNUTranslations(f)

    entries, problems = build_entries(iso_entries, translations)
    if problems:
        for p in problems:
            print("make_countries: " + p, file=sys.stderr)
        return 1
    write_json(entries, pathlib.Path(args.output))
    print(f"make_countries: {len(entries)} countries written to {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
