// Documents, a document-view stand-in and settings for the view tests.

#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <vector>

#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfdocumentsingleviewbase.h"
#include "view/zupdfdocumentviewhost.h"
#include "view/zupdfviewinputhandler.h"

class QWidget;
class ZuPDFDocument;

namespace viewtest {

// One page of a test document: its MediaBox size, /Rotate in degrees and an optional CropBox
// ("[l b r t]", empty for none).
struct PageSpec {
  double width;
  double height;
  int rotate;
  std::string cropBox;
};

// The seven pages of mixed sizes and rotations the layout and navigation tables use.
const std::vector<PageSpec>& mixedPages();

// A document of the given pages, each with a filled rectangle, a stroke and text.
std::string Document(const std::vector<PageSpec>& p_pages);

// Writes |p_pdf| into a temporary folder and opens it; the folder lives as long as the holder.
struct OpenDocument {
  testpdf::TempDir dir;
  std::unique_ptr<ZuPDFDocument> document;
  explicit OpenDocument(const std::string& p_pdf);
  ~OpenDocument();
};

// A document view that only holds a document, an active tool and comment pop-ups.
class Host : public ZuPDFDocumentViewHost {
 public:
  explicit Host(ZuPDFDocument* p_document) : m_document(p_document) {}
  ZuPDFDocument* pdfDocument() const override { return m_document; }
  ZuPDFViewInputHandler* activeToolHandler() const override { return tool; }
  bool isHandToolActive() const override { return handTool; }
  ZuPDFViewInputHandler* commentPopupHandler() const override { return popups; }
  bool askActionPermission(QWidget*, ZuPDFActionPermission p_kind, const QString& p_text) override {
    permissionKinds.append(static_cast<int>(p_kind));
    permissionTexts.append(p_text);
    return allowActions;
  }

  ZuPDFViewInputHandler* tool = nullptr;
  ZuPDFViewInputHandler* popups = nullptr;
  bool handTool = false;
  bool allowActions = true;
  QList<int> permissionKinds;
  QStringList permissionTexts;

 private:
  ZuPDFDocument* m_document;
};

// A plain single view whose state a test sets directly.
class PlainView : public ZuPDFDocumentSingleViewBase {
 public:
  using ZuPDFDocumentSingleViewBase::markAllDirty;
  using ZuPDFDocumentSingleViewBase::ZuPDFDocumentSingleViewBase;
  void set(int p_mode,
           int p_rotation,
           double p_zoom,
           QPointF p_scroll = QPointF(),
           int p_actual = 0);
  // What the view shows now, painted into an image.
  QImage shot();
};

// Sets settings keys for one test and puts the old values back afterwards.
class SettingsScope {
 public:
  SettingsScope() = default;
  ~SettingsScope();
  void set(const QString& p_key, const QVariant& p_value);

 private:
  QList<QPair<QString, QVariant>> m_old;
};

// Resizes and shows the widget, so that it gets its resize event at once.
void showSized(QWidget* p_widget, int p_width, int p_height);

// The largest difference of one colour channel between two images of the same size, after
// converting both to ARGB32; -1 when the sizes differ.
int maxChannelDifference(const QImage& p_a, const QImage& p_b);

}  // namespace viewtest
