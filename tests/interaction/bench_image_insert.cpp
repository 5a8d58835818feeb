// Not a test: the time the image tool needs to place a 24-megapixel JPEG, beside the time the
// layer alone needs to read the same file into an image object, from the same run.
//   bench_image_insert

#include "fpdf_doc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstring>

#include "fpdf_edit.h"
#include "interaction/zupdfimagetool.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "tests/interaction/interaction_test_util.h"

namespace {

int readBlock(void* p_param,
              unsigned long p_position,
              unsigned char* p_buffer,
              unsigned long p_size) {
  const QByteArray* data = static_cast<const QByteArray*>(p_param);
  if (p_position + p_size > static_cast<unsigned long>(data->size()))
    return 0;
  std::memcpy(p_buffer, data->constData() + p_position, p_size);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  QTextStream out(stdout);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("photo.jpg"));
  {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    image.save(path, "JPG", 85);
  }
  const int rounds = 5;
  double engine = 0, tool = 0;
  for (int round = 0; round < rounds; ++round) {
    interactiontest::Tab tab(1);
    // The layer alone: read the file, make an image object of it.
    QElapsedTimer timer;
    timer.start();
    {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      const QByteArray data = file.readAll();
      const ZuEngineLock lock;
      FPDF_PAGEOBJECT object = FPDFPageObj_NewImageObj(tab.handle());
      FPDF_FILEACCESS access{};
      access.m_FileLen = static_cast<unsigned long>(data.size());
      access.m_GetBlock = &readBlock;
      access.m_Param = const_cast<QByteArray*>(&data);
      FPDFImageObj_LoadJpegFileInline(nullptr, 0, object, &access);
      FPDFPageObj_Destroy(object);
    }
    engine += timer.nsecsElapsed() / 1e6;
    // The tool: check, read, place, mark, record and write the page content.
    ZuPDFImageTool::setFileChooser([path](QWidget*) { return path; });
    tab.activateTool(ZuPDFToolId::Image);
    const QPoint at = tab.at(0, {300, 400});
    timer.restart();
    tab.click(at);
    tool += timer.nsecsElapsed() / 1e6;
    ZuPDFImageTool::setFileChooser(nullptr);
  }
  out << "24-megapixel JPEG (" << QFile(path).size() / 1024 << " KiB), mean of " << rounds
      << " rounds\n"
      << "  layer reads the file into an image object: " << engine / rounds << " ms\n"
      << "  image tool places it on the page:          " << tool / rounds << " ms\n"
      << "  ratio: " << tool / engine << " (goal below 1.2)\n";
  ZuPDFLibrary::instance()->stop();
  return 0;
}
