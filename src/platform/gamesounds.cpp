#include "platform/gamesounds.h"

#include <canberra.h>

#include <QApplication>

#include "platform/eventsoundswitch.h"

namespace tessivo {

namespace {

// How much softer than the theme has it a right answer's sound plays, in dB.
constexpr char kRightVolume[] = "-8";

}  // namespace

// The libcanberra context, used on the sounds' thread only.
struct GameSounds::Context {
  ~Context() {
    if (context) ca_context_destroy(context);
  }
  ca_context* context = nullptr;
};

GameSounds::GameSounds()
    : m_worker(QStringLiteral("tessivo-sounds")), m_context(std::make_shared<Context>()) {}

GameSounds::~GameSounds() {
  // The context goes on its own thread, after the sounds asked for.
  m_worker.run([context = std::move(m_context)]() mutable { context.reset(); });
}

void GameSounds::open() {
  m_worker.run([sounds = m_context] {
    if (sounds->context) return;
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS) return;
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Tessivo", CA_PROP_APPLICATION_ID,
                            "tessivo", CA_PROP_APPLICATION_ICON_NAME, "tessivo", nullptr);
    // A context that is not open would try to open itself, and wait for the sound server, at
    // every play: one that cannot be opened now is dropped.
    if (ca_context_open(context) != CA_SUCCESS) {
      ca_context_destroy(context);
      return;
    }
    sounds->context = context;
  });
}

void GameSounds::play(GameSound sound) {
  // Switched off, the desktop wants no sound at all: not the bell either. (Read from the X
  // server through Qt's connection, on the window's thread.)
  if (!eventSoundsOn()) return;
  const bool right = sound == GameSound::Right;
  m_worker.run(
      &m_answers,
      [sounds = m_context, right] {
        // The description is what a sound server shows of the stream, in the player's language.
        // A right answer comes far more often than a wrong one, and its sound must not outdo the
        // warning: the freedesktop theme's "complete" is some 8 dB louder than its
        // "dialog-warning", and is played that much softer.
        return sounds->context &&
               ca_context_play(
                   sounds->context, 0, CA_PROP_EVENT_ID, right ? "complete" : "dialog-warning",
                   CA_PROP_EVENT_DESCRIPTION, right ? "Risposta giusta" : "Risposta sbagliata",
                   CA_PROP_CANBERRA_VOLUME, right ? kRightVolume : "0", nullptr) == CA_SUCCESS;
      },
      [right](bool played) {
        if (!played && !right) QApplication::beep();
      });
}

}  // namespace tessivo
