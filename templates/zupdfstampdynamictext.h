#pragma once

#include <QObject>
#include <QString>

// Replaces the field markers of a stamp text ("$Date$", "$Time$", "$Year$", "$Username$")
// with their values at the moment of the call.
class ZuPDFStampDynamicTextRealizer : public QObject {
  Q_OBJECT

 public:
  ZuPDFStampDynamicTextRealizer() : QObject(nullptr) {}
  QString realize(const QString& p_text) const;
  // The user name the markers stand for: the author name of comments, else "unknown".
  static QString userName();
};
