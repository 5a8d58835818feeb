/*
 * Lists the characters that a charmap of the chosen face maps to glyphs, and shows the selected
 * one large. A choice runs down a chain: onCurrentFontFaceChanged() sets m_dbFace and fills the
 * charmap box, onCurrentCharmapChanged() fills the table, and onRenderMoreRows() draws the icons
 * in batches from m_pendingIcons. FreeType work runs under ZuEngineLock, which the slots take
 * again when they call each other. No face pointer is kept between calls; currentFace() is asked
 * anew. The face's active charmap is shared state, so a slot that switches it puts the former one
 * back.
 */
#include "text/zuftfontinspector.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include FT_TRUETYPE_TABLES_H

#include "model/zupdflibrary.h"
#include "text/zuftencoding.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftglyphrun.h"
#include "text/zuftlibrary.h"
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {
// A larger step finishes the table sooner but holds up the event loop longer each time.
constexpr int kIconsPerStep = 300;

// Cuts the first matching prefix and lowers the rest: TT_PLATFORM_MICROSOFT becomes microsoft.
// Other names are just lowered.
QString shortName(QString p_name) {
  static const char* const kPrefixes[] = {"FT_ENCODING_", "TT_PLATFORM_", "TT_APPLE_ID_",
                                          "TT_MAC_ID_",   "TT_ISO_ID_",   "TT_MS_ID_",
                                          "TT_ADOBE_ID_"};
  for (const char* prefix : kPrefixes) {
    if (p_name.startsWith(QLatin1String(prefix))) {
      p_name.remove(0, int(qstrlen(prefix)));
      break;
    }
  }
  return p_name.toLower();
}

QLabel* rowLabel(const QString& p_text, QWidget* p_parent) {
  auto* label = new QLabel(p_text, p_parent);
  label->setFixedWidth(100);
  return label;
}

// At 96 dpi this is 96 / 72 = 1.33, so 32 points come to about 42.7 pixels. Without a screen a
// point counts as one pixel.
double pixelsPerPoint() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() / 72.0 : 1.0;
}
}  // namespace

ZuFTFontInspector::ZuFTFontInspector(QWidget* p_parent) : QWidget(p_parent) {
  setFixedSize(850, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);

  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* faceRow = new QHBoxLayout;
  faceRow->addWidget(rowLabel(tr("Font face:"), this));
  m_faceChooser = new ZuFTFontFaceChooser(this, {});
  faceRow->addWidget(m_faceChooser);
  faceRow->addStretch();
  column->addLayout(faceRow);
  auto* charmapRow = new QHBoxLayout;
  charmapRow->addWidget(rowLabel(tr("Charmap:"), this));
  m_charmapComboBox = new QComboBox(this);
  m_charmapComboBox->setFixedWidth(350);
  m_charmapComboBox->setEditable(false);
  m_charmapComboBox->setInsertPolicy(QComboBox::NoInsert);
  charmapRow->addWidget(m_charmapComboBox);
  column->addLayout(charmapRow);
  top->addLayout(column);
  top->addStretch();
  m_glyphImageLabel = new QLabel(this);
  top->addWidget(m_glyphImageLabel);
  top->addSpacing(50);
  m_characterLabel = new QLabel(this);
  QFont characterFont = m_characterLabel->font();
  characterFont.setPointSize(32);
  m_characterLabel->setFont(characterFont);
  top->addWidget(m_characterLabel);
  top->addStretch();
  layout->addLayout(top);

  m_statusLabel = new QLabel(this);
  layout->addWidget(m_statusLabel);

  m_glyphTable = new QTreeWidget(this);
  m_glyphTable->setFrameShape(QFrame::NoFrame);
  m_glyphTable->setRootIsDecorated(false);
  m_glyphTable->setUniformRowHeights(true);
  m_glyphTable->setColumnCount(ColumnCount);
  setHeaders();
  layout->addWidget(m_glyphTable);

  // Connected last, when the widgets that the slots write to exist.
  connect(m_faceChooser, &ZuFTFontFaceChooser::sCurrentFontFaceChanged, this,
          &ZuFTFontInspector::onCurrentFontFaceChanged);
  connect(m_charmapComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuFTFontInspector::onCurrentCharmapChanged);
  connect(m_glyphTable, &QTreeWidget::currentItemChanged, this,
          &ZuFTFontInspector::onCurrentCharChanged);
}

