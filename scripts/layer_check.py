#!/usr/bin/env python3
"""Fails when an include runs up a layer or up the subsystem order inside src/ (docs/layers.md).

Every quoted or angled include of engine/ and src/ is resolved the way the layers spell them (next to
the including file, then against the repository root, src/, host/ and tools/); an include that finds a
file of a layer above is reported with its file and line. Inside src/, a folder that includes a folder of
a higher subsystem must be listed in the "reach up" table of docs/layers.md.
Usage: layer_check.py [--root DIR]   (exit status 1 on a finding, 2 when the tables cannot be read)
"""
import argparse
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"}
# What each checked layer must not include.
FORBIDDEN = {
    "engine": {"src", "host", "devserver", "tools", "tests", "bench", "fuzz"},
    "src": {"host", "devserver", "tools", "tests", "bench", "fuzz"},
}
# Roots against which an include spelling is tried, besides the including file's folder.
SEARCH_ROOTS = ["", "src", "host", "tools"]
LAYERS_DOC = Path("docs") / "layers.md"
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|\s*(?:`([^`]+)`|(\d+))\s*\|")


def read_tables(doc):
    """The folder ranks, the area ranks and the allowed upward pairs from the three tables of the doc."""
    folders, areas, allowed = {}, {}, set()
    section = None
    for line in doc.read_text(encoding="utf-8").splitlines():
        if line.startswith("|"):
            header = line.strip("| ").split("|")[0].strip()
            if header and not header.startswith(("`", "-")):
                section = header  # a table's heading row
                continue
            match = ROW.match(line)
            if not match:
                continue
            name, target, rank = match.groups()
            if section == "Folder" and rank:
                folders[name] = int(rank)
            elif section == "Area" and rank:
                areas[name] = int(rank)
            elif section == "From" and target:
                allowed.add((name, target))
        else:
            section = None
    return folders, areas, allowed


def layer_of(path, root):
    """The top folder of a path inside the tree, or None outside it."""
    try:
        parts = path.resolve().relative_to(root).parts
    except ValueError:
        return None
    return parts[0] if len(parts) > 1 else None


def src_folder(path, root):
    """The src/ folder a file belongs to ("app", "app/impl", "menu/card", ...), or "" at the top."""
    parts = path.resolve().relative_to(root / "src").parts[:-1]
    if not parts:
        return ""
    if parts[0] in ("app", "menu", "ui", "title") and len(parts) > 1:
        return parts[0] + "/" + parts[1]
    return parts[0]


def rank_of(folder, folders, areas):
    """The subsystem of a src/ folder, or None when the tables do not place it."""
    if folder in folders:
        return folders[folder]
    top, _, area = folder.partition("/")
    if area and top in ("ui", "menu", "title"):
        return areas.get(area)
    return folders.get(top) if top == "app" else None


def resolve(include, including, root):
    """Every in-tree file that the spelling can name."""
    found = []
    for base in [including.parent] + [root / r for r in SEARCH_ROOTS]:
        candidate = base / include
        if candidate.is_file():
            found.append(candidate)
    return found


def check(root):
    """Findings as "file:line: message" texts."""
    root = root.resolve()
    doc = root / LAYERS_DOC
    if not doc.is_file():
        return None, [f"{LAYERS_DOC}: missing"]
    folders, areas, allowed = read_tables(doc)
    if not folders:
        return None, [f"{LAYERS_DOC}: no folder table"]
    findings = []
    for layer in sorted(FORBIDDEN):
        base = root / layer
        if not base.is_dir():
            continue
        for path in sorted(p for p in base.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file()):
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                where = f"{path.relative_to(root)}:{number}"
                for target in resolve(match.group(1), path, root):
                    target_layer = layer_of(target, root)
                    if target_layer in FORBIDDEN[layer]:
                        findings.append(f'{where}: "{match.group(1)}" runs up from {layer}/ to {target_layer}/')
                        break
                    if layer == "src" and target_layer == "src":
                        finding = check_order(path, target, root, folders, areas, allowed)
                        if finding:
                            findings.append(f"{where}: {finding}")
                            break
    return folders, findings


def check_order(path, target, root, folders, areas, allowed):
    """Why an include from one src/ folder into another goes against the order, or None."""
    source, dest = src_folder(path, root), src_folder(target, root)
    if source == dest or not source or not dest:
        return None  # the files at the top of src/ are the library's entry and sit outside the order
    source_rank, dest_rank = rank_of(source, folders, areas), rank_of(dest, folders, areas)
    for folder, rank in ((source, source_rank), (dest, dest_rank)):
        if rank is None:
            return f"src/{folder}/ has no subsystem in {LAYERS_DOC}"
    if dest_rank > source_rank and (source, dest) not in allowed:
        return (f"{source} (subsystem {source_rank}) reaches up to {dest} (subsystem {dest_rank}); "
                f"not listed in {LAYERS_DOC}")
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    args = parser.parse_args()
    folders, findings = check(args.root)
    for finding in findings:
        print(finding)
    if folders is None:
        return 2
    if findings:
        print(f"layer_check: {len(findings)} include(s) against the layers (see {LAYERS_DOC})")
        return 1
    print("layer_check: every include of engine/ and src/ keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
