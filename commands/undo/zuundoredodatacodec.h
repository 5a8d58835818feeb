#pragma once

#include <QByteArray>
#include <QImage>

// Compact in-memory forms of large undo states: images as blobs, successive versions of a
// content as binary deltas (VCDIFF, or a raw copy behind FF FF FF FF when that is shorter).
// The delta functions share one scratch buffer: GUI thread only, one call at a time.
class ZuUndoRedoDataCodec {
 public:
  static QByteArray imageToByteArray(const QImage& p_image, bool p_compress);
  // A null image for empty, damaged or inconsistent data.
  static QImage imageFromByteArray(const QByteArray& p_data, bool p_compressed);

  // The delta that turns p_oldBytes into p_newBytes; empty when it could not be made.
  static QByteArray deltaEncode(const QByteArray& p_oldBytes, const QByteArray& p_newBytes);
  // The new bytes rebuilt from p_oldBytes and p_delta; empty for a damaged delta.
  static QByteArray deltaDecode(const QByteArray& p_oldBytes, const QByteArray& p_delta);

  // The scratch buffer's step and the size beyond which it no longer grows.
  static constexpr int kScratchStep = 0x20000;
  static constexpr int kScratchGrowLimit = 0x6400000;
};