ZuFTFontInspector::~ZuFTFontInspector() = default;

QWidget* ZuFTFontInspector::open(QWidget* p_parent) {
  ZuCustomTitlebarWindow* window = ZuCustomTitlebarWindow::createDialog(
      p_parent ? p_parent->window() : nullptr, tr("Font inspector"));
  window->setCentralWidget(new ZuFTFontInspector(window));
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  return window;
}

// The labels stand in the order of the Column enum, by which the rows are filled; a new column
// needs both, in the same place.
void ZuFTFontInspector::setHeaders() {
  m_glyphTable->setHeaderLabels({tr("Rendered"), tr("Qt text"), tr("Unicode"), tr("Charcode (Dec)"),
                                 tr("Charcode (Oct)"), tr("Charcode (Hex)"), tr("Glyph name"),
                                 tr("Glyph index"), tr("Glyph cbox")});
}

ZuFTFace* ZuFTFontInspector::currentFace() const {
  return m_dbFace ? ZuFTLibrary::instance()->face(m_dbFace, true) : nullptr;
}

// The items keep the charmap's number, not its address: the cache may close the face and open
// it again, and the charmaps with it.
FT_CharMap ZuFTFontInspector::currentCharmap(int p_index) const {
  if (p_index < 0 || p_index >= m_charmapComboBox->count())
    return nullptr;
  const QVariant item = m_charmapComboBox->itemData(p_index);
  ZuFTFace* face = currentFace();
  FT_Face ftFace = face ? face->ftFace() : nullptr;
  bool ok = false;
  const int number = item.toInt(&ok);
  // Checked against the face as it is open now, because the number was stored when the box was
  // filled.
  if (!ftFace || !ok || number < 0 || number >= ftFace->num_charmaps)
    return nullptr;
  return ftFace->charmaps[number];
}

namespace {
// FT_Set_Charmap() refuses null, so a face that had no active charmap gets the field cleared
// directly.
void restoreCharmap(FT_Face p_face, FT_CharMap p_former) {
  if (p_former)
    FT_Set_Charmap(p_face, p_former);
  else
    p_face->charmap = nullptr;
}
}  // namespace

// A listed face goes through the chooser, so that it shows the same face as the table. One without
// an entry is put in m_dbFace directly, and the null entry passed on then means: keep m_dbFace and
// fill the window from it.
void ZuFTFontInspector::showFace(const ZuFTFontDBFace* p_dbFace) {
  if (ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed()) {
    if (const ZuFontFaceEntry* entry = source->entryOf(p_dbFace)) {
      m_faceChooser->setCurrentFontFace(entry, false);
      onCurrentFontFaceChanged(entry);
      return;
    }
  }
  m_dbFace = p_dbFace;
  onCurrentFontFaceChanged(nullptr);
}

void ZuFTFontInspector::onCurrentFontFaceChanged(const ZuFontFaceEntry* p_dbFace) {
  if (p_dbFace) {
    ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
    m_dbFace = source ? source->dbFace(p_dbFace) : nullptr;
  }
  const ZuEngineLock locker;
  ZuFTFace* face = currentFace();
  FT_Face ftFace = face ? face->ftFace() : nullptr;
  // Clearing and filling the box would change its index and run the charmap slot on the way.
  // Signals stay blocked to the end of the method, and the slot is called once below.
  const QSignalBlocker blocker(m_charmapComboBox);
  m_charmapComboBox->clear();
  if (ftFace) {
    for (int i = 0; i < ftFace->num_charmaps; ++i) {
      FT_CharMap charmap = ftFace->charmaps[i];
      // The last number is the language id less one, made signed first: 0 shows as -1 and doesn't
      // wrap round.
      const QString text =
          QStringLiteral("%1. %2 (%3 %4 %5)")
              .arg(i + 1)
              .arg(shortName(ZuFTNames::charmapEncodingName(charmap->encoding)),
                   shortName(ZuFTNames::platformName(charmap->platform_id)),
                   shortName(ZuFTNames::encodingIdName(charmap->platform_id, charmap->encoding_id)))
              .arg(qlonglong(FT_Get_CMap_Language_ID(charmap)) - 1);
      m_charmapComboBox->addItem(text, i);
    }
  }
  m_charmapComboBox->setCurrentIndex(m_charmapComboBox->count() > 0 ? 0 : -1);
  onCurrentCharmapChanged(m_charmapComboBox->currentIndex());
}

