// The game's sounds, synthesised: a few enveloped tones each, 16-bit mono
// at 44100 Hz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/mkassets/assets.h"

namespace mkassets {

namespace {

constexpr int kRate = 44100;

enum class Wave { kSine, kTriangle, kSoftSquare, kNoise };

// One voice: a tone gliding from `from` to `to` Hz, rising over `attack` and
// dying away exponentially with time constant `decay` (0: no decay), cut
// off at `length` with a short fade so it never ends on a step.
struct Voice {
  double start;  // seconds
  double length;
  double from, to;
  Wave wave;
  double level;
  double attack = 0.003;
  double decay = 0;
  double vibrato = 0;  // depth as a fraction of the pitch, at 6 Hz
};

// A fixed-seed generator: the noise is the same on every run.
class Lcg {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
  }

 private:
  std::uint64_t state_ = 0x5eed5eed5eedull;
};

double Oscillator(Wave wave, double phase, Lcg& noise) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::kSine: return std::sin(2 * M_PI * p);
    case Wave::kTriangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    case Wave::kSoftSquare:  // odd harmonics 1, 3, 5 only: a square's hollowness, none of its buzz
      return (std::sin(2 * M_PI * p) + std::sin(6 * M_PI * p) / 3 + std::sin(10 * M_PI * p) / 5) *
             0.8;
    case Wave::kNoise: return noise.Next();
  }
  return 0;
}

std::vector<double> Render(const std::vector<Voice>& voices) {
  double end = 0;
  for (const Voice& v : voices) end = std::max(end, v.start + v.length);
  std::vector<double> out(static_cast<std::size_t>(std::ceil(end * kRate)) + 1, 0.0);
  Lcg noise;
  for (const Voice& v : voices) {
    const std::size_t first = static_cast<std::size_t>(std::lround(v.start * kRate));
    const std::size_t count = static_cast<std::size_t>(std::lround(v.length * kRate));
    double phase = 0;
    double low = 0;  // a one-pole low-pass, to take the hiss off the noise
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double along = t / v.length;
      double freq = v.from * std::pow(v.to / v.from, along);
      if (v.vibrato > 0) freq *= 1 + v.vibrato * std::sin(2 * M_PI * 6 * t);
      phase += freq / kRate;
      double env = std::min(1.0, t / v.attack);
      if (v.decay > 0) env *= std::exp(-t / v.decay);
      const double fade = 0.008;
      env *= std::min(1.0, (v.length - t) / fade);
      double s = Oscillator(v.wave, phase, noise);
      if (v.wave == Wave::kNoise) {
        low += (s - low) * std::min(1.0, freq / kRate * 2 * M_PI);
        s = low * 2;
      }
      out[first + i] += s * env * v.level;
    }
  }
  return out;
}

