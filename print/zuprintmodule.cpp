/*
 * Loads the printing library at the first request and passes print calls to the function found in
 * it. One shared result, success or failure, answers later requests, so runPrint can check through
 * load and then call the pointer from the same state.
 */
#include "print/zuprintmodule.h"

#include <QCoreApplication>
#include <QLibrary>

#include "widgets/kit/zumessagebox.h"

namespace ZuPrintModule {

namespace {

QString tr(const char* p_text) {
  return QCoreApplication::translate("ZuPrintModule", p_text);
}

struct Loaded {
  RunPrintFunction runPrint = nullptr;
  QString error;
};

const Loaded& loaded() {
  // A function-local static is initialised once, so a failed load is remembered too.
  static const Loaded result = [] {
    Loaded state;
    // The QLibrary object ends with this lambda, but its destructor doesn't unload the library, so
    // the resolved pointer stays valid.
    QLibrary module(modulePath());
    // Every symbol bound at load: a module that doesn't fit the program fails here, with a
    // message, instead of ending the program at its first call of a missing function.
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
      state.error = module.errorString();
      return state;
    }
    state.runPrint = reinterpret_cast<RunPrintFunction>(module.resolve(kRunPrintFunctionName));
    if (!state.runPrint)
      state.error = module.errorString();
    return state;
  }();
  return result;
}

}  // namespace

QString modulePath() {
  return QCoreApplication::applicationDirPath() +
         QStringLiteral("/../" ZU_LIBDIR_NAME "/pdfquillmark2/libzu_printing.so");
}

bool load(QString* p_error) {
  const Loaded& state = loaded();
  // Also written on success, which clears any text the caller's string held.
  if (p_error)
    *p_error = state.error;
  return state.runPrint != nullptr;
}

bool runPrint(QWidget* p_mainWindow,
              const ZuPDFPrintSource* p_source,
              const ZuPDFPrintSettings* p_preset,
              bool p_printImmediately) {
  QString error;
  if (!load(&error)) {
    ZuMessageBox::showMessage(
        p_mainWindow, tr("Error"),
        tr("Printing is not available: its module could not be loaded. Nothing was printed.") +
            (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error),
        ZuMessageBox::Ok, ZuMessageBox::Error);
    return false;
  }
  return loaded().runPrint(p_mainWindow, p_source, p_preset, p_printImmediately);
}

}  // namespace ZuPrintModule
