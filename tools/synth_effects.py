"""Sound effects, each built by hand from oscillators, noise, envelopes and filters.

Every function takes the sample rate and returns an unnormalised signal; gen_sounds sets the
levels. Noise seeds are fixed so that each render is identical.
"""
import random

from synth_core import note_freq
from synth_env import apply, glide, percussive, steady, vibrato
from synth_filter import exp_sweep, highpass, lowpass, svf
from synth_mix import mix_into, silence
from synth_osc import noise, pulse, sine, square, triangle

FUEL_TICKS_PER_SECOND = 30  # the count runs one unit a frame; a tick every other frame reads
FUEL_LOOP_S = 5.0  # longer than a full tank's count at 60 frames a second (241 steps)
FUEL_TICK_NOTES = ["A6", "C#7", "E7"]  # three-tick cycle: 150 ticks close the loop evenly

ALARM_BEEPS = 6
ALARM_PERIOD_S = 0.25
ALARM_ON_S = 0.17
ALARM_HIGH, ALARM_LOW = 988.0, 740.0


def _tone(wave, freqs, rate, env):
    return apply(wave(freqs, rate), env)


def normal_flag_get(rate):
    """A quick two-note chime up a fourth, 0.25 s."""
    out = silence(int(0.25 * rate))
    first = int(0.05 * rate)
    mix_into(out, _tone(lambda f, r: pulse(f, r, 0.25), steady(note_freq("B5"), first), rate,
                        percussive(first, rate, 0.002, 0.03)), 0, 0.7)
    second = len(out) - first
    ring = percussive(second, rate, 0.002, 0.05)
    mix_into(out, _tone(lambda f, r: pulse(f, r, 0.25), steady(note_freq("E6"), second), rate,
                        ring), first, 0.8)
    mix_into(out, _tone(sine, steady(note_freq("E7"), second), rate, ring), first, 0.35)
    return out


def special_flag_get(rate):
    """A rising E major arpeggio twice over, then a shower of high pings, 0.6 s."""
    out = silence(int(0.6 * rate))
    step = int(0.035 * rate)
    run = ["E6", "G#6", "B6", "E7", "G#6", "B6", "E7", "G#7"]
    for i, name in enumerate(run):
        n = step * 3
        env = percussive(n, rate, 0.002, 0.03)
        mix_into(out, _tone(lambda f, r: pulse(f, r, 0.25), steady(note_freq(name), n), rate,
                            env), i * step, 0.55)
    rng = random.Random(21)
    sparkle_notes = ["E7", "F#7", "G#7", "B7", "C#8", "E8"]
    for _ in range(10):
        at = int(rng.uniform(0.12, 0.45) * rate)
        n = int(0.12 * rate)
        freq = note_freq(rng.choice(sparkle_notes))
        mix_into(out, _tone(sine, steady(freq, n), rate, percussive(n, rate, 0.001, 0.025)),
                 at, 0.3)
    return out


def fuel_bonus(rate):
    """The fuel count's rapid ticking: 30 ticks a second in a three-note cycle, 5 s that
    loop seamlessly (the tick period divides the length exactly)."""
    period = rate // FUEL_TICKS_PER_SECOND
    ticks = int(FUEL_LOOP_S * FUEL_TICKS_PER_SECOND)
    if period * FUEL_TICKS_PER_SECOND != rate or ticks % len(FUEL_TICK_NOTES):
        raise ValueError("fuel ticks would not loop evenly at %d Hz" % rate)
    out = silence(period * ticks)
    tick_len = int(0.016 * rate)
    env = percussive(tick_len, rate, 0.002, 0.004)
    sounds = [_tone(square, steady(note_freq(n), tick_len), rate, env) for n in FUEL_TICK_NOTES]
    for i in range(ticks):
        mix_into(out, sounds[i % len(sounds)], i * period, 1.0 if i % 3 == 0 else 0.75)
    return out


def smoke_screen(rate):
    """A puff of smoke: a soft thump and burst at once (it restarts at every cell the car lays
    smoke on, so the first 0.2 s carry it), then a hissing whoosh that drifts down, 1.2 s."""
    n = int(1.2 * rate)
    out = silence(n)
    puff_len = int(0.2 * rate)
    for at, level, seed in [(0.0, 1.0, 31), (0.3, 0.55, 32), (0.6, 0.35, 33)]:
        burst = svf(noise(puff_len, rate, seed), rate, exp_sweep(3000.0, 500.0, puff_len),
                    q=0.9)
        burst = apply(burst, percussive(puff_len, rate, 0.004, 0.04))
        thump = _tone(sine, glide(110.0, 50.0, puff_len, rate, 0.1), rate,
                      percussive(puff_len, rate, 0.003, 0.03))
        mix_into(out, burst, int(at * rate), 1.6 * level)
        mix_into(out, thump, int(at * rate), 0.6 * level)
    hiss = svf(noise(n, rate, 34), rate, exp_sweep(5500.0, 1200.0, n), q=1.4, mode="band")
    swell = [min(1.0, i / (0.06 * rate)) for i in range(n)]
    hiss = apply(apply(hiss, swell), percussive(n, rate, 0.002, 0.28))
    mix_into(out, hiss, 0, 0.9)
    return out


