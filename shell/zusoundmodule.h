#pragma once

#include <QString>

// The sounds' player lives in a module of its own (libzu_sound.so beside the libraries that
// come with the program), loaded at the first sound: its multimedia libraries cost the start
// time of every run, and most runs play nothing.
namespace ZuSoundModule {

// The module's function: plays the resource |p_url| ("qrc:/…"); false when nothing could play.
using PlayFunction = bool (*)(const char* p_url);
constexpr char kPlayFunctionName[] = "zu_play_sound";

// The module's path: in the program's library folder, "../lib/pdfquillmark2" from the program's
// own folder, in the build tree and installed alike.
QString modulePath();

// Plays through the module, loading it the first time; silent when it is missing.
bool play(const QString& p_url);

}  // namespace ZuSoundModule
