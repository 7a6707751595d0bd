#!/usr/bin/env python3
"""Recognition benchmark: our recogniser (vxrecog with cd.hmm and cd1.hmm)
against Debian's pocketsphinx on the same files, in the same run.

The dev set is spoken by the MEASURING voices only (Flite's slt and
Festival's kal), which no model of ours is ever trained or tuned on: each
phrase of each list clean and with white noise at 10 dB SNR. Per list and
condition it prints the accuracy of each recogniser (a rejection counts as
an error), the CPU time per utterance and the resident memory of a
recognition run, ours against pocketsphinx's. CPU is shown twice: per
utterance of recognition alone (the target's figure: vxrecog's own
per-file time, pocketsphinx_batch's own total) and per utterance of the
whole process with its loading.

    python3 bench/recognition/run_recognition_bench.py --bin build/bin [--work DIR]

Needs: flite, festival with festvox-kallpc16k, sox, pocketsphinx,
pocketsphinx-en-us and GNU time (scripts/debian-packages.txt).
"""

import argparse
import array
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
LISTS = [
    # (file, mode of our recogniser, name)
    ("main_window.txt", "ranked", "main window commands"),
    ("phrase_page.txt", "default", "phrase page + travel"),
    ("confusable.txt", "default", "confusable phrases"),
]
VOICES = ["slt", "kal"]
CONDITIONS = ["clean", "white 10 dB"]
PS_MODEL = "/usr/share/pocketsphinx/model/en-us/en-us"
PS_DICT = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"
# Words of the command lists that the CMU lexicon lacks.
EXTRA_PRONUNCIATIONS = {
    "calc": "K AE L K",
    "lexaro": "L EH K S AA R OW",
}