def empty_fuel(rate):
    """Low-fuel alarm: six urgent beeps alternating high and low, each with a little drop
    in pitch so it nags, 1.5 s."""
    out = silence(int(ALARM_BEEPS * ALARM_PERIOD_S * rate))
    on = int(ALARM_ON_S * rate)
    for i in range(ALARM_BEEPS):
        f = ALARM_HIGH if i % 2 == 0 else ALARM_LOW
        freqs = vibrato(glide(f, f * 0.97, on, rate, ALARM_ON_S), rate, 25.0, 28.0)
        env = [min(1.0, j / (0.003 * rate), (on - j) / (0.01 * rate)) for j in range(on)]
        beep = lowpass(_tone(square, freqs, rate, env), rate, 3500.0)
        mix_into(out, beep, int(i * ALARM_PERIOD_S * rate))
    return out


def car_crash(rate):
    """A harsh crash: an impact crack, crunching grainy noise that darkens, a low boom and
    a tone falling away, driven a little into distortion for grit, 1.2 s."""
    n = int(1.2 * rate)
    out = silence(n)
    crack = apply(noise(n, rate, 41), percussive(n, rate, 0.0005, 0.015))
    mix_into(out, crack, 0, 1.0)
    crunch = noise(n, rate, 42, hold_hz=exp_sweep(9000.0, 900.0, n))
    crunch = svf(crunch, rate, exp_sweep(7000.0, 350.0, n), q=0.8)
    mix_into(out, apply(crunch, percussive(n, rate, 0.001, 0.18)), 0, 1.3)
    boom = _tone(sine, glide(90.0, 32.0, n, rate, 0.5), rate, percussive(n, rate, 0.002, 0.12))
    mix_into(out, boom, 0, 0.9)
    fall = _tone(lambda f, r: pulse(f, r, 0.25), glide(720.0, 45.0, n, rate, 1.1), rate,
                 percussive(n, rate, 0.004, 0.3))
    mix_into(out, lowpass(fall, rate, 2500.0), 0, 0.45)
    rumble = triangle(glide(60.0, 40.0, n, rate, 1.0), rate)
    mix_into(out, apply(rumble, percussive(n, rate, 0.01, 0.25)), 0, 0.3)
    drive = [_saturate(2.2 * s) for s in out]
    return highpass(drive, rate, 30.0)


def _saturate(x):
    return x / (1.0 + abs(x))


def service_switch(rate):
    """A switch blip: two square chirps, the second a fifth up, 0.3 s."""
    out = silence(int(0.3 * rate))
    first, second = int(0.06 * rate), int(0.2 * rate)
    mix_into(out, _tone(square, steady(1175.0, first), rate, percussive(first, rate, 0.002,
                                                                        0.03)), 0, 0.8)
    mix_into(out, _tone(square, glide(1760.0, 1800.0, second, rate, 0.05), rate,
                        percussive(second, rate, 0.002, 0.04)), int(0.08 * rate), 0.8)
    return out



def stun_hit(rate):
    """A red car knocked silly by the smoke: a hollow bonk that drops in pitch, then a ring of
    little bells whirling round, down and up like the stars over its head, 0.8 s."""
    n = int(0.8 * rate)
    out = silence(n)
    bonk_len = int(0.16 * rate)
    bonk = _tone(sine, glide(620.0, 240.0, bonk_len, rate, 0.09), rate,
                 percussive(bonk_len, rate, 0.001, 0.035))
    body = _tone(lambda f, r: pulse(f, r, 0.5), glide(310.0, 120.0, bonk_len, rate, 0.09), rate,
                 percussive(bonk_len, rate, 0.001, 0.025))
    knock = apply(svf(noise(bonk_len, rate, 51), rate, steady(1800.0, bonk_len), q=2.0,
                      mode="band"), percussive(bonk_len, rate, 0.0005, 0.008))
    mix_into(out, bonk, 0, 0.55)
    mix_into(out, lowpass(body, rate, 1500.0), 0, 0.3)
    mix_into(out, knock, 0, 0.4)
    whirl = ["E7", "C7", "A6", "F6", "A6", "C7", "E7", "G7"]
    step = int(0.065 * rate)
    for i, name in enumerate(whirl):
        ring = int(0.16 * rate)
        ping = _tone(triangle, vibrato(steady(note_freq(name), ring), rate, 30.0, 11.0), rate,
                     percussive(ring, rate, 0.002, 0.06))
        mix_into(out, ping, int(0.12 * rate) + i * step, 0.5 - 0.03 * i)
    return out


EFFECTS = {"normalFlagGet": normal_flag_get, "specialFlagGet": special_flag_get,
           "fuelBonus": fuel_bonus, "smokeScreen": smoke_screen, "emptyFuel": empty_fuel,
           "carCrash": car_crash, "serviceSwitch": service_switch, "stunHit": stun_hit}
