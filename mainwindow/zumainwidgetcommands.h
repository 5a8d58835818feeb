#pragma once

#include <QList>
#include <QStringList>

#include "commands/framework/zucommand.h"

class ZuDocumentView;
class ZuMainWidget;

// Argument record of the open commands 100 and 101: the paths to open and, per path, an
// optional action (an FPDF_ACTION of another document) to run after opening.
class ZuOpenDocumentsArguments : public ZuCommandArguments {
 public:
  QStringList paths;
  QList<void*> actions;
};

// Argument record of the import commands 1500 to 1502: the file to convert.
class ZuImportDocumentArguments : public ZuCommandArguments {
 public:
  QString path;
};

// Argument record of the save commands 204 to 206 (and the path of 201): the view to save.
class ZuSaveDocumentViewArguments : public ZuCommandArguments {
 public:
  ZuDocumentView* view = nullptr;
  QString path;
};

// The ids of the application commands in the order the main widget registers them.
QList<int> zuApplicationCommandIds();

// The main widget's own stand-in for an application command that no later subsystem provides:
// opening by path, saving a view, closing tabs and quitting are served here; the others report
// that there is nothing to do.
class ZuMainWidgetCommand : public ZuCommand {
  Q_OBJECT

 public:
  ZuMainWidgetCommand(int p_id, ZuMainWidget* p_mainWidget);

 protected:
  int exec() override;

 private:
  int save(ZuDocumentView* p_view, bool p_askPath, const QString& p_path);
};
