"""Drum kit made of noise and falling tones, rendered once and reused for every hit."""
from synth_env import apply, glide, percussive
from synth_filter import exp_sweep, highpass, svf
from synth_mix import mix_into, silence
from synth_osc import noise, sine, triangle

KICK_S = 0.28
SNARE_S = 0.22
HAT_S = 0.05
OPEN_HAT_S = 0.26
CRASH_S = 1.4


def kick(rate):
    """A sine that drops from 160 Hz to 48 Hz: the thump of a chip kick drum."""
    n = int(KICK_S * rate)
    body = sine(glide(160.0, 48.0, n, rate, 0.07), rate)
    body = apply(body, percussive(n, rate, 0.001, 0.06))
    click = apply(noise(n, rate, seed=11, hold_hz=6000.0), percussive(n, rate, 0.0005, 0.004))
    mix_into(body, click, 0, 0.35)
    return body


def snare(rate):
    """Band-passed noise crack over a short falling triangle body."""
    n = int(SNARE_S * rate)
    hiss = svf(noise(n, rate, seed=12), rate, 2600.0, q=0.6, mode="band")
    hiss = apply(hiss, percussive(n, rate, 0.001, 0.045))
    body = triangle(glide(260.0, 150.0, n, rate, 0.05), rate)
    body = apply(body, percussive(n, rate, 0.001, 0.03))
    out = silence(n)
    mix_into(out, hiss, 0, 1.6)
    mix_into(out, body, 0, 0.55)
    return out


def hat(rate, open_hat=False):
    """High-passed noise tick (closed) or sizzle (open)."""
    length = OPEN_HAT_S if open_hat else HAT_S
    n = int(length * rate)
    hiss = highpass(noise(n, rate, seed=13 if open_hat else 14), rate, 6500.0)
    return apply(hiss, percussive(n, rate, 0.0005, 0.07 if open_hat else 0.012))


def crash(rate):
    """Long cymbal wash whose brightness fades along with its level."""
    n = int(CRASH_S * rate)
    wash = svf(noise(n, rate, seed=15), rate, exp_sweep(9000.0, 4000.0, n), q=0.5, mode="high")
    return apply(wash, percussive(n, rate, 0.001, 0.3))


def kit(rate):
    """The kit as a dict of sample lists, keyed by the names drum lanes use."""
    return {"kick": kick(rate), "snare": snare(rate), "hat": hat(rate),
            "open_hat": hat(rate, open_hat=True), "crash": crash(rate)}
