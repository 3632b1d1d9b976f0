/*
 * Draws whole numbers from one engine, seeded with the milliseconds since midnight UTC.
 */
#include "core/randomsource.h"

#include <chrono>

namespace tessivo {

void ClockRandom::reseed() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto msOfDay = duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000);
  m_engine.seed(static_cast<std::uint32_t>(msOfDay));
}

int ClockRandom::below(int n) {
  // Without this, n = 0 would give the invalid range 0 to -1.
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

}  // namespace tessivo
