#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVector>

#include <array>

// The look of the entries of one headline level of a generated table of contents. Lengths are
// in points.
struct ZuPDFTOCHeadlineStyle {
  ZuPDFTOCHeadlineStyle();

  double indentation = 0;
  bool pageNrEnabled = true;
  double pageNrSpacing = 14.1732;
  double numberingSpacing = 7.0866;
  double spacing = 0;
  QByteArray fontKey;
  double fontSize = 12.0;
  QColor color = QColor(0, 0, 0, 255);
  bool addLink = true;
  bool lineEnabled = false;
  double lineStrokeWidth = 1.0;
  QColor lineColor = QColor(0, 0, 0, 255);
  QVector<float> lineDashPattern;
  float lineDashPhase = 0;
  double lineGap = 3.0;
  bool numberingEnabled = false;
  // 0 digits, 1 upper-case letters, 2 lower-case letters; any other value prints no number.
  int numberingType = 0;
  // 0 no parent number, 1 the direct parent's, 2 all levels from level 1 down.
  int numberingParentType = 0;
  QString numberingPrefix;
  QString numberingDelim = QStringLiteral(".");
  QString numberingPostfix = QStringLiteral(")");
};

// The page geometry, insertion place, title and per-level styles of a generated table of
// contents. A plain value; every generation starts from the defaults.
struct ZuPDFTOCOptions {
  static constexpr int LevelCount = 6;

  ZuPDFTOCOptions();

  double pageWidth = 595.2756;
  double pageHeight = 841.8898;
  int insertAtPageIndex = 0;
  double pageMarginLeft = 56.6929;
  double pageMarginTop = 56.6929;
  double pageMarginRight = 56.6929;
  double pageMarginBottom = 56.6929;
  bool mainHeadlineEnabled = true;
  QString mainHeadlineTitle;
  QByteArray mainHeadlineFontKey;
  double mainHeadlineFontSize = 24.0;
  QColor mainHeadlineColor = QColor(0, 0, 0, 255);
  // 0 left, 1 centred, 2 right.
  int mainHeadlineAlignment = 0;
  double mainHeadlineSpacing = 28.3465;
  std::array<ZuPDFTOCHeadlineStyle, LevelCount> headlineStyles;

  // The key of the face the entries use unless told otherwise: "ArialMT", else the face with
  // database id 4; empty without font database or without either face.
  static QByteArray defaultFontKey();
};
