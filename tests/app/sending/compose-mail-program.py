#!/usr/bin/python3
# A mail program that reads its command line as some do: "-compose" and a
# compose string (fields split at commas outside single quotes, each
# key='value', the value a list of addresses split at its commas), or one
# mailto address (RFC 6068: the addresses before "?" and the header fields
# after it, each list split at its commas, each address percent-decoded).
# It appends what it was given, field by field, to "record.json" beside it
# and exits with the number in the file "exit" beside it (0 without one).
import json
import os
import sys
from urllib.parse import unquote

here = os.path.dirname(os.path.abspath(__file__))
given = {}


def add(key, values):
    given.setdefault(key, []).extend(values)


def compose_fields(text):
    fields, field, quoted = [], "", False
    for ch in text:
        if ch == "'":
            quoted = not quoted
        elif ch == "," and not quoted:
            fields.append(field)
            field = ""
            continue
        field += ch
    fields.append(field)
    for f in fields:
        key, _, value = f.partition("=")
        add(key.strip(), [a for a in value.strip("'").split(",") if a])


def mailto_fields(uri):
    to, _, query = uri[len("mailto:"):].partition("?")
    if to:
        add("to", [unquote(a) for a in to.split(",")])
    for pair in query.split("&") if query else []:
        key, _, value = pair.partition("=")
        add(unquote(key).lower(), [unquote(a) for a in value.split(",")])


args = sys.argv[1:]
i = 0
while i < len(args):
    if args[i] == "-compose" and i + 1 < len(args):
        compose_fields(args[i + 1])
        i += 2
        continue
    if args[i].lower().startswith("mailto:"):
        mailto_fields(args[i])
    else:
        add("argument", [args[i]])
    i += 1

with open(os.path.join(here, "record.json"), "a") as out:
    out.write(json.dumps(given) + "\n")
code = 0
if os.path.exists(os.path.join(here, "exit")):
    with open(os.path.join(here, "exit")) as f:
        code = int(f.read().strip() or 0)
sys.exit(code)
