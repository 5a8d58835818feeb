/*
 * Replaces, one page at a time, the copy of a header, footer or watermark that the pages of a
 * document hold. A run is begin(), paintPage() for the pages, then end(); they share one writer
 * and one working text, parsed in begin() and altered from page to page. In mode 0 the old copy is
 * removed and a new one written; in other modes paintPage() only removes. The kind of the text
 * serves as the id in the marks by which the writer finds a copy again.
 */
#include "text/zupdfdocumentwidetextpainter.h"

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zutextblock.h"
#include "text/zutextdocument.h"

using Private = ZuPDFDocumentPrivateData;

namespace {
// Null while the library has no database; both callers then leave the text as it is.
ZuFTFace* standardFace() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  return database ? library->face(database->faceById(4), true) : nullptr;
}
}  // namespace

void ZuPDFDocumentWideTextPagePainter::ensureFace(ZuTextDocument* p_text) {
  ZuTextCharFormat format = p_text->defaultCharFormat();
  if (format.fontFace())
    return;
  if (ZuFTFace* face = standardFace()) {
    format.setFontFace(face);
    // The format is a local copy, so the face takes effect only once it is set back; the format's
    // other attributes pass through unchanged.
    p_text->setDefaultCharFormat(format);
  }
}

// Only the first character's format decides: if it has a face nothing changes, otherwise the
// standard face is set over the whole text.
void ZuPDFDocumentWideTextPagePainter::fillMissingFace(ZuTextDocument* p_text) {
  // Text typed into a new box before any font was chosen shows in the standard Helvetica, as
  // the box showed it.
  if (p_text->firstCharFormat().fontFace())
    return;
  if (ZuFTFace* face = standardFace())
    p_text->setFontFace(face, 0, p_text->endPosition());
}

ZuPDFDocumentWideTextPagePainter::ZuPDFDocumentWideTextPagePainter() = default;
ZuPDFDocumentWideTextPagePainter::~ZuPDFDocumentWideTextPagePainter() = default;

// One painter serves every caller, so runs can't be nested: begin() overwrites the state of a run
// still open.
ZuPDFDocumentWideTextPagePainter* ZuPDFDocumentWideTextPagePainter::instance() {
  static ZuPDFDocumentWideTextPagePainter s_painter;
  return &s_painter;
}

void ZuPDFDocumentWideTextPagePainter::begin(Private::TextDocument* p_textDocument, int p_mode) {
  m_textDocument = p_textDocument;
  // Null for headers and footers, so the pointer also serves as the test for a watermark.
  m_watermark = dynamic_cast<Private::WatermarkTextDocument*>(p_textDocument);
  m_mode = p_mode;
  m_imageLookedFor = false;
  m_writer.finishSharing();
  m_writer.shareImage(QString(), 0);
  // Made in every mode, since paintPage() returns at once without a text and would then remove
  // nothing.
  m_text = std::make_unique<ZuTextDocument>();
  m_hasFields = false;
  if (m_mode == 0 && p_textDocument) {
    m_text->setSizeMode(0);
    m_text->setClipMode(0);
    m_text->setTabStopDistance(p_textDocument->tabStopDistance);
    m_text->setVerticalTextAlignment(p_textDocument->verticalAlignment);
    ensureFace(m_text.get());
    m_text->fromByteArray(p_textDocument->content(), true, 0);
    fillMissingFace(m_text.get());
    const bool headerOrFooter =
        p_textDocument->kind == Private::HeaderKind || p_textDocument->kind == Private::FooterKind;
    m_hasFields = headerOrFooter && ZuDocumentWideTextFields::contains(m_text->toPlainText());
  }
}

// finishSharing() deletes objects from the document the run wrote to, so that document must still
// be open here.
void ZuPDFDocumentWideTextPagePainter::end() {
  m_writer.finishSharing();
  m_writer.shareImage(QString(), 0);
  m_text.reset();
  m_textDocument = nullptr;
  m_watermark = nullptr;
}

