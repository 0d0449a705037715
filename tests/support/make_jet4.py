#!/usr/bin/env python3
"""Writes small Access (Jet 4, .mdb) databases for the tests.

No Debian package writes .mdb files, so the tests make their own from the
file format's public description. The writer covers what a reader of tables
needs and nothing more: the database header page, the catalog table
MSysObjects, one definition page per table, its rows on data pages found
through the table's page usage map, and the long-value pages of memos.
There are no indexes or properties, and text is stored as uncompressed
UCS-2.

Usage: make_jet4.py OUT.mdb LAYOUT.json   (LAYOUT "-" reads standard input)

The layout is a JSON object:
  {"tables": [
     {"name": "Contacts",
      "system": false,                       # optional: flagged as the engine's own
      "columns": [{"name": "Mail", "type": "text", "size": 255}, ...],
      "rows": [["a@example.com", ...], ...], # null is a null value
      "generate": {"count": 10000,           # optional: rows made from patterns,
                   "patterns": ["user{i}@example.com", ...]}},  # {i} from 1
     ...],
   "objects": [{"name": "qryAll", "type": 5}]}  # optional: other catalog entries
                                               # (5 saved query, 6 linked table)

Column types: "text" (size in characters, 255 at most), "memo" (any length:
stored in the row up to 1,000 characters, beyond that on a chain of long-value
pages, one a piece), "long", "integer",
"byte", "double", "single", "date" (values "yyyy-mm-dd" or
"yyyy-mm-dd hh:mm:ss"), "yesno" (true/false). A generated pattern is
formatted with i; for numbers, dates and yes/no the result is parsed as such
("{i}" gives i, "{odd}" gives true for odd i, "2024-01-{day}" the day 1..28).
"""

import datetime
import json
import struct
import sys

PAGE = 4096
DATA_ROWS_AT = 14  # the row count, then the row offsets, on a Jet 4 data page

TYPES = {
    # name: (type code, fixed size or None for variable length)
    "yesno": (0x01, 0),
    "byte": (0x02, 1),
    "integer": (0x03, 2),
    "long": (0x04, 4),
    "single": (0x06, 4),
    "double": (0x07, 8),
    "date": (0x08, 8),
    "text": (0x0A, None),
    "ole": (0x0B, None),  # always null here
    "memo": (0x0C, None),
}
MEMO_INLINE_CHARS = 1000
LVAL_PIECE = PAGE - DATA_ROWS_AT - 2 - 4  # one row a page: its offset, the next piece's address, the bytes

SYSTEM_FLAGS = -2147483646  # 0x80000002 as a signed long


def rc4(key, data):
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) % 256
        state[i], state[j] = state[j], state[i]
    out = bytearray(data)
    x = y = 0
    for n in range(len(out)):
        x = (x + 1) % 256
        y = (y + state[x]) % 256
        state[x], state[y] = state[y], state[x]
        out[n] ^= state[(state[x] + state[y]) % 256]
    return bytes(out)


def header_page():
    page = bytearray(PAGE)
    page[0:2] = b"\x00\x01"
    page[4:20] = b"Standard Jet DB\x00"
    struct.pack_into("<I", page, 0x14, 1)  # Jet 4
    # The block from 0x18 is stored masked with a fixed RC4 key; in clear it
    # holds the code page, the database key (0: pages are not encrypted),
    # the password (none) and the sort order.
    clear = bytearray(128)
    struct.pack_into("<H", clear, 0x3C - 0x18, 1252)
    struct.pack_into("<I", clear, 0x3E - 0x18, 0)
    struct.pack_into("<H", clear, 0x6E - 0x18, 0x0409)
    page[0x18:0x18 + 128] = rc4(bytes([0xC7, 0xDA, 0x39, 0x6B]), bytes(clear))
    return bytes(page)


def ucs2(text):
    return text.encode("utf-16-le")


def day_number(value):
    if len(value) == 10:
        moment = datetime.datetime.strptime(value, "%Y-%m-%d")
    else:
        moment = datetime.datetime.strptime(value, "%Y-%m-%d %H:%M:%S")
    delta = moment - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400.0


class Column:
    def __init__(self, layout, number):
        self.name = layout["name"]
        self.kind = layout["type"]
        if self.kind not in TYPES:
            raise ValueError("unknown column type " + self.kind)
        self.code, self.size = TYPES[self.kind]
        self.fixed = self.size is not None
        if self.kind == "text":
            self.size = 2 * int(layout.get("size", 255))
        elif not self.fixed:
            self.size = 0
        self.number = number
        self.fixed_offset = 0
        self.var_index = 0

    def fixed_bytes(self, value):
        if self.kind == "byte":
            return struct.pack("<B", int(value))
        if self.kind == "integer":
            return struct.pack("<h", int(value))
        if self.kind == "long":
            return struct.pack("<i", int(value))
        if self.kind == "single":
            return struct.pack("<f", float(value))
        if self.kind == "double":
            return struct.pack("<d", float(value))
        if self.kind == "date":
            return struct.pack("<d", day_number(value))
        return b""


