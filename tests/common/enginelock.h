// Tests that drive a main window or a document view read and write the engine as the program
// does, under the engine lock: page pictures and thumbnails are drawn on threads of their own
// meanwhile.
#pragma once

#include "model/zupdflibrary.h"

namespace testengine {

template <typename F>
auto locked(F p_call) {
  const ZuEngineLock locker;
  return p_call();
}

}  // namespace testengine
