#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <ft2build.h>
#include FT_FREETYPE_H

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class ZuFTFace;
class ZuFTFontDBFace;
class ZuFTFontFaceChooser;
struct ZuFontFaceEntry;

// A diagnostic window: the charmaps of a font database face and every character of one of
// them with its glyph, codes, glyph name, index and box.
class ZuFTFontInspector : public QWidget {
  Q_OBJECT

 public:
  enum Column {
    RenderedColumn,
    QtTextColumn,
    UnicodeColumn,
    DecColumn,
    OctColumn,
    HexColumn,
    GlyphNameColumn,
    GlyphIndexColumn,
    GlyphCBoxColumn,
    ColumnCount
  };

  explicit ZuFTFontInspector(QWidget* p_parent = nullptr);
  ~ZuFTFontInspector() override;

  // The inspector in a dialog window of p_parent's window: modal, deleted on close.
  static QWidget* open(QWidget* p_parent);
  // The glyph drawn in black on transparent at p_size points; null when it has no box.
  static QPixmap renderGlyph(ZuFTFace* p_face, double p_size, int p_glyphIndex);

  ZuFTFontFaceChooser* faceChooser() const { return m_faceChooser; }
  QComboBox* charmapComboBox() const { return m_charmapComboBox; }
  QTreeWidget* glyphTable() const { return m_glyphTable; }
  QLabel* characterLabel() const { return m_characterLabel; }
  QLabel* glyphImageLabel() const { return m_glyphImageLabel; }
  QLabel* statusLabel() const { return m_statusLabel; }
  // Shows a face as if it was chosen (tests, captures).
  void showFace(const ZuFTFontDBFace* p_dbFace);
  const ZuFTFontDBFace* currentDbFace() const { return m_dbFace; }
  // True while rendered images are still being made for the rows.
  bool isRenderingRows() const { return !m_pendingIcons.isEmpty(); }
  void finishRenderingRows();

 public slots:
  void onCurrentFontFaceChanged(const ZuFontFaceEntry* p_dbFace);
  void onCurrentCharmapChanged(int p_indexInCharmapCombobox);
  void onCurrentCharChanged(QTreeWidgetItem* p_current, QTreeWidgetItem* p_previous);

 private slots:
  void onRenderMoreRows();

 private:
  ZuFTFace* currentFace() const;
  FT_CharMap currentCharmap(int p_index) const;
  void setHeaders();

  ZuFTFontFaceChooser* m_faceChooser = nullptr;
  QComboBox* m_charmapComboBox = nullptr;
  QTreeWidget* m_glyphTable = nullptr;
  QLabel* m_characterLabel = nullptr;
  QLabel* m_glyphImageLabel = nullptr;
  QLabel* m_statusLabel = nullptr;
  const ZuFTFontDBFace* m_dbFace = nullptr;
  // Rows whose rendered image is still to come: images are made a few hundred at a time so
  // that a face with tens of thousands of characters doesn't stop the window.
  QList<QPair<QTreeWidgetItem*, int>> m_pendingIcons;
};
