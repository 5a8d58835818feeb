#pragma once

class QWidget;
class ZuProgressReportInterface;

// The font library's steps of the program's start and shut-down, as the program registers
// them: the library starts with the standard faces, scans the font files on a worker thread
// and hands its database to the font lists and the rich-text layout to the document model;
// the font inspector is the content of its command's window.
namespace ZuFTStartup {
bool startFontLibrary(ZuProgressReportInterface* p_progress);
void stopFontLibrary();
QWidget* createFontInspector(QWidget* p_parent);
}  // namespace ZuFTStartup
