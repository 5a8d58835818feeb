// PDFQuillmark2: starts the PDF library and stops it again. The application shell and the
// main window build on this entry.

#include <QApplication>
#include <QDebug>

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("PDFQuillmark2"));

  void* platform = ZUPDF_StartV8(0);
  FPDF_LIBRARY_CONFIG config = {};
  config.version = 3;
  config.m_pUserFontPaths = nullptr;
  config.m_pIsolate = nullptr;
  config.m_v8EmbedderSlot = 0;
  config.m_pPlatform = platform;
  FPDF_InitLibraryWithConfig(&config);

  int rc = 0;
  const QStringList files = app.arguments().mid(1);
  for (const QString& file : files) {
    FPDF_DOCUMENT doc = FPDF_LoadDocument(file.toLocal8Bit().constData(), nullptr);
    if (!doc) {
      qWarning().noquote() << "[main] Cannot open" << file << "error" << FPDF_GetLastError();
      rc = 1;
      continue;
    }
    FPDF_CloseDocument(doc);
  }

  FPDF_DestroyLibrary();
  ZUPDF_StopV8(platform);
  return rc;
}
