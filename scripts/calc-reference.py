#!/usr/bin/env python3
"""Expected results for the calculator's numeric table, computed by bc at 60 digits.

The calculator carries every intermediate result as 15-digit text, so each step of a chain is
rounded here too before it feeds the next. Prints the rows pasted into tests/tst_calcengine.cpp.
"""
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_EVEN

# (row name, key sequence, steps); each step is a bc expression where P is the previous result.
CASES = [
    ("sum of tenths", "0.1+0.2\\r", ["0.1+0.2"]),
    ("third", "1/3\\r", ["1/3"]),
    ("two thirds", "2/3\\r", ["2/3"]),
    ("minus over seven", "1-3/7\\r", ["1-3", "P/7"]),
    ("exponent typed", "1e5/7\\r", ["100000/7"]),
    ("big product", "123456789x987654321\\r", ["123456789*987654321"]),
    ("pi by fraction", "355/113\\r", ["355/113"]),
    ("sine", "2s\\r", ["s(2)"]),
    ("cosine", "0.7c\\r", ["c(0.7)"]),
    ("tangent", "0.6t\\r", ["s(0.6)/c(0.6)"]),
    ("sine of negative", "0-1.2\\rs\\r", ["0-1.2", "s(P)"]),
    ("ln", "10l\\r", ["l(10)"]),
    ("log10", "2j\\r", ["l(2)/l(10)"]),
    ("log10 small", "0.003j\\r", ["l(0.003)/l(10)"]),
    ("square root", "3^0.5\\r", ["e(0.5*l(3))"]),
    ("two to the hundred", "2^100\\r", ["2^100"]),
    ("chained root", "1/7^3\\r", ["1/7", "P^3"]),
    ("chain of four", "1.5x2.25-0.125/3\\r", ["1.5*2.25", "P-0.125", "P/3"]),
    ("pai doubled", "[pai][x][2][=]", ["3.141592654*2"]),
    ("e squared", "[e][^][2][=]", ["2.718281828^2"]),
    ("ln of e", "[e][ln][=]", ["l(2.718281828)"]),
    ("tiny quotient", "1/3\\r/100000000\\r", ["1/3", "P/100000000"]),
]


def bc(expression):
    program = "scale=60\n" + expression + "\n"
    out = subprocess.run(["bc", "-l"], input=program, capture_output=True, text=True, check=True)
    return Decimal(out.stdout.replace("\\\n", "").strip())


def round15(value):
    if value == 0:
        return Decimal(0)
    unit = Decimal(1).scaleb(value.adjusted() - 14)
    # A value this close to a rounding boundary cannot be settled by a double; pick another.
    beyond = abs(value) % unit / unit
    if abs(beyond - Decimal("0.5")) < Decimal("0.05"):
        print(f"near a 15-digit boundary: {value}", file=sys.stderr)
    return value.quantize(unit, rounding=ROUND_HALF_EVEN)


def g15(value):
    """Writes a 15-digit decimal as C's %.15g does."""
    if value == 0:
        return "0"
    sign, ds, _ = value.as_tuple()
    exponent = value.adjusted()
    mantissa = "".join(map(str, ds)).rstrip("0") or "0"
    prefix = "-" if sign else ""
    if exponent < -4 or exponent >= 15:
        body = mantissa[0] + ("." + mantissa[1:] if len(mantissa) > 1 else "")
        return f"{prefix}{body}e{'+' if exponent >= 0 else '-'}{abs(exponent):02d}"
    if exponent >= 0:
        whole = mantissa[: exponent + 1].ljust(exponent + 1, "0")
        frac = mantissa[exponent + 1:]
        return prefix + whole + ("." + frac if frac else "")
    return prefix + "0." + "0" * (-exponent - 1) + mantissa


for name, keys, steps in CASES:
    previous = None
    for step in steps:
        expression = step.replace("P", "(" + str(previous) + ")") if previous is not None else step
        previous = round15(bc(expression))
    print(f'    QTest::newRow("{name}") << QStringLiteral("{keys}") << QStringLiteral("{g15(previous)}");')
