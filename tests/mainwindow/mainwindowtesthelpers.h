#pragma once

#include <QApplication>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

#include "commands/framework/zucommand.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zuplaindocumentview.h"
#include "tests/common/messageboxanswer.h"
#include "tests/pdf/common/test_pdf.h"
#include "widgets/kit/zumessagebox.h"

namespace mwtest {

// The id every test view registers on its own manager, so that a look-up from the root shows
// which view's commands answer.
constexpr int kProbeCommandId = 200300;

// A command that records the view whose manager holds it.
class ProbeCommand : public ZuCommand {
 public:
  ProbeCommand(ZuDocumentView* p_view, ZuCommandContext* p_context)
      : ZuCommand(kProbeCommandId, p_context), m_view(p_view) {}
  static ZuDocumentView* lastRun;

 protected:
  int exec() override {
    lastRun = m_view;
    return ZuCommandResult::Done;
  }

 private:
  ZuDocumentView* m_view;
};

// The plain PDF view with the probe command and hooks that count their calls.
class ProbeView : public ZuPlainDocumentView {
 public:
  ProbeView(ZuPDFDocument* p_document, ZuCommandManager* p_parent)
      : ZuPlainDocumentView(nullptr, p_document, p_parent) {
    commandManager()->registerCommand(new ProbeCommand(this, this));
  }
  void onActivated() override { ++activated; }
  void onDeactivated() override { ++deactivated; }
  void afterFirstShown() override { ++firstShown; }
  void setFullScreenMode(bool p_on) override { fullScreen = p_on; }
  int activeViewRotation() const override { return rotation; }
  void relayoutViews() override { ++relayouts; }
  void clearUndoRedoHistory() override { ++historyClears; }
  void refreshQuickAccess() override { ++quickAccessRefreshes; }
  // Takes the paste when the position lies inside the view, as a single view would.
  bool pasteAt(const QPoint& p_globalPos, const QMimeData* p_data, int p_toolId) override {
    if (!rect().contains(mapFromGlobal(p_globalPos)))
      return false;
    pastedTool = p_toolId;
    pastedUrls = p_data->urls();
    pastedText = p_data->text();
    return true;
  }

  int activated = 0;
  int deactivated = 0;
  int firstShown = 0;
  bool fullScreen = false;
  int rotation = 0;
  int relayouts = 0;
  int historyClears = 0;
  int quickAccessRefreshes = 0;
  int pastedTool = -1;
  QList<QUrl> pastedUrls;
  QString pastedText;
};

// Runs the probe from the root and tells which view answered (null when none).
ZuDocumentView* viewAnsweringProbe(ZuCommandManager* p_root);

// PDF files of a test in a temporary folder.
class PdfFiles {
 public:
  // Writes a document of p_pages pages named p_name and returns its path.
  QString write(const QString& p_name, int p_pages = 1);
  QString path(const QString& p_name) const;

 private:
  testpdf::TempDir m_dir;
};

using boxtest::answerNextMessageBox;

// Lets deferred deletes and queued calls run.
void settle(int p_ms = 0);

}  // namespace mwtest
