#pragma once

struct ca_context;

namespace tessivo {

// The warning sound: the "dialog-warning" event of the desktop's sound theme (the freedesktop
// theme unless the desktop picks another), played through libcanberra on one context that is
// opened once, at start-up, and kept. Whatever cannot be played rings the X bell instead.
class WarningSound {
 public:
  WarningSound() = default;
  ~WarningSound();
  WarningSound(const WarningSound&) = delete;
  WarningSound& operator=(const WarningSound&) = delete;

  // Makes the context and connects it to the sound server; returns whether that worked. Until
  // it has, and after it failed, play() rings the bell.
  bool open();

  // Starts the warning and returns at once: the sound plays on its own.
  void play();

 private:
  ca_context* m_context = nullptr;
};

}  // namespace tessivo
