#!/usr/bin/env python3
"""The layer check over scratch trees: a tree that keeps to its layers passes, and each deliberately
added upward include (or a src/ folder reaching up the subsystem order) fails, naming its file.
Usage: layer_check_test.py   (unittest; the scratch trees use the repository's own docs/layers.md)
"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
CHECK = HERE / "layer_check.py"
LAYERS_DOC = HERE.parent / "docs" / "layers.md"

# A small tree with one header in each layer and only downward includes.
BASE_TREE = {
    "engine/base/Ref.h": "#pragma once\n#include <vector>\n",
    "engine/scene/Node.h": '#pragma once\n#include "engine/base/Ref.h"\n',
    "src/app/CAppTool.h": '#pragma once\n#include "engine/scene/Node.h"\n',
    "src/data/CSaveData.h": '#pragma once\n#include "app/CAppTool.h"\n',
    "src/app/CStartup.cpp": '#include "data/CSaveData.h"\n',  # listed as reaching up today
    "src/menu/card/CDeck.h": '#pragma once\n#include "data/CSaveData.h"\n',
    "host/HostRunner.h": '#pragma once\n#include "app/CAppTool.h"\n',
    "devserver/DevServer.h": '#pragma once\n#include "data/CSaveData.h"\n',
    "tools/tableimage/TableImageWriter.h": "#pragma once\n",
    "tests/support/TestSupport.h": '#pragma once\n#include "host/HostRunner.h"\n',
}

# (file written into the tree, its text, whether the check must fail)
CASES = [
    ("engine/scene/Up.cpp", '#include "app/CAppTool.h"\n', True),
    ("engine/scene/Up.h", '  #  include <data/CSaveData.h>\n', True),
    ("engine/base/Up.cpp", '#include "../../src/app/CAppTool.h"\n', True),
    ("engine/base/Host.cpp", '#include "HostRunner.h"\n', True),
    ("engine/base/Server.cpp", '#include "devserver/DevServer.h"\n', True),
    ("engine/base/Tool.cpp", '#include "tableimage/TableImageWriter.h"\n', True),
    ("src/app/Host.cpp", '#include "HostRunner.h"\n', True),
    ("src/data/Server.cpp", '#include "devserver/DevServer.h"\n', True),
    ("src/app/Tool.cpp", '#include "tableimage/TableImageWriter.h"\n', True),
    ("src/data/Deck.cpp", '#include "menu/card/CDeck.h"\n', True),  # subsystem 2 reaching 7
    ("src/newfolder/CThing.h", '#include "app/CAppTool.h"\n', True),  # a folder without a subsystem
    ("engine/base/Fine.cpp", '#include "engine/scene/Node.h"\n// #include "app/CAppTool.h"\n', False),
    ("src/menu/card/Fine.cpp", '#include "app/CAppTool.h"\n#include "engine/base/Ref.h"\n', False),
    ("src/data/Missing.cpp", '#include "data/NotThere.h"\n', False),
]


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    (root / "docs").mkdir(exist_ok=True)
    shutil.copy(LAYERS_DOC, root / "docs" / "layers.md")


def run_check(root):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)], capture_output=True, text=True)


class LayerCheckTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_layers_passes(self):
        with tempfile.TemporaryDirectory() as scratch:
            write_tree(Path(scratch), BASE_TREE)
            result = run_check(Path(scratch))
            self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_added_include_is_judged_by_its_layer(self):
        for name, text, fails in CASES:
            with self.subTest(file=name), tempfile.TemporaryDirectory() as scratch:
                write_tree(Path(scratch), {**BASE_TREE, name: text})
                result = run_check(Path(scratch))
                self.assertEqual(result.returncode, 1 if fails else 0, result.stdout)
                if fails:
                    self.assertIn(name + ":1:", result.stdout)

    def test_a_tree_without_the_layer_tables_is_an_error(self):
        with tempfile.TemporaryDirectory() as scratch:
            write_tree(Path(scratch), BASE_TREE)
            (Path(scratch) / "docs" / "layers.md").unlink()
            self.assertEqual(run_check(Path(scratch)).returncode, 2)


if __name__ == "__main__":
    unittest.main()