void PutLe(std::vector<unsigned char>& bytes, std::uint32_t v, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

// Scales the mix so its loudest sample sits at `peak` of full scale.
bool WriteWav(const std::string& path, std::vector<double> samples, double peak) {
  double loudest = 0;
  for (double s : samples) loudest = std::max(loudest, std::fabs(s));
  const double gain = loudest > 0 ? peak * 32767.0 / loudest : 0;
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> bytes;
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  PutLe(bytes, 36 + data_bytes, 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(bytes, 16, 4);
  PutLe(bytes, 1, 2);  // PCM
  PutLe(bytes, 1, 2);  // mono
  PutLe(bytes, kRate, 4);
  PutLe(bytes, kRate * 2, 4);
  PutLe(bytes, 2, 2);
  PutLe(bytes, 16, 2);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  PutLe(bytes, data_bytes, 4);
  for (double s : samples) {
    const long v = std::lround(std::clamp(s * gain, -32767.0, 32767.0));
    PutLe(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr) ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "mkassets: cannot write %s\n", path.c_str());
  return ok;
}

// Equal-tempered pitch of a MIDI note number.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct SoundDef {
  const char* name;
  double peak;
  std::vector<Voice> voices;
};

std::vector<SoundDef> Sounds() {
  const double c6 = Note(84), g5 = Note(79), d6 = Note(86), a5 = Note(81), e5 = Note(76);
  return {
      // A menu cursor moves: one quick bright blip.
      {"oto/sentaku.wav", 0.42,
       {{0, 0.07, c6 * 1.06, c6, Wave::kTriangle, 1.0, 0.002, 0.025},
        {0, 0.05, c6 * 2, c6 * 2, Wave::kSine, 0.25, 0.002, 0.015}}},
      // Decide: two notes climbing a fifth.
      {"oto/kettei.wav", 0.48,
       {{0, 0.09, g5, g5, Wave::kTriangle, 0.9, 0.003, 0.06},
        {0.07, 0.17, d6, d6, Wave::kTriangle, 1.0, 0.003, 0.07},
        {0.07, 0.17, d6 * 2, d6 * 2, Wave::kSine, 0.2, 0.003, 0.04}}},
      // Back: the same kind of pair falling, hollower.
      {"oto/modoru.wav", 0.45,
       {{0, 0.08, a5, a5, Wave::kSoftSquare, 0.8, 0.003, 0.05},
        {0.065, 0.13, e5, e5 * 0.98, Wave::kSoftSquare, 0.8, 0.003, 0.05}}},
      // The ball meets a paddle: a dull "pok", short enough to restart every frame.
      {"oto/shot.wav", 0.5,
       {{0, 0.04, 760, 430, Wave::kSine, 1.0, 0.001, 0.011},
        {0, 0.012, 3000, 3000, Wave::kNoise, 0.35, 0.0005, 0.003}}},
      // A wall or block: higher and woodier than the paddle.
      {"oto/kabe.wav", 0.42,
       {{0, 0.055, 1500, 1150, Wave::kTriangle, 1.0, 0.001, 0.014},
        {0, 0.03, 2300, 2300, Wave::kSine, 0.3, 0.001, 0.006}}},
      // A goal: a rising sweep, then a bright major chord ringing out.
      {"oto/goal.wav", 0.55,
       {{0, 0.24, 260, 1050, Wave::kSoftSquare, 0.55, 0.01, 0},
        {0, 0.2, 1800, 5000, Wave::kNoise, 0.25, 0.02, 0.08},
        {0.22, 0.68, Note(72), Note(72), Wave::kTriangle, 0.7, 0.004, 0.28},
        {0.22, 0.68, Note(76), Note(76), Wave::kTriangle, 0.6, 0.004, 0.28},
        {0.22, 0.68, Note(79), Note(79), Wave::kTriangle, 0.6, 0.004, 0.28},
        {0.22, 0.68, Note(84), Note(84), Wave::kSine, 0.4, 0.004, 0.22}}},
      // Ten points, or the pause prompt: a little four-note tune, held last note.
      {"oto/continue.wav", 0.5,
       {{0.00, 0.15, Note(67), Note(67), Wave::kSoftSquare, 0.6, 0.004, 0.12},
        {0.14, 0.15, Note(72), Note(72), Wave::kSoftSquare, 0.6, 0.004, 0.12},
        {0.28, 0.15, Note(76), Note(76), Wave::kSoftSquare, 0.6, 0.004, 0.12},
        {0.42, 0.72, Note(84), Note(84), Wave::kTriangle, 0.8, 0.005, 0.35, 0.006},
        {0.42, 0.72, Note(79), Note(79), Wave::kSine, 0.35, 0.005, 0.35}}},
  };
}

}  // namespace

bool MakeSounds(const std::string& out_dir) {
  bool ok = true;
  for (const SoundDef& def : Sounds()) {
    ok &= WriteWav(out_dir + "/" + def.name, Render(def.voices), def.peak);
  }
  return ok;
}

}  // namespace mkassets
