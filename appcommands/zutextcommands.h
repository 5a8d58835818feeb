#pragma once

#include "commands/framework/zucommand.h"

class ZuPDFDocumentView;

// The document-view commands on the document's text: the search for the text of the ribbon's
// search box (203000 focus the box, 203001 next, 203002 previous, 203003 reset), copying the
// selected text (200300) and selecting or deselecting all text (200400, 200401). None of them
// records anything for undo.

// What the commands below share: the argument record of the command's own kind and a document
// view as the context.
class ZuTextViewCommand : public ZuCommand {
 protected:
  using ZuCommand::ZuCommand;

  // The document view to work on, or null with |*p_result| the command's answer: wrong
  // arguments when a record of another kind than T was passed, wrong context without a view.
  template <typename T>
  ZuPDFDocumentView* checkedView(int* p_result) const;
};

class ZuSearchTextCommand : public ZuTextViewCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {};
  ZuSearchTextCommand(ZuCommandContext* p_context, int p_variant);

 protected:
  int exec() override;

 private:
  int search(ZuPDFDocumentView* p_view, bool p_forward);
  int m_variant;
};

class ZuCopySelectedTextToClipboardCommand : public ZuTextViewCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {};
  explicit ZuCopySelectedTextToClipboardCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

class ZuSelectDeselectAllTextCommand : public ZuTextViewCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {};
  ZuSelectDeselectAllTextCommand(ZuCommandContext* p_context, bool p_select);

 protected:
  int exec() override;

 private:
  bool m_select;
};