void ZuFTFontInspector::onCurrentCharmapChanged(int p_indexInCharmapCombobox) {
  const ZuEngineLock locker;
  // Emptied before the table: the list points at its rows, which clear() deletes, and a timer call
  // still to come must not reach them.
  m_pendingIcons.clear();
  m_statusLabel->clear();
  m_glyphTable->clear();
  setHeaders();
  ZuFTFace* face = currentFace();
  FT_Face ftFace = face ? face->ftFace() : nullptr;
  FT_CharMap charmap = currentCharmap(p_indexInCharmapCombobox);
  if (!face || !ftFace || !charmap)
    return;
  FT_CharMap former = ftFace->charmap;
  ZuFTEncoding table;
  bool hasTable = false;
  // The two encodings left out are converted straight from the code in the loop below. Others need
  // a table found by name, and hasTable stays false when there is none.
  if (charmap->encoding != FT_ENCODING_UNICODE && charmap->encoding != FT_ENCODING_MS_SYMBOL) {
    table = ZuFTEncoding::byName(ZuFTFace::encodingNameOf(charmap));
    hasTable = table.isValid();
  }
  const FT_Error error = FT_Set_Charmap(ftFace, charmap);
  if (error) {
    restoreCharmap(ftFace, former);
    m_statusLabel->setText(tr("Error: Failed to set charmap. (%1)").arg(error));
    return;
  }
  FT_UInt glyph = 0;
  // FreeType reports the end of a charmap by glyph index 0, so an empty one gives 0 at once and
  // the loop doesn't run.
  FT_ULong code = FT_Get_First_Char(ftFace, &glyph);
  if (glyph == 0)
    m_statusLabel->setText(tr("Warning: Charmap does not contains any chars."));
  const ZuFTFaceMetrics metrics(face, 12);
  QList<QTreeWidgetItem*> rows;
  while (glyph != 0) {
    auto* row = new QTreeWidgetItem;
    QString qtText;
    QString unicode;
    if (charmap->encoding == FT_ENCODING_UNICODE || charmap->encoding == FT_ENCODING_MS_SYMBOL) {
      // Symbol fonts often place their characters from 0xF000 up; just the low byte counts here,
      // so 0xF041 shows as U+00000041.
      const uint u = charmap->encoding == FT_ENCODING_UNICODE ? uint(code) : uint(code & 0xFF);
      qtText = QString::fromUcs4(&u, 1);
      unicode = QStringLiteral("U+%1").arg(u, 8, 16, QLatin1Char('0'));
    } else if (hasTable) {
      quint32 u = 0;
      if (table.toUnicode(quint32(code), &u, false)) {
        qtText = QString::fromUcs4(&u, 1);
        unicode = QStringLiteral("U+%1").arg(u, 8, 16, QLatin1Char('0'));
      } else {
        unicode = QStringLiteral("--no mapping--");
      }
    } else {
      unicode = QStringLiteral("--no support--");
    }
    row->setText(QtTextColumn, qtText);
    row->setText(UnicodeColumn, unicode);
    row->setText(DecColumn, QStringLiteral("%1").arg(qulonglong(code), 0, 10));
    row->setText(OctColumn, QStringLiteral("0o%1").arg(qulonglong(code), 0, 8));
    row->setText(HexColumn, QStringLiteral("0x%1").arg(qulonglong(code), 0, 16));
    char name[1024] = {0};
    if (FT_HAS_GLYPH_NAMES(ftFace) && FT_Get_Glyph_Name(ftFace, glyph, name, sizeof(name)) == 0)
      row->setText(GlyphNameColumn, QString::fromLatin1(name));
    row->setText(GlyphIndexColumn, QString::number(glyph));
    const QRectF box = metrics.glyphBox(int(glyph));
    row->setText(GlyphCBoxColumn, QStringLiteral("%1,%2 %3x%4")
                                      .arg(box.left(), 0, 'g')
                                      .arg(box.top(), 0, 'g')
                                      .arg(box.width(), 0, 'g')
                                      .arg(box.height(), 0, 'g'));
    rows.append(row);
    m_pendingIcons.append({row, int(glyph)});
    code = FT_Get_Next_Char(ftFace, code, &glyph);
  }
  restoreCharmap(ftFace, former);
  // The rows are handed over in one call, and the first 300 icons are made before the slot
  // returns.
  m_glyphTable->addTopLevelItems(rows);
  onRenderMoreRows();
}

