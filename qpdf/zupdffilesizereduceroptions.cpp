/*
 * Carries the settings of one qpdf size reduction from a named profile or stored bytes to a
 * command line. A record starts with the member defaults, is filled by forProfile or
 * fromByteArray, and ends in toQpdfArguments, which only reads it. Profile codes and names are
 * converted apart from the record, which doesn't keep the profile it came from. The two byte
 * methods depend on each other: field order, widths and flag bits must stay the same in both.
 */
#include "qpdf/zupdffilesizereduceroptions.h"

#include <QDataStream>
#include <QIODevice>

// The cases fall through from the strongest down, so each adds to the one below: Maximal sets
// recompression and level 9, then takes Full's JPEG step and Normal's resource and object-stream
// choices. Minimal stands apart and switches off work that the defaults leave to qpdf or turn on.
// Basic has no case and keeps the member defaults.
ZuPDFFileSizeReducerOptions ZuPDFFileSizeReducerOptions::forProfile(int p_profile) {
  ZuPDFFileSizeReducerOptions options;
  switch (p_profile) {
    case Minimal:
      options.removeUnreferencedPageResources = ResourcesNo;
      options.compressUncompressedStreams = false;
      break;
    case Maximal:
      options.recompressStreams = true;
      options.compressLevel = 9;
      Q_FALLTHROUGH();
    case Full:
      options.jpegCompressImages = true;
      Q_FALLTHROUGH();
    case Normal:
      options.removeUnreferencedPageResources = ResourcesYes;
      options.objectStreamsHandling = ObjectStreamsGenerate;
      break;
    default:
      break;
  }
  return options;
}

// General options come first, then the input and its page selection, then the output. An enum code
// that no case knows adds no option, which leaves qpdf's own default in force.
QStringList ZuPDFFileSizeReducerOptions::toQpdfArguments(const QStringList& p_leading,
                                                         const QString& p_inputPath,
                                                         const QString* p_password,
                                                         const QString& p_outputPath) const {
  QStringList args = p_leading;
  if (!removeOrphanObjects)
    args << QStringLiteral("--preserve-unreferenced");
  switch (removeUnreferencedPageResources) {
    case ResourcesAuto:
      args << QStringLiteral("--remove-unreferenced-resources=auto");
      break;
    case ResourcesYes:
      args << QStringLiteral("--remove-unreferenced-resources=yes");
      break;
    case ResourcesNo:
      args << QStringLiteral("--remove-unreferenced-resources=no");
      break;
    default:
      break;
  }
  if (removePageLabels)
    args << QStringLiteral("--remove-page-labels");
  args << (compressUncompressedStreams ? QStringLiteral("--compress-streams=y")
                                       : QStringLiteral("--compress-streams=n"));
  if (recompressStreams)
    args << QStringLiteral("--recompress-flate");
  // Any level outside 1 to 9 adds nothing, so an odd value read from stored bytes never reaches
  // the command line.
  if (compressLevel >= 1 && compressLevel <= 9)
    args << QStringLiteral("--compression-level=%1").arg(compressLevel);
  switch (objectStreamsHandling) {
    case ObjectStreamsPreserve:
      args << QStringLiteral("--object-streams=preserve");
      break;
    case ObjectStreamsDisable:
      args << QStringLiteral("--object-streams=disable");
      break;
    case ObjectStreamsGenerate:
      args << QStringLiteral("--object-streams=generate");
      break;
    default:
      break;
  }
  if (jpegCompressImages) {
    args << QStringLiteral("--optimize-images")
         << QStringLiteral("--oi-min-width=%1").arg(jpegCompressImagesMinWidth)
         << QStringLiteral("--oi-min-height=%1").arg(jpegCompressImagesMinHeight)
         << QStringLiteral("--oi-min-area=%1").arg(jpegCompressImagesMinArea);
  }

  // Every page goes through qpdf's page selection: into an empty document when the
  // document-level data is to go, else into the input itself ("."). The empty document would
  // be written without the input's encryption: it takes the input's (an input without any
  // gives an output without any), since removing the meta data is no reason to drop the
  // password.
  if (removeMetaData) {
    // The input serves twice here, as the source of the encryption and as the source of the pages,
    // and each use takes the password through an option of its own.
    args << QStringLiteral("--copy-encryption=") + p_inputPath;
    if (p_password)
      args << QStringLiteral("--encryption-file-password=") + *p_password;
    args << QStringLiteral("--empty") << QStringLiteral("--pages");
  }
  args << p_inputPath;
  if (p_password)
    args << QStringLiteral("--password=") + *p_password;
  if (!removeMetaData)
    args << QStringLiteral("--pages") << QStringLiteral(".");
  // "z" is qpdf's name for the last page, so "1-z" takes every page in order. The "--" closes the
  // page selection; without it the output path would be read as part of it.
  args << QStringLiteral("1-z") << QStringLiteral("--");

  if (p_outputPath == p_inputPath)
    args << QStringLiteral("--replace-input");
  else
    args << p_outputPath;
  return args;
}

