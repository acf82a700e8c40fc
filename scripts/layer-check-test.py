#!/usr/bin/env python3
"""Tests of layer-check.py on tiny trees it writes."""
import importlib.util
import os
import tempfile
import unittest

_source = importlib.util.spec_from_file_location(
    "layer_check", os.path.join(os.path.dirname(os.path.abspath(__file__)), "layer-check.py"))
layer_check = importlib.util.module_from_spec(_source)
_source.loader.exec_module(layer_check)


def make_tree(files):
    top = tempfile.mkdtemp(prefix="layers-")
    for rel, text in files.items():
        path = os.path.join(top, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    return top


CLEAN = {
    "kits/include/egrid.h": "#pragma once\n",
    "toolkit/grid.h": '#include "egrid.h"\n',
    "base/paths.h": '#include "toolkit/grid.h"\n',
    "decode/mime.cpp": '#include "decode/mime.h"\n#include "base/paths.h"\n',
    "mailbox/index.cpp": '#include "decode/mime.h"\n',
    "receive/pop3.cpp": '#include "mailbox/index.h"\n#include "contacts/book.h"\n',
    "send/smtp.cpp": '#include "receive/line.h"\n#include "themes/theme.h"\n',
    "viewing/preview.cpp": '#include "compose/form.h"\n#include "cards/card.h"\n',
    "app/main.cpp": '#include "receive/pop3.h"\n#include "send/smtp.h"\n',
}


class LayerCheckTest(unittest.TestCase):
    def assert_one_problem_each(self, cases, says):
        """Each (file, text, folder, where) added to the clean tree gives one problem naming both."""
        for rel, text, folder, where in cases:
            with self.subTest(rel=rel):
                problems = layer_check.check(make_tree({**CLEAN, rel: text}))
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(where, problems[0])
                self.assertIn(says.format(folder=folder), problems[0])

    def test_tree_pointing_down_passes(self):
        self.assertEqual(layer_check.check(make_tree(CLEAN)), [])

    def test_upward_includes_are_named(self):
        cases = [
            ("toolkit/process.cpp", '#include "accessories/notepad.h"\n', "accessories/", "toolkit/process.cpp:1"),
            ("decode/risk.cpp", '\n#include "app/paths.h"\n', "app/", "decode/risk.cpp:2"),
            ("base/files.h", '#  include "mailbox/index.h"\n', "mailbox/", "base/files.h:1"),
            ("kits/egrid/egrid.cpp", '#include "toolkit/grid.h"\n', "toolkit/", "kits/egrid/egrid.cpp:1"),
            ("receive/grids.cpp", '#include "app/main_window.h"\n', "app/", "receive/grids.cpp:1"),
        ]
        self.assert_one_problem_each(cases, "{folder} is layer")

    def test_subsystems_include_only_those_before_them(self):
        cases = [
            ("receive/pop3.cpp", '#include "send/smtp.h"\n', "send/", "receive/pop3.cpp:1"),
            ("contacts/book.cpp", '\n#include "viewing/preview.h"\n', "viewing/", "contacts/book.cpp:2"),
            ("cards/card.cpp", '#include "accessories/pad.h"\n', "accessories/", "cards/card.cpp:1"),
            ("compose/form.cpp", '#include "viewing/preview.h"\n', "viewing/", "compose/form.cpp:1"),
        ]
        self.assert_one_problem_each(cases, "{folder} comes after")

    def test_circle_between_decode_and_mailbox_fails(self):
        tree = make_tree({**CLEAN, "decode/preview.cpp": '#include "mailbox/current.h"\n'})
        self.assertIn("circle between decode/, mailbox/:", layer_check.check(tree))

    def test_circle_inside_a_folder_is_named_and_a_header_with_its_source_is_one_file(self):
        tree = make_tree({**CLEAN,
                          "viewing/preview_window.cpp": '#include "viewing/preview_window.h"\n#include "viewing/preview_commands.h"\n',
                          "viewing/preview_commands.cpp": '#include "viewing/preview_commands.h"\n#include "viewing/pictures.h"\n',
                          "viewing/pictures.cpp": '#include "viewing/preview_window.h"\n',
                          "viewing/attachments.cpp": '#include "viewing/pictures.h"\n'})
        problems = layer_check.folder_circles(tree)
        self.assertEqual(problems[0], "circle inside viewing/ between viewing/pictures, viewing/preview_commands, "
                                      "viewing/preview_window:")
        self.assertEqual(sorted(problems[1:]), ['  viewing/pictures.cpp:1: includes "viewing/preview_window.h"',
                                                '  viewing/preview_commands.cpp:2: includes "viewing/pictures.h"',
                                                '  viewing/preview_window.cpp:2: includes "viewing/preview_commands.h"'])
        self.assertEqual(layer_check.folder_circles(make_tree(CLEAN)), [])

    def test_own_folder_and_system_includes_are_free(self):
        tree = make_tree({**CLEAN, "toolkit/a.cpp": '#include "a.h"\n#include <windows.h>\n#include "toolkit/b.h"\n'})
        self.assertEqual(layer_check.check(tree), [])

    def test_main_exit_code(self):
        self.assertEqual(layer_check.main(["x", make_tree(CLEAN)]), 0)
        self.assertEqual(layer_check.main(["x", make_tree({**CLEAN, "toolkit/x.h": '#include "app/y.h"\n'})]), 1)
        circle = {"toolkit/a.cpp": '#include "toolkit/b.h"\n', "toolkit/b.cpp": '#include "toolkit/a.h"\n'}
        self.assertEqual(layer_check.main(["x", make_tree({**CLEAN, **circle})]), 1)


if __name__ == "__main__":
    unittest.main()
