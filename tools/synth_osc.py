"""Oscillators: band-limited pulse and saw, triangle, sine, and noise.

The tonal ones take a list of per-sample frequencies in Hz (see synth_env for slides and
vibrato) and return as many samples. Each starts at zero (or as close as its shape allows), so a
note's attack never has to hide a jump. Pulse and saw edges are smoothed with polyBLEP so that
high notes do not fold back into the audible band as harsh inharmonic whine.
"""
import math
import random


def _blep(t, dt):
    """polyBLEP residual for a unit step at phase 0, evaluated at phase t (both in cycles)."""
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def pulse(freqs, rate, duty=0.5):
    """Pulse wave of the given duty cycle (0.125, 0.25 and 0.5 are the classic chip tones).

    The mean of a pulse is 2 * duty - 1; it is taken off so that notes sit around zero.
    """
    out = [0.0] * len(freqs)
    dc = 2.0 * duty - 1.0
    phase = 0.0
    blep = _blep
    for i, f in enumerate(freqs):
        dt = f / rate
        v = 1.0 if phase < duty else -1.0
        v += blep(phase, dt)
        fall = phase - duty
        if fall < 0.0:
            fall += 1.0
        v -= blep(fall, dt)
        out[i] = v - dc
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def square(freqs, rate):
    return pulse(freqs, rate, 0.5)


def saw(freqs, rate):
    """Falling-edge sawtooth, starting mid-ramp at zero."""
    out = [0.0] * len(freqs)
    phase = 0.5
    blep = _blep
    for i, f in enumerate(freqs):
        dt = f / rate
        out[i] = 2.0 * phase - 1.0 - blep(phase, dt)
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def triangle(freqs, rate, levels=0):
    """Triangle wave; with levels > 0 it is quantised to that many steps, the gritty chip bass."""
    out = [0.0] * len(freqs)
    phase = 0.25  # the rising zero crossing
    half = (levels - 1) / 2.0 if levels > 1 else 0.0
    for i, f in enumerate(freqs):
        v = 4.0 * phase - 1.0 if phase < 0.5 else 3.0 - 4.0 * phase
        if half:
            v = round(v * half) / half
        out[i] = v
        phase += f / rate
        if phase >= 1.0:
            phase -= 1.0
    return out


def sine(freqs, rate):
    out = [0.0] * len(freqs)
    phase = 0.0
    two_pi = 2.0 * math.pi
    sin = math.sin
    for i, f in enumerate(freqs):
        out[i] = sin(two_pi * phase)
        phase += f / rate
        if phase >= 1.0:
            phase -= 1.0
    return out


def noise(count, rate, seed, hold_hz=None):
    """White noise from a seeded generator, so every render is the same.

    With hold_hz the value is held and redrawn hold_hz times a second: lower values give the
    grainy, crunchy noise of old sound chips (a list gives a per-sample rate, for sweeps).
    """
    rng = random.Random(seed)
    draw = rng.uniform
    if hold_hz is None:
        return [draw(-1.0, 1.0) for _ in range(count)]
    rates = hold_hz if isinstance(hold_hz, list) else None
    out = [0.0] * count
    value = draw(-1.0, 1.0)
    clock = 0.0
    for i in range(count):
        clock += (rates[i] if rates else hold_hz) / rate
        if clock >= 1.0:
            clock -= math.floor(clock)
            value = draw(-1.0, 1.0)
        out[i] = value
    return out
