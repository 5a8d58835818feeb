#pragma once

#include <QString>
#include <QStringList>

// The security that a document applies to the file at every save.
struct ZuPDFPlannedSecurity {
  enum Mode { Keep = 0, Remove = 1, NewPassword = 2 };
  enum Algorithm { Aes256 = 0, Aes128 = 1, Rc4_128 = 2, Rc4_40 = 3 };

  int mode = Keep;
  // Used as both the user and the owner password.
  QString password;
  int algorithm = Aes256;
  bool encryptMetadata = true;

  bool operator==(const ZuPDFPlannedSecurity& p_other) const;
  bool operator!=(const ZuPDFPlannedSecurity& p_other) const { return !(*this == p_other); }

  // The lowest PDF version the planned encryption needs, as major * 10 + minor; -1 for none.
  int minimumPdfVersion() const;

  // True when applying the record rewrites the file (every mode but Keep).
  bool needsRun() const { return mode != Keep; }

  // The qpdf arguments that apply the record to p_inputPath and write p_outputPath, or rewrite
  // the input with "--replace-input" when both are the same path. p_openPassword is the
  // password the input opens with, or null. Empty for Keep.
  QStringList toQpdfArguments(const QString* p_openPassword,
                              bool p_progress,
                              const QString& p_inputPath,
                              const QString& p_outputPath) const;
};
