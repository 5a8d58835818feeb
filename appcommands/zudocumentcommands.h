#pragma once

#include <QList>

class ZuCommand;
class ZuPDFDocumentView;

namespace ZuDocumentCommands {

// The document commands of this folder for one view, with the view as context: the comment
// formatting commands (the line ending command twice, for the start and the end).
QList<ZuCommand*> create(ZuPDFDocumentView* p_view);

// Makes every document view register them, beside what the view's command factory made
// before. Called once at start-up.
void install();

}  // namespace ZuDocumentCommands
