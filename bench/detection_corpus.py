#!/usr/bin/env python3
"""Makes the detection bench's corpora from texts on this machine (see detection.sh).

Encodings: Japanese texts in UTF-8 (UTF-8-ja), Shift_JIS (Windows table where it holds the text),
EUC-JP and ISO-2022-JP, leaving out texts an encoding cannot hold; Western texts in UTF-8
(UTF-8-west), Windows-1252 (those holding a character of its bytes 80-9F) and Latin-1 (the rest).
Forms: word, name, kanji2 (words and names with second-level kanji), hwkana (half-width katakana
words) and hwkana-csv (short CSVs of them), line, paragraph (2 to 6 lines), file (at most 64 KB);
and for Western texts short (a few words, or one to three lines, with the quotes, apostrophes and
dashes a word processor sets), letter (a greeting, a line or two, a closing and a name) and csv
(semicolon rows of words and amounts in euros), from a generator of their own.
Damage, always inside a character of two bytes or more: drop-end (one of its bytes removed within
the last 32 bytes), drop-random (anywhere), cut (the text ends inside its last such character),
add-latin1 (a Latin-1 letter byte put in at random, UTF-8 only). Single-byte texts are not
damaged: a byte less leaves a text just as valid. The seed is fixed, so runs compare.

Each cell is a file ENCODING.FORM.DAMAGE.rec in the folder vVERSION of the one given, printed: records of a 4-byte
little-endian length and the text's bytes. sources.md says where the texts came from.
"""
import gzip
import os
import pickle
import random
import re
import struct
import sys
import unicodedata
from pathlib import Path

VERSION = 8
SOURCES_VERSION = 6
TYPO_SOURCES_VERSION = 3
SEED = 20261214
FILE_CAP = 64 * 1024
CAPS = {"word": 2000, "name": 2000, "kanji2": 2000, "hwkana": 2000, "hwkana-csv": 1000, "line": 2000, "paragraph": 1000,
        "file": 600, "short": 3000, "letter": 2000, "csv": 1000}

JA_LOCALE = Path("/usr/share/locale/ja/LC_MESSAGES")
WEST_LANGS = ["fr", "de", "es", "pt", "pt_BR", "it", "nl", "ca", "sv", "da", "fi", "nb", "is", "gl", "eu"]
IPADIC = Path("/usr/share/mecab/dic/ipadic")
MAN_JA = Path("/usr/share/man/ja")
DOC = Path("/usr/share/doc")

# Characters only Windows-1252 holds among the Western encodings (its bytes 80-9F).
CP1252_ONLY = set(bytes(range(0x80, 0xA0)).decode("cp1252", errors="ignore"))


def mo_strings(path):
    """The translations of a gettext catalogue."""
    data = path.read_bytes()
    if len(data) < 28:
        return []
    magic = struct.unpack("<I", data[:4])[0]
    end = "<" if magic == 0x950412DE else ">"
    n, _, toff = struct.unpack(end + "III", data[8:20])
    out = []
    for i in range(1, n):  # entry 0 is the header
        length, off = struct.unpack(end + "II", data[toff + 8 * i: toff + 8 * i + 8])
        raw = data[off: off + length]
        for part in raw.split(b"\0"):
            try:
                out.append(part.decode("utf-8"))
            except UnicodeDecodeError:
                pass
    return out


TRANSLATOR = re.compile(r"^Last-Translator: ([^<,]+?) *<", re.M)


def mo_translators(path):
    """The names in a gettext catalogue's header."""
    data = path.read_bytes()
    if len(data) < 28:
        return []
    end = "<" if struct.unpack("<I", data[:4])[0] == 0x950412DE else ">"
    n, _, toff = struct.unpack(end + "III", data[8:20])
    if n == 0:
        return []
    length, off = struct.unpack(end + "II", data[toff: toff + 8])
    try:
        header = data[off: off + length].decode("utf-8")
    except UnicodeDecodeError:
        return []
    return [m.group(1).strip() for m in TRANSLATOR.finditer(header)]


def non_ascii(s):
    return any(ord(c) > 0x7F for c in s)


