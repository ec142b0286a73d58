"""Envelopes: amplitude shapes (ADSR, decays) and pitch curves (steady, slides, vibrato).

Amplitude envelopes are lists of gains; pitch curves are lists of frequencies in Hz, one a
sample, ready for the oscillators in synth_osc.
"""
import math

MIN_EDGE_S = 0.002  # shortest attack or release: anything quicker clicks


def adsr(gate_samples, rate, attack, decay, sustain, release):
    """Attack-decay-sustain-release: held for gate_samples, then released to exactly zero.

    The attack rises linearly, the decay falls exponentially towards the sustain level (95 % of
    the way after `decay` seconds), and the release falls from wherever the note got to, on a
    quadratic curve that lands softly on zero.
    """
    a = max(1, int(max(attack, MIN_EDGE_S) * rate))
    r = max(1, int(max(release, MIN_EDGE_S) * rate))
    tau = max(decay, 1e-6) * rate / 3.0
    env = [0.0] * (gate_samples + r)
    level = 0.0
    exp = math.exp
    for i in range(gate_samples):
        if i < a:
            level = (i + 1) / a
        else:
            level = sustain + (1.0 - sustain) * exp(-(i - a) / tau)
        env[i] = level
    for j in range(r):
        u = 1.0 - (j + 1) / r
        env[gate_samples + j] = level * u * u
    return env


def percussive(count, rate, attack, half_life):
    """Quick rise, then an exponential fall that halves every half_life seconds, ending at zero.

    The last 5 ms are tapered so that a sound cut at `count` samples does not end on a step.
    """
    a = max(1, int(max(attack, MIN_EDGE_S) * rate))
    k = math.log(2.0) / (half_life * rate)
    taper = max(1, int(0.005 * rate))
    env = [0.0] * count
    for i in range(count):
        g = (i + 1) / a if i < a else math.exp(-k * (i - a))
        left = count - i
        if left < taper:
            g *= left / taper
        env[i] = g
    return env


def apply(signal, env):
    """Multiplies a signal by an envelope, sample by sample, over the shorter of the two."""
    return [s * g for s, g in zip(signal, env)]


def steady(freq, count):
    return [freq] * count


def glide(f_start, f_end, count, rate, time):
    """Exponential (constant musical speed) slide from f_start to f_end in `time` seconds."""
    n = max(1, int(time * rate))
    ratio = f_end / f_start
    out = [f_end] * count
    for i in range(min(n, count)):
        out[i] = f_start * ratio ** (i / n)
    return out


def vibrato(freqs, rate, depth_cents, speed_hz, delay=0.0):
    """Sine pitch wobble of +-depth_cents, faded in over 0.1 s after `delay` seconds."""
    if depth_cents <= 0.0:
        return freqs
    start = int(delay * rate)
    fade = max(1, int(0.1 * rate))
    w = 2.0 * math.pi * speed_hz / rate
    out = list(freqs)
    for i in range(start, len(freqs)):
        depth = depth_cents * min(1.0, (i - start) / fade)
        out[i] = freqs[i] * 2.0 ** (depth * math.sin(w * (i - start)) / 1200.0)
    return out
