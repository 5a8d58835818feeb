/*
 * Shows a document as a centred label with its title and page count, and builds the title text of
 * PDF documents. The label is a snapshot taken in the constructor, while titleText() works the
 * text out anew from the document's state on each call. Requests meant for a real page view are
 * merely counted, stored or declined here.
 */
#include "mainwindow/zuplaindocumentview.h"

#include <QLabel>
#include <QVBoxLayout>

#include "model/zupdfdocument.h"

ZuPlainDocumentView::ZuPlainDocumentView(QWidget* p_parent,
                                         ZuPDFDocument* p_document,
                                         ZuCommandManager* p_parentManager)
    : ZuDocumentView(p_parent, p_document, p_parentManager) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0xe8, 0xe8, 0xe8));
  setPalette(palette);
  m_label = new QLabel(this);
  m_label->setAlignment(Qt::AlignCenter);
  // A long path must not widen the window.
  m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_label->setWordWrap(true);
  m_label->setFocusPolicy(Qt::ClickFocus);
  const int pages = p_document ? p_document->pageCount() : 0;
  // tr() puts in the page count before arg() inserts the title, so a "%n" within a path stays
  // untouched.
  m_label->setText(tr("%1\n%n page(s)", nullptr, pages).arg(titleText(true, false, true)));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_label);
  setFocusPolicy(Qt::ClickFocus);
}

QString ZuPlainDocumentView::pdfTitleText(const ZuPDFDocument* p_document,
                                          bool p_fullPath,
                                          bool p_modifiedMark,
                                          bool p_readOnlyMark) {
  QString name = tr("Unnamed");
  QString suffix;
  if (p_document && !p_document->title().isEmpty())
    name = p_document->title();
  // A file path outranks the title, which in turn outranks "Unnamed"; the read-only mark is
  // considered only when there is a path.
  if (p_document && !p_document->filePath().isEmpty()) {
    const QString path = p_document->filePath();
    if (p_readOnlyMark && p_document->isOpenedInPlace())
      suffix += QStringLiteral(" (") + tr("READ ONLY") + QStringLiteral(")");
    if (p_fullPath) {
      name = path;
    } else {
      // The later separator of either style wins: "C:\a/b.pdf" has them at 2 and 4, so the name
      // starts at 5. With neither, -1 + 1 keeps the whole string.
      const int slash =
          qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
      const QString file = path.mid(slash + 1);
      const int dot = file.lastIndexOf(QLatin1Char('.'));
      // The two-argument arg() fills both places in one pass, so a "%2" in the file name is not
      // replaced. A name without a dot gains one: "notes" becomes "notes."
      name = dot < 0 ? file + QLatin1Char('.')
                     : QStringLiteral("%1.%2").arg(file.left(dot), file.mid(dot + 1));
    }
  }
  if (p_modifiedMark && p_document && p_document->isModified())
    suffix += QStringLiteral("*");
  return name + suffix;
}

QString ZuPlainDocumentView::titleText(bool p_fullPath,
                                       bool p_modifiedMark,
                                       bool p_readOnlyMark) const {
  return pdfTitleText(pdfDocument(), p_fullPath, p_modifiedMark, p_readOnlyMark);
}

void ZuPlainDocumentView::finishPendingEditing() {
  ++m_finishCount;
}

ZuPDFDocument* ZuPlainDocumentView::pdfDocument() const {
  // Gives null for a missing document as well as for another type; pdfTitleText() accepts that.
  return qobject_cast<ZuPDFDocument*>(document());
}

void ZuPlainDocumentView::detachAllProperties() {
  ++m_detachCount;
}

void ZuPlainDocumentView::updateViews(bool, bool) {
  update();
}

bool ZuPlainDocumentView::pasteAt(const QPoint&, const QMimeData*, int) {
  return false;
}
