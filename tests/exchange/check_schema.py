#!/usr/bin/python3
"""Checks files of the project text form against its JSON Schema with python3-jsonschema.

    check_schema.py SCHEMA DIR

Every DIR/valid-*.json must be valid and every DIR/invalid-*.json invalid. Prints one line
for each file that is not as its name says, and exits 1 when there is any, else 0.
"""
import json
import pathlib
import sys

import jsonschema


def main():
    schema = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    wrong = 0
    checked = 0
    for path in sorted(pathlib.Path(sys.argv[2]).glob("*.json")):
        document = json.loads(path.read_text(encoding="utf-8"))
        errors = list(validator.iter_errors(document))
        wanted_valid = path.name.startswith("valid-")
        checked += 1
        if wanted_valid and errors:
            wrong += 1
            print(f"{path.name}: refused: {errors[0].message[:200]} at {list(errors[0].path)}")
        elif not wanted_valid and not errors:
            wrong += 1
            print(f"{path.name}: accepted")
    print(f"{checked} files checked, {wrong} not as named")
    return 1 if wrong or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
