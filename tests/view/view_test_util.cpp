/*
 * Builds small PDF files in memory, opens them from a temporary folder and drives a view whose
 * state is set by hand, so that tests know each page's size and content beforehand. The usual path
 * runs from a list of page specs through PDF bytes and an OpenDocument to a PlainView, whose
 * painted images can then be compared. Settings are reached through one static accessor and
 * outlive a test, which is why SettingsScope writes the old values back.
 */
#include "tests/view/view_test_util.h"

#include <QWidget>
#include <QtGlobal>

#include "model/zupdfdocument.h"
#include "services/zusettings.h"
#include "view/zupdfviewservices.h"

namespace viewtest {

const std::vector<PageSpec>& mixedPages() {
  static const std::vector<PageSpec> pages{
      {612, 792, 0, ""},   {840, 592, 0, ""},   {400, 600, 90, ""}, {300, 300, 0, ""},
      {612, 792, 180, ""}, {500, 700, 270, ""}, {200, 400, 0, ""},
  };
  return pages;
}

std::string Document(const std::vector<PageSpec>& p_pages) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  std::string kids;
  // Objects 1 to 3 are fixed and each page takes two numbers from 10 on, so the third page is
  // object 14 and its content 15.
  int next = 10;
  for (size_t i = 0; i < p_pages.size(); ++i) {
    const PageSpec& spec = p_pages[i];
    const int page = next++;
    const int content = next++;
    kids += std::to_string(page) + " 0 R ";
    const std::string w = std::to_string(static_cast<int>(spec.width));
    const std::string h = std::to_string(static_cast<int>(spec.height));
    std::string entries =
        "/MediaBox [0 0 " + w + " " + h + "] /Rotate " + std::to_string(spec.rotate);
    if (!spec.cropBox.empty())
      entries += " /CropBox " + spec.cropBox;
    b.Object(page, "<< /Type /Page /Parent 2 0 R " + entries +
                       " /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                       std::to_string(content) + " 0 R >>");
    b.Stream(content, "",
             "0.9 0.2 0.1 rg 20 20 120 80 re f\n"
             "0 0 1 RG 3 w 10 " +
                 h + " m " + w +
                 " 10 l S\n"
                 "BT /F1 24 Tf 0 0 0 rg 30 " +
                 std::to_string(static_cast<int>(spec.height) - 60) + " Td (Page " +
                 std::to_string(i + 1) + ") Tj ET\n");
  }
  // Written after the loop because /Kids needs the object number of every page.
  b.Object(2,
           "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_pages.size()) + " >>");
  return b.Build();
}

OpenDocument::OpenDocument(const std::string& p_pdf) {
  const std::string path = dir.File("doc.pdf");
  testpdf::WriteFile(path, p_pdf);
  document.reset(new ZuPDFDocument(QString::fromStdString(path), QString()));
}

// Defined here because the header only names ZuPDFDocument, and deleting it needs the full type.
// The document is destroyed before dir, while its folder still exists.
OpenDocument::~OpenDocument() = default;

SettingsScope::~SettingsScope() {
  // Backwards, because a key may be set twice: if 10 became 20 and then 30, the list holds 10 and
  // 20, and 10 has to be written last.
  for (int i = m_old.size() - 1; i >= 0; --i)
    ZuPDFViewServices::settings()->setValue(m_old[i].first, m_old[i].second);
}

void SettingsScope::set(const QString& p_key, const QVariant& p_value) {
  m_old.append(qMakePair(p_key, ZuPDFViewServices::settings()->value(p_key)));
  ZuPDFViewServices::settings()->setValue(p_key, p_value);
}

void PlainView::set(int p_mode, int p_rotation, double p_zoom, QPointF p_scroll, int p_actual) {
  setViewModeField(p_mode);
  setViewRotationField(p_rotation);
  setZoomField(p_zoom);
  setScrollPositionField(p_scroll);
  setActualPageNrField(p_actual);
  // Comes last, so that what the view derives from these fields is worked out again from all the
  // new values.
  markAllDirty();
}

QImage PlainView::shot() {
  QImage image(size(), QImage::Format_ARGB32);
  // A new QImage has undefined pixels; the fill gives those the view leaves unpainted a fixed
  // value.
  image.fill(Qt::black);
  render(&image);
  return image;
}

void showSized(QWidget* p_widget, int p_width, int p_height) {
  p_widget->resize(p_width, p_height);
  p_widget->show();
}

int maxChannelDifference(const QImage& p_a, const QImage& p_b) {
  if (p_a.size() != p_b.size())
    return -1;
  // One 32-bit layout for both images lets their rows be read as QRgb below.
  const QImage a = p_a.convertToFormat(QImage::Format_ARGB32);
  const QImage b = p_b.convertToFormat(QImage::Format_ARGB32);
  int worst = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      worst = qMax(worst, qAbs(qRed(ra[x]) - qRed(rb[x])));
      worst = qMax(worst, qAbs(qGreen(ra[x]) - qGreen(rb[x])));
      worst = qMax(worst, qAbs(qBlue(ra[x]) - qBlue(rb[x])));
      worst = qMax(worst, qAbs(qAlpha(ra[x]) - qAlpha(rb[x])));
    }
  }
  return worst;
}

}  // namespace viewtest
