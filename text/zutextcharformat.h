#pragma once

#include <QByteArray>
#include <QColor>
#include <QSharedDataPointer>
#include <QString>

class ZuFTFace;

// The character format of the rich-text model: colour with opacity, font face, size,
// character spacing and style bits. A value with shared storage; setters copy it first.
class ZuTextCharFormat {
 public:
  enum Style {
    BoldStyle = 0x01,
    ItalicStyle = 0x02,
    UnderlineStyle = 0x04,
    StrikeOutStyle = 0x08,
    SuperscriptStyle = 0x10,
    SubscriptStyle = 0x20,
    // The character spacing places the characters where the page had them (text taken over
    // from a page); text typed next to them starts without it.
    FittedSpacing = 0x40,
  };

  ZuTextCharFormat();
  ZuTextCharFormat(const ZuTextCharFormat&);
  ZuTextCharFormat& operator=(const ZuTextCharFormat&);
  ~ZuTextCharFormat();

  // The same shared record, or equal colour, face and flags, sizes to 2 decimals and absolute
  // spacings to 4 decimals.
  bool operator==(const ZuTextCharFormat& p_other) const;
  bool operator!=(const ZuTextCharFormat& p_other) const { return !(*this == p_other); }
  bool isSameRecord(const ZuTextCharFormat& p_other) const { return d == p_other.d; }
  const void* recordId() const { return d.constData(); }

  QColor color() const;
  QColor opaqueColor() const;
  double opacity() const;
  ZuFTFace* fontFace() const;
  double size() const;
  double characterSpacing() const;
  int flags() const;
  bool hasStyle(int p_bit) const;

  void setColor(const QColor& p_color);
  void setRgb(const QColor& p_color);
  void setOpacity(double p_opacity);
  void setSize(double p_size);
  // A spacing of the user's: the fitted mark goes.
  void setCharacterSpacing(double p_spacing);
  // A spacing that fits the characters to where the page had them.
  void setFittedCharacterSpacing(double p_spacing);
  void setFlags(int p_flags);
  void setStyleBit(int p_bit, bool p_on);
  // Styles 2 to 5; bold and italic come only with the face.
  void setStyle(int p_style, bool p_on);
  // The face, with bold and italic taken from its database entry.
  void setFontFace(ZuFTFace* p_face);
  bool setFontFamily(const QString& p_family);
  bool setFontFaceByKey(const QByteArray& p_key);
  // The face of the same family with bold (style 0) or italic (style 1) switched; null when none.
  ZuFTFace* styledFace(int p_style, bool p_on) const;

  // Characters the format's face lacks drawn with another face: the face the text asks for
  // stays with the format (ownFontFace), so that text typed after them takes it again
  // (withoutCoveringFace).
  void setCoveringFace(ZuFTFace* p_face);
  ZuFTFace* ownFontFace() const;
  ZuTextCharFormat withoutCoveringFace() const;
  // The key of the face the text asks for where this machine has none of it and a stand-in
  // draws the text; empty otherwise. It is what the format stores, so that a machine that has
  // the face shows it again.
  QByteArray wantedFaceKey() const;
  // The stand-in chosen again for the characters it must show (not only for Latin letters),
  // told to the user with the characters it still lacks.
  void fitStandInTo(const QString& p_characters);

  // The baseline shift of superscript (up, negative) or subscript text at the full size.
  static double scriptShift(int p_flags, ZuFTFace* p_face, double p_size);

  QByteArray toByteArray() const;
  // Reads the bytes toByteArray wrote; false (format unchanged) when they are damaged.
  bool fromByteArray(const QByteArray& p_bytes);

 private:
  // The nearest installed face for a key this machine has no face of (for p_characters, the
  // letters of the Latin alphabet when empty).
  void setStandInFace(const QByteArray& p_key, const QString& p_characters = QString());

  struct Data;
  QSharedDataPointer<Data> d;
};
