"""Prints a workbook as JSON, read by openpyxl: the independent reader of what we write."""
import json
import sys

import openpyxl


def colour(c):
    return c.rgb if c is not None and c.type == "rgb" else None


def cell_info(cell):
    return {
        "value": cell.value,
        "type": cell.data_type,
        "number_format": cell.number_format,
        "fill": cell.fill.fill_type,
        "fill_fg": colour(cell.fill.fgColor),
        "fill_bg": colour(cell.fill.bgColor),
        "font": cell.font.name,
        "size": cell.font.sz,
        "bold": bool(cell.font.b),
        "font_colour": colour(cell.font.color),
        "horizontal": cell.alignment.horizontal,
        "vertical": cell.alignment.vertical,
        "border": cell.border.left.style,
    }


book = openpyxl.load_workbook(sys.argv[1])
out = []
for ws in book.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for cell in row:
            cells[cell.coordinate] = cell_info(cell)
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    out.append({"title": ws.title, "cells": cells, "widths": widths, "max_row": ws.max_row})
json.dump(out, sys.stdout)
