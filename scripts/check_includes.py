#!/usr/bin/env python3
"""Fails on an #include that points the wrong way between the source folders.

The folders form layers; a file may include its own folder and the folders listed for it below, never one above.
app/ sits on top and only the program's main and the app/support tests include it. Files built into zuke_core (the
library without widgets) include no widget or printing header and no header of zuke_gui.
Usage: check_includes.py [REPO_ROOT]; prints one line per wrong include and exits 1 when there is any.
"""
import glob
import os
import re
import sys

# Which folders each folder may include besides itself; keep docs/glossary.md's layer map in step.
ALLOWED = {
    "core": set(),
    "widgets": {"core"},
    "calendar": {"core", "widgets"},
    "rooms": {"core", "widgets", "calendar"},
    "fees": {"core", "widgets", "calendar", "rooms"},
    "exchange": {"core", "widgets", "calendar", "rooms", "fees"},
    "sms": {"core", "widgets", "calendar", "rooms", "fees"},
    "settings": {"core", "widgets", "calendar", "rooms", "fees", "exchange", "sms"},
}
FOLDERS = set(ALLOWED) | {"app"}
EVERYTHING = FOLDERS
BELOW_APP = set(ALLOWED)

# Used when Qt's own header folders cannot be found.
FALLBACK_WIDGET_HEADERS = {
    "QtWidgets", "QtPrintSupport", "QWidget", "QApplication", "QDialog", "QMessageBox", "QMainWindow",
    "QPushButton", "QLabel", "QLineEdit", "QComboBox", "QCheckBox", "QStatusBar", "QTreeWidget", "QListWidget",
    "QTableWidget", "QFileDialog", "QPrinter", "QPrintDialog", "QPrinterInfo", "QPainter",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".h")


def widget_headers():
    names = set()
    for module in ("QtWidgets", "QtPrintSupport"):
        for folder in glob.glob(f"/usr/include/*/qt6/{module}") + glob.glob(f"/usr/include/qt6/{module}"):
            names |= {n for n in os.listdir(folder) if not n.endswith(".h")}
        names.add(module)
    return names if len(names) > 2 else FALLBACK_WIDGET_HEADERS


def core_library_files(root):
    """Paths (relative to src/) of the files each folder's CMakeLists.txt adds to zuke_core, and to zuke_gui."""
    core, gui = set(), set()
    for cmake in glob.glob(os.path.join(root, "src", "*", "CMakeLists.txt")):
        folder = os.path.basename(os.path.dirname(cmake))
        text = open(cmake, encoding="utf-8").read()
        for target, body in re.findall(r"target_sources\((zuke_core|zuke_gui)\s+PRIVATE([^)]*)\)", text):
            files = {f"{folder}/{name}" for name in body.split() if name.endswith(SOURCE_SUFFIXES)}
            (core if target == "zuke_core" else gui).update(files)
    return core, gui


def may_include(rel):
    """The folders a file may include, by where it lives (rel is relative to the repository root)."""
    parts = rel.split("/")
    if parts[0] == "src":
        if len(parts) == 2:  # src/main.cpp
            return EVERYTHING
        folder = parts[1]
        return EVERYTHING if folder == "app" else ALLOWED.get(folder, set()) | {folder}
    if parts[0] == "tests":
        folder = parts[1] if len(parts) > 2 else ""
        if folder in ("app", "support"):
            return EVERYTHING
        return ALLOWED.get(folder, set()) | {folder}
    return BELOW_APP  # tools/, bench/


def tracked_sources(root):
    for top in ("src", "tests", "tools", "bench"):
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def check(root):
    widgets = widget_headers()
    core_files, gui_files = core_library_files(root)
    wrong = []
    for rel in sorted(tracked_sources(root)):
        allowed = may_include(rel)
        in_core = rel.startswith("src/") and rel[4:] in core_files
        test_folder = rel.split("/")[1] if rel.startswith("tests/") else None
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, path = m.group(1) == '"', m.group(2)
                where = f"{rel}:{number}: {line.strip()}"
                key = f"{rel} {path}"
                if quoted:
                    target = os.path.normpath(path).split("/")
                    if target[0] == "..":  # tests reaching a sibling folder: ../support/x.h
                        sibling = target[1] if len(target) > 2 else ""
                        if test_folder is not None and sibling != "support" and sibling not in allowed:
                            wrong.append((key, f"{where}  ({test_folder} tests may not include tests/{sibling})"))
                        continue
                    if len(target) > 1 and target[0] in FOLDERS and target[0] not in allowed:
                        wrong.append((key, f"{where}  ({'/'.join(rel.split('/')[:2])} may not include {target[0]}/)"))
                    elif in_core and path in gui_files:
                        wrong.append((key, f"{where}  (zuke_core file includes a zuke_gui header)"))
                elif in_core or rel.startswith("src/core/"):
                    if path.split("/")[0] in widgets:
                        wrong.append((key, f"{where}  (zuke_core file includes a widget header)"))
    return wrong


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(root)
    wrong = check(root)
    for _, text in wrong:
        print(text)
    if wrong:
        print(f"{len(wrong)} include(s) point the wrong way; see the layer map in docs/glossary.md.")
        return 1
    print("Includes point one way.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