// Text, path and image objects all count, so a watermark that is only a picture is found too.
bool ZuPDFDocumentWideTextPagePainter::hasCopy(ZuPDFPage* p_page, int p_kind) {
  return p_page && m_writer.findObjectBefore(p_page, p_kind).found;
}

bool ZuPDFDocumentWideTextPagePainter::hasNumberFields(
    const Private::TextDocument* p_textDocument) {
  if (!p_textDocument)
    return false;
  // Parsed into a text of its own, which leaves the working text of a run alone. Unreadable
  // content counts as having no fields.
  ZuTextDocument text;
  return text.fromByteArray(p_textDocument->content(), true, 0) &&
         ZuDocumentWideTextFields::contains(text.toPlainText());
}

void ZuPDFDocumentWideTextPagePainter::expandFields(ZuTextDocument* p_text,
                                                    int p_pageIndex,
                                                    int p_pageCount) {
  if (!p_text)
    return;
  // Blocks and fields are taken last to first because a number may be shorter or longer than its
  // field: replacing a two-character field at 0 by "3" first would move one found at 5 to 4.
  for (int b = p_text->blocks().size() - 1; b >= 0; --b) {
    ZuTextBlock* block = p_text->blocks().at(b);
    const QVector<QPair<int, int>> fields = ZuDocumentWideTextFields::find(block->text());
    for (int f = fields.size() - 1; f >= 0; --f) {
      const int firstUnit = block->unitOfCodeUnit(fields[f].first);
      const int lastUnit = block->unitOfCodeUnit(fields[f].first + fields[f].second - 1);
      if (firstUnit < 0 || lastUnit < firstUnit)
        continue;
      // Both formats are copied before the removal takes away the unit they are read from.
      const ZuTextCharFormat format = block->unit(firstUnit)->charFormat();
      const ZuTextBlockFormat blockFormat = block->blockFormat();
      // The field's second character picks the value: on page index 2 of 12, N gives 12 and
      // anything else gives 3.
      const bool count = block->text().at(fields[f].first + 1) == QLatin1Char('N');
      const int position = p_text->position(b, firstUnit);
      p_text->remove(position, position + lastUnit - firstUnit);
      p_text->insertPlainText(position, QString::number(count ? p_pageCount : p_pageIndex + 1),
                              format, blockFormat);
      // Looked up again so that the next field doesn't rest on a pointer taken before the edit.
      block = p_text->blocks().at(b);
    }
  }
}

