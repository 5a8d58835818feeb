#pragma once

#include <QPair>
#include <QString>

#include "appcommands/zuapplicationcommands.h"
#include "mainwindow/zumainwidgetcommands.h"

class ZuMainWidget;
class ZuProgressReportInterface;
class ZuPDFDocumentView;

// Opens PDF files into new tabs (100 the paths of its arguments, 101 asks for files first):
// a file open already only gets its tab activated; an encrypted file asks for its password as
// often as needed; every file that failed is named once in one table at the end.
class ZuOpenPDFDocumentsCommand : public ZuMainWidgetCommandBase {
  Q_OBJECT

 public:
  using Arguments = ZuOpenDocumentsArguments;

  ZuOpenPDFDocumentsCommand(ZuMainWidget* p_mainWidget, bool p_ask);

  // Shows the destination of a go-to action of another document in the view's document.
  static void showActionDestination(ZuPDFDocumentView* p_view, void* p_action);
  // The failure table of the message box.
  static QString failureTable(const QList<QPair<QString, QString>>& p_failures);

 protected:
  int exec() override;

 private:
  // Opens one path; true when it was opened. A failure is added to p_failures, a damaged
  // file opened repaired to p_repaired. The long steps of reading the file let events
  // through p_progress.
  bool openPath(ZuMainWidget* p_mainWidget,
                const QString& p_path,
                void* p_action,
                QList<QPair<QString, QString>>* p_failures,
                QStringList* p_repaired,
                ZuProgressReportInterface* p_progress);
};
