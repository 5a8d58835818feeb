/*
 * Maps a reduction profile to option values, and option values to a qpdf argument list. The list
 * starts with the caller's leading arguments, followed by the options, the input with its page
 * selection, and the output last.
 */
#include "filetools/zupdffilesizereduceroptions.h"

ZuPDFFileSizeReducerOptions ZuPDFFileSizeReducerOptions::forProfile(int p_profile) {
  ZuPDFFileSizeReducerOptions options;
  // The larger profiles fall through to collect the smaller ones: Maximal sets recompression and
  // level 9, then the JPEG step of Full, then the two settings of Normal. A profile without a case
  // keeps the defaults.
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
  // A level outside 1 to 9, such as 0 for the default, leaves the choice to qpdf.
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
    // A limit of 0 is passed too, since without the option qpdf applies a minimum of its own.
    args << QStringLiteral("--optimize-images")
         << QStringLiteral("--oi-min-width=%1").arg(jpegCompressImagesMinWidth)
         << QStringLiteral("--oi-min-height=%1").arg(jpegCompressImagesMinHeight)
         << QStringLiteral("--oi-min-area=%1").arg(jpegCompressImagesMinArea);
  }

  // Every page goes through qpdf's page selection: into an empty document when the
  // document-level data is to go, else into the input itself (".").
  if (removeMetaData)
    args << QStringLiteral("--empty") << QStringLiteral("--pages");
  // Without removeMetaData this gives "in.pdf --pages . 1-z -- out.pdf", with it "--empty --pages
  // in.pdf 1-z -- out.pdf". The password follows the path in both, because inside --pages it
  // belongs to the file named before it.
  args << p_inputPath;
  // Null means no password; an empty string still adds the option.
  if (p_password)
    args << QStringLiteral("--password=") + *p_password;
  if (!removeMetaData)
    args << QStringLiteral("--pages") << QStringLiteral(".");
  args << QStringLiteral("1-z") << QStringLiteral("--");

  if (p_outputPath == p_inputPath)
    args << QStringLiteral("--replace-input");
  else
    args << p_outputPath;
  return args;
}
