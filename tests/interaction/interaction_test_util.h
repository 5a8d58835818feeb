// A document tab with the real tools, interaction manager and pop-ups, driven through its
// single view's input, and readers of the annotations it makes.

#pragma once

#include "fpdf_doc.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "commands/framework/zucommandmanager.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentviewparts.h"

class QWidget;
class ZuChangeReport;
class ZuPDFCommentInteractable;
class ZuPDFCommentPopupManager;
class ZuPDFDocument;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentView;
class ZuPDFInteractionManager;
class ZuPDFToolManager;

namespace interactiontest {

// Counts the change reports that reach the side panels, by kind.
class ReportLog {
 public:
  void clear() { kinds.clear(); }
  int count(int p_kind) const { return kinds.count(p_kind); }
  QList<int> kinds;
};

class Tab {
 public:
  // Opens a document of |p_pages| pages (or the file at |p_path|) in a shown document view.
  explicit Tab(int p_pages = 2, const QString& p_path = QString());
  ~Tab();

  ZuPDFDocumentView* view() const { return m_view.get(); }
  ZuPDFDocumentSingleView* single() const;
  ZuPDFToolManager* tools() const;
  ZuPDFInteractionManager* interaction() const;
  ZuPDFCommentPopupManager* popups() const;
  ZuPDFDocument* document() const;
  FPDF_DOCUMENT handle() const;
  ZuCommandManager& root() { return m_root; }
  ReportLog& reports() { return m_reports; }
  int historySize() const;
  QString path() const { return m_path; }

  // Runs the tool's activation command.
  void activateTool(int p_toolId);
  // The widget point of a point in PDF space of the page.
  QPoint at(int p_page, const QPointF& p_pdfPoint) const;
  void press(const QPoint& p_pos,
             Qt::KeyboardModifiers p_modifiers = Qt::NoModifier,
             Qt::MouseButton p_button = Qt::LeftButton);
  void move(const QPoint& p_pos,
            Qt::MouseButtons p_buttons = Qt::LeftButton,
            Qt::KeyboardModifiers p_modifiers = Qt::NoModifier);
  void release(const QPoint& p_pos, Qt::MouseButton p_button = Qt::LeftButton);
  void doubleClick(const QPoint& p_pos);
  void click(const QPoint& p_pos, Qt::KeyboardModifiers p_modifiers = Qt::NoModifier);
  // Press, a few moves with the button held, release.
  void drag(const QPoint& p_from,
            const QPoint& p_to,
            Qt::KeyboardModifiers p_modifiers = Qt::NoModifier);
  void key(int p_key, const QString& p_text = QString());
  void type(const QString& p_text);

  // The annotations of the page, of the subtype (-1 all), in Annots order.
  QList<FPDF_ZU_ANNOTATION> annotations(int p_page, int p_subtype = -1) const;
  // The annotation of the current interactable; null without one.
  FPDF_ZU_ANNOTATION currentAnnotation() const;
  QList<FPDF_ZU_ANNOTATION> selectedAnnotations() const;

 private:
  void record(const ZuChangeReport* p_report);
  QTemporaryDir m_dir;
  QString m_path;
  ZuSettings m_settings;
  ZuCommandManager m_root;
  std::unique_ptr<ZuPDFDocumentView> m_view;
  ReportLog m_reports;
};

// Readers under the engine lock.
FS_RECTF rectOf(FPDF_ZU_ANNOTATION p_annotation);
QString appearanceOf(FPDF_ZU_ANNOTATION p_annotation);
QColor strokeColorOf(FPDF_ZU_ANNOTATION p_annotation);
int idOf(FPDF_ZU_ANNOTATION p_annotation);
int strokeCountOf(FPDF_ZU_ANNOTATION p_annotation);
bool sameRect(const FS_RECTF& p_a, const FS_RECTF& p_b, double p_tolerance = 1e-3);

}  // namespace interactiontest
