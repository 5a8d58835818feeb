#pragma once

#include <functional>
#include <memory>

#include "commands/framework/zucommand.h"
#include "view/zupdfdocumentview.h"

// The first steps of a document view command that takes arguments: the arguments given to
// the command must be its own (|ArgumentsT|), or, when none were given, they are read from the
// command data by |p_fromData|; the context must be a document view. Then |p_run| does the
// command's work with them and answers the result.
template <typename ArgumentsT>
int zuRunDocumentViewCommand(
    ZuCommand* p_command,
    const std::function<void(ArgumentsT*)>& p_fromData,
    const std::function<int(const ArgumentsT&, ZuPDFDocumentView*)>& p_run) {
  std::unique_ptr<ArgumentsT> temporary;
  ArgumentsT* arguments = nullptr;
  if (p_command->arguments()) {
    arguments = dynamic_cast<ArgumentsT*>(p_command->arguments());
    if (!arguments)
      return ZuCommandResult::WrongArguments;
  } else {
    temporary = std::make_unique<ArgumentsT>();
    p_fromData(temporary.get());
    arguments = temporary.get();
  }
  auto* view = dynamic_cast<ZuPDFDocumentView*>(p_command->context());
  if (!view)
    return ZuCommandResult::WrongContext;
  return p_run(*arguments, view);
}
