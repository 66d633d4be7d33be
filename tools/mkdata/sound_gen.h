// Generated sounds of the sample data set: tones as WAV (8 or 16 bit PCM) and Ogg Vorbis files.
// Used by mkdata for the test sounds and by the kit's sound tests for their fixtures.
#pragma once

#include <vector>

#include "tools/mkdata/dataset.h"

namespace mkdata {

// `frames` frames of a sine tone, interleaved over `channels`, with a short fade at both ends.
std::vector<float> MakeTone(int rate, int channels, int frames, double freq, double amplitude);

// A RIFF WAVE file of PCM samples. `samples` are interleaved, -1..1; 16 bit stores round(x * 32768)
// and 8 bit round(x * 128) + 128, both clamped, so k / 32768 survives a round trip exactly.
Bytes EncodeWav(int rate, int channels, int bits, const std::vector<float>& samples);

// An Ogg Vorbis file (variable bit rate at `quality` -0.1..1) holding exactly the given frames.
// Deterministic: the same samples give the same bytes.
Bytes EncodeOggVorbis(int rate, int channels, const std::vector<float>& samples, float quality = 0.4f);

}  // namespace mkdata
