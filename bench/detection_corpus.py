#!/usr/bin/env python3
"""Makes the detection bench's corpora from texts on this machine (see detection.sh).

Each cell is a file ENCODING.FORM.DAMAGE.rec in the output folder: records of a 4-byte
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

VERSION = 2
SOURCES_VERSION = 1
SEED = 20261214
FILE_CAP = 64 * 1024
CAPS = {"word": 2000, "name": 2000, "hwkana": 2000, "line": 2000, "paragraph": 1000, "file": 300}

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


def non_ascii(s):
    return any(ord(c) > 0x7F for c in s)


def japanese(s):
    return any(0x3040 <= ord(c) <= 0x30FF or 0x4E00 <= ord(c) <= 0x9FFF for c in s)


ROFF_ESCAPES = [(re.compile(r"\\f(\[[^\]]*\]|\(..|.)"), ""), (re.compile(r"\\[,/&]"), ""),
                (re.compile(r"\\-"), "-"), (re.compile(r"\\e"), "\\\\"), (re.compile(r"\\\(.."), ""),
                (re.compile(r"\\\*\(?.."), ""), (re.compile(r'\\".*'), "")]


def roff_text(line):
    for pattern, repl in ROFF_ESCAPES:
        line = pattern.sub(repl, line)
    return line.strip()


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
        body = [roff_text(l) for l in text.splitlines() if l and not l.startswith((".", "'"))]
        lines += [l for l in body if japanese(l)]
        paras += paragraphs_of(body, lambda l: bool(l))
    src["line"] = sorted(set(l for l in lines if 8 <= len(l.encode()) <= 400))
    src["paragraph"] = sorted(set(p for p in paras if japanese(p) and len(p.encode()) <= 2000))
    src["file"] = files
    return src


# --- Western sources --------------------------------------------------------------------------

WORD = re.compile(r"[^\W\d_]+(?:['’][^\W\d_]+)*")
MAINTAINER = re.compile(r"^ -- (.+?) <")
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
        files.append(cap_file(text))
        body = text.splitlines()
        lines += [l.strip() for l in body if non_ascii(l) and not MAINTAINER.match(l)]
        paras += [p for p in paragraphs_of(body, lambda l: bool(l.strip())) if non_ascii(p)]
    for path in sorted(DOC.glob("*/copyright")):
        text = read_gz_or_plain(path)
        if text:
            for l in text.splitlines():
                m = COPYRIGHT.match(l)
                if m and non_ascii(m.group(1)):
                    names.add(m.group(1))
    western = lambda s: all(ord(c) < 0x250 or c in CP1252_ONLY for c in s)
    return {
        "word": sorted(w for w in words if western(w)),
        "name": sorted(n for n in names if western(n)),
        "line": sorted(set(l for l in lines if western(l) and 8 <= len(l.encode()) <= 400)),
        "paragraph": sorted(set(p for p in paras if western(p) and len(p.encode()) <= 2000)),
        "file": [f for f in files if western(f)],
    }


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
    out = Path(sys.argv[1])
    stamp = out / "VERSION"
    if stamp.exists() and stamp.read_text().strip() == str(VERSION):
        return
    out.mkdir(parents=True, exist_ok=True)
    for old in out.glob("*.rec"):
        old.unlink()
    rng = random.Random(SEED)
    pools = out / f"sources-{SOURCES_VERSION}.pickle"
    if pools.exists():
        ja, west = pickle.loads(pools.read_bytes())
    else:
        log("Japanese texts")
        ja = japanese_sources(rng)
        log("Western texts")
        west = western_sources(rng)
        pools.write_bytes(pickle.dumps((ja, west)))
    log("cells")
    summary = ["# Detection corpus", "", "| cell | texts | bytes |", "| --- | ---: | ---: |"]
    pool_sizes = ["| source pool | texts |", "| --- | ---: |"]
    for k, v in ja.items():
        pool_sizes.append(f"| Japanese {k} | {len(v)} |")
    for k, v in west.items():
        pool_sizes.append(f"| Western {k} | {len(v)} |")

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
    for form in ["word", "name", "hwkana", "line", "paragraph", "file"]:
        texts = ja[form]
        if form != "hwkana":
            emit("UTF-8-ja", form, texts, lambda t: encode_chars(t, "utf-8"), mb + ["add-latin1"])
            emit("ISO-2022-JP", form, texts, jis_chars, mb, jis=True)
        emit("Shift_JIS", form, texts, sjis_chars, mb)
        emit("EUC-JP", form, texts, lambda t: encode_chars(t, "euc_jp"), mb)
    for form in ["word", "name", "line", "paragraph", "file"]:
        texts = west[form]
        emit("UTF-8-west", form, texts, lambda t: encode_chars(t, "utf-8"), mb + ["add-latin1"])
        w1252 = [t for t in texts if any(c in CP1252_ONLY for c in t)]
        latin1 = [t for t in texts if not any(c in CP1252_ONLY for c in t)]
        emit("Windows-1252", form, w1252, lambda t: encode_chars(t, "cp1252"), ["none"])
        emit("Latin-1", form, latin1, lambda t: encode_chars(t, "latin-1"), ["none"])
    (out / "sources.md").write_text("\n".join(pool_sizes + [""] + summary) + "\n")
    stamp.write_text(f"{VERSION}\n")


if __name__ == "__main__":
    main()
