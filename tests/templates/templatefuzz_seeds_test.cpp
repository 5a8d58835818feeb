// The seeds of the template files' fuzz target (tools/fuzz.sh): a stamp, a sign and a
// watermark file as the managers write them, each behind the byte that chooses its kind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zupdfwatermarktemplate.h"
#include "text/zutextdocument.h"

namespace {

#ifdef PDFQ_FUZZ_CORPUS_DIR
// A file that can't be opened gives the same empty array as an empty file; the test rejects both
// before it writes a seed.
QByteArray readAll(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// PDFQ_FUZZ_CORPUS_DIR has to be a string literal, since it is joined with "/templates" at compile
// time. A failed ASSERT_TRUE leaves this function but not the test that called it, so the
// remaining seeds are still tried and the test is reported as failed.
void writeSeed(const QString& p_name, char p_kind, const QByteArray& p_file) {
  const QString dir = QStringLiteral(PDFQ_FUZZ_CORPUS_DIR "/templates");
  ASSERT_TRUE(QDir().mkpath(dir));
  QFile seed(dir + QLatin1Char('/') + p_name);
  ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
  // The manager's bytes follow the kind byte unchanged: a signs file of 500 bytes gives a seed of
  // 501 that starts with 1.
  seed.write(QByteArray(1, p_kind) + p_file);
}

TEST(TemplateFuzzSeeds, EveryKindOfFileAsTheManagersWriteIt) {
  QTemporaryDir dir;
  const QString stamps = dir.filePath(QStringLiteral("stamp.tmpl"));
  {
    // Each manager has a block of its own and saves before the block ends, so its file is written
    // when it is read below.
    ZuPDFStampTemplateManager manager(stamps);
    ZuPDFStampTemplate stamp(QStringLiteral("Seen"), 1);
    stamp.setSize(QSizeF(120, 40));
    ZuPDFStampTextItem item;
    item.text = QStringLiteral("Seen $Date$");
    item.position = QPointF(8, 10);
    item.fontSize = 14;
    item.color = QColor(0, 0, 128);
    stamp.setTexts({item});
    ASSERT_TRUE(manager.addUserTemplate(stamp));
    ASSERT_TRUE(manager.saveUserTemplates());
  }
  const QString signs = dir.filePath(QStringLiteral("signs.tmpl"));
  {
    ZuPDFSignTemplateManager manager(signs);
    auto* drawn = new ZuPDFVectorSignTemplate();
    drawn->setName(QStringLiteral("Drawn"));
    drawn->setStrokes({{{10, 80}, {60, 20}, {110, 80}}, {{20, 50}, {190, 50}}});
    ASSERT_TRUE(manager.addTemplate(drawn));
    auto* typed = new ZuPDFTextSignTemplate();
    typed->setName(QStringLiteral("Typed"));
    typed->setText(QStringLiteral("A. Writer"));
    ASSERT_TRUE(manager.addTemplate(typed));
    auto* picture = new ZuPDFImageSignTemplate();
    picture->setName(QStringLiteral("Picture"));
    // No sign.png is made in this folder: the path leads to a picture that isn't there, and the
    // size is set by hand.
    picture->setImagePath(dir.filePath(QStringLiteral("sign.png")));
    picture->setImageSize(QSize(40, 20));
    ASSERT_TRUE(manager.addTemplate(picture));
    ASSERT_TRUE(manager.saveIfModified());
  }
  const QString watermarks = dir.filePath(QStringLiteral("watermark.tmpl"));
  {
    ZuPDFWatermarkTemplateManager manager(watermarks);
    ZuPDFDocumentPrivateData::WatermarkTextDocument watermark;
    ZuTextDocument text;
    text.setSizeMode(1);
    text.setPlainText(QStringLiteral("Copy"));
    text.layout(true);
    watermark.setContent(text.toByteArray(true));
    watermark.setRotation(45);
    watermark.setFrameSize(QSizeF(200, 60));
    ASSERT_TRUE(manager.addUserTemplate(QStringLiteral("Copy"), &watermark));
    ASSERT_TRUE(manager.saveIfModified());
  }
  // All three files are checked before the first seed is written, so a manager that saved nothing
  // can't leave a seed made of the kind byte alone.
  for (const QString& path : {stamps, signs, watermarks})
    ASSERT_FALSE(readAll(path).isEmpty()) << path.toStdString();
  writeSeed(QStringLiteral("stamp"), 0, readAll(stamps));
  writeSeed(QStringLiteral("signs"), 1, readAll(signs));
  writeSeed(QStringLiteral("watermark"), 2, readAll(watermarks));
}
#endif

}  // namespace