void ZuPDFDocumentWideTextPagePainter::paintPage(ZuPDFPage* p_page,
                                                 int p_pageIndex,
                                                 int p_pageCount) {
  if (!p_page || !m_textDocument || !m_text)
    return;
  const int kind = m_textDocument->kind;
  // The streams an earlier copy had to itself go with it.
  const QVector<int> streams = ZuPDFTextDocumentWriter::contentStreams(p_page);
  // The copy's place has to be read before the copy is removed.
  const auto before = m_writer.findObjectBefore(p_page, kind);
  // Takes texts and paths only; a watermark's picture stays for reuse unless the page is to show
  // no watermark.
  m_writer.removeObjects(p_page, kind, false);
  const bool hiddenHere = p_pageIndex == 0 && m_textDocument->hideOnTitlePage;
  if (m_watermark && (m_mode == 1 || hiddenHere))
    m_writer.removeImageObject(p_page, kind, true, false);
  if (m_mode == 0 && !hiddenHere) {
    const QRectF box = p_page->box();
    const ZuTextPlacement placement = m_textDocument->placement(
        p_pageIndex, box.width(), box.height(), p_page->rotation(), 0, QSizeF());
    if (placement.hasText) {
      // The formats come from the text's first character, so they are read before it is cleared.
      const ZuTextCharFormat charFormat = m_text->firstCharFormat();
      const ZuTextBlockFormat blockFormat = m_text->firstBlockFormat();
      m_text->clearText();
      m_text->insertPlainText(0, placement.text, charFormat, blockFormat);
    } else if (m_hasFields) {
      // The page before turned the fields into numbers, so the content is parsed again to get them
      // back.
      m_text->fromByteArray(m_textDocument->content(), true, 0);
      fillMissingFace(m_text.get());
      expandFields(m_text.get(), p_pageIndex, p_pageCount);
    }
    m_text->setSizePt(placement.size);
    // Without an earlier copy the text goes on top. With one it follows the object that preceded
    // the copy; a null anchor then means the bottom of the page.
    bool insertAfter = before.found;
    FPDF_PAGEOBJECT anchor = before.found ? before.before : nullptr;
    if (m_watermark) {
      const bool behind = m_watermark->arrangement == Private::BehindContent;
      if (!m_imageLookedFor && !m_watermark->imagePath.isEmpty() &&
          m_writer.sharedImage(m_watermark->imagePath) <= 0) {
        // Pages given the watermark in an earlier run draw its picture already: pages written
        // now (inserted ones, say) draw the same one instead of a copy.
        m_imageLookedFor = true;
        ZuPDFDocument* document = p_page->document();
        const int count = document ? document->pageCount() : 0;
        // At most three pages are loaded however long the document: with 10 pages and index 0
        // being painted, 1 and 9 are tried.
        for (int index : {0, 1, count - 1}) {
          if (index < 0 || index >= count || index == p_pageIndex)
            continue;
          const QSharedPointer<ZuPDFPage> other = document->page(index, true);
          FPDF_PAGEOBJECT image = other ? m_writer.findImageObject(other.data(), kind) : nullptr;
          const ZuEngineLock locker;
          const int number = image ? FPDFImageObj_GetStreamObjNum(image) : 0;
          if (number > 0) {
            m_writer.shareImage(m_watermark->imagePath, number);
            break;
          }
        }
      }
      // One stream for every page with this placement draws the picture; a page that can't
      // name it gets the picture written into its own content.
      if (!m_writer.writeSharedImage(p_page, kind, m_watermark->imagePath, m_watermark->opacity,
                                     m_watermark->imageSize, placement.position, placement.rotation,
                                     placement.size, behind))
        m_writer.writeImage(p_page, kind, m_watermark->imagePath, m_watermark->opacity,
                            m_watermark->imageSize, placement.position, placement.rotation,
                            placement.size, behind, nullptr, false);
      // Writing the picture can make the page read its content anew, so the image is looked up
      // afresh and replaces the anchor found earlier.
      if (FPDF_PAGEOBJECT image = m_writer.findImageObject(p_page, kind)) {
        insertAfter = true;
        anchor = image;
      } else {
        // Without a picture, a watermark behind the content goes to the bottom, another on top.
        insertAfter = behind;
        anchor = nullptr;
      }
    }
    m_writer.writeTextDocument(p_page, kind, m_text.get(), placement.position, placement.rotation,
                               true, placement.size, insertAfter, anchor, false, false, nullptr);
  }
  // A page whose objects all match its stored content is left as it is stored.
  if (ZuPDFTextDocumentWriter::hasUnwrittenChanges(p_page))
    m_writer.regeneratePage(p_page);
  else
    p_page->resetText();
  // Compares stream lists, so it must follow the regeneration; finishSharing() later deletes the
  // dropped streams nothing refers to.
  m_writer.noteDroppedStreams(p_page, streams);
  // The watermark's picture is stored once: the pages after this one draw the image this page
  // draws (written with the page content, it has its object number now).
  if (m_watermark && m_mode == 0 && !m_watermark->imagePath.isEmpty() &&
      m_writer.sharedImage(m_watermark->imagePath) <= 0) {
    if (FPDF_PAGEOBJECT image = m_writer.findImageObject(p_page, kind)) {
      const ZuEngineLock locker;
      // A number of 0 shares nothing, and the next page tries again.
      m_writer.shareImage(m_watermark->imagePath, FPDFImageObj_GetStreamObjNum(image));
    }
  }
}
