#!/usr/bin/env python3
"""Turns the user manual (docs/manual/*.md, with its pictures) into HTML pages readable offline in any browser.

Usage: manual_html.py SOURCE_FOLDER OUTPUT_FOLDER

The manual uses a small part of Markdown, which is all this reads: headings (#, ##), paragraphs, numbered and
dashed lists (a list item may hold an indented picture), pictures on a line of their own, indented code
blocks, **bold**, `code` and links. A link to another chapter (x.md) becomes a link to its page (x.html).
"""
import html
import pathlib
import re
import shutil
import sys

STYLE = """
body { font-family: "WenQuanYi Micro Hei", "Noto Sans CJK SC", sans-serif; max-width: 52em; margin: 2em auto;
       padding: 0 1em; line-height: 1.7; color: #222; }
h1 { border-bottom: 2px solid #e8a33d; padding-bottom: .2em; }
h2 { margin-top: 1.6em; }
figure { margin: 1em 0; }
figure img { max-width: 100%; border: 1px solid #ccc; }
figcaption { color: #555; font-size: .9em; }
pre { background: #f5f5f5; padding: .6em 1em; overflow-x: auto; }
code { background: #f5f5f5; padding: 0 .2em; }
nav { font-size: .9em; margin: 1em 0; }
nav a { margin-right: 1.5em; }
"""


def inline(text):
    parts = re.split(r"(`[^`]+`)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) > 1:
            out.append("<code>%s</code>" % html.escape(part[1:-1]))
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", part)

        def link(m):
            target = m.group(2)
            if target.endswith(".md"):
                target = target[:-3] + ".html"
            return '<a href="%s">%s</a>' % (html.escape(target), m.group(1))

        part = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)", link, part)
        out.append(part)
    return "".join(out)


def figure(alt, src):
    return '<figure><img src="%s" alt="%s"><figcaption>%s</figcaption></figure>' % (
        html.escape(src), html.escape(alt), html.escape(alt))


PICTURE = re.compile(r"^!\[([^\]]*)\]\(([^)\s]+)\)$")


def convert(markdown):
    """The body of a page and its title (the first heading)."""
    lines = markdown.splitlines()
    body, title = [], ""
    paragraph, items, list_tag, code = [], [], None, []

    def flush_paragraph():
        if paragraph:
            body.append("<p>%s</p>" % inline(" ".join(paragraph)))
            paragraph.clear()

    def flush_list():
        nonlocal list_tag
        if items:
            body.append("<%s>%s</%s>" % (list_tag, "".join("<li>%s</li>" % "".join(i) for i in items), list_tag))
            items.clear()
        list_tag = None

    def flush_code():
        if code:
            body.append("<pre>%s</pre>" % html.escape("\n".join(code)))
            code.clear()

    for line in lines:
        stripped = line.strip()
        item = re.match(r"^(\d+\.|-) (.*)$", line)
        if line.startswith("    ") and not items and not paragraph:
            code.append(line[4:])
            continue
        flush_code()
        if not stripped:
            flush_paragraph()
            continue
        heading = re.match(r"^(#{1,3}) (.*)$", line)
        if heading:
            flush_paragraph()
            flush_list()
            level = len(heading.group(1))
            if level == 1 and not title:
                title = heading.group(2)
            body.append("<h%d>%s</h%d>" % (level, inline(heading.group(2)), level))
        elif item:
            flush_paragraph()
            tag = "ol" if item.group(1)[0].isdigit() else "ul"
            if list_tag and tag != list_tag:
                flush_list()
            list_tag = tag
            items.append([inline(item.group(2))])
        elif items and line.startswith("   "):
            # More of the list item above: a picture or a further paragraph.
            picture = PICTURE.match(stripped)
            items[-1].append(figure(*picture.groups()) if picture else "<p>%s</p>" % inline(stripped))
        elif PICTURE.match(stripped):
            flush_paragraph()
            flush_list()
            body.append(figure(*PICTURE.match(stripped).groups()))
        else:
            flush_list()
            paragraph.append(stripped)
    flush_code()
    flush_paragraph()
    flush_list()
    return "\n".join(body), title


def page(title, body, nav):
    return """<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>%s</title>
<style>%s</style>
</head>
<body>
%s
%s
%s
</body>
</html>
""" % (html.escape(title), STYLE, nav, body, nav)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    chapters = sorted(p for p in source.glob("*.md") if p.name != "index.md")
    pages = [source / "index.md"] + chapters
    for i, md in enumerate(pages):
        body, title = convert(md.read_text(encoding="utf-8"))
        links = []
        if i > 0:
            links.append('<a href="index.html">目录</a>')
            links.append('<a href="%s.html">上一章</a>' % pages[i - 1].stem)
        if i + 1 < len(pages):
            links.append('<a href="%s.html">下一章</a>' % pages[i + 1].stem)
        nav = "<nav>%s</nav>" % "".join(links)
        (output / (md.stem + ".html")).write_text(page(title, body, nav), encoding="utf-8")
    images = output / "images"
    if images.exists():
        shutil.rmtree(images)
    shutil.copytree(source / "images", images)


if __name__ == "__main__":
    main()
