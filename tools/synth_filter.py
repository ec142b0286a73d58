"""Filters: one-pole low- and high-pass, and a state-variable filter with sweepable cutoff.

A cutoff is a frequency in Hz, or a list of them (one a sample) for sweeps.
"""
import math


def _cutoffs(cutoff, count):
    return cutoff if isinstance(cutoff, list) else [cutoff] * count


def lowpass(signal, rate, cutoff):
    """One-pole low-pass (6 dB per octave): softens edges without ringing."""
    out = [0.0] * len(signal)
    y = 0.0
    fc = _cutoffs(cutoff, len(signal))
    for i, x in enumerate(signal):
        a = 1.0 - math.exp(-2.0 * math.pi * fc[i] / rate)
        y += a * (x - y)
        out[i] = y
    return out


def highpass(signal, rate, cutoff):
    """One-pole high-pass: removes rumble and any DC drift."""
    low = lowpass(signal, rate, cutoff)
    return [x - l for x, l in zip(signal, low)]


def svf(signal, rate, cutoff, q=0.707, mode="low"):
    """Trapezoidal state-variable filter (stable at any cutoff below Nyquist).

    mode is 'low', 'band' or 'high'; q above 0.707 adds a resonant peak at the cutoff.
    """
    out = [0.0] * len(signal)
    fc = _cutoffs(cutoff, len(signal))
    k = 1.0 / q
    ic1 = ic2 = 0.0
    nyquist_guard = 0.49 * rate
    last_fc = None
    for i, x in enumerate(signal):
        f = fc[i]
        if f != last_fc:
            g = math.tan(math.pi * min(f, nyquist_guard) / rate)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
            last_fc = f
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1
        else:
            out[i] = x - k * v1 - v2
    return out


def exp_sweep(f_start, f_end, count):
    """Cutoff list sliding exponentially from f_start to f_end over count samples."""
    ratio = f_end / f_start
    n = max(1, count - 1)
    return [f_start * ratio ** (i / n) for i in range(count)]
