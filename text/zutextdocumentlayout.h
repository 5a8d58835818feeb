#pragma once

#include "model/zupdftextlayout.h"

// The layout the document model asks of the text documents it keeps as bytes (header, footer,
// page number and watermark texts): the rich-text model's own.
class ZuTextDocumentLayout : public ZuPDFTextLayout {
 public:
  double occupiedHeight(const QByteArray& p_content,
                        double p_width,
                        double p_tabStopDistance) const override;
  QSizeF occupiedSizeWithText(const QByteArray& p_content,
                              const QString& p_text,
                              double p_tabStopDistance) const override;
  LaidOutText watermarkText(const QString& p_text) const override;

  // The one layout the program installs with the font library.
  static const ZuTextDocumentLayout* instance();
};
