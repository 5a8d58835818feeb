// The sounds' player: the module the program loads at its first sound (zusoundmodule.h).

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

extern "C" Q_DECL_EXPORT bool zu_play_sound(const char* p_url) {
  if (!p_url || !QCoreApplication::instance())
    return false;
  // Without an audio output (a server without sound card, a session without a sound
  // server) the program stays silent.
  if (QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty())
    return false;
  static QHash<QString, QSoundEffect*> effects;  // made once per sound, kept for the run
  const QString url = QString::fromUtf8(p_url);
  QSoundEffect*& effect = effects[url];
  if (!effect) {
    effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl(url));
  }
  if (effect->status() == QSoundEffect::Error)
    return false;
  effect->play();
  return true;
}
