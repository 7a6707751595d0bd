#!/usr/bin/env python3
"""Check the phrasebook sources before they are built into language packs.

Usage: check.py [SOURCE_DIR] [--dict CMUDICT] [--quiet]

SOURCE_DIR defaults to the folder above this script. Exits 0 when the
sources are sound, 1 when any error was found (warnings do not fail).

What is checked, and why:
- topic files are numbered 000, 001, ... without gaps: ids are positions in
  the pack, so a gap would shift every later topic;
- every parent is -1 or an existing top-level group (the tree has two levels);
- every line has the same columns as languages.txt, separated by " | ";
- names fit the pack's 25-character field, phrases stay short;
- the two facts the program relies on: topic 1 is a child of group 0 whose
  English phrase 1 begins with "Wh" (that is how an English source is told
  apart), and topic 78 has a phrase (its sound tells a spoken pack from a
  text-only one);
- every English word is in the recogniser's pronunciation lexicon, written
  as words (no digits, symbols or abbreviations), and no two phrases of one
  topic are so alike that the recogniser could hardly tell them apart;
- context-topic ids name real topics;
- punctuation conventions of each language that are easy to get wrong.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import unicodedata

SEP = " | "
MAX_NAME = 25
MAX_LANGUAGE_NAME = 19
MAX_PHRASE = 200
MAX_CONTEXT = 10
LONG_ENGLISH_WORDS = 10
# The phrase page offers eleven commands and then the topic's phrases through
# a shared area of 128 entries.
MAX_PHRASES_PER_TOPIC = 128 - 11
# Commands the phrase page offers to the recogniser next to the phrases.
VOICE_COMMANDS = {
    "go upper level", "hide tab", "show tab", "context topic", "setup",
    "forward", "backward", "sound level", "what can i say",
    "switch to travel guide", "exit translator",
}
# Top-level names the program creates itself at run time.
RESERVED_GROUP_NAMES = {"Favourites", "Seacrh results"}
# Words so short and weak that a pair of phrases differing only in one of
# them sounds almost the same.
TINY_WORDS = {"a", "an", "the", "to", "of", "in", "on", "at", "is", "it",
              "for", "and", "or", "my", "me", "i", "you", "do", "be", "some",
              "any", "this", "that", "are", "s"}
MIN_GROUPS = 12
MIN_CHILDREN = 80
MIN_PHRASES = 1000
TOPIC_FILE = re.compile(r"^(\d{3})-([a-z0-9]+(?:-[a-z0-9]+)*)\.txt$")


class Report:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, where, text):
        self.errors.append(f"{where}: {text}")

    def warn(self, where, text):
        self.warnings.append(f"{where}: warning: {text}")


class Topic:
    def __init__(self, topic_id, path):
        self.id = topic_id
        self.path = path
        self.parent = None
        self.names = None
        self.phrases = []  # (line number, texts, context ids)


def load_lexicon(path):
    words = set()
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            head = line.split(" ", 1)[0]
            if head:
                words.add(re.sub(r"\(\d+\)$", "", head))
    return words


def read_languages(directory, report):
    path = os.path.join(directory, "languages.txt")
    languages = []
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        report.error(path, f"cannot read: {e}")
        return languages
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        where = f"languages.txt:{number}"
        if len(fields) != 3:
            report.error(where, "expected '<column> <pack language name> <voice>'")
            continue
        if len(fields[1]) > MAX_LANGUAGE_NAME:
            report.error(where, f"pack language name longer than {MAX_LANGUAGE_NAME}")
        languages.append(fields)
    if not languages or languages[0][0] != "English":
        report.error("languages.txt", "the first column must be English, the spoken source")
    return languages


def split_columns(line, count, where, report):
    # Spaces around the bars are layout, not text (the pack tool trims them
    # too), so a line may end in a bare "|" when it has no context topics.
    columns = [column.strip() for column in line.split("|")]
    if len(columns) != count:
        report.error(where, f"{len(columns)} columns, expected {count} separated by '{SEP}'")
        return None
    return columns


def read_topic(path, topic_id, languages, report):
    topic = Topic(topic_id, path)
    name = os.path.basename(path)
    count = len(languages)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if text.startswith("\ufeff"):
        report.error(name, "byte order mark at the start")
        text = text[1:]
    for number, line in enumerate(text.split("\n"), 1):
        where = f"{name}:{number}"
        if line.endswith("\r"):
            report.error(where, "carriage return at the end of the line")
            line = line[:-1]
        if not line.strip() or line.startswith("#"):
            continue
        if line != line.rstrip():
            report.error(where, "trailing spaces (editors strip them; end an empty last column with '|')")
        if line.startswith("@parent"):
            if topic.parent is not None:
                report.error(where, "second @parent")
            value = line[len("@parent"):].strip()
            if not re.fullmatch(r"-?\d+", value):
                report.error(where, "@parent needs a number")
            else:
                topic.parent = int(value)
        elif line.startswith("@name"):
            if topic.names is not None:
                report.error(where, "second @name")
            if not line.startswith("@name "):
                report.error(where, "@name must be followed by a space")
                continue
            names = split_columns(line[len("@name "):], count, where, report)
            if names:
                topic.names = names
                for column, value in enumerate(names):
                    if not value:
                        report.error(where, f"empty name in column {languages[column][0]}")
                    if len(value) > MAX_NAME:
                        report.error(where, f"{languages[column][0]} name '{value}' has "
                                            f"{len(value)} characters, at most {MAX_NAME}")
        elif line.startswith("@"):
            report.error(where, f"unknown directive {line.split()[0]}")
        else:
            if topic.parent is None or topic.names is None:
                report.error(where, "phrase before @parent and @name")
            columns = split_columns(line, count + 1, where, report)
            if not columns:
                continue
            texts, context = columns[:-1], columns[-1]
            ids = []
            for token in context.split():
                if not re.fullmatch(r"-?\d+", token):
                    report.error(where, f"context id '{token}' is not a number")
                else:
                    ids.append(int(token))
            topic.phrases.append((number, texts, ids))
    if topic.parent is None:
        report.error(name, "no @parent")
    if topic.names is None:
        report.error(name, "no @name")
    return topic


# The recogniser cuts a phrase into words at exactly these characters; any
# other character stays inside a word and must then be in the lexicon too.
WORD_BREAKS = re.compile(r'[\\&\s.,:";!?]+')
ENGLISH_CHARACTERS = re.compile(r"[A-Za-z' .,:;!?]*")


def english_words(text):
    return [word.lower() for word in WORD_BREAKS.split(text) if word]


def differs_by_one_tiny_word(a, b):
    """True when word lists a and b differ only by one weak, short word."""
    if a == b:
        return True
    if len(a) == len(b):
        diff = [(x, y) for x, y in zip(a, b) if x != y]
        return len(diff) == 1 and diff[0][0] in TINY_WORDS and diff[0][1] in TINY_WORDS
    if abs(len(a) - len(b)) != 1:
        return False
    longer, shorter = (a, b) if len(a) > len(b) else (b, a)
    for i, word in enumerate(longer):
        if longer[:i] + longer[i + 1:] == shorter:
            return word in TINY_WORDS
    return False


def check_english(topic, lexicon, report):
    name = os.path.basename(topic.path)
    seen = []
    for number, texts, _ in topic.phrases:
        where = f"{name}:{number}"
        text = texts[0]
        if not ENGLISH_CHARACTERS.fullmatch(text):
            report.error(where, f"English '{text}': only letters, apostrophes, spaces "
                                "and . , : ; ! ? are spoken as words")
        if re.search(r"[0-9%$&@#/+=*<>_~^]", text):
            report.error(where, f"English '{text}': spell numbers and symbols as words")
        if re.search(r"\b(Mr|Mrs|Ms|Dr|St|etc|approx|km|kg|min)\.", text):
            report.error(where, f"English '{text}': write abbreviations out")
        words = english_words(text)
        if not words:
            report.error(where, "empty English phrase")
        for word in words:
            if word not in lexicon:
                report.error(where, f"English word '{word}' is not in the lexicon")
        if len(words) > LONG_ENGLISH_WORDS:
            report.warn(where, f"{len(words)} English words; keep phrases short to say")
        if " ".join(words) in VOICE_COMMANDS:
            report.error(where, f"'{text}' is one of the phrase page's voice commands")
        for other_number, other in seen:
            if differs_by_one_tiny_word(words, other):
                report.error(where, f"'{text}' is hard to tell apart from line {other_number}")
        seen.append((number, words))


PUNCTUATION_RULES = {
    "French": [
        (re.compile(r"[^\s\u00a0\u202f][?!:;]"), "needs a space before ? ! : ;"),
        (re.compile(r"[\u2019]"), "use the plain apostrophe"),
    ],
    "Spanish": [],
    "German": [],
    "Japanese": [
        (re.compile(r"[?!.,]"), "use Japanese punctuation (。、？！)"),
        (re.compile(r"[ \u3000]"), "no spaces inside Japanese text"),
    ],
    "Arabic": [
        (re.compile(r"[?;]"), "use Arabic punctuation (؟ ؛)"),
        (re.compile(r"[A-Za-z]"), "no Latin letters in Arabic text"),
        (re.compile(r"[\u0640]"), "no tatweel"),
    ],
}


def check_language_text(language, text, where, report):
    for pattern, message in PUNCTUATION_RULES.get(language, []):
        if pattern.search(text):
            report.error(where, f"{language} '{text}': {message}")
    if language == "Spanish":
        if "?" in text and "¿" not in text:
            report.error(where, f"Spanish '{text}': question without ¿")
        if "!" in text and "¡" not in text:
            report.error(where, f"Spanish '{text}': exclamation without ¡")
    if language == "Arabic" and not re.search(r"[\u0621-\u064a]", text):
        report.error(where, f"Arabic '{text}' has no Arabic letters")
    if language == "Japanese" and not re.search(r"[\u3040-\u30ff\u4e00-\u9fff0-9０-９]", text):
        report.error(where, f"Japanese '{text}' has no Japanese characters")
    if "  " in text:
        report.error(where, f"{language} '{text}': double space")
    for ch in text:
        if unicodedata.category(ch) in ("Cc", "Co", "Cn"):
            report.error(where, f"{language}: control or unassigned character U+{ord(ch):04X}")


def check_japanese_readings(topics, names, report):
    """Japanese sounds are synthesised from a MeCab kana reading; a kanji word
    MeCab does not know would be spoken as a foreign symbol. Warn about those
    when MeCab is installed (it is only needed to build the packs)."""
    if "Japanese" not in names or not shutil.which("mecab"):
        return
    column = names.index("Japanese")
    places, texts = [], []
    for topic in topics:
        for number, columns, _ in topic.phrases:
            places.append(f"{os.path.basename(topic.path)}:{number}")
            texts.append(columns[column])
    result = subprocess.run(["mecab", "-F%f[8]", "-E\\n", "-U%m"], input="\n".join(texts) + "\n",
                            capture_output=True, text=True, check=False)
    readings = result.stdout.split("\n")
    if result.returncode != 0 or len(readings) < len(texts):
        report.warn("mecab", "could not read the Japanese texts")
        return
    for where, text, reading in zip(places, texts, readings):
        if re.search(r"[\u3400-\u9fff]", reading):
            report.warn(where, f"MeCab has no kana reading for part of '{text}' ({reading})")


def check(directory, dictionary):
    report = Report()
    languages = read_languages(directory, report)
    if not languages:
        return report, None
    names = [language[0] for language in languages]
    files = []
    for entry in sorted(os.listdir(directory)):
        path = os.path.join(directory, entry)
        if not os.path.isfile(path) or entry == "languages.txt" or not entry.endswith(".txt"):
            continue
        match = TOPIC_FILE.match(entry)
        if not match:
            report.error(entry, "topic files are named NNN-slug.txt (lowercase slug)")
            continue
        files.append((int(match.group(1)), path))
    for expected, (topic_id, path) in enumerate(files):
        if topic_id != expected:
            report.error(os.path.basename(path), f"id {topic_id} where {expected} was expected "
                                                 "(ids are consecutive from 000)")
    topics = [read_topic(path, topic_id, languages, report) for topic_id, path in files]
    by_id = {topic.id: topic for topic in topics}
    lexicon = load_lexicon(dictionary)

    for topic in topics:
        name = os.path.basename(topic.path)
        if topic.parent is None:
            continue
        if topic.parent == -1:
            if topic.names and topic.names[0] in RESERVED_GROUP_NAMES:
                report.error(name, f"'{topic.names[0]}' is created by the program itself")
            if topic.phrases:
                report.warn(name, "top-level group with phrases")
        else:
            parent = by_id.get(topic.parent)
            if parent is None:
                report.error(name, f"parent {topic.parent} does not exist")
            elif parent.parent != -1:
                report.error(name, f"parent {topic.parent} is not a top-level group")
            elif parent.id > topic.id:
                report.warn(name, f"parent {topic.parent} comes after its child")
            if not topic.phrases:
                report.error(name, "child topic without phrases")
            if len(topic.phrases) > MAX_PHRASES_PER_TOPIC:
                report.error(name, f"{len(topic.phrases)} phrases; the recogniser takes "
                                   f"{MAX_PHRASES_PER_TOPIC} at most")
        for number, texts, ids in topic.phrases:
            where = f"{name}:{number}"
            for language, text in zip(names, texts):
                if not text:
                    report.error(where, f"empty {language} text")
                elif len(text) >= MAX_PHRASE:
                    report.error(where, f"{language} text has {len(text)} characters")
                else:
                    check_language_text(language, text, where, report)
            if len(ids) > MAX_CONTEXT:
                report.error(where, f"{len(ids)} context ids, at most {MAX_CONTEXT}")
            if len(set(ids)) != len(ids):
                report.error(where, "context id repeated")
            for context_id in ids:
                if context_id not in by_id:
                    report.error(where, f"context id {context_id} is not a topic")
                elif context_id == topic.id:
                    report.error(where, "context id names the phrase's own topic")
                elif by_id[context_id].parent == -1:
                    report.error(where, f"context id {context_id} is a group without phrases")
        check_english(topic, lexicon, report)
    check_japanese_readings(topics, names, report)

    # Sibling names must differ, or the tree shows two look-alike entries.
    for column, language in enumerate(names):
        seen = {}
        for topic in topics:
            if topic.names is None or topic.parent is None:
                continue
            key = (topic.parent, topic.names[column])
            if key in seen:
                report.error(os.path.basename(topic.path),
                             f"{language} name '{topic.names[column]}' repeats topic {seen[key]}")
            seen[key] = topic.id

    # The facts the program reads from the tree.
    first, second = by_id.get(0), by_id.get(1)
    if not first or first.parent != -1:
        report.error("000", "topic 0 must be a top-level group")
    if not second or second.parent != 0:
        report.error("001", "topic 1 must be a child of topic 0")
    elif len(second.phrases) < 2 or not second.phrases[1][1][0].startswith("Wh"):
        report.error("001", "English phrase 1 of topic 1 must begin with 'Wh'")
    else:
        for language, text in zip(names[1:], second.phrases[1][1][1:]):
            if text.startswith("Wh"):
                report.error("001", f"{language} phrase 1 begins with 'Wh' and would pass "
                                    "for an English source")
    marker = by_id.get(78)
    if not marker or not marker.phrases:
        report.error("078", "topic 78 must exist and have at least one phrase")

    groups = [t for t in topics if t.parent == -1]
    children = [t for t in topics if t.parent is not None and t.parent != -1]
    phrases = sum(len(t.phrases) for t in topics)
    if len(groups) < MIN_GROUPS:
        report.error("tree", f"{len(groups)} top-level groups, at least {MIN_GROUPS}")
    if len(children) < MIN_CHILDREN:
        report.error("tree", f"{len(children)} child topics, at least {MIN_CHILDREN}")
    if phrases < MIN_PHRASES:
        report.error("tree", f"{phrases} phrases, at least {MIN_PHRASES}")
    sizes = [len(t.phrases) for t in children] or [0]
    summary = (f"{len(groups)} groups, {len(children)} child topics, {phrases} phrases "
               f"(per topic {min(sizes)} to {max(sizes)})")
    return report, summary


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source", nargs="?", default=os.path.dirname(here))
    parser.add_argument("--dict", default="/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict")
    parser.add_argument("--quiet", action="store_true", help="print errors only")
    args = parser.parse_args()
    report, summary = check(args.source, args.dict)
    for line in report.errors:
        print(line)
    if not args.quiet:
        for line in report.warnings:
            print(line)
        if summary:
            print(summary)
    if report.errors:
        print(f"{len(report.errors)} errors")
        return 1
    print("phrasebook sources OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
