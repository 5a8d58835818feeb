#pragma once

class QWidget;
class ZuPDFPrintSettings;
class ZuPDFPrintSource;

// One print of a document view, as the print command runs it: the print dialog (with an
// optional preset, and printing at once when asked), then the print job on its thread with
// its progress window, all while views are kept from rendering and scripts from running.
// A job the printer refuses or loses ends with a message naming the printer.
// Returns true when a job ran to its end.
bool ZuRunPrint(QWidget* p_mainWindow,
                const ZuPDFPrintSource* p_view,
                const ZuPDFPrintSettings* p_preset,
                bool p_printImmediately);
