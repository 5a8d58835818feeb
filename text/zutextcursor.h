#pragma once

#include <QByteArray>
#include <QLineF>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QPolygonF>
#include <QRectF>

#include <functional>

#include "text/zutextblock.h"
#include "text/zutextcharformat.h"

class ZuFTFontDBFace;
class ZuTextDocument;
class ZuTextLine;

// The clipboard payload of a text selection: its plain text (and the same as HTML, for other
// programs) and the compressed text-document stream of the range, under the program's own
// MIME type too, so that a paste into another instance keeps the formats.
class ZuTextDocumentMimeData : public QMimeData {
  Q_OBJECT

 public:
  static QString mimeType() { return QStringLiteral("application/x-zu-textdocument"); }

  ZuTextDocumentMimeData(const QString& p_text, const QByteArray& p_payload);
  QByteArray payload() const { return m_payload; }
  // The stream of any clipboard data that carries one: this class, or the MIME type; else empty.
  static QByteArray payloadOf(const QMimeData* p_data);

 private:
  QByteArray m_payload;
};

// The caret and selection on a text document, with the formats typing uses and those common to
// the selection.
class ZuTextCursor : public QObject {
  Q_OBJECT

 public:
  enum MoveOperation {
    Reset = 0,
    NoMove,
    Left,
    Right,
    Up,
    Down,
    Start,
    StartOfBlock,
    StartOfLine,
    StartOfWord,
    End,
    EndOfBlock,
    EndOfLine,
    EndOfWord,
    NextBlock,
    StartOfNextLine,
    NextWord,
    NextCharacter,
    PreviousBlock,
    StartOfPreviousLine,
    PreviousWord,
    PreviousCharacter
  };
  enum MoveMode { MoveAnchor = 0, KeepAnchor = 1 };

  explicit ZuTextCursor(ZuTextDocument* p_document, QObject* p_parent = nullptr);

  ZuTextDocument* document() const { return m_document; }
  int position() const { return m_position; }
  int anchor() const { return m_anchor; }
  bool isValid() const { return m_position != -1 && m_anchor != -1; }
  bool hasSelection() const { return isValid() && m_position != m_anchor; }
  int selectionStart() const { return qMin(m_position, m_anchor); }
  int selectionEnd() const { return qMax(m_position, m_anchor); }

  bool setPosition(int p_position, int p_mode = MoveAnchor);
  bool movePosition(int p_operation, int p_mode = MoveAnchor, int p_count = 1);
  void clearSelection();
  // 0 document, 1 paragraph, 2 line, 3 word.
  void select(int p_kind);

  void insertText(const QString& p_text);
  void insertLineBreak();
  void insertDocument(const ZuTextDocument& p_other);
  void deleteChar();
  void deletePreviousChar();
  void removeSelectedText();
  void processText(int p_mode);

  void setAlignment(int p_alignment, bool p_all);
  void setLineSpacing(double p_factor, bool p_all);
  void setFontFace(const ZuFTFontDBFace* p_dbFace, bool p_all);
  void setColor(const QColor& p_color, bool p_all);
  void setOpacity(double p_opacity, bool p_all);
  void setFontSize(double p_size, bool p_all);
  void setCharacterSpacing(double p_spacing, bool p_all);
  void setStyle(int p_style, bool p_on, bool p_all);

  ZuTextCharFormat insertionCharFormat() const { return m_insertionCharFormat; }
  ZuTextBlockFormat insertionBlockFormat() const { return m_insertionBlockFormat; }
  ZuTextCharFormat selectionCharFormat() const { return m_selectionCharFormat; }
  bool isSelectionFaceMixed() const { return m_selectionFaceMixed; }
  ZuTextBlockFormat selectionBlockFormat() const { return m_selectionBlockFormat; }

  // The caret at a position: the height of the line (mode 0) or of the face (mode 1).
  QLineF caretLine(int p_position, int p_mode) const;
  void selectionShape(int p_a, int p_b, QList<QRectF>* p_rects, QList<QPolygonF>* p_polygons) const;
  // The selection for the clipboard; null without one. The caller owns it.
  ZuTextDocumentMimeData* createMimeData() const;
  // Pastes clipboard data: the formatted payload when there is one, else its text.
  void paste(const QMimeData* p_data);

  QByteArray toByteArray() const;
  bool fromByteArray(const QByteArray& p_bytes);

 signals:
  void changed(int p_oldPosition, int p_oldAnchor, int p_newPosition, int p_newAnchor);

 private:
  struct Place {
    int block = -1;
    int index = -1;
    int line = -1;
  };
  Place locate(int p_position) const;
  const ZuTextLine* lineAt(int p_block, int p_line) const;
  double caretX(int p_position) const;
  bool moveTo(int p_position, int p_mode, bool p_keepDesiredX);
  void update(int p_oldPosition, int p_oldAnchor);
  void updateInsertionFormats();
  void updateSelectionFormats();
  void applyCharChange(bool p_all,
                       const std::function<void(ZuTextCharFormat&)>& p_change,
                       const std::function<void(int, int)>& p_documentCall);

  ZuTextDocument* m_document;
  int m_position = -1;
  int m_anchor = -1;
  bool m_hasDesiredX = false;
  double m_desiredX = 0;
  ZuTextCharFormat m_insertionCharFormat;
  ZuTextBlockFormat m_insertionBlockFormat;
  ZuTextCharFormat m_selectionCharFormat;
  bool m_selectionFaceMixed = true;
  ZuTextBlockFormat m_selectionBlockFormat;
};
