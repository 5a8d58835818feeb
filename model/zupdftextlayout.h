#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

// The layout of the rich-text documents that private data items keep as serialised bytes. The
// rich-text model installs one; without it every text lays out empty (all sizes 0) and a new
// watermark gets empty content.
class ZuPDFTextLayout {
 public:
  // A new text as its serialised (compressed) bytes with its frame and occupied sizes.
  struct LaidOutText {
    QByteArray content;
    QSizeF size;
    QSizeF occupiedSize;
  };

  virtual ~ZuPDFTextLayout();

  // Occupied height of |p_content| laid out in a fixed frame |p_width| wide, not clipped.
  virtual double occupiedHeight(const QByteArray& p_content,
                                double p_width,
                                double p_tabStopDistance) const = 0;
  // Occupied size of |p_content| fitted to its text, after its text was replaced by |p_text|
  // in its first character and paragraph formats.
  virtual QSizeF occupiedSizeWithText(const QByteArray& p_content,
                                      const QString& p_text,
                                      double p_tabStopDistance) const = 0;
  // A watermark text fitted to its content: |p_text| centred, 40 points, opacity 0.25,
  // vertically centred.
  virtual LaidOutText watermarkText(const QString& p_text) const = 0;

  // The installed layout, or null. The installer keeps ownership.
  static const ZuPDFTextLayout* instance();
  static void install(const ZuPDFTextLayout* p_layout);
};
