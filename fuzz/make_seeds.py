#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into DIR/<target>/: small texts in
each line-end style, with the XML constructs the parser layer handles."""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

TEXTS = {
    "plain": b"<a>text</a>",
    "attributes": b'<a id="1" name="n" value="v" other="o"><b/></a>',
    "namespaces": b'<p:a xmlns:p="urn:x"><p:b q="1"/><c/></p:a>',
    "declaration": b'<?xml version="1.0" encoding="UTF-8"?>\n<a>\n  <b/>\n</a>\n',
    "entities": b'<!DOCTYPE a [<!ENTITY e "<b>x</b>">]>\r\n<a>&e;&e;</a>\r\n',
    "comment-cdata": b"<a><!-- note \\\n  on two lines --><![CDATA[<raw>]]></a>",
    "unclosed": b"<a>\n<b>\n</a>\n",
    "nul": b"<a>\x00</a>\r\n<b/>",
    "utf16": "\ufeff<a>\u00e9</a>".encode("utf-16-le"),
    "mixed-ends": b"<a>\r\n<b/>\n<c/>\n\r<d/>\r</a>",
    "tags": b"<r t='>'><a>x<![CDATA[</a>]]><!-- </r> --><?p </a>?><b/></a>\n  </r>",
    "keywords": b'<?xml version="1.0" standalone="yes"?><a href="x" type="t" ID="i">CDATA</a>',
    # The parser's line feed is the byte 0x25 here, not LF.
    "ebcdic": '<?xml version="1.0" encoding="IBM037"?>\n<a>\n<b x="1"/>\n</a>'.encode("cp037"),
}


def main():
    out = pathlib.Path(sys.argv[1])
    texts = dict(TEXTS)
    texts["catalog"] = (ROOT / "examples" / "catalog.xml").read_bytes()
    # Loads as LF CR with every later line end inside its second line.
    texts["catalog-lfcr"] = texts["catalog"].replace(b"\r\n", b"\n\r", 1)
    for target in ("buffer", "parse", "scanner", "find", "tags", "encoding"):
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in texts.items():
            (folder / f"seed-{name}").write_bytes(data)


if __name__ == "__main__":
    main()