def japanese(s):
    return any(0x3040 <= ord(c) <= 0x30FF or 0x4E00 <= ord(c) <= 0x9FFF for c in s)


ROFF_ESCAPES = [(re.compile(r"\\f(\[[^\]]*\]|\(..|.)"), ""), (re.compile(r"\\[,/&|^c]"), ""),
                (re.compile(r"\\ "), " "),
                (re.compile(r"\\-"), "-"), (re.compile(r"\\e"), "\\\\"), (re.compile(r"\\\(.."), ""),
                (re.compile(r"\\\*\(?.."), ""), (re.compile(r'\\".*'), "")]


def roff_text(line):
    for pattern, repl in ROFF_ESCAPES:
        line = pattern.sub(repl, line)
    return line.strip()


FONT_MACRO = re.compile(r"^\.(?:B|I|SM|SB|BR|RB|IR|RI|BI|IB)\s+(.*)$")


def man_body(text):
    """The man page's text lines, font macros as their words; other requests end a paragraph."""
    body = []
    for line in text.splitlines():
        m = FONT_MACRO.match(line)
        if m:
            line = m.group(1).replace('"', "")
        elif line.startswith((".", "'")):
            body.append("")
            continue
        body.append(roff_text(line))
    return body


def paragraphs_of(lines, keep):
    """Runs of 2 to 6 consecutive kept lines."""
    out, run = [], []
    for line in lines + [None]:
        if line is not None and keep(line):
            run.append(line)
            if len(run) == 6:
                out.append(run)
                run = []
            continue
        if len(run) >= 2:
            out.append(run)
        run = []
    return ["\n".join(r) + "\n" for r in out]


def cap_file(text):
    data = text.encode("utf-8")
    if len(data) <= FILE_CAP:
        return text
    cut = data[:FILE_CAP].rfind(b"\n")
    return data[: cut + 1].decode("utf-8", errors="ignore")


def read_gz_or_plain(path):
    if not path.is_file():
        return None
    data = gzip.open(path).read() if path.suffix == ".gz" else path.read_bytes()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return None


# --- Japanese sources -------------------------------------------------------------------------

def ipadic_rows(name):
    path = IPADIC / name
    if not path.exists():
        return []
    return [line.split(",") for line in path.read_bytes().decode("euc_jp", errors="ignore").splitlines()]


HALFWIDTH = {}
for code in range(0xFF61, 0xFFA0):
    HALFWIDTH[unicodedata.normalize("NFKC", chr(code))] = chr(code)


def to_halfwidth(kana):
    out = []
    for c in unicodedata.normalize("NFD", kana):
        if c == "\u3099":
            out.append("\uFF9E")
        elif c == "\u309A":
            out.append("\uFF9F")
        elif c in HALFWIDTH:
            out.append(HALFWIDTH[c])
        else:
            return None
    return "".join(out)


