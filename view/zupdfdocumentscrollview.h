#pragma once

#include <QWidget>

#include "view/zupdfviewtypes.h"

class QScrollBar;
class ZuCommandManager;
class ZuPDFDocumentRulerView;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentViewHost;
class ZuScrollBar;

// One pane of a document tab: a single view framed by its own scroll bars, two split handles
// and three rulers. The bars only pass their actions on to the single view, which keeps the
// scroll position, and are set back from the view after every view change.
class ZuPDFDocumentScrollView : public QWidget {
  Q_OBJECT

 public:
  ZuPDFDocumentScrollView(QWidget* p_parent,
                          ZuPDFDocumentViewHost* p_documentView,
                          ZuCommandManager* p_parentManager);
  ~ZuPDFDocumentScrollView() override;

  ZuPDFDocumentSingleView* singleView() const { return m_singleView; }
  ZuScrollBar* horizontalScrollBar() const { return m_horizontalScrollBar; }
  ZuScrollBar* verticalScrollBar() const { return m_verticalScrollBar; }
  QWidget* horizontalSplitHandle() const { return m_horizontalSplitHandle; }
  QWidget* verticalSplitHandle() const { return m_verticalSplitHandle; }
  ZuPDFDocumentRulerView* ruler(int p_kind) const;

  void setRulersVisible(bool p_on);
  bool areRulersVisible() const { return m_rulersVisible; }
  void setSplitHandlesVisible(bool p_on);
  bool areSplitHandlesVisible() const { return m_splitHandlesEnabled; }
  void updateScrollBars();

 public slots:
  void onVerticalScrollBarSliderActionTriggered(int p_action);
  void onHorizontalScrollBarSliderActionTriggered(int p_action);
  void onHorizontalScrollBarMousePosRelToSliderChanged();
  void onVerticalScrollBarMousePosRelToSliderChanged();
  void onSingleView_ViewChanged(ZuPDFViewChangeCauses p_causes);

 protected:
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;

 private:
  void sliderAction(bool p_horizontal, int p_action);

  ZuPDFDocumentViewHost* m_documentView = nullptr;
  ZuPDFDocumentSingleView* m_singleView = nullptr;
  ZuScrollBar* m_horizontalScrollBar = nullptr;
  QWidget* m_horizontalSplitHandle = nullptr;
  ZuScrollBar* m_verticalScrollBar = nullptr;
  QWidget* m_verticalSplitHandle = nullptr;
  bool m_splitHandlesEnabled = true;
  ZuPDFDocumentRulerView* m_cornerRuler = nullptr;
  ZuPDFDocumentRulerView* m_horizontalRuler = nullptr;
  ZuPDFDocumentRulerView* m_verticalRuler = nullptr;
  bool m_rulersVisible = false;
};
