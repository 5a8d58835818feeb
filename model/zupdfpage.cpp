#include "model/zupdfpage.h"

#include <cmath>

#include "fpdf_annot.h"
#include "fpdf_edit.h"
#include "fpdf_formfill.h"
#include "fpdf_transformpage.h"
#include "fpdfview.h"
#include "model/zupdfbaseprivatedata.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpagetext.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/annot/fpdf_zu_formfill.h"
#include "pdf/doc/fpdf_zu_doc.h"

ZuPDFPage::ZuPDFPage(ZuPDFDocument* p_document,
                     int p_index,
                     double p_width,
                     double p_height,
                     bool p_create)
    : m_document(p_document), m_index(p_index) {
  const ZuEngineLock locker;
  FPDF_DOCUMENT doc = p_document ? p_document->handle() : nullptr;
  bool badArguments = true;
  if (doc && p_index >= 0) {
    if (!p_create) {
      badArguments = false;
      m_page = FPDF_LoadPage(doc, p_index);
    } else if (p_width > 0 && p_height > 0) {
      badArguments = false;
      m_page = FPDFPage_New(doc, p_index, p_width, p_height);
    }
  }
  if (m_page) {
    m_loadState = Loaded;
    if (!p_create)
      p_document->keepPageFonts(m_page);
    readGeometry();
  } else if (badArguments) {
    m_loadState = BadArguments;
  } else {
    m_loadState = FPDF_GetLastError() == FPDF_ERR_PAGE ? PageError : EngineError;
  }
}

ZuPDFPage::~ZuPDFPage() {
  const ZuEngineLock locker;
  if (m_document)
    m_document->forgetPage(this);
  delete m_text;
  m_text = nullptr;
  delete m_privateData;
  m_privateData = nullptr;
  if (m_page)
    FPDF_ClosePage(m_page);
  m_page = nullptr;
  m_loadState = Closed;
}

void ZuPDFPage::handOverTo(ZuPDFPage* p_successor) {
  // Nobody holds this page, so its text has no highlight worth keeping; the document keeps
  // its selection, and the successor's text takes it.
  delete m_text;
  m_text = nullptr;
  p_successor->m_page = m_page;
  p_successor->m_loadState = m_loadState;
  p_successor->m_width = m_width;
  p_successor->m_height = m_height;
  p_successor->m_box = m_box;
  p_successor->m_rotation = m_rotation;
  p_successor->m_formPending = m_formPending;
  p_successor->m_drawnWithoutForm = m_drawnWithoutForm;
  p_successor->m_privateData = m_privateData;
  m_privateData = nullptr;
  m_page = nullptr;
  m_document = nullptr;
  m_loadState = Closed;
}

void ZuPDFPage::closeForDocument() {
  const ZuEngineLock locker;
  delete m_text;
  m_text = nullptr;
  delete m_privateData;
  m_privateData = nullptr;
  if (m_page)
    FPDF_ClosePage(m_page);
  m_page = nullptr;
  m_document = nullptr;
  m_loadState = Closed;
}

double ZuPDFPage::diagonal() const {
  return std::sqrt(m_width * m_width + m_height * m_height);
}

void ZuPDFPage::setRotation(int p_quarterTurns) {
  const ZuEngineLock locker;
  if (!isLoaded())
    return;
  FPDFPage_SetRotation(m_page, p_quarterTurns);
  readGeometry();
}

void ZuPDFPage::writePrivateData() {
  const ZuEngineLock locker;
  if (isLoaded() && m_privateData)
    m_privateData->writeToPdf();
}

namespace {
ZuPDFPage::PrivateDataFactory g_privateDataFactory = nullptr;
}  // namespace

void ZuPDFPage::setPrivateDataFactory(PrivateDataFactory p_factory) {
  g_privateDataFactory = p_factory;
}

ZuPDFBasePrivateData* ZuPDFPage::privateData() {
  const ZuEngineLock locker;
  if (!m_privateData && isLoaded() && g_privateDataFactory && m_document)
    m_privateData = g_privateDataFactory(m_document->handle(), m_page);
  return m_privateData;
}

void ZuPDFPage::readGeometry() {
  const ZuEngineLock locker;
  if (!isLoaded())
    return;
  m_width = FPDF_GetPageWidth(m_page);
  m_height = FPDF_GetPageHeight(m_page);
  int rotation = 0;
  if (FPDFPage_GetRotationEx(m_page, &rotation))
    m_rotation = rotation;
  m_box = QRectF(0, 0, m_width, m_height);
  FS_RECTF rect = {0, 0, static_cast<float>(m_width), static_cast<float>(m_height)};
  if (FPDF_GetPageBoundingBox(m_page, &rect))
    m_box =
        QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top).normalized();
}

