// PDFQuillmark2: the program's entry. It registers what the start needs of the other parts of
// the program and runs the start, the main window and the shut-down.

#include <memory>

#include "model/zupdflibrary.h"
#include "program/zumainwidgetadapter.h"
#include "services/zuownprograms.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zuprogresswindowchrome.h"

int main(int argc, char* argv[]) {
  // Before anything can start a program: no folder of the search path is the working folder.
  ZuOwnPrograms::keepAbsoluteSearchPath();
  // Nor are settings, plugins, fonts, caches or temporary files looked for there.
  ZuOwnPrograms::keepAbsoluteFolderVariables();
  ZuProgressWindowChrome::install();
  // Every nested modal loop of the kit holds the library's guards.
  ZuWidgetServices::setNestedLoopGuardFactory(
      []() -> std::shared_ptr<void> { return std::make_shared<ZuPDFLibrary::NestedLoopGuards>(); });
  ZuMainWidgetAdapter::registerServices();

  ZuMain program;
  return program.exec(argc, argv);
}