def japanese_sources(rng):
    src = {}
    nouns = [r[0] for r in ipadic_rows("Noun.csv") if r and japanese(r[0])]
    verbs = [r[10] for r in ipadic_rows("Verb.csv") if len(r) > 10 and japanese(r[10])]
    adjs = [r[10] for r in ipadic_rows("Adj.csv") if len(r) > 10 and japanese(r[10])]
    src["word"] = sorted(set(nouns + verbs + adjs))
    names = ipadic_rows("Noun.name.csv")
    family = [r[0] for r in names if len(r) > 7 and r[7] == "姓"]
    given = [r[0] for r in names if len(r) > 7 and r[7] == "名"]
    places = [r[0] for r in ipadic_rows("Noun.place.csv") if r and japanese(r[0])]
    full = [rng.choice(family) + rng.choice(["", " ", "\u3000"]) + rng.choice(given)
            for _ in range(3000)] if family and given else []
    src["name"] = sorted(set(full + rng.sample(family, min(1500, len(family)))
                             + rng.sample(given, min(1500, len(given)))
                             + rng.sample(places, min(2000, len(places)))))
    readings = [r[11] for r in ipadic_rows("Noun.csv") if len(r) > 11]
    hw = set()
    for reading in readings:
        h = to_halfwidth(reading)
        if h and len(h) >= 2:
            hw.add(h)
    src["hwkana"] = sorted(hw)
    # Words and names with second-level kanji, which EUC-JP writes from D0 A1 on.
    def second_level(word):
        try:
            return any(len(b) == 2 and b[0] >= 0xD0 for b in (c.encode("euc_jp") for c in word))
        except UnicodeEncodeError:
            return False
    src["kanji2"] = sorted(set(w for w in src["word"] + src["name"] if second_level(w)))
    # CSV files as address books and stock lists hold them: a number, a half-width name, a code.
    words = src["hwkana"]
    csv = []
    for _ in range(3000):
        rows = [f"{rng.randrange(1, 9999)},{rng.choice(words)},{rng.randrange(100000, 999999)}"
                for _ in range(rng.randrange(2, 8))]
        csv.append("\r\n".join(rows) + "\r\n")
    src["hwkana-csv"] = csv

    lines, paras, files = [], [], []
    for mo in sorted(JA_LOCALE.glob("*.mo")):
        for s in mo_strings(mo):
            parts = [p for p in s.split("\n") if p.strip()]
            lines += [p for p in parts if japanese(p)]
            if len(parts) >= 2 and japanese(s):
                paras.append("\n".join(parts) + "\n")
    for man in sorted(MAN_JA.glob("man*/*")):
        text = read_gz_or_plain(man)
        if not text or not japanese(text):
            continue
        files.append(cap_file(text))
        body = man_body(text)
        lines += [l for l in body if japanese(l)]
        paras += paragraphs_of(body, lambda l: bool(l))
    src["line"] = sorted(set(l for l in lines if 8 <= len(l.encode()) <= 400))
    src["paragraph"] = sorted(set(p for p in paras if japanese(p) and len(p.encode()) <= 2000))
    src["file"] = sorted(set(f for f in files if japanese(f)))
    return src


# --- Western sources --------------------------------------------------------------------------

WORD = re.compile(r"[^\W\d_]+(?:['’][^\W\d_]+)*")
MAINTAINER = re.compile(r"^ -- (.+?) <")
PERSON = re.compile(r"^[^\W\d_]+(?:[ '’-][^\W\d_]+)+$")
TEAM_MEMBER = re.compile(r"^  \[ ([^\]]+) \]$")
COPYRIGHT = re.compile(r"^\s*(?:Copyright:?|Upstream-Contact:|Maintainer:)?\s*(?:©|\([Cc]\))?[\d, -]*"
                       r"([A-ZÀ-Ý][^\W\d_]+(?:[ -][A-ZÀ-Ý][^\W\d_]+){1,2})\s*(?:<|$)")