QTransform ZuPDFPage::viewTransform(const QPointF& p_origin,
                                    double p_scale,
                                    int p_viewRotation,
                                    bool p_flipY) const {
  QTransform t;
  t.translate(p_origin.x(), p_origin.y());
  const bool turned = p_viewRotation == 1 || p_viewRotation == 3;
  const double w = turned ? p_scale * m_height : p_scale * m_width;
  const double h = turned ? p_scale * m_width : p_scale * m_height;
  t.translate(w / 2, h / 2);
  t.rotate(p_viewRotation * 90.0);
  t.scale(p_scale, -p_scale);
  t.translate(-m_width / 2, -m_height / 2);
  if (m_rotation != 0) {
    const bool pageTurned = m_rotation == 1 || m_rotation == 3;
    const double bw = pageTurned ? m_box.height() : m_box.width();
    const double bh = pageTurned ? m_box.width() : m_box.height();
    t.translate(bw / 2, bh / 2);
    t.rotate(-m_rotation * 90.0);
    t.translate(-m_box.width() / 2, -m_box.height() / 2);
  }
  if (p_flipY) {
    t.scale(1, -1);
    t.translate(0, -m_box.height());
  }
  t.translate(-m_box.left(), -m_box.top());
  return t;
}

QSize ZuPDFPage::fullRenderSize(double p_scale, int p_viewRotation) const {
  const float scale = static_cast<float>(p_scale);
  const int width = static_cast<int>(std::ceil(scale * static_cast<float>(m_width)));
  const int height = static_cast<int>(std::ceil(scale * static_cast<float>(m_height)));
  return (p_viewRotation == 1 || p_viewRotation == 3) ? QSize(height, width) : QSize(width, height);
}

QSize ZuPDFPage::renderSize(double p_scale, int p_viewRotation, const QRectF* p_clip) const {
  const bool clipped = p_clip && p_clip->isValid();
  return clipped ? p_clip->toAlignedRect().size() : fullRenderSize(p_scale, p_viewRotation);
}

bool ZuPDFPage::renderToMemory(uchar* p_bits,
                               int p_bitmapFormat,
                               int p_width,
                               int p_height,
                               int p_stride,
                               double p_scale,
                               int p_viewRotation,
                               const QRectF* p_clip,
                               bool p_annotations,
                               bool p_printing,
                               bool p_grayscale,
                               const ZuPDFFormEnvironment* p_form) const {
  const QSize full = fullRenderSize(p_scale, p_viewRotation);
  const int fullWidth = full.width();
  const int fullHeight = full.height();
  const bool clipped = p_clip && p_clip->isValid();
  const ZuScopedBitmap owned(
      FPDFBitmap_CreateEx(p_width, p_height, p_bitmapFormat, p_bits, p_stride));
  FPDF_BITMAP bitmap = owned.get();
  if (!bitmap)
    return false;
  FPDFBitmap_FillRect(bitmap, 0, 0, p_width, p_height, 0xFFFFFFFF);

  const int x0 = clipped ? -static_cast<int>(std::floor(p_clip->x())) : 0;
  const int y0 = clipped ? -static_cast<int>(std::floor(p_clip->y())) : 0;
  int flags = 0;
  if (p_annotations)
    flags |= FPDF_ANNOT;
  if (p_grayscale)
    flags |= FPDF_GRAYSCALE;
  if (p_printing)
    flags |= FPDF_PRINTING;
  FPDF_RenderPageBitmap(bitmap, m_page, x0, y0, fullWidth, fullHeight, p_viewRotation, flags);

  // A render job may have been made before the document's form environment was replaced
  // (form design rebuilds it): only the environment the document has now is used, read under
  // the engine lock that the replacement takes too.
  if (p_form && m_document && p_form != m_document->formField())
    p_form = m_document->formField();
  FPDF_FORMHANDLE form = p_form ? p_form->formHandle() : nullptr;
  // The form is drawn over pages it has taken in. Drawing would take in any other page, and
  // that must happen on the form's own thread, not on a render or print thread: such a page
  // is drawn without its fields until the form has it (see ZuPDFDocumentFormField).
  if (form && !p_form->isFormThread() && !FORM_HasPageView(form, m_page)) {
    form = nullptr;
    if (hasFormContent())
      m_drawnWithoutForm = true;
  }
  if (form) {
    // A print shows no field highlight; the view's comes back as it was, read before it goes.
    const unsigned char highlight = p_printing ? p_form->formFieldHighlightAlpha() : 0;
    if (p_printing)
      FPDF_SetFormFieldHighlightAlpha(form, 0);
    FPDF_FFLDraw(form, bitmap, m_page, x0, y0, fullWidth, fullHeight, p_viewRotation,
                 flags & (FPDF_PRINTING | FPDF_GRAYSCALE));
    if (p_printing)
      FPDF_SetFormFieldHighlightAlpha(form, highlight);
  }
  return true;
}