def read_list(name):
    with open(os.path.join(HERE, "lists", name), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def words_of(text):
    # The same separators the engine splits phrases at.
    return [w.lower() for w in re.split(r"[\\& .,:\";!?\t\n]+", text) if w]


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def to_16k(src, dst):
    run(["sox", src, "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", dst])


def synthesise(text, voice, path):
    raw = path + ".raw.wav"
    if voice == "slt":
        run(["flite", "-voice", "slt", "-t", text, "-o", raw])
    else:
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(text + "\n")
            name = f.name
        try:
            run(["text2wave", "-eval", "(voice_kal_diphone)", "-o", raw, name])
        finally:
            os.unlink(name)
    to_16k(raw, path)
    os.unlink(raw)
    pad_like_push_to_talk(path)


def pad_like_push_to_talk(path):
    """A push-to-talk recording: the key goes down a little before the words
    and up a little after them, and is held for at least a second (shorter
    holds are not recognised by design)."""
    samples = read_samples(path)
    margin = 3200  # 0.2 s
    total = max(len(samples) + 2 * margin, 17600)  # at least 1.1 s
    lead = (total - len(samples)) // 2
    write_samples(path, [0] * lead + list(samples) + [0] * (total - len(samples) - lead))


def read_samples(path):
    with wave.open(path, "rb") as w:
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return data


def write_samples(path, samples):
    data = array.array("h", samples)
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(16000)
        w.writeframes(data.tobytes())


def add_white_noise(src, dst, snr_db, seed):
    samples = read_samples(src)
    power = sum(s * s for s in samples) / max(1, len(samples))
    level = math.sqrt(power / 10 ** (snr_db / 10))
    rng = random.Random(seed)
    noisy = [max(-32768, min(32767, int(round(s + level * rng.gauss(0, 1))))) for s in samples]
    write_samples(dst, noisy)


GNU_TIME = "/usr/bin/time"


def measured_popen(cmd):
    """Runs cmd; returns (stdout, CPU seconds, peak resident KiB) of that process alone.

    The peak comes from GNU time, which starts the program from a small
    process of its own: a process started straight from this interpreter
    would report the interpreter's own peak when that is the larger (the
    system carries the peak over when a process replaces its program)."""
    with tempfile.TemporaryFile() as err, tempfile.NamedTemporaryFile("r", suffix=".rss") as peak:
        launcher = [GNU_TIME, "-f", "%M", "-o", peak.name] if os.access(GNU_TIME, os.X_OK) else []
        p = subprocess.Popen(launcher + cmd, stdout=subprocess.PIPE, stderr=err)
        out = p.stdout.read()
        p.stdout.close()
        # Reaped with wait4 to get this child's own usage (and its child's).
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            err.seek(0)
            sys.stderr.write(err.read().decode(errors="replace"))
            raise RuntimeError("%s failed (exit %d)" % (cmd[0], p.returncode))
        rss = usage.ru_maxrss
        if launcher:
            lines = [line for line in peak.read().split() if line.strip().isdigit()]
            if lines:
                rss = int(lines[-1])
    return out.decode(errors="replace"), usage.ru_utime + usage.ru_stime, rss


def parse_vxrecog(output, wavs):
    """Per WAV: (best index, accepted). Lines: path, best index, accepted,
    cost, CPU ms, text, separated by tabs."""
    results = {}
    cpu_ms = []
    for line in output.splitlines():
        fields = line.split("\t")
        if len(fields) < 5 or fields[0] not in wavs:
            continue
        try:
            results[fields[0]] = (int(fields[1]), fields[2].strip() == "1")
            cpu_ms.append(float(fields[4]))
        except ValueError:
            continue
    return results, cpu_ms


def pocketsphinx_dictionary(work):
    """Pocketsphinx's own full lexicon plus the few command words it lacks: like
    our engine, it carries a whole English dictionary."""
    path = os.path.join(work, "pocketsphinx.dict")
    with open(PS_DICT, encoding="utf-8", errors="replace") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
        for word, phones in EXTRA_PRONUNCIATIONS.items():
            f.write("%s %s\n" % (word, phones))
    return path


def pocketsphinx_grammar(work, phrases, tag):
    grammar_path = os.path.join(work, tag + ".jsgf")
    with open(grammar_path, "w", encoding="utf-8") as f:
        f.write("#JSGF V1.0;\ngrammar phrases;\npublic <phrase> = %s;\n" %
                " | ".join(" ".join(words_of(p)) for p in phrases))
    return grammar_path


def pocketsphinx_recognition_seconds(log_path):
    """The CPU seconds pocketsphinx_batch itself counts for recognising the
    files (its TOTAL line: features and search of every utterance, without
    loading the model, the dictionary and the grammar)."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.search(r"batch\.c\(\d+\): TOTAL [\d.]+ seconds speech, ([\d.]+) seconds CPU", line)
            if m:
                return float(m.group(1))
    return float("nan")


def run_pocketsphinx(work, tag, wavs, dict_path, grammar_path):
    ctl = os.path.join(work, tag + ".ctl")
    hyp = os.path.join(work, tag + ".hyp")
    with open(ctl, "w") as f:
        for w in wavs:
            f.write(os.path.relpath(w, work)[:-4] + "\n")
    log_path = os.path.join(work, tag + ".pslog")
    # pocketsphinx_batch appends to both: a kept work folder must not show an earlier run's.
    for stale in (log_path, hyp):
        if os.path.exists(stale):
            os.unlink(stale)
    _, cpu, rss = measured_popen(
        ["pocketsphinx_batch", "-hmm", PS_MODEL, "-dict", dict_path, "-jsgf", grammar_path, "-ctl", ctl,
         "-cepdir", work, "-cepext", ".wav", "-adcin", "yes", "-adchdr", "44", "-hyp", hyp,
         "-logfn", log_path])
    texts = {}
    with open(hyp, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"^(.*)\((\S+)(?: [-\d]+)?\)\s*$", line)
            if m:
                texts[os.path.join(work, m.group(2) + ".wav")] = m.group(1).strip()
    return texts, cpu, rss, pocketsphinx_recognition_seconds(log_path)


def ratio(a, b):
    return a / b if b and b == b else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True, help="folder of vxrecog and the engine's data (build/bin)")
    parser.add_argument("--data", default=None, help="folder of the engine's data if not --bin")
    parser.add_argument("--work", default=None, help="folder for the dev set (kept; reused when present)")
    parser.add_argument("--errors", action="store_true", help="also list every utterance a recogniser got wrong")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    vxrecog = os.path.join(bin_dir, "vxrecog")
    data_dir = os.path.abspath(args.data or bin_dir)
    work = os.path.abspath(args.work or os.path.join(tempfile.gettempdir(), "lexaro-recognition-bench"))
    os.makedirs(work, exist_ok=True)

    dict_path = pocketsphinx_dictionary(work)
    rows = []
    errors = []
    totals = {"ours": [0, 0], "alt": [0, 0], "ps": [0, 0]}
    sums = {key: 0.0 for key in ("recog_cd", "recog_cd1", "recog_ps", "proc_cd", "proc_cd1", "proc_ps")}
    for list_file, mode, list_name in LISTS:
        phrases = read_list(list_file)
        tag = os.path.splitext(list_file)[0]
        phrase_file = os.path.join(work, tag + ".phrases")
        with open(phrase_file, "w", encoding="utf-8") as f:
            f.write("\n".join(phrases) + "\n")
        grammar_path = pocketsphinx_grammar(work, phrases, tag)
        for condition in CONDITIONS:
            wavs, truth = [], {}
            for voice in VOICES:
                folder = os.path.join(work, tag, voice)
                os.makedirs(folder, exist_ok=True)
                for i, text in enumerate(phrases):
                    clean = os.path.join(folder, "%03d-clean.wav" % i)
                    if not os.path.exists(clean):
                        synthesise(text, voice, clean)
                    path = clean
                    if condition != "clean":
                        path = os.path.join(folder, "%03d-white10.wav" % i)
                        if not os.path.exists(path):
                            add_white_noise(clean, path, 10.0, "%s/%s/%d" % (tag, voice, i))
                    wavs.append(path)
                    truth[path] = i
            wav_set = set(wavs)
            ours_out, ours_cpu, ours_rss = measured_popen(
                [vxrecog, "--data", data_dir, "--mode", mode, "--phrases", phrase_file] + wavs)
            ours, ours_ms = parse_vxrecog(ours_out, wav_set)
            alt_out, alt_cpu, alt_rss = measured_popen(
                [vxrecog, "--data", data_dir, "--mode", "alt", "--phrases", phrase_file] + wavs)
            alt, alt_ms = parse_vxrecog(alt_out, wav_set)
            ps_texts, ps_cpu, ps_rss, ps_recog = run_pocketsphinx(
                work, "%s-%s" % (tag, condition.split()[0]), wavs, dict_path, grammar_path)
            n = len(wavs)
            ours_right = sum(1 for w in wavs if w in ours and ours[w][0] == truth[w] and ours[w][1])
            # The second model set in the list's own acceptance: ranked lists accept the best.
            alt_right = sum(1 for w in wavs
                            if w in alt and alt[w][0] == truth[w] and (alt[w][1] or mode == "ranked"))
            ps_right = sum(1 for w in wavs
                           if ps_texts.get(w, "") == " ".join(words_of(phrases[truth[w]])))
            if args.errors:
                for w in wavs:
                    expected = phrases[truth[w]]
                    for name, got in (("cd.hmm", ours.get(w)), ("cd1.hmm", alt.get(w))):
                        if got is None:
                            errors.append((name, w, expected, "(no result)"))
                        elif got[0] != truth[w] or not (got[1] or (name == "cd1.hmm" and mode == "ranked")):
                            heard = phrases[got[0]] if 0 <= got[0] < len(phrases) else "(nothing)"
                            errors.append((name, w, expected, heard + ("" if got[1] else " [rejected]")))
                    if ps_texts.get(w, "") != " ".join(words_of(expected)):
                        errors.append(("pocketsphinx", w, expected, ps_texts.get(w, "") or "(nothing)"))
            for key, right in (("ours", ours_right), ("alt", alt_right), ("ps", ps_right)):
                totals[key][0] += right
                totals[key][1] += n
            row = {
                "list": list_name, "condition": condition, "n": n,
                "cd": 100.0 * ours_right / n, "cd1": 100.0 * alt_right / n, "ps": 100.0 * ps_right / n,
                # Recognition of an utterance, loading left out (the target's figure).
                "recog_cd": sum(ours_ms) / len(ours_ms) if ours_ms else float("nan"),
                "recog_cd1": sum(alt_ms) / len(alt_ms) if alt_ms else float("nan"),
                "recog_ps": 1000 * ps_recog / n,
                # The whole process, its loading spread over the files.
                "proc_cd": 1000 * ours_cpu / n, "proc_cd1": 1000 * alt_cpu / n, "proc_ps": 1000 * ps_cpu / n,
                "mb_cd": ours_rss / 1024, "mb_cd1": alt_rss / 1024, "mb_ps": ps_rss / 1024,
            }
            rows.append(row)
            for key in ("recog_cd", "recog_cd1", "recog_ps", "proc_cd", "proc_cd1", "proc_ps"):
                sums[key] += row[key] * n

    header = ("%-22s %-12s %4s %7s %7s %7s | %6s %6s %6s %6s | %6s %6s %6s %6s | %6s %6s %6s %6s" %
              ("list", "condition", "n", "cd.hmm", "cd1.hmm", "psphinx", "cd ms", "cd1 ms", "ps ms", "ratio",
               "cd ms", "cd1 ms", "ps ms", "ratio", "cd MB", "cd1 MB", "ps MB", "ratio"))
    print("%-40s %-23s | %-27s | %-27s | %s" % ("", "accuracy", "CPU per utterance: recognition",
                                               "CPU per utterance: process", "peak resident memory"))
    print(header)
    print("-" * len(header))
    for r in rows:
        print("%-22s %-12s %4d %6.1f%% %6.1f%% %6.1f%% | %6.2f %6.2f %6.2f %6.2f | %6.1f %6.1f %6.1f %6.2f |"
              " %6.1f %6.1f %6.1f %6.2f" %
              (r["list"], r["condition"], r["n"], r["cd"], r["cd1"], r["ps"],
               r["recog_cd"], r["recog_cd1"], r["recog_ps"], ratio(r["recog_cd"], r["recog_ps"]),
               r["proc_cd"], r["proc_cd1"], r["proc_ps"], ratio(r["proc_cd"], r["proc_ps"]),
               r["mb_cd"], r["mb_cd1"], r["mb_ps"], ratio(max(r["mb_cd"], r["mb_cd1"]), r["mb_ps"])))
    print("-" * len(header))
    for key, name in (("ours", "cd.hmm"), ("alt", "cd1.hmm"), ("ps", "pocketsphinx")):
        right, n = totals[key]
        print("whole bench, %-13s %5.1f %% (%d of %d)" % (name, 100.0 * right / max(1, n), right, n))
    count = totals["ours"][1]
    if count:
        print("whole bench, CPU per utterance: recognition cd %.2f ms, cd1 %.2f ms, pocketsphinx %.2f ms "
              "(ours / pocketsphinx %.2f, cd1 / cd %.2f); process cd %.1f ms, cd1 %.1f ms, pocketsphinx %.1f ms "
              "(ours / pocketsphinx %.2f)" %
              (sums["recog_cd"] / count, sums["recog_cd1"] / count, sums["recog_ps"] / count,
               ratio(sums["recog_cd"], sums["recog_ps"]), ratio(sums["recog_cd1"], sums["recog_cd"]),
               sums["proc_cd"] / count, sums["proc_cd1"] / count, sums["proc_ps"] / count,
               ratio(sums["proc_cd"], sums["proc_ps"])))
    print("CPU per utterance, recognition (the figure the CPU target is judged on): vxrecog's own per-file figure"
          " (front end and search; cd.hmm in the list's mode, cd1.hmm in the alternative mode) and"
          " pocketsphinx_batch's TOTAL CPU line (features and search) divided by the files.")
    print("CPU per utterance, process: user + system time of the whole vxrecog and pocketsphinx_batch processes"
          " divided by the files, so each one's loading is included.")
    print("Peak resident memory: the largest resident set of each process (ru_maxrss); the ratio takes the larger"
          " of our two runs.")
    if args.errors:
        print()
        print("%-13s %-48s %-36s %s" % ("recogniser", "file", "said", "heard"))
        for name, path, expected, heard in errors:
            print("%-13s %-48s %-36s %s" % (name, os.path.relpath(path, work), expected, heard))


if __name__ == "__main__":
    main()
