#pragma once

#include "commands/framework/zucommand.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zupdfdocumentviewinterface.h"

class QLabel;

// The view a PDF document gets while no page view is registered: it names the document and
// its page count, and answers the main window's questions about the document.
class ZuPlainDocumentView : public ZuDocumentView,
                            public ZuCommandContext,
                            public ZuPDFDocumentViewInterface {
  Q_OBJECT

 public:
  ZuPlainDocumentView(QWidget* p_parent,
                      ZuPDFDocument* p_document,
                      ZuCommandManager* p_parentManager);

  QString titleText(bool p_fullPath, bool p_modifiedMark, bool p_readOnlyMark) const override;
  void finishPendingEditing() override;

  ZuPDFDocumentView* pdfDocumentView() override { return nullptr; }
  ZuPDFDocument* pdfDocument() const override;
  void detachAllProperties() override;
  void updateViews(bool p_contentChanged, bool p_repaint) override;
  void refreshQuickAccess() override {}
  void relayoutViews() override {}
  void clearUndoRedoHistory() override {}
  int activeViewRotation() const override { return 0; }
  void setActiveTool(int p_toolId) override { m_activeTool = p_toolId; }
  bool pasteAt(const QPoint& p_globalPos, const QMimeData* p_data, int p_toolId) override;

  int activeTool() const { return m_activeTool; }
  int finishPendingEditingCount() const { return m_finishCount; }
  int detachCount() const { return m_detachCount; }

  // The title text rules of a PDF view, for any PDF document (null gives "Unnamed").
  static QString pdfTitleText(const ZuPDFDocument* p_document,
                              bool p_fullPath,
                              bool p_modifiedMark,
                              bool p_readOnlyMark);

 private:
  QLabel* m_label = nullptr;
  int m_activeTool = 0;
  int m_finishCount = 0;
  int m_detachCount = 0;
};
