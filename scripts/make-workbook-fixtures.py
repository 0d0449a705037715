#!/usr/bin/python3
"""Writes the small workbooks the workbook reader's tests read.

The files are committed beside the tests, so the test set-up needs none of
the tools used here. To make them again:
    bash scripts/setup.sh python3-openpyxl python3-xlwt
    /usr/bin/python3 scripts/make-workbook-fixtures.py
"""
import datetime
import os
import sys

import openpyxl
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "app", "sources", "workbook", "files")

# The rows both formats hold. Row 1 leaves C blank; column C is reached
# through its data cells, so D ("City") is part of the block. G9 stands
# apart and is not.
CONTACT_ROWS = [
    ["Email", "Name", None, "City"],
    ["ann@example.com", "Ann Lee", 5551234567, "Springfield"],
    ["bob@example.com", "Bob Ray", datetime.date(2024, 3, 5), "Shelbyville"],
    ["carl@example.com", "Carl", 3.25, "Ogdenville"],
    [None, "Dee", "0042", "North Haverbrook"],
]
APART = (9, 7, "apart")  # row, column (1-based), text


def contacts_xlsx(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Contacts"
    for r, row in enumerate(CONTACT_ROWS, start=1):
        for c, value in enumerate(row, start=1):
            if value is not None:
                cell = sheet.cell(row=r, column=c, value=value)
                if isinstance(value, datetime.date):
                    cell.number_format = "yyyy-mm-dd"
    sheet.cell(row=APART[0], column=APART[1], value=APART[2])
    book.save(path)


def contacts_xls(path):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Contacts")
    date_style = xlwt.XFStyle()
    date_style.num_format_str = "yyyy-mm-dd"
    for r, row in enumerate(CONTACT_ROWS):
        for c, value in enumerate(row):
            if value is None:
                continue
            if isinstance(value, datetime.date):
                sheet.write(r, c, value, date_style)
            else:
                sheet.write(r, c, value)
    sheet.write(APART[0] - 1, APART[1] - 1, APART[2])
    book.save(path)


def kinds_xlsx(path):
    """Every kind of cell, on the second of two sheets, which is the active one."""
    book = openpyxl.Workbook()
    first = book.active
    first.title = "Other"
    first["A1"] = "not this sheet"
    sheet = book.create_sheet("Kinds")
    rows = [
        ("text", "plain"),
        ("whole", 5551234567),
        ("large", 1e20),
        ("fraction", 3.25),
        ("true", True),
        ("false", False),
        ("date", datetime.datetime(2024, 3, 5)),
        ("datetime", datetime.datetime(2024, 3, 5, 14, 30, 15)),
        ("time", datetime.time(9, 5, 0)),
        ("error", "#N/A"),
    ]
    for r, (label, value) in enumerate(rows, start=1):
        sheet.cell(row=r, column=1, value=label)
        cell = sheet.cell(row=r, column=2, value=value)
        if label == "date":
            cell.number_format = "dd/mm/yyyy"
        elif label == "datetime":
            cell.number_format = "yyyy-mm-dd hh:mm:ss"
        elif label == "time":
            cell.number_format = "hh:mm"
        elif label == "error":
            cell.data_type = "e"
    book.active = 1
    book.save(path)


HANDMADE = {
    "[Content_Types].xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>""",
    "_rels/.rels": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>""",
    "xl/workbook.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><workbookPr date1904="1"/><sheets><sheet name="Data" sheetId="7" r:id="rIdData"/></sheets></workbook>""",
    "xl/_rels/workbook.xml.rels": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rIdStrings" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/><Relationship Id="rIdData" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/data.xml"/></Relationships>""",
    "xl/sharedStrings.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>Email</t></si><si><r><rPr><b/></rPr><t>Ri</t></r><r><t xml:space="preserve">ch </t></r><r><t>text</t></r><rPh sb="0" eb="1"><t>phonetic</t></rPh></si><si><t>d&#233;j&#224; vu</t></si></sst>""",
    "xl/styles.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="170" formatCode="&quot;day&quot;\ 0.00"/></numFmts><cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="170"/></cellXfs></styleSheet>""",
    "xl/worksheets/data.xml": """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row><c t="s"><v>0</v></c><c t="s"><v>1</v></c></row><row><c t="s"><v>2</v></c><c s="1"><v>0</v></c><c s="2"><v>12</v></c><c t="str"><f>A1</f><v>Email</v></c></row><row r="4"><c r="C4" t="b"><v>1</v></c></row></sheetData></worksheet>""",
}


def handmade_xlsx(path):
    """What Excel itself writes and openpyxl does not: shared strings with
    rich text and phonetic runs, absolute part names, rows and cells without
    references, the 1904 date system, a cached formula result."""
    import zipfile
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in HANDMADE.items():
            z.writestr(name, text)


def long_xlsx(path):
    """One column of 2,600 rows under the header "Email", beyond the
    import's 2,500-row cap; the other parts as in the handmade workbook."""
    import zipfile
    rows = ['<row><c t="inlineStr"><is><t>Email</t></is></c></row>']
    rows += ['<row><c t="inlineStr"><is><t>r%d@example.com</t></is></c></row>' % r for r in range(2, 2601)]
    parts = dict(HANDMADE)
    parts["xl/worksheets/data.xml"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        + "".join(rows) + "</sheetData></worksheet>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def xls_with_filepass(source, path):
    """An .xls whose workbook stream says it is encrypted: the WRITEACCESS
    record that follows BOF is retyped as FILEPASS."""
    data = bytearray(open(source, "rb").read())
    at = data.find(b"\x5c\x00\x70\x00")
    if at < 0:
        sys.exit("no WRITEACCESS record to retype")
    data[at:at + 2] = b"\x2f\x00"
    open(path, "wb").write(bytes(data))


def encrypted_container(source, path):
    """A compound file whose only stream is called EncryptedPackage, as a
    password-protected .xlsx is stored: the Workbook stream is renamed."""
    data = bytearray(open(source, "rb").read())
    old = "Workbook".encode("utf-16-le")
    new = "EncryptedPackage".encode("utf-16-le")
    at = data.find(old + b"\x00\x00")
    if at < 0:
        sys.exit("no Workbook directory entry")
    data[at:at + 64] = (new + b"\x00\x00").ljust(64, b"\x00")
    data[at + 64:at + 66] = len(new + b"\x00\x00").to_bytes(2, "little")
    open(path, "wb").write(bytes(data))


def main():
    os.makedirs(OUT, exist_ok=True)
    contacts_xlsx(os.path.join(OUT, "contacts.xlsx"))
    contacts_xls(os.path.join(OUT, "contacts.xls"))
    kinds_xlsx(os.path.join(OUT, "kinds.xlsx"))
    handmade_xlsx(os.path.join(OUT, "handmade.xlsx"))
    long_xlsx(os.path.join(OUT, "long.xlsx"))
    xls_with_filepass(os.path.join(OUT, "contacts.xls"), os.path.join(OUT, "filepass.xls"))
    encrypted_container(os.path.join(OUT, "contacts.xls"), os.path.join(OUT, "encrypted.xlsx"))


if __name__ == "__main__":
    main()