def western_sources(rng):
    words, lines, paras, names, files = set(), [], [], set(), []
    for lang in WEST_LANGS:
        for mo in sorted((Path("/usr/share/locale") / lang / "LC_MESSAGES").glob("*.mo")):
            for s in mo_strings(mo):
                parts = [p for p in s.split("\n") if p.strip()]
                for p in parts:
                    if non_ascii(p):
                        lines.append(p)
                        words.update(w for w in WORD.findall(p) if non_ascii(w))
                if len(parts) >= 2 and non_ascii(s):
                    paras.append("\n".join(parts) + "\n")
    for lang in WEST_LANGS:
        for man in sorted((Path("/usr/share/man") / lang).glob("man*/*")):
            text = read_gz_or_plain(man)
            if not text or not non_ascii(text):
                continue
            files.append(cap_file(text))
            body = man_body(text)
            lines += [l for l in body if non_ascii(l)]
            paras += [p for p in paragraphs_of(body, lambda l: bool(l)) if non_ascii(p)]
    changelogs = sorted(DOC.glob("*/changelog.Debian.gz")) + sorted(DOC.glob("*/changelog.gz"))
    htmls = sorted(DOC.glob("**/*.html"))
    for path in changelogs + htmls:
        text = read_gz_or_plain(path)
        if text is None:
            continue
        for l in text.splitlines():
            m = MAINTAINER.match(l)
            if m and non_ascii(m.group(1)):
                names.add(m.group(1).strip())
        if not non_ascii(text):
            continue
        for l in text.splitlines():
            m = TEAM_MEMBER.match(l)
            if m and non_ascii(m.group(1)):
                names.add(m.group(1).strip())
        files.append(cap_file(text))
        body = text.splitlines()
        lines += [l.strip() for l in body if non_ascii(l.strip()) and not MAINTAINER.match(l)]
        paras += [p for p in paragraphs_of(body, lambda l: bool(l.strip())) if non_ascii(p)]
    for mo in sorted(Path("/usr/share/locale").glob("*/LC_MESSAGES/*.mo")):
        for name in mo_translators(mo):
            if non_ascii(name) and " " in name and not re.search(r"[\d@()/]", name):
                names.add(name)
    for path in sorted(DOC.glob("*/copyright")):
        text = read_gz_or_plain(path)
        if text:
            for l in text.splitlines():
                m = COPYRIGHT.match(l)
                if m and non_ascii(m.group(1)):
                    names.add(m.group(1))
    western = lambda s: all(ord(c) < 0x250 or c in CP1252_ONLY for c in s)
    # Few real names hold what only Windows-1252 has (Š, Ž, Œ): more are made by setting the
    # given names and surnames of the real ones together anew.
    names = set(n for n in names if PERSON.match(n) and not any(c in "ˆ˜" for c in n))
    real = sorted(n for n in names if western(n) and all(ord(c) < 0x100 or c in CP1252_ONLY for c in n))
    given = sorted(set(n.split()[0] for n in real if len(n.split()) >= 2))
    surnames = sorted(set(n.split()[-1] for n in real if len(n.split()) >= 2))
    cp1252_given = [g for g in given if any(c in CP1252_ONLY for c in g)]
    cp1252_surnames = [g for g in surnames if any(c in CP1252_ONLY for c in g)]
    made = set()
    for _ in range(3000):
        if cp1252_given and rng.random() < 0.5:
            made.add(rng.choice(cp1252_given) + " " + rng.choice(surnames))
        elif cp1252_surnames:
            made.add(rng.choice(given) + " " + rng.choice(cp1252_surnames))
    for _ in range(3000):
        name = rng.choice(given) + " " + rng.choice(surnames)
        if non_ascii(name):
            made.add(name)
    names.update(made)
    return {
        "word": sorted(w for w in words if western(w)),
        "name": sorted(n for n in names if western(n)),
        "line": sorted(set(l for l in lines if western(l) and 8 <= len(l.encode()) <= 400)),
        "paragraph": sorted(set(p for p in paras if western(p) and len(p.encode()) <= 2000)),
        "file": sorted(set(f for f in files if western(f) and non_ascii(f))),
    }


# --- Short Western texts as people type them ---------------------------------------------------

TYPO_LANGS = ["de", "fr", "it", "es", "pt", "nl", "ca"]
# Each language's double and single quotes as its typists' word processors set them.
TYPO_QUOTES = {"de": [("„", "“"), ("»", "«")], "fr": [("« ", " »"), ("“", "”")],
               "it": [("“", "”"), ("«", "»")], "es": [("“", "”"), ("«", "»")],
               "pt": [("“", "”"), ("«", "»")], "nl": [("“", "”"), ("„", "”")],
               "ca": [("«", "»"), ("“", "”")]}
TYPO_SINGLE = {"de": ("‚", "‘")}
DOUBLE_QUOTED = re.compile(r'"([^"\n]{1,80})"')
SINGLE_QUOTED = re.compile(r"(?<![^\W\d_])'([^'\n]{1,60})'(?![^\W\d_])")
LETTER_APOSTROPHE = re.compile(r"(?<=[^\W\d_])'(?=[^\W\d_])")


def typographic(text, lang, rng):
    """The text with the quotes, apostrophes, dashes and ellipses a word processor sets."""
    opening, closing = rng.choice(TYPO_QUOTES[lang])
    text = DOUBLE_QUOTED.sub(lambda m: opening + m.group(1) + closing, text)
    so, sc = TYPO_SINGLE.get(lang, ("‘", "’"))
    text = SINGLE_QUOTED.sub(lambda m: so + m.group(1) + sc, text)
    text = LETTER_APOSTROPHE.sub("’", text)
    text = text.replace(" - ", " – ").replace("...", "…")
    return text


