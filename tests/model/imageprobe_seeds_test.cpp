// The seeds of the image file check's fuzz target (tools/fuzz.sh): a small valid image of
// each format the check reads.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include "model/zuimagefileprobe.h"

namespace {

#ifdef PDFQ_FUZZ_CORPUS_DIR
TEST(ImageProbeSeeds, EveryFormatTheCheckReadsPassesIt) {
  const QString dir = QStringLiteral(PDFQ_FUZZ_CORPUS_DIR "/image_probe");
  ASSERT_TRUE(QDir().mkpath(dir));
  QImage image(7, 5, QImage::Format_ARGB32);
  image.fill(QColor(200, 40, 10, 180));
  image.setDotsPerMeterX(5906);  // 150 dpi
  image.setDotsPerMeterY(5906);
  for (const char* format : {"PNG", "JPEG", "TIFF", "BMP"}) {
    SCOPED_TRACE(format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, format));
    const ZuImageFileProbe probe = ZuImageFileProbe::probeBytes(bytes);
    EXPECT_TRUE(probe.ok) << probe.error.toStdString();
    EXPECT_EQ(probe.size, QSize(7, 5));
    QFile file(QStringLiteral("%1/seed.%2").arg(dir, QString::fromLatin1(format).toLower()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
}
#endif

}  // namespace