namespace {

// Indexed by the profile code, so the order must follow Minimal = 0 to Maximal = 4.
const char* const kProfileNames[] = {"Minimal", "Basic", "Normal", "Full", "Maximal"};

// These bits are part of the byte form: renumbering one changes the meaning of bytes already
// written.
enum Flag {
  OrphanObjectsFlag = 1 << 0,
  PageLabelsFlag = 1 << 1,
  CompressStreamsFlag = 1 << 2,
  RecompressFlag = 1 << 3,
  JpegFlag = 1 << 4,
  MetaDataFlag = 1 << 5,
};

// Pinned so that bytes written under one Qt version read the same under another.
constexpr int kByteFormVersion = 19;  // QDataStream::Qt_5_13

}  // namespace

QString ZuPDFFileSizeReducerOptions::profileName(int p_profile) {
  if (p_profile == Custom)
    return QStringLiteral("Custom");
  // The check also guards the array index; Custom is -1 and has been answered above.
  if (p_profile >= Minimal && p_profile <= Maximal)
    return QString::fromLatin1(kProfileNames[p_profile]);
  return QStringLiteral("Default");
}

// Undoes profileName for Custom and the five names of the table. "Default" is in neither place, so
// it comes back as Normal.
int ZuPDFFileSizeReducerOptions::profileFromName(const QString& p_name) {
  if (p_name == QLatin1String("Custom"))
    return Custom;
  for (int profile = Minimal; profile <= Maximal; ++profile) {
    if (p_name == QLatin1String(kProfileNames[profile]))
      return profile;
  }
  return Normal;
}

// The 19 bytes are 4 for the flags, 3 for the small codes and 12 for the image limits. A record
// with the default values has flags 1 + 4 = 5.
QByteArray ZuPDFFileSizeReducerOptions::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kByteFormVersion);
  qint32 flags = 0;
  flags |= removeOrphanObjects ? OrphanObjectsFlag : 0;
  flags |= removePageLabels ? PageLabelsFlag : 0;
  flags |= compressUncompressedStreams ? CompressStreamsFlag : 0;
  flags |= recompressStreams ? RecompressFlag : 0;
  flags |= jpegCompressImages ? JpegFlag : 0;
  flags |= removeMetaData ? MetaDataFlag : 0;
  stream << flags << qint8(removeUnreferencedPageResources) << qint8(compressLevel)
         << qint8(objectStreamsHandling) << qint32(jpegCompressImagesMinWidth)
         << qint32(jpegCompressImagesMinHeight) << qint32(jpegCompressImagesMinArea);
  return bytes;
}

void ZuPDFFileSizeReducerOptions::fromByteArray(const QByteArray& p_bytes) {
  if (p_bytes.isEmpty())
    return;
  QDataStream stream(p_bytes);
  stream.setVersion(kByteFormVersion);
  qint32 flags = 0;
  qint8 resources = 0, level = 0, objectStreams = 0;
  qint32 width = 0, height = 0, area = 0;
  // The order must mirror toByteArray, since the stream carries no field names. The locals have
  // the widths that were written; reading straight into the int members would take 4 bytes where 1
  // was stored.
  stream >> flags >> resources >> level >> objectStreams >> width >> height >> area;
  removeOrphanObjects = flags & OrphanObjectsFlag;
  removePageLabels = flags & PageLabelsFlag;
  compressUncompressedStreams = flags & CompressStreamsFlag;
  recompressStreams = flags & RecompressFlag;
  jpegCompressImages = flags & JpegFlag;
  removeMetaData = flags & MetaDataFlag;
  removeUnreferencedPageResources = resources;
  compressLevel = level;
  objectStreamsHandling = objectStreams;
  jpegCompressImagesMinWidth = width;
  jpegCompressImagesMinHeight = height;
  jpegCompressImagesMinArea = area;
}