class Table:
    def __init__(self, layout):
        self.name = layout["name"]
        self.system = bool(layout.get("system", False))
        self.columns = [Column(c, n) for n, c in enumerate(layout["columns"])]
        offset = 0
        var_count = 0
        for column in self.columns:
            if column.fixed:
                column.fixed_offset = offset
                offset += column.size
            else:
                column.var_index = var_count
                var_count += 1
        self.fixed_size = offset
        self.var_count = var_count
        self.layout = layout
        self.tdef_page = 0

    def rows(self):
        for row in self.layout.get("rows", []):
            yield row
        generate = self.layout.get("generate")
        if generate:
            for i in range(1, int(generate["count"]) + 1):
                yield [self.generated(column, pattern, i)
                       for column, pattern in zip(self.columns, generate["patterns"])]

    @staticmethod
    def generated(column, pattern, i):
        if pattern is None:
            return None
        text = pattern.format(i=i, odd=("true" if i % 2 else "false"), day=(i - 1) % 28 + 1)
        if column.kind == "yesno":
            return text == "true"
        if column.kind in ("byte", "integer", "long"):
            return int(text)
        if column.kind in ("single", "double"):
            return float(text)
        return text

    def encode_row(self, values, long_values):
        if len(values) != len(self.columns):
            raise ValueError("a row of %s has %d values for %d columns"
                             % (self.name, len(values), len(self.columns)))
        count = len(self.columns)
        mask = bytearray((count + 7) // 8)
        fixed = bytearray(self.fixed_size)
        var_parts = [b""] * self.var_count
        for column, value in zip(self.columns, values):
            present = value is not None
            if column.kind == "yesno":
                present = bool(value)  # the value is the bit itself
            elif present and column.fixed:
                data = column.fixed_bytes(value)
                fixed[column.fixed_offset:column.fixed_offset + len(data)] = data
            elif present:
                if column.kind == "ole":
                    raise ValueError("an OLE value is not written: %s.%s" % (self.name, column.name))
                data = ucs2(str(value))
                if column.kind == "memo":
                    var_parts[column.var_index] = long_values.memo(data)
                elif len(data) > column.size:
                    raise ValueError("a value of %s.%s is longer than the column"
                                     % (self.name, column.name))
                else:
                    var_parts[column.var_index] = data
            if present:
                mask[column.number // 8] |= 1 << (column.number % 8)
        row = bytearray(struct.pack("<H", count))
        row += fixed
        if self.var_count:
            offsets = []
            for part in var_parts:
                offsets.append(len(row))
                row += part
            offsets.append(len(row))  # the end of the variable data
            for offset in reversed(offsets):
                row += struct.pack("<H", offset)
            row += struct.pack("<H", self.var_count)
        row += mask
        return bytes(row)

    def definition(self, row_count, used_map, free_map):
        body = bytearray(63 - 8)

        def put(fmt, at, value):
            struct.pack_into(fmt, body, at - 8, value)

        put("<I", 12, 0)
        put("<I", 16, row_count)
        put("<B", 40, 0x53 if self.system else 0x4E)
        put("<H", 41, len(self.columns))
        put("<H", 43, self.var_count)
        put("<H", 45, len(self.columns))
        put("<I", 47, 0)  # no indexes
        put("<I", 51, 0)
        put("<I", 55, used_map)
        put("<I", 59, free_map)
        for column in self.columns:
            entry = bytearray(25)
            entry[0] = column.code
            struct.pack_into("<H", entry, 5, column.number)
            struct.pack_into("<H", entry, 7, 0 if column.fixed else column.var_index)
            struct.pack_into("<H", entry, 9, column.number)
            if column.kind == "text":
                struct.pack_into("<H", entry, 11, 0x0409)  # general sort order
            entry[15] = 0x03 if column.fixed else 0x02  # fixed length; may be null
            struct.pack_into("<H", entry, 21, column.fixed_offset if column.fixed else 0)
            struct.pack_into("<H", entry, 23, column.size)
            body += entry
        for column in self.columns:
            name = ucs2(column.name)
            body += struct.pack("<H", len(name)) + name
        body += b"\xff\xff"  # no per-column usage maps
        if len(body) + 8 > PAGE:
            raise ValueError("the definition of %s does not fit one page" % self.name)
        page = bytearray(PAGE)
        page[0:2] = b"\x02\x01"
        struct.pack_into("<H", page, 2, PAGE - 8 - len(body))
        struct.pack_into("<I", page, 4, 0)  # no further definition page
        struct.pack_into("<I", body, 0, len(body))  # at 8: the definition's length
        page[8:8 + len(body)] = body
        return bytes(page)


def data_pages(owner_page, rows):
    """Packs encoded rows into data pages, each row stored from the page's end."""
    pages = []
    current = []
    used = DATA_ROWS_AT

    def flush():
        page = bytearray(PAGE)
        page[0:2] = b"\x01\x01"
        struct.pack_into("<I", page, 4, owner_page)
        struct.pack_into("<H", page, 12, len(current))
        end = PAGE
        for n, row in enumerate(current):
            start = end - len(row)
            page[start:end] = row
            struct.pack_into("<H", page, DATA_ROWS_AT + 2 * n, start)
            end = start
        struct.pack_into("<H", page, 2, end - (DATA_ROWS_AT + 2 * len(current)))
        pages.append(bytes(page))

    for row in rows:
        if len(row) + 2 > PAGE - DATA_ROWS_AT:
            raise ValueError("a row does not fit a page")
        if used + len(row) + 2 > PAGE:
            flush()
            current = []
            used = DATA_ROWS_AT
        current.append(row)
        used += len(row) + 2
    if current:
        flush()
    return pages


class LongValues:
    """The long-value pages of memos, numbered from first_page: each piece of
    a long memo is the one row of its page, led by the address (page and
    row) of the next piece, 0 after the last."""

    def __init__(self, first_page):
        self.first_page = first_page
        self.pages = []

    def memo(self, data):
        if len(data) <= 2 * MEMO_INLINE_CHARS:
            return struct.pack("<III", 0x80000000 | len(data), 0, 0) + data
        pieces = [data[at:at + LVAL_PIECE] for at in range(0, len(data), LVAL_PIECE)]
        first = self.first_page + len(self.pages)
        for n, piece in enumerate(pieces):
            following = ((first + n + 1) << 8) if n + 1 < len(pieces) else 0
            row = struct.pack("<I", following) + piece
            page = bytearray(PAGE)
            page[0:2] = b"\x04\x01"
            page[4:8] = b"LVAL"
            struct.pack_into("<H", page, 12, 1)
            start = PAGE - len(row)
            page[start:] = row
            struct.pack_into("<H", page, DATA_ROWS_AT, start)
            struct.pack_into("<H", page, 2, start - DATA_ROWS_AT - 2)
            self.pages.append(bytes(page))
        # The length with no flag: the value runs over a chain of pages.
        return struct.pack("<III", len(data), first << 8, 0)


def usage_map(first_page, page_count):
    """A usage map stored within its row: the first page, then one bit a page."""
    bits = bytearray(max(59, (page_count + 7) // 8))
    for n in range(page_count):
        bits[n // 8] |= 1 << (n % 8)
    return struct.pack("<BI", 0, first_page if page_count else 0) + bytes(bits)


def write(path, layout):
    catalog = Table({"name": "MSysObjects", "system": True, "columns": [
        {"name": "Id", "type": "long"},
        {"name": "ParentId", "type": "long"},
        {"name": "Name", "type": "text", "size": 128},
        {"name": "Type", "type": "integer"},
        {"name": "Flags", "type": "long"},
        {"name": "LvProp", "type": "ole"},
    ]})
    catalog.tdef_page = 2
    tables = [Table(t) for t in layout.get("tables", [])]
    # Page 0 the header, 1 the database's usage map (unused by readers),
    # 2 the catalog's definition, then one definition page per table and one
    # page of usage maps, then the data pages.
    next_page = 3
    for table in tables:
        table.tdef_page = next_page
        next_page += 1
    map_page = next_page
    next_page += 1

    catalog_rows = [[2, 0, "MSysObjects", 1, SYSTEM_FLAGS, None]]
    for table in tables:
        catalog_rows.append([table.tdef_page, 0, table.name, 1,
                             SYSTEM_FLAGS if table.system else 0, None])
    for other in layout.get("objects", []):
        catalog_rows.append([0, 0, other["name"], int(other["type"]), 0, None])
    catalog.layout = {"rows": catalog_rows}

    everything = [catalog] + tables
    long_values = LongValues(next_page)
    encoded = [[table.encode_row(values, long_values) for values in table.rows()] for table in everything]
    next_page += len(long_values.pages)
    placed = []  # (table, first data page, pages, row count)
    for table, rows in zip(everything, encoded):
        pages = data_pages(table.tdef_page, rows)
        placed.append((table, next_page, pages, len(rows)))
        next_page += len(pages)

    maps = []
    for table, first, pages, count in placed:
        maps.append(usage_map(first, len(pages)))  # pages of the table
        maps.append(usage_map(first, 0))           # pages with free space: none
    map_pages = data_pages(0, maps)
    if len(map_pages) != 1:
        raise ValueError("too many tables for one page of usage maps")

    out = [header_page(), data_pages(0, [usage_map(0, 0)])[0]]
    definitions = {}
    for n, (table, first, pages, count) in enumerate(placed):
        used = (map_page << 8) | (2 * n)
        free = (map_page << 8) | (2 * n + 1)
        definitions[table.tdef_page] = table.definition(count, used, free)
    for page in range(2, map_page):
        out.append(definitions[page])
    out.append(map_pages[0])
    out.extend(long_values.pages)
    for table, first, pages, count in placed:
        out.extend(pages)
    with open(path, "wb") as f:
        for page in out:
            f.write(page)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source = sys.stdin if argv[2] == "-" else open(argv[2], encoding="utf-8")
    with source:
        layout = json.load(source)
    write(argv[1], layout)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
