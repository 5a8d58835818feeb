#pragma once

#include <QString>

class QWidget;
class ZuPDFPrintSettings;
class ZuPDFPrintSource;

// The printing side (the print dialog, the job, the system's printer dialogs, Qt's print
// support and libcups) lives in a module of its own, libzu_printing.so beside the libraries
// that come with the program, loaded at the first print: the print libraries and the print
// service's client libraries cost the start time of every run, and most runs print nothing.
// Everything that needs a printer goes through here; nothing else loads them.
namespace ZuPrintModule {

// The module's function: one print of |p_source| as ZuRunPrint (zupdfprintrun.h) runs it.
using RunPrintFunction = bool (*)(QWidget* p_mainWindow,
                                  const ZuPDFPrintSource* p_source,
                                  const ZuPDFPrintSettings* p_preset,
                                  bool p_printImmediately);
constexpr char kRunPrintFunctionName[] = "zu_run_print";

// The module's path: in the program's library folder, "../lib/pdfquillmark2" from the program's
// own folder, in the build tree and installed alike.
QString modulePath();

// Loads the module the first time; true when it is there and has its function. A module that
// could not be loaded is not asked for again in this run; |p_error| (if given) gets why.
bool load(QString* p_error = nullptr);

// One print through the module, loading it the first time. When the module can't be loaded, a
// message under |p_mainWindow| says so and nothing is printed. Returns true when a job ran to
// its end.
bool runPrint(QWidget* p_mainWindow,
              const ZuPDFPrintSource* p_source,
              const ZuPDFPrintSettings* p_preset,
              bool p_printImmediately);

}  // namespace ZuPrintModule
