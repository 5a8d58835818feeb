#pragma once

#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class ZuMainWidget;
class ZuPDFDocument;
class ZuPDFDocumentView;
class ZuPDFFormEnvironment;

// What the application and document-setting commands use of the parts of the program that
// come later or sit beside them: dialogs of other folders, the recent-files list, the
// converter. Each is a plain function set once at start-up; until it is set the fallback
// named beside it serves.
struct ZuAppCommandServices {
  // The platform's file dialogs (fallback: QFileDialog).
  std::function<QStringList(QWidget* p_parent, const QString& p_filter)> getOpenFileNames;
  std::function<QString(QWidget* p_parent,
                        const QString& p_caption,
                        const QString& p_proposed,
                        const QString& p_filter)>
      getSaveFileName;
  // Moves the path to the front of the recent files (fallback: nothing is kept).
  std::function<void(const QString& p_path)> addRecentFile;
  // A new form-fill environment for a document that a view will show (fallback: none).
  std::function<ZuPDFFormEnvironment*()> createFormEnvironment;
  // The new-pages dialog of a new document: false when cancelled (fallback: cancelled).
  std::function<bool(QWidget* p_parent, QString* p_title, QSizeF* p_size, int* p_count)>
      execNewDocumentDialog;
  // The new document from images (or scans) window (fallback: nothing).
  std::function<void(ZuMainWidget* p_mainWidget, bool p_scans)> execImagesToPDFDialog;
  // A file of the program's temporary folder (fallback: the system's temporary folder).
  std::function<QString(const QString& p_name)> tempFilePath;
  // The converter's export and import; false when it failed (install() sets the converter
  // helper's; without them the commands fail).
  std::function<bool(ZuPDFDocument* p_document,
                     ZuPDFDocumentView* p_view,
                     int p_format,
                     ZuMainWidget* p_mainWidget)>
      exportDocument;
  std::function<
      bool(int p_format, ZuMainWidget* p_mainWidget, bool p_hasPath, const QString& p_path)>
      importDocument;
  // The split-and-merge and file-size-reduction tool windows, modal (fallback: nothing).
  std::function<void(QWidget* p_parentWindow)> execSplitMergeTool;
  std::function<void(QWidget* p_parentWindow)> execFileSizeReduceTool;
  // Window contents: the about box and the font inspector (fallback: an empty widget).
  std::function<QWidget*(QWidget* p_parent)> createAboutWidget;
  std::function<QWidget*(QWidget* p_parent)> createFontInspector;
  // Opens the FAQ link of the current language in the browser (fallback: nothing).
  std::function<void()> openHelpWebsite;
  // The image the active snapshot tool holds; a null image when the active tool is none.
  std::function<QImage(ZuPDFDocumentView* p_view, bool* p_isSnapshotTool)> snapshotImage;
  // The table-of-contents generator: -1 when it found no headline, 1 when the document was
  // closed meanwhile, else runs its dialog and returns 0 (fallback: no headline).
  std::function<int(ZuPDFDocumentView* p_view)> generateTableOfContents;
  // Sets the headline level of the view's TOC headline formatting; false without one.
  std::function<bool(ZuPDFDocumentView* p_view, int p_level)> setHeadlineTag;

  static ZuAppCommandServices& instance();

  // Registers the commands with the main widget and the document views, the page undo
  // commands' target over the document view and the print source; called once at start-up.
  static void install();
};
