#!/usr/bin/python3
# Workbooks for the tests of the workbook reader and the result import, made
# the ways other programs make them:
#
#   workbooks.py openpyxl OUT ROWS.json   rows (lists of texts, numbers and
#                                         {"date": "yyyy-mm-dd"}) on the first
#                                         sheet, a second sheet after it
#   workbooks.py byhand OUT               XML written by hand: inline texts with
#                                         runs, absolute part names, prefixed
#                                         elements, cells without references,
#                                         days counted from 1904
#   workbooks.py cells OUT SHEET N        N cells (a multiple of 10,000) on sheet
#                                         SHEET (1 or 2) of a small workbook
#   workbooks.py shared OUT N             a list of N shared texts
#   workbooks.py understated OUT          a shared list larger than its entry says
import datetime
import json
import struct
import sys
import zipfile

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'
TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
         'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
         'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>')
HEAD = '<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c>'


def openpyxl_book(out, rows_file):
    import openpyxl
    with open(rows_file, encoding='utf-8') as f:
        rows = json.load(f)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = 'Result'
    for row in rows:
        ws.append([datetime.datetime.fromisoformat(v['date']) if isinstance(v, dict) else v for v in row])
    other = wb.create_sheet('Other')
    other.append(['Not this sheet', 1])
    wb.save(out)


def rels(items):
    body = ''.join('<Relationship Id="%s" Type="%s/%s" Target="%s"/>' % i for i in items)
    return '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">%s</Relationships>' % (PKG, body)


def package(out, sheets, shared=None, level=6):
    """sheets: list of (name, writer) where writer(f) writes the part's XML."""
    z = zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED, compresslevel=level)
    z.writestr('[Content_Types].xml', TYPES)
    z.writestr('_rels/.rels', rels([('rId1', REL, 'officeDocument', 'xl/workbook.xml')]))
    names = ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (n, i + 1, i + 1)
                    for i, (n, _) in enumerate(sheets))
    z.writestr('xl/workbook.xml', '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="%s" xmlns:r="%s">'
               '<sheets>%s</sheets></workbook>' % (MAIN, REL, names))
    links = [('rId%d' % (i + 1), REL, 'worksheet', 'worksheets/sheet%d.xml' % (i + 1)) for i in range(len(sheets))]
    links.append(('rId99', REL, 'sharedStrings', 'sharedStrings.xml'))
    z.writestr('xl/_rels/workbook.xml.rels', rels(links))
    for i, (_, writer) in enumerate(sheets):
        with z.open('xl/worksheets/sheet%d.xml' % (i + 1), 'w', force_zip64=True) as f:
            writer(f)
    with z.open('xl/sharedStrings.xml', 'w', force_zip64=True) as f:
        (shared or small_shared)(f)
    z.close()


def small_shared(f):
    f.write(('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s"><si><t>Doc No</t></si><si><t>IRN</t></si>'
             '<si><t>Ack No</t></si></sst>' % MAIN).encode())


def sheet_with(cells):
    def write(f):
        f.write(('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%s"><sheetData><row r="1">%s</row>'
                 % (MAIN, HEAD)).encode())
        # rows of 10,000 cells, neither rows nor cells referenced
        row = b'<row>' + b'<c><v>0</v></c>' * 10000 + b'</row>'
        chunk = row * 100
        for _ in range(cells // 1000000):
            f.write(chunk)
        f.write(row * (cells % 1000000 // 10000))
        f.write(b'</sheetData></worksheet>')
    return write


def cells_book(out, sheet, n):
    first = sheet_with(n if sheet == 1 else 0)
    second = sheet_with(n if sheet == 2 else 0)
    package(out, [('Result', first), ('Big', second)], level=1)


def shared_book(out, n):
    def shared(f):
        f.write(('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%s"><si><t>Doc No</t></si><si><t>IRN</t>'
                 '</si><si><t>Ack No</t></si>' % MAIN).encode())
        chunk = b'<si><t>x</t></si>' * 1000000
        for _ in range(n // 1000000):
            f.write(chunk)
        f.write(b'<si><t>x</t></si>' * (n % 1000000) + b'</sst>')
    package(out, [('Result', sheet_with(0))], shared=shared, level=1)


def understated_book(out):
    # An honest package first, then the shared list's stated size made small
    # in its local header and in the central directory.
    shared_book(out, 3000000)
    data = bytearray(open(out, 'rb').read())
    name = b'xl/sharedStrings.xml'
    at = data.find(name)
    while at >= 0:
        if data[at - 30:at - 26] == b'PK\x03\x04':
            struct.pack_into('<I', data, at - 30 + 22, 1000)
        if data[at - 46:at - 42] == b'PK\x01\x02':
            struct.pack_into('<I', data, at - 46 + 24, 1000)
        at = data.find(name, at + 1)
    open(out, 'wb').write(bytes(data))


def byhand_book(out):
    # Parts named from the root, elements with a prefix, inline texts made of
    # runs (with a phonetic reading that is no part of the text), a row and
    # cells without references, a date cell, a truth value, a formula's text,
    # and a workbook that counts its days from 1904.
    x = 'xmlns:x="%s"' % MAIN
    sheet = ('<?xml version="1.0" encoding="UTF-8"?><x:worksheet %s><x:sheetData>'
             '<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Doc No</x:t></x:is></x:c>'
             '<x:c t="inlineStr"><x:is><x:r><x:t>Ack </x:t></x:r><x:r><x:t>No</x:t></x:r>'
             '<x:rPh sb="0" eb="1"><x:t>phonetic</x:t></x:rPh></x:is></x:c>'
             '<x:c t="inlineStr"><x:is><x:t xml:space="preserve"> Doc Date </x:t></x:is></x:c></x:row>'
             '<x:row><x:c r="A2" t="inlineStr"><x:is><x:t>00012/24-25</x:t></x:is></x:c>'
             '<x:c r="B2"><x:v>112410099887766</x:v></x:c><x:c r="C2"><x:v>44346</x:v></x:c>'
             '<x:c r="E2" t="d"><x:v>2024-05-31T14:05:00</x:v></x:c><x:c r="F2" t="b"><x:v>1</x:v></x:c>'
             '<x:c r="G2" t="str"><x:f>A2&amp;"x"</x:f><x:v>00012/24-25x</x:v></x:c></x:row>'
             '</x:sheetData></x:worksheet>') % x
    z = zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED)
    z.writestr('[Content_Types].xml', TYPES)
    z.writestr('_rels/.rels', rels([('rId1', REL, 'officeDocument', '/xl/workbook.xml')]))
    z.writestr('xl/workbook.xml', '<?xml version="1.0" encoding="UTF-8"?><x:workbook %s xmlns:rel="%s">'
               '<x:workbookPr date1904="1"/><x:sheets><x:sheet name="Result" sheetId="7" rel:id="R9"/>'
               '</x:sheets></x:workbook>' % (x, REL))
    z.writestr('xl/_rels/workbook.xml.rels', rels([('R9', REL, 'worksheet', '/xl/worksheets/data.xml')]))
    z.writestr('xl/worksheets/data.xml', sheet)
    z.close()


if __name__ == '__main__':
    kind, out = sys.argv[1], sys.argv[2]
    if kind == 'openpyxl':
        openpyxl_book(out, sys.argv[3])
    elif kind == 'byhand':
        byhand_book(out)
    elif kind == 'cells':
        cells_book(out, int(sys.argv[3]), int(sys.argv[4]))
    elif kind == 'shared':
        shared_book(out, int(sys.argv[3]))
    elif kind == 'understated':
        understated_book(out)
    else:
        sys.exit('unknown kind ' + kind)
