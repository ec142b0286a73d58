"""Loudness as EBU R128 measures it (ITU-R BS.1770 K-weighting, mono), to level the mix.

`momentary_max` is the loudest 400 ms window: the measure for an effect, most of which are
shorter than the 400 ms blocks of the integrated measure. `integrated` is the gated loudness of
the whole signal: the measure for music. Both in LUFS. tools/loudness_table.sh measures the
written files with ffmpeg's ebur128 filter, which agrees with these to a tenth of a LU or so.
"""
import math

WINDOW_S = 0.4
STEP_S = 0.1  # 75 % overlap, as the standard's blocks
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def _biquad(signal, b, a):
    b0, b1, b2 = b
    a1, a2 = a
    out = [0.0] * len(signal)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(signal):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        out[i] = y
        x2, x1, y2, y1 = x1, x, y1, y
    return out


def k_weighted(signal, rate):
    """The signal through the standard's high shelf and high pass, at any sample rate."""
    k = math.tan(math.pi * 1681.974450955533 / rate)
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    q = 0.7071752369554196
    a0 = 1 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    pass_b = (1.0, -2.0, 1.0)
    pass_a = (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return _biquad(_biquad(signal, shelf_b, shelf_a), pass_b, pass_a)


def _lufs(mean_square):
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 0 else -math.inf


def _block_powers(signal, rate):
    """Mean squares of the K-weighted 400 ms blocks; a clip shorter than a block is one block,
    padded with silence as a player hears it (the window runs on past its end)."""
    weighted = k_weighted(signal + [0.0] * int(WINDOW_S * rate), rate)
    window, step = int(WINDOW_S * rate), int(STEP_S * rate)
    squares = [0.0]
    for s in weighted:
        squares.append(squares[-1] + s * s)
    last = max(0, len(weighted) - window)
    return [(squares[i + window] - squares[i]) / window for i in range(0, last + 1, step)]


def momentary_max(signal, rate):
    return _lufs(max(_block_powers(signal, rate)))


def integrated(signal, rate):
    blocks = [p for p in _block_powers(signal, rate) if _lufs(p) > ABSOLUTE_GATE]
    if not blocks:
        return -math.inf
    gate = _lufs(sum(blocks) / len(blocks)) + RELATIVE_GATE
    kept = [p for p in blocks if _lufs(p) > gate]
    return _lufs(sum(kept) / len(kept))
