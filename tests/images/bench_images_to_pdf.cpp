// A new document from 100 JPEG photographs with JPEG storage (the files pass through): the
// time to read the files, the raw engine's time to put the same bytes on 100 pages, and the
// dialog's time, with the longest the GUI thread went without handling events meanwhile.
//   bench_images_to_pdf [count]

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "images/zuimagesservices.h"
#include "images/zupdfimagesscanstopdfwidget.h"
#include "model/zupdflibrary.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"

namespace {

int readBlock(void* p_param,
              unsigned long p_position,
              unsigned char* p_buffer,
              unsigned long p_size) {
  const QByteArray* bytes = static_cast<const QByteArray*>(p_param);
  if (p_position + p_size > static_cast<unsigned long>(bytes->size()))
    return 0;
  std::memcpy(p_buffer, bytes->constData() + p_position, p_size);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  const int count = argc > 1 ? std::atoi(argv[1]) : 100;
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuPDFViewServices::setPixelsPerPoint(1.0);
  QTemporaryDir dir;
  QStringList files;
  for (int i = 0; i < count; ++i) {
    QImage photo(2000, 1500, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QColor(40 + i % 200, 120, 200 - i % 150));
    for (int k = 0; k < 60; ++k)
      painter.fillRect((k * 131 + i * 17) % 1900, (k * 97) % 1400, 100, 100,
                       QColor(k * 4, 255 - k * 4, (i * 7) % 255));
    painter.end();
    const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
    photo.save(path, "jpg", 90);
    files << path;
  }

  // Reading the files.
  QElapsedTimer clock;
  clock.start();
  QList<QByteArray> contents;
  qint64 bytes = 0;
  for (const QString& path : files) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    contents << file.readAll();
    bytes += contents.last().size();
  }
  const double readMs = clock.nsecsElapsed() / 1e6;

  // The raw engine: a new document, one page per photograph, the bytes loaded inline.
  clock.restart();
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT document = FPDF_CreateNewDocument();
    for (int i = 0; i < count; ++i) {
      FPDF_PAGE page = FPDFPage_New(document, i, 1500, 1125);
      FPDF_PAGEOBJECT object = FPDFPageObj_NewImageObj(document);
      FPDF_FILEACCESS access{static_cast<unsigned long>(contents[i].size()), &readBlock,
                             const_cast<QByteArray*>(&contents[i])};
      FPDFImageObj_LoadJpegFileInline(nullptr, 0, object, &access);
      FPDFImageObj_SetMatrix(object, 1500, 0, 0, 1125, 0, 0);
      FPDFPage_InsertObject(page, object, 0);
      FPDFPage_GenerateContent(page, 1);
      FPDF_ClosePage(page);
    }
    FPDF_CloseDocument(document);
  }
  const double engineMs = clock.nsecsElapsed() / 1e6;

  // The dialog's creation (without the tab, which needs the main window: its failure box is
  // answered at once and not timed).
  ZuPDFImagesScansToPDFWidget widget(nullptr, nullptr, false);
  for (const QString& path : files)
    widget.addImageFile(path, nullptr);
  widget.imageJPEGCompressCheckBox->setChecked(true);
  qint64 longestGapNs = 0;
  QElapsedTimer gap;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&]() {
    longestGapNs = qMax(longestGapNs, gap.nsecsElapsed());
    gap.restart();
  });
  QTimer boxCloser;
  double createMs = 0;
  QObject::connect(&boxCloser, &QTimer::timeout, [&]() {
    if (auto* box = qobject_cast<ZuMessageBox*>(QApplication::activeModalWidget())) {
      if (createMs == 0)
        createMs = clock.nsecsElapsed() / 1e6;
      box->onOkButtonClicked();
    }
  });
  boxCloser.start(1);
  ticker.start(1);
  gap.start();
  clock.restart();
  widget.createDocument();
  ticker.stop();
  std::printf("photos: %d, %.1f MB\n", count, bytes / 1048576.0);
  std::printf("reading the files:          %8.1f ms\n", readMs);
  std::printf("raw engine (bytes inline):  %8.1f ms\n", engineMs);
  std::printf("new document from images:   %8.1f ms (%.2f x reading)\n", createMs,
              createMs / readMs);
  std::printf("longest GUI stall:          %8.1f ms\n", longestGapNs / 1e6);
  ZuPDFLibrary::instance()->stop();
  return 0;
}