GREETINGS = {
    "de": (["Lieber {g},", "Liebe {g},", "Hallo {g},", "Sehr geehrte Frau {s},", "Guten Tag Herr {s},"],
           ["Viele Grüße, {g}", "Bis bald – Grüße, {g}", "Mit freundlichen Grüßen\n{n}",
            "Schöne Grüße aus München\n{g}", "Herzliche Grüße – {g}"]),
    "fr": (["Cher {g},", "Chère {g},", "Bonjour {g},", "Madame {s},"],
           ["À bientôt, {g}", "Bien à vous – {g}", "Amitiés,\n{n}", "Cordialement, {n}"]),
    "it": (["Caro {g},", "Cara {g},", "Ciao {g},", "Gentile signora {s},"],
           ["A presto – {g}", "Un caro saluto, {g}", "Cordiali saluti,\n{n}", "Grazie mille, {g}"]),
    "es": (["Querido {g}:", "Hola, {g}:", "Estimada señora {s}:"],
           ["Un abrazo, {g}", "Saludos – {g}", "Atentamente,\n{n}"]),
    "pt": (["Caro {g},", "Olá {g},", "Prezada senhora {s},"],
           ["Um abraço, {g}", "Atenciosamente,\n{n}", "Até já – {g}"]),
}


def typographic_sources(rng, names):
    """Short texts (a few words, a line, two or three lines) and semicolon CSVs in the languages
    whose typists set typographic quotes and apostrophes beside accented letters; from the
    message catalogues and manual pages, set as a word processor would."""
    west = lambda s: all(ord(c) < 0x100 or c in CP1252_ONLY for c in s)
    runs, words = [], set()
    for lang in TYPO_LANGS:
        for mo in sorted((Path("/usr/share/locale") / lang / "LC_MESSAGES").glob("*.mo")):
            lines = []
            for s in mo_strings(mo):
                for p in s.split("\n"):
                    p = p.strip()
                    if len(p) >= 8 and not re.search(r"%|\\|[{}<>]|--|\t", p):
                        lines.append(p)
            if lines:
                runs.append((lang, lines))
        for man in sorted((Path("/usr/share/man") / lang).glob("man*/*")):
            text = read_gz_or_plain(man)
            if text:
                body = [l for l in man_body(text) if len(l) >= 8 and "\\" not in l]
                if body:
                    runs.append((lang, body))
    short = []
    for lang, lines in runs:
        for i, line in enumerate(lines):
            words.update(w for w in WORD.findall(line) if non_ascii(w) and west(w))
            kind = rng.random()
            if kind < 0.3:
                # A few words around a byte beyond ASCII.
                set_ = typographic(line, lang, rng).split()
                at = [k for k, w in enumerate(set_) if non_ascii(w)]
                if not at:
                    continue
                k = rng.choice(at)
                start = max(0, k - rng.randrange(0, 3))
                text = " ".join(set_[start: k + 1 + rng.randrange(0, 3)])
            elif kind < 0.7:
                text = typographic(line, lang, rng) + rng.choice(["", "\n"])
            else:
                text = "\n".join(typographic(l, lang, rng) for l in lines[i: i + rng.randrange(2, 4)]) + "\n"
            if non_ascii(text) and west(text) and len(text.encode()) <= 400:
                short.append(text)
    # Short letters: a greeting, a line or two, a closing, as people write to each other.
    people = [n.split() for n in names if len(n.split()) >= 2]
    by_lang = {}
    for lang, lines in runs:
        by_lang.setdefault(lang, []).append(lines)
    letters = []
    for _ in range(6000):
        lang = rng.choice(sorted(GREETINGS))
        lines = rng.choice(by_lang[lang])
        at = rng.randrange(len(lines))
        body = [typographic(l, lang, rng) for l in lines[at: at + rng.randrange(1, 3)]]
        person, writer = rng.choice(people), rng.choice(people)
        fill = lambda t, p: t.format(g=p[0], s=p[-1], n=" ".join(p))
        opening, closing = GREETINGS[lang]
        text = "\n".join([fill(rng.choice(opening), person)] + body + [fill(rng.choice(closing), writer)])
        text += rng.choice(["", "\n"])
        if non_ascii(text) and west(text) and len(text.encode()) <= 500:
            letters.append(text)
    words = sorted(words)
    csv = []
    for _ in range(3000):
        rows = []
        for _ in range(rng.randrange(1, 5)):
            cells = [rng.choice(words) for _ in range(rng.randrange(1, 4))]
            number = f"{rng.randrange(1, 99999)},{rng.randrange(0, 100):02d}"
            cells.append(number + rng.choice([" €", "€", "", " EUR"]))
            rng.shuffle(cells)
            rows.append(";".join(cells))
        csv.append(rng.choice(["\n", "\r\n"]).join(rows) + rng.choice(["", "\n"]))
    return {"short": sorted(set(short)), "letter": sorted(set(letters)), "csv": sorted(set(csv))}


