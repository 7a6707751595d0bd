#!/usr/bin/env python3
"""Self-test of check.py: each case breaks a copy of the real sources in one
way and expects the checker to name that fault.

Usage: python3 test_check.py   (from any folder)
"""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import check  # noqa: E402

DICTIONARY = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"


def topic_path(directory, topic_id):
    prefix = f"{topic_id:03d}-"
    return os.path.join(directory, next(n for n in os.listdir(directory) if n.startswith(prefix)))


def rewrite(path, change):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(change(text))


def replace_phrase_line(index):
    """A change that replaces phrase line `index` of a topic file."""
    def change_line(new_line):
        def change(text):
            lines = text.split("\n")
            phrase_rows = [i for i, l in enumerate(lines) if l and not l.startswith(("#", "@"))]
            lines[phrase_rows[index]] = new_line
            return "\n".join(lines)
        return change
    return change_line


@unittest.skipUnless(os.path.exists(DICTIONARY), "pronunciation lexicon not installed")
class CheckerFindsFaults(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp()
        for name in os.listdir(SOURCE):
            path = os.path.join(SOURCE, name)
            if os.path.isfile(path):
                shutil.copy(path, self.directory)

    def tearDown(self):
        shutil.rmtree(self.directory)

    def errors(self):
        report, _ = check.check(self.directory, DICTIONARY)
        return "\n".join(report.errors)

    def test_real_sources_pass(self):
        self.assertEqual(self.errors(), "")

    def test_gap_in_topic_ids(self):
        os.remove(topic_path(self.directory, 50))
        self.assertIn("where 50 was expected", self.errors())

    def test_phrase_line_faults(self):
        good = "Hello. | Bonjour. | Hallo. | ¡Hola! | こんにちは。 | مرحبًا. |"
        cases = [
            ("Hello. | Bonjour. | Hallo. | ¡Hola! | こんにちは。 |", "columns, expected 7"),
            (good.replace("Hello.", "Hello zorblax."), "'zorblax' is not in the lexicon"),
            (good.replace("Hello.", "Pay 5 euros."), "spell numbers"),
            (good + " 999", "context id 999 is not a topic"),
            (good + " 0", "is a group without phrases"),
            (good.replace("Bonjour.", "Bonjour?"), "needs a space before"),
            (good.replace("¡Hola!", "Hola!"), "exclamation without ¡"),
            (good.replace("مرحبًا.", "مرحبا?"), "use Arabic punctuation"),
            (good.replace("Hello.", "Setup."), "voice commands"),
        ]
        for line, message in cases:
            with self.subTest(message=message):
                path = topic_path(self.directory, 2)
                shutil.copy(os.path.join(SOURCE, os.path.basename(path)), path)
                rewrite(path, replace_phrase_line(3)(line))
                self.assertIn(message, self.errors())

    def test_look_alike_phrases_in_one_topic(self):
        path = topic_path(self.directory, 2)
        line = "Hello there. | Salut. | Hallo. | ¡Hola! | やあ。 | أهلًا. |"
        rewrite(path, replace_phrase_line(1)(line.replace("Hello there.", "Hello.")))
        self.assertIn("hard to tell apart", self.errors())

    def test_source_language_marker(self):
        rewrite(topic_path(self.directory, 1),
                lambda t: t.replace("Where are the toilets?", "Are the toilets near?"))
        self.assertIn("must begin with 'Wh'", self.errors())

    def test_text_only_marker_topic_needs_a_phrase(self):
        rewrite(topic_path(self.directory, 78),
                lambda t: "\n".join(l for l in t.split("\n") if l.startswith(("@", "#")) or not l))
        errors = self.errors()
        self.assertIn("topic 78 must exist and have at least one phrase", errors)

    def test_name_too_long(self):
        rewrite(topic_path(self.directory, 3),
                lambda t: t.replace("@name Introductions", "@name Introductions and other meetings"))
        self.assertIn("at most 25", self.errors())

    def test_parent_must_be_a_group(self):
        rewrite(topic_path(self.directory, 3), lambda t: t.replace("@parent 0", "@parent 2"))
        self.assertIn("is not a top-level group", self.errors())


if __name__ == "__main__":
    unittest.main()