void ZuFTFontInspector::onRenderMoreRows() {
  if (m_pendingIcons.isEmpty())
    return;
  const ZuEngineLock locker;
  ZuFTFace* face = currentFace();
  // With 700 rows this runs three times, for 300, 300 and 100. A row is taken off even when it
  // gets no image, so the list shrinks with each pass, also without a face.
  for (int i = 0; i < kIconsPerStep && !m_pendingIcons.isEmpty(); ++i) {
    const QPair<QTreeWidgetItem*, int> pending = m_pendingIcons.takeFirst();
    const QPixmap image = renderGlyph(face, 12, pending.second);
    if (!image.isNull())
      pending.first->setIcon(RenderedColumn, QIcon(image));
  }
  if (!m_pendingIcons.isEmpty())
    QTimer::singleShot(0, this, &ZuFTFontInspector::onRenderMoreRows);
}

// The timers that these steps start fire later, find the list empty and return.
void ZuFTFontInspector::finishRenderingRows() {
  while (!m_pendingIcons.isEmpty())
    onRenderMoreRows();
}

QPixmap ZuFTFontInspector::renderGlyph(ZuFTFace* p_face, double p_size, int p_glyphIndex) {
  if (!p_face)
    return QPixmap();
  const ZuEngineLock locker;
  ZuFTGlyphIndex index;
  index.glyphIndex = p_glyphIndex;
  // Must outlive the iterator, which points into it.
  const QVector<ZuFTGlyphIndex> glyphs{index};
  ZuFTVectorGlyphIndexIterator it(glyphs);
  ZuFTGlyphRun run(&it, p_face, p_size);
  // Rounded outwards to whole pixels: edges at 0.9 and 11.1 give a width of 12. A glyph without
  // area gives the null pixmap, and its row stays without an icon.
  const QRect rect = run.bounds().toAlignedRect();
  if (!rect.isValid() || rect.isEmpty())
    return QPixmap();
  QPixmap pixmap(rect.size());
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  ZuFTLibrary::instance()->paintGlyphRun(&painter, run, QPointF(0, 0), Qt::black, QTransform(),
                                         true, false, false);
  painter.end();
  return pixmap;
}

void ZuFTFontInspector::onCurrentCharChanged(QTreeWidgetItem* p_current, QTreeWidgetItem*) {
  m_characterLabel->clear();
  m_glyphImageLabel->clear();
  if (!p_current)
    return;
  bool ok = false;
  // "U+00000041" without its first two characters reads as 0x41. The texts for a missing mapping
  // or table don't parse as hex, so the label stays empty while the glyph image can still be
  // drawn.
  const uint u = p_current->text(UnicodeColumn).mid(2).toUInt(&ok, 16);
  if (ok)
    m_characterLabel->setText(QString::fromUcs4(&u, 1));
  const int glyph = p_current->text(GlyphIndexColumn).toInt(&ok);
  const ZuEngineLock locker;
  ZuFTFace* face = currentFace();
  FT_Face ftFace = face ? face->ftFace() : nullptr;
  FT_CharMap charmap = currentCharmap(m_charmapComboBox->currentIndex());
  if (!ftFace || !charmap || !ok || glyph <= 0)
    return;
  FT_CharMap former = ftFace->charmap;
  // The image is made at 32 points turned into pixels, the point size of the font set on
  // m_characterLabel.
  if (FT_Set_Charmap(ftFace, charmap) == 0)
    m_glyphImageLabel->setPixmap(renderGlyph(face, 32 * pixelsPerPoint(), glyph));
  restoreCharmap(ftFace, former);
}
