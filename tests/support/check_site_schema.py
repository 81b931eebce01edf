#!/usr/bin/env python3
"""Checks site files against the shipped JSON Schema: check_site_schema.py SCHEMA FILE_OR_DIR...

A folder stands for every *.ombrelix file in it. Prints each file's problems and exits 1 when
any file fails or no file was given."""
import json
import pathlib
import sys

import jsonschema


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    schema = json.loads(pathlib.Path(argv[1]).read_text(encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    files = []
    for arg in argv[2:]:
        path = pathlib.Path(arg)
        files += sorted(path.glob("*.ombrelix")) if path.is_dir() else [path]
    if not files:
        print("no site file to check", file=sys.stderr)
        return 1
    failed = 0
    for path in files:
        try:
            document = json.loads(path.read_bytes().decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            print(f"{path}: not UTF-8 JSON: {error}")
            failed += 1
            continue
        errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
        for error in errors:
            where = "/".join(str(p) for p in error.path) or "(root)"
            print(f"{path}: {where}: {error.message}")
        failed += bool(errors)
    print(f"{len(files) - failed} of {len(files)} site files valid")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
