#pragma once

#include <QObject>
#include <QString>

#include "services/zuasynctask.h"

class QWidget;
class ZuMainWidget;
class ZuPDFDocument;
class ZuPDFDocumentView;

// Exports the open document to office, text and image formats and imports office and text
// files as new documents, through the converter program ZuPDFConverter beside the program.
class ZuPDFConverterHelper : public QObject {
  Q_OBJECT

 public:
  // The converter's exit codes the commands tell apart, by the numbers the converter exits
  // with. A process hands its parent only the low 8 bits of its status: exitOf() compares
  // on those bits.
  enum class Exit : int {
    Success = 0,
    InputNotOpened = -2999,
    OutputNotCreated = -2998,
    ConversionError = -2997,
    // Any other status: a failure the message gives by its number.
    Other = -1,
  };
  static Exit exitOf(int p_status);

  // Why an export stopped before the converter ran; exportFailureText() gives each its words.
  enum class ExportFailure {
    // No file could be made for the copy of the document that the converter reads.
    NoTemporaryCopy,
    // The copy of the document could not be written; the save's result says why.
    CopyNotSaved,
  };
  static QString exportFailureText(ExportFailure p_failure, const QString& p_cause = QString());

  // Looks for tools/ZuPDFConverter/ZuPDFConverter in the program's own folder, never in the
  // working folder.
  ZuPDFConverterHelper();

  QString converterPath() const { return m_converterPath; }
  void setConverterPath(const QString& p_path) { m_converterPath = p_path; }

  // The formats of the converter. A format's number is what the export and import commands
  // add to their first id, and those ids are stored in settings: the numbers never change.
  enum class Format : int {
    Docx = 0,
    Rtf = 1,
    Txt = 2,
    Xls = 3,
    PageImages = 4,
    DocumentImages = 5,
  };
  // The format of a command's number; false for a number no format has, and with |p_import|
  // for a format that does not import (only DOCX, RTF and TXT do).
  static bool formatOf(int p_number, bool p_import, Format* p_format);
  static QString suffixOf(Format p_format);

  // The export formats by their number. True when the export finished or the user gave it up
  // before the conversion started; false on a failure and for a number no format has.
  bool exportDocument(ZuPDFDocument* p_document,
                      ZuPDFDocumentView* p_view,
                      int p_format,
                      QWidget* p_mainWidget);
  // The import formats by their number. True when a new tab was opened or the file dialog was
  // cancelled; false on a failure and for a number no import format has.
  bool importDocument(int p_format, QWidget* p_mainWidget, bool p_hasPath, const QString& p_path);

  // The converter command lines.
  static QStringList exportArguments(const QString& p_suffix,
                                     bool p_overwrite,
                                     bool p_extractImages,
                                     const QString& p_temporary,
                                     const QString& p_output);
  static QStringList importArguments(const QString& p_suffix,
                                     const QString& p_source,
                                     const QString& p_temporary);
  // The name the save dialog suggests: the file path without ".pdf" (and without a backup
  // number), else the title, with "." and the suffix.
  static QString suggestedName(const QString& p_filePath,
                               const QString& p_title,
                               const QString& p_suffix);
  // The first "tmp.N.pdf.idt" of |p_folder| that doesn't exist (not even as a dangling link)
  // and isn't an open document of |p_mainWidget| (may be null); empty when all are taken.
  static QString freeTemporaryPath(const QString& p_folder, ZuMainWidget* p_mainWidget);

 private:
  void showError(QWidget* p_mainWidget, const QString& p_text) const;

  QString m_converterPath;
};

// Reads the converter's "Progress: N of M page(s) done." lines into progress.
class ZuPDFConverterAsyncTaskProgressImplementation : public ZuAsyncTaskProgressInterface {
  Q_OBJECT

 public:
  void handleStdout(const ZuAsyncTask* p_task, const QString& p_all, const QString& p_new) override;
  // Emits sProgressMade for a progress line; false for any other line.
  bool parseProgressLine(const ZuAsyncTask* p_task, const QString& p_line);
};
