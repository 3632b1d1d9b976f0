#pragma once

#include "platform/desktop.h"
#include "platform/gamesounds.h"
#include "platform/speechvoice.h"

namespace tessivo {

// The desktop as Qt gives it: message boxes, the game's sounds, the voice, the mail opener.
class QtDesktop : public Desktop {
 public:
  // Opens the sounds' one context; until then (and when that fails) a wrong answer rings the X
  // bell and a right one is silent. Called once, at start-up.
  void openGameSounds() { m_gameSounds.open(); }
  // Starts the voice's connection to speech synthesis, which goes on on a thread of its own.
  void startVoice() { m_voice.start(); }

  void showMessage(QWidget* parent, const QString& text, std::function<void()> closed) override;
  void ask(QWidget* parent, const Question& question,
           std::function<void(int pressed)> answered) override;
  void showError(QWidget* parent, const QString& message, std::function<void()> closed) override;
  void chooseListFile(QWidget* parent, const QString& folder,
                      std::function<void(const QString& path)> chosen) override;
  void chooseTableFile(QWidget* parent, const QString& title, const QString& suggested,
                       std::function<void(const QString& path)> chosen) override;
  void playSound(GameSound sound) override;
  void openMailLink(const QString& link, QObject* context,
                    std::function<void(bool taken)> done) override;
  Voice& voice() override { return m_voice; }

 private:
  GameSounds m_gameSounds;
  SpeechVoice m_voice;
};

}  // namespace tessivo