# --- Encodings and damage ---------------------------------------------------------------------

def encode_chars(text, codec):
    """The text in the codec as one byte string per character, or None where it cannot hold it."""
    try:
        return [c.encode(codec) for c in text]
    except UnicodeEncodeError:
        return None


def sjis_chars(text):
    out = []
    for c in text:
        try:
            out.append(c.encode("cp932"))
        except UnicodeEncodeError:
            try:
                out.append(c.encode("shift_jis"))
            except UnicodeEncodeError:
                return None
    return out


def jis_chars(text):
    """ISO-2022-JP bytes split into units: escapes, ASCII bytes and two-byte characters."""
    try:
        data = text.encode("iso2022_jp")
    except UnicodeEncodeError:
        return None
    units, i, double = [], 0, False
    while i < len(data):
        if data[i] == 0x1B:
            n = 4 if data[i + 1: i + 3] == b"$(" else 3
            seq = data[i: i + n]
            double = seq[1:2] == b"$"
            units.append(seq)
            i += n
        elif double and data[i] not in (0x0A, 0x0D):
            units.append(data[i: i + 2])
            i += 2
        else:
            units.append(data[i: i + 1])
            i += 1
    return units


def multi(u, jis):
    """Whether the unit is a character of two bytes or more, which a damage can break."""
    return len(u) >= 2 and (u[0] != 0x1B if jis else u[0] >= 0x80)


def damaged(units, damage, rng, jis=False):
    """The damaged bytes, or None where the damage has nowhere to go."""
    idx = [i for i, u in enumerate(units) if multi(u, jis)]
    if not idx:
        return None
    if damage in ("drop-end", "drop-random"):
        if damage == "drop-end":
            total, near, pos = 0, [], len(units)
            for i in reversed(range(len(units))):
                total += len(units[i])
                if total > 32 and near:
                    break
                if multi(units[i], jis):
                    near.append(i)
            idx = near
        i = rng.choice(idx)
        k = rng.randrange(len(units[i]))
        u = units[i][:k] + units[i][k + 1:]
        return b"".join(units[:i]) + u + b"".join(units[i + 1:])
    if damage == "cut":
        i = idx[-1]
        return b"".join(units[:i]) + units[i][: rng.randrange(1, len(units[i]))]
    if damage == "add-latin1":
        i = rng.randrange(len(units) + 1)
        return b"".join(units[:i]) + bytes([rng.choice(b"\xe9\xe8\xe0\xfc\xf6\xe4\xe7\xf1\xdf\xa9\xb0\xc9")]) + b"".join(units[i:])
    raise ValueError(damage)


def write_cell(out, name, records):
    with open(out / (name + ".rec"), "wb") as f:
        for r in records:
            f.write(struct.pack("<I", len(r)))
            f.write(r)


def log(what):
    print(f"detection corpus: {what}", file=sys.stderr, flush=True)


