// The printing module: what the program loads at its first print (zuprintmodule.h).

#include <type_traits>

#include "print/zupdfprintrun.h"
#include "print/zuprintmodule.h"

extern "C" Q_DECL_EXPORT bool zu_run_print(QWidget* p_mainWindow,
                                           const ZuPDFPrintSource* p_source,
                                           const ZuPDFPrintSettings* p_preset,
                                           bool p_printImmediately) {
  return ZuRunPrint(p_mainWindow, p_source, p_preset, p_printImmediately);
}

// The function's type is the one the program calls it through.
static_assert(std::is_same<decltype(&zu_run_print), ZuPrintModule::RunPrintFunction>::value,
              "zu_run_print has the type the program expects");
