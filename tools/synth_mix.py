"""Mixing and mastering: summing voices, echo, loop folding, soft limiting, levels, WAV files."""
import array
import math
import sys
import wave

from synth_core import db_to_gain

PCM_FULL_SCALE = 32767


def silence(count):
    return [0.0] * count


def mix_into(dest, src, start=0, gain=1.0):
    """Adds src * gain into dest from index start; whatever runs past dest's end is dropped."""
    end = min(len(dest), start + len(src))
    for i in range(max(0, start), end):
        dest[i] += src[i - start] * gain


def scaled(signal, gain):
    return [s * gain for s in signal]


def echo(signal, rate, delay, feedback, wet):
    """Feedback delay: repeats `delay` seconds apart, each `feedback` times the last.

    The output has the input's length; leave room at the end for the repeats to die away.
    """
    d = max(1, int(round(delay * rate)))
    line = [0.0] * len(signal)
    out = list(signal)
    for i in range(d, len(signal)):
        line[i] = signal[i - d] + feedback * line[i - d]
        out[i] += wet * line[i]
    return out


def fold_loop(signal, loop_length):
    """Wraps everything past loop_length back onto the start, as the next pass would play it.

    A looped piece is rendered longer than its loop so that notes, releases and echoes that
    run over the loop point are complete; folding them back gives exactly one period of the
    endlessly repeated piece, so the last sample flows into the first with no step.
    """
    out = list(signal[:loop_length])
    out.extend([0.0] * (loop_length - len(out)))
    for i in range(loop_length, len(signal)):
        out[i % loop_length] += signal[i]
    return out


def soft_limit(signal, knee):
    """Leaves |x| <= knee alone and bends louder peaks smoothly towards 1 (never past it)."""
    room = 1.0 - knee
    tanh = math.tanh
    out = [0.0] * len(signal)
    for i, x in enumerate(signal):
        mag = abs(x)
        if mag > knee:
            mag = knee + room * tanh((mag - knee) / room)
            x = mag if x > 0 else -mag
        out[i] = x
    return out


def peak(signal):
    return max((abs(s) for s in signal), default=0.0)


def rms(signal):
    if not signal:
        return 0.0
    return math.sqrt(sum(s * s for s in signal) / len(signal))


def normalise(signal, peak_dbfs):
    """Scales the signal so that its loudest sample sits at peak_dbfs."""
    p = peak(signal)
    if p == 0.0:
        raise ValueError("cannot normalise silence")
    return scaled(signal, db_to_gain(peak_dbfs) / p)


def trim_tail(signal, rate, floor_db=-66.0, taper_s=0.004):
    """Cuts a one-shot after its last sample above floor_db (relative to its peak), then
    tapers the final few milliseconds so that the cut lands on zero."""
    limit = peak(signal) * db_to_gain(floor_db)
    end = len(signal)
    while end > 1 and abs(signal[end - 1]) < limit:
        end -= 1
    out = list(signal[:end])
    n = min(len(out), max(1, int(taper_s * rate)))
    for j in range(n):
        out[end - n + j] *= (n - 1 - j) / n
    return out


def fade_out_by(signal, rate, end_s, fade_s):
    """Cuts a signal at end_s seconds, fading it out over the fade_s seconds before; a signal
    that already ends by then is returned as it is."""
    end = int(end_s * rate)
    if len(signal) <= end:
        return list(signal)
    n = max(1, int(fade_s * rate))
    out = list(signal[:end])
    for i in range(max(0, end - n), end):
        g = (end - i) / n
        out[i] *= g * g
    return out


def to_pcm16(signal):
    """Rounds to 16-bit integers; values past full scale are a fault of the caller."""
    out = array.array("h", [0] * len(signal))
    for i, s in enumerate(signal):
        v = int(round(s * PCM_FULL_SCALE))
        if v > PCM_FULL_SCALE or v < -PCM_FULL_SCALE:
            raise ValueError("sample %d out of range: %f" % (i, s))
        out[i] = v
    return out


def write_wav(path, signal, rate):
    """Writes a mono 16-bit PCM WAV file."""
    pcm = to_pcm16(signal)
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    """Reads a 16-bit PCM WAV back: (rate, channels, interleaved integer samples)."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError("%s: not 16-bit" % path)
        rate, channels = w.getframerate(), w.getnchannels()
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return rate, channels, data
