#pragma once
// The effect synthesiser: an effect is a few voices (oscillator or noise with a pitch sweep,
// an envelope, a filter sweep, modulation and repeats) summed, echoed and normalised.
#include <cstdint>
#include <string>
#include <vector>

namespace vlsynth {

// Parses an effect parameter text and renders it to 44100 Hz mono. On a syntax error returns
// false with a message naming the line.
bool RenderEffect(const std::string& text, std::vector<int16_t>& out, std::string& error);

}  // namespace vlsynth
