#pragma once
// Loudness as a listener hears it: the K-weighting and 400 ms blocks of the broadcast loudness
// measure (LUFS). Music is set to a target integrated loudness and every effect to a target
// loudness over its loudest 400 ms, so effects sit at known levels against the music whatever
// their peaks.
#include <vector>

namespace vlsynth {

// Integrated loudness of a 44100 Hz stereo signal: the mean of the 400 ms blocks (75 %
// overlap) that pass the absolute (-70) and relative (-10 LU) gates. -200 for silence.
double IntegratedLoudness(const std::vector<double>& left, const std::vector<double>& right);

// Loudness of the loudest 400 ms window (10 ms steps, silence before and after) of a 44100 Hz
// mono effect as the game plays it: the same signal on both sides. -200 for silence.
double PeakMomentaryLoudness(const std::vector<double>& mono);

}  // namespace vlsynth
