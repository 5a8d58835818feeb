// Document-wide texts as the program's text box editor sets them, for the road tests.

#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "commands/undo/zuundoredohistoryentry.h"
#include "interaction/zupdfdocumentwidetextundoredocmds.h"
#include "model/zupdfdocumentprivatedata.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentview.h"

namespace programtest {

// Gives the document-wide text new text, as the text box's editor does, recorded as an undo
// step of the view; in |p_face| when given, else in its face or the standard Helvetica.
inline void setDocumentWideText(ZuPDFDocumentView* p_view,
                                ZuPDFDocumentPrivateData::TextDocument* p_record,
                                const QString& p_text,
                                double p_size,
                                double p_opacity,
                                const ZuFTFontDBFace* p_face = nullptr) {
  ZuTextDocument text;
  text.fromByteArray(p_record->content(), true, 0);
  ZuTextCharFormat format = text.firstCharFormat();
  ZuFTLibrary* library = ZuFTLibrary::instance();
  if (p_face)
    format.setFontFace(library->face(p_face, true));
  else if (!format.fontFace())
    format.setFontFace(library->face(library->database()->faceById(4), true));
  format.setSize(p_size);
  format.setOpacity(p_opacity);
  text.setDefaultCharFormat(format);
  text.setPlainText(p_text);
  text.setCharFormatForAll(format);
  auto* command = new ZuPDFDocumentWideTextEditContentUndoRedoCmd(p_record->kind);
  command->setBefore(p_record);
  p_record->setContent(text.toByteArray(true));
  bool changed = false;
  command->setAfter(p_record, &changed);
  ASSERT_TRUE(changed);
  auto* entry = new ZuUndoRedoHistoryEntry();
  entry->addCmd(command);
  p_view->pushUndoRedoCmd(entry);
}

}  // namespace programtest
