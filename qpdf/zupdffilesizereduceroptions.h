#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The options of one size reduction through qpdf, with the named profiles.
struct ZuPDFFileSizeReducerOptions {
  enum Profile { Custom = -1, Minimal = 0, Basic = 1, Normal = 2, Full = 3, Maximal = 4 };
  enum UnreferencedResources { ResourcesAuto = 0, ResourcesYes = 1, ResourcesNo = 2 };
  enum ObjectStreams {
    ObjectStreamsPreserve = 0,
    ObjectStreamsDisable = 1,
    ObjectStreamsGenerate = 2
  };

  bool removeOrphanObjects = true;
  int removeUnreferencedPageResources = ResourcesAuto;
  bool removePageLabels = false;
  bool compressUncompressedStreams = true;
  bool recompressStreams = false;
  // 0 leaves qpdf's own level; 1 to 9 set it.
  int compressLevel = 0;
  int objectStreamsHandling = ObjectStreamsPreserve;
  bool jpegCompressImages = false;
  // Image limits in pixels; 0 means no limit.
  int jpegCompressImagesMinWidth = 128;
  int jpegCompressImagesMinHeight = 128;
  int jpegCompressImagesMinArea = 16384;
  // Build the output from the input's pages alone, dropping document-level data.
  bool removeMetaData = false;

  ZuPDFFileSizeReducerOptions() = default;

  // The options of a profile; every code outside Minimal..Maximal gives the defaults (Basic).
  static ZuPDFFileSizeReducerOptions forProfile(int p_profile);

  // The profile names as the settings store them: "Custom", "Minimal" ... "Maximal", and
  // "Default" for any other code. Reading compares exactly; every other text is Normal.
  static QString profileName(int p_profile);
  static int profileFromName(const QString& p_name);

  // The compact byte form of the user's own options (19 bytes of a Qt data stream).
  QByteArray toByteArray() const;
  // Reads the byte form; an empty array changes nothing, a short one reads as far as it goes
  // and the values missing read as 0.
  void fromByteArray(const QByteArray& p_bytes);

  // The qpdf arguments of one run: p_leading first, then the options, the input (with
  // "--password=" when p_password is given) and the output, or "--replace-input" when the
  // output path is the input path.
  QStringList toQpdfArguments(const QStringList& p_leading,
                              const QString& p_inputPath,
                              const QString* p_password,
                              const QString& p_outputPath) const;
};
