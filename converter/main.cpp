// The converter program; see zupdfconverter.h.

#include <QGuiApplication>

#include <cstdio>

#include "model/zupdflibrary.h"
#include "services/zuownprograms.h"
#include "zupdfconverter.h"

int main(int argc, char** argv) {
  // LibreOffice and what it starts get a search path without the working folder in it.
  ZuOwnPrograms::keepAbsoluteSearchPath();
  // Nor are settings, plugins, fonts, caches or temporary files looked for there.
  ZuOwnPrograms::keepAbsoluteFolderVariables();
  // Pages are drawn into images; no window is ever shown.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ZuPDFConverter::Request request;
  QString error;
  if (!ZuPDFConverter::parseArguments(app.arguments().mid(1), &request, &error)) {
    std::fprintf(stderr, "ZuPDFConverter: %s\n", qPrintable(error));
    return ZuPDFConverter::exitStatus(ZuPDFConverter::BadCommandLine);
  }
  if (request.inFormat == QLatin1String("PDF") && !ZuPDFLibrary::instance()->start()) {
    std::fprintf(stderr, "ZuPDFConverter: the PDF engine did not start\n");
    return ZuPDFConverter::exitStatus(ZuPDFConverter::ConversionError);
  }
  const int code = ZuPDFConverter::run(request, &error);
  if (code != ZuPDFConverter::Success)
    std::fprintf(stderr, "ZuPDFConverter: %s\n", qPrintable(error));
  if (request.inFormat == QLatin1String("PDF"))
    ZuPDFLibrary::instance()->stop();
  return ZuPDFConverter::exitStatus(code);
}