def main():
    # Each version of the corpora has a folder of its own, so that branches with other versions
    # of this script do not make them over and over.
    out = Path(sys.argv[1]) / f"v{VERSION}"
    print(out)
    stamp = out / "VERSION"
    if stamp.exists() and stamp.read_text().strip() == str(VERSION):
        return
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.rec"):
        old.unlink()
    rng = random.Random(SEED)
    pools = out / f"sources-{SOURCES_VERSION}.pickle"
    for old in out.glob("sources-*.pickle"):
        if old != pools:
            old.unlink()
    if pools.exists():
        ja, west = pickle.loads(pools.read_bytes())
    else:
        log("Japanese texts")
        ja = japanese_sources(rng)
        log("Western texts")
        west = western_sources(rng)
        pools.write_bytes(pickle.dumps((ja, west)))
    # The short texts come from a generator of their own, so that the other cells stay as they were.
    typo_pools = out / f"typographic-{TYPO_SOURCES_VERSION}.pickle"
    for old in out.glob("typographic-*.pickle"):
        if old != typo_pools:
            old.unlink()
    if typo_pools.exists():
        typo = pickle.loads(typo_pools.read_bytes())
    else:
        log("short Western texts")
        typo = typographic_sources(random.Random(f"{SEED}-typographic"), west["name"])
        typo_pools.write_bytes(pickle.dumps(typo))
    log("cells")
    summary = ["# Detection corpus", "", "| cell | texts | bytes |", "| --- | ---: | ---: |"]
    pool_sizes = ["| source pool | texts |", "| --- | ---: |"]
    for k, v in ja.items():
        pool_sizes.append(f"| Japanese {k} | {len(v)} |")
    for k, v in west.items():
        pool_sizes.append(f"| Western {k} | {len(v)} |")
    for k, v in typo.items():
        pool_sizes.append(f"| Western {k} (typographic) | {len(v)} |")

    def emit(enc, form, texts, splitter, damages, jis=False):
        rng_cell = random.Random(f"{SEED}-{enc}-{form}")
        unit_lists = []
        for t in texts:
            u = splitter(t)
            if u is not None:
                unit_lists.append(u)
        rng_cell.shuffle(unit_lists)
        unit_lists = unit_lists[: CAPS[form]]
        for damage in damages:
            rng_d = random.Random(f"{SEED}-{enc}-{form}-{damage}")
            recs = []
            for units in unit_lists:
                if damage == "none":
                    recs.append(b"".join(units))
                else:
                    d = damaged(units, damage, rng_d, jis)
                    if d is not None:
                        recs.append(d)
            if recs:
                write_cell(out, f"{enc}.{form}.{damage}", recs)
                summary.append(f"| {enc} {form} {damage} | {len(recs)} | {sum(map(len, recs))} |")

    mb = ["none", "drop-end", "drop-random", "cut"]
    for form in ["word", "name", "kanji2", "hwkana", "hwkana-csv", "line", "paragraph", "file"]:
        texts = ja[form]
        if not form.startswith("hwkana"):
            emit("UTF-8-ja", form, texts, lambda t: encode_chars(t, "utf-8"), mb + ["add-latin1"])
            emit("ISO-2022-JP", form, texts, jis_chars, mb, jis=True)
        emit("Shift_JIS", form, texts, sjis_chars, mb)
        emit("EUC-JP", form, texts, lambda t: encode_chars(t, "euc_jp"), mb)
    for form in ["word", "name", "line", "paragraph", "file", "short", "letter", "csv"]:
        texts = west[form] if form in west else typo[form]
        emit("UTF-8-west", form, texts, lambda t: encode_chars(t, "utf-8"), mb + ["add-latin1"])
        w1252 = [t for t in texts if any(c in CP1252_ONLY for c in t)]
        latin1 = [t for t in texts if not any(c in CP1252_ONLY for c in t)]
        emit("Windows-1252", form, w1252, lambda t: encode_chars(t, "cp1252"), ["none"])
        emit("Latin-1", form, latin1, lambda t: encode_chars(t, "latin-1"), ["none"])
    (out / "sources.md").write_text("\n".join(pool_sizes + [""] + summary) + "\n")
    stamp.write_text(f"{VERSION}\n")


if __name__ == "__main__":
    main()
