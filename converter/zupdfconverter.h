#pragma once

#include <QString>
#include <QStringList>

// The converter program: turns a PDF into DOCX, RTF, TXT, XLS, page images or the images it
// holds, and DOCX, RTF or TXT files into PDF.
//
//   ZuPDFConverter --in-fmt=PDF --out-fmt=FMT [--overwrite] [--extract-images] IN.pdf OUT
//   ZuPDFConverter --in-fmt=FMT --out-fmt=PDF IN OUT.pdf
//
// It writes "Progress: N of M page(s) done." lines while it works. Page images, text and
// images come from the PDF engine; the office formats from LibreOffice run headless with a
// profile folder of its own, which goes with the run.
namespace ZuPDFConverter {

// Exit codes. A process gives its parent only the low 8 bits of its status, so the program
// ends with exitStatus() of these, and the caller compares the same low bits.
enum Code : int {
  Success = 0,
  InputNotOpened = -2999,
  OutputNotCreated = -2998,
  ConversionError = -2997,
  BadCommandLine = -2996,
};
inline int exitStatus(int p_code) {
  return p_code & 0xFF;
}

struct Request {
  QString inFormat;   // upper case
  QString outFormat;  // upper case
  bool overwrite = false;
  bool extractImages = false;
  QString input;
  QString output;
};

// Reads the command line (without the program name); false with |p_error| set when it is
// not one of the two forms above.
bool parseArguments(const QStringList& p_arguments, Request* p_request, QString* p_error);

// Runs one conversion; a Code. |p_error| gets a line for the standard error output.
int run(const Request& p_request, QString* p_error);

// The LibreOffice program: $ZU_SOFFICE when set (an absolute path), else soffice in an
// absolute folder of the PATH or the system's program folders; empty when none.
QString officeProgram();

}  // namespace ZuPDFConverter
