#pragma once

#include "commands/framework/zucommand.h"

class ZuPDFDocumentView;

// The document-view commands on the document's text: the search for the text of the ribbon's
// search box (203000 focus the box, 203001 next, 203002 previous, 203003 reset), copying the
// selected text (200300) and selecting or deselecting all text (200400, 200401). None of them
// records anything for undo.

class ZuSearchTextCommand : public ZuCommand {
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

class ZuCopySelectedTextToClipboardCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {};
  explicit ZuCopySelectedTextToClipboardCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

class ZuSelectDeselectAllTextCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {};
  ZuSelectDeselectAllTextCommand(ZuCommandContext* p_context, bool p_select);

 protected:
  int exec() override;

 private:
  bool m_select;
};
