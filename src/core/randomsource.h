#pragma once

#include <cstdint>
#include <random>

namespace tessivo {

// The source of every random choice in the program: which lists are drawn, which word comes
// next and which of its characters is hidden. Passed in, so that tests can pin it.
class RandomSource {
 public:
  virtual ~RandomSource() = default;

  // Reseeds the generator (from the clock, in the program).
  virtual void reseed() = 0;

  // A whole number r with 0 <= r < n, each equally likely; 0 when n <= 0.
  virtual int below(int n) = 0;
};

// The program's generator: a Mersenne twister reseeded from the time of day in milliseconds.
class ClockRandom final : public RandomSource {
 public:
  explicit ClockRandom(std::uint32_t seed = 0) : m_engine(seed) {}

  void reseed() override;
  int below(int n) override;

 private:
  std::mt19937 m_engine;
};

}  // namespace tessivo