bool ZuPDFPage::hasFormContent() const {
  const ZuEngineLock locker;
  FPDF_DOCUMENT doc = m_document ? m_document->handle() : nullptr;
  const int type = doc ? FPDF_GetFormType(doc) : FORMTYPE_NONE;
  if (type == FORMTYPE_XFA_FULL || type == FORMTYPE_XFA_FOREGROUND)
    return true;
  const int count = m_page ? FPDFPage_GetAnnotCount(m_page) : 0;
  for (int i = 0; i < count; ++i) {
    const ZuScopedAnnotation annot(FPDFPage_GetAnnot(m_page, i));
    const bool widget = annot && FPDFAnnot_GetSubtype(annot.get()) == FPDF_ANNOT_WIDGET;
    if (widget)
      return true;
  }
  return false;
}

QImage ZuPDFPage::render(double p_scale,
                         int p_viewRotation,
                         const QRectF* p_clip,
                         bool p_annotations,
                         bool p_printing,
                         bool p_grayscale,
                         const ZuPDFFormEnvironment* p_form) const {
  // A blocked render gives up before it waits for the lock: a modal loop runs meanwhile.
  ZuPDFLibrary* library = ZuPDFLibrary::instance();
  if (library->isViewRenderBlocked() && !p_printing)
    return QImage();
  const ZuEngineLock locker;
  if ((library->isViewRenderBlocked() && !p_printing) || !isLoaded())
    return QImage();
  const QSize size = renderSize(p_scale, p_viewRotation, p_clip);
  if (size.width() <= 0 || size.height() <= 0)
    return QImage();
  // A page is drawn over white, so it is opaque: the engine renders straight into the image's
  // memory as BGRx, which is the byte order of Qt's 0xffRRGGBB pixels on this platform, with
  // no copy and no swap afterwards.
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull())
    return QImage();
  if (!renderToMemory(image.bits(), FPDFBitmap_BGRx, image.width(), image.height(),
                      image.bytesPerLine(), p_scale, p_viewRotation, p_clip, p_annotations,
                      p_printing, p_grayscale, p_form)) {
    return QImage();
  }
  return image;
}

bool ZuPDFPage::renderInto(QImage* p_target,
                           double p_scale,
                           int p_viewRotation,
                           const QRectF* p_clip,
                           bool p_annotations,
                           bool p_printing,
                           bool p_grayscale,
                           const ZuPDFFormEnvironment* p_form) const {
  ZuPDFLibrary* library = ZuPDFLibrary::instance();
  if (!p_target || (library->isViewRenderBlocked() && !p_printing))
    return false;
  const ZuEngineLock locker;
  if ((library->isViewRenderBlocked() && !p_printing) || !isLoaded())
    return false;
  const QSize size = renderSize(p_scale, p_viewRotation, p_clip);
  if (size.width() <= 0 || size.height() <= 0)
    return false;
  // Opaque as render()'s images: without an alpha channel the engine blends text into the
  // page's pixels directly, where with one it copies them out and in for every text object.
  if (p_target->size() != size || p_target->format() != QImage::Format_RGB32)
    *p_target = QImage(size, QImage::Format_RGB32);
  if (p_target->isNull())
    return false;
  return renderToMemory(p_target->bits(), FPDFBitmap_BGRx, size.width(), size.height(),
                        p_target->bytesPerLine(), p_scale, p_viewRotation, p_clip, p_annotations,
                        p_printing, p_grayscale, p_form);
}

namespace {

// A page object: its own record, and for an image its decoded pixels (4 bytes each, as the
// engine caches them for rendering); a form's objects are counted inside it.
qint64 objectBytes(FPDF_PAGEOBJECT p_object, int p_depth) {
  constexpr qint64 ObjectBytes = 256;
  qint64 bytes = ObjectBytes;
  switch (FPDFPageObj_GetType(p_object)) {
    case FPDF_PAGEOBJ_IMAGE: {
      FPDF_IMAGEOBJ_METADATA metadata = {};
      if (FPDFImageObj_GetImageMetadata(p_object, nullptr, &metadata))
        bytes += qint64(metadata.width) * metadata.height * 4;
      break;
    }
    case FPDF_PAGEOBJ_FORM:
      if (p_depth < 8) {
        const int count = FPDFFormObj_CountObjects(p_object);
        for (int i = 0; i < count; ++i)
          bytes += objectBytes(FPDFFormObj_GetObject(p_object, i), p_depth + 1);
      }
      break;
    default:
      break;
  }
  return bytes;
}

}  // namespace

qint64 ZuPDFPage::estimatedMemoryBytes() const {
  constexpr qint64 PageBytes = 16 * 1024;
  const ZuEngineLock locker;
  if (!isLoaded() || !m_page)
    return 0;
  qint64 bytes = PageBytes;
  const int count = FPDFPage_CountObjects(m_page);
  for (int i = 0; i < count; ++i)
    bytes += objectBytes(FPDFPage_GetObject(m_page, i), 0);
  return bytes;
}
