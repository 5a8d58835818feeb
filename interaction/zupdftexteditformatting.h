#pragma once

#include <QColor>

class ZuFTFontDBFace;

// What an on-page text box that is being edited offers the text-edit commands: the permission
// mask of its editor (-1, every bit, without one) and the format setters, each of which does
// nothing while the box is locked or has no editor and else hands the value to its editor.
class ZuPDFTextEditFormatting {
 public:
  virtual ~ZuPDFTextEditFormatting() = default;

  virtual int editorPermissions() const = 0;
  virtual void setTextColor(const QColor& p_color) = 0;
  virtual void setTextOpacity(double p_opacity) = 0;
  virtual void setTextFontSize(double p_size) = 0;
  virtual void setTextFontFace(const ZuFTFontDBFace* p_face) = 0;
  virtual void setTextStyle(int p_style, bool p_on) = 0;
  virtual void setTextAlignment(int p_alignment) = 0;
  virtual void setTextVerticalAlignment(int p_alignment) = 0;
  virtual void setTextLineSpacing(double p_factor) = 0;
  virtual void setTextCharSpacing(double p_spacing) = 0;
};
