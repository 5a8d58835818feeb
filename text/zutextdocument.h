#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

#include "text/zutextblock.h"
#include "text/zutextcharformat.h"

// What a change of a text document did; receivers may collect them.
enum ZuTextDocumentChangeCause {
  TextInsertedCause = 0x01,
  TextRemovedCause = 0x02,
  ContentReplacedCause = 0x04,
  UndoRedoCause = 0x08,
  ExternalSetCause = 0x10,
  FormatChangedCause = 0x20,
};
using ZuTextDocumentChangeCauses = int;

// The rich-text document behind every editable text box: paragraphs of formatted graphemes
// with a default character format, stored and exchanged as one byte stream.
class ZuTextDocument : public QObject {
  Q_OBJECT

 public:
  explicit ZuTextDocument(QObject* p_parent = nullptr);
  ~ZuTextDocument() override;

  const QList<ZuTextBlock*>& blocks() const { return m_blocks; }
  ZuTextCharFormat defaultCharFormat() const { return m_defaultFormat; }
  void setDefaultCharFormat(const ZuTextCharFormat& p_format) { m_defaultFormat = p_format; }

  // Positions: one per unit and one separator after each block.
  int endPosition() const;
  int position(int p_block, int p_index) const;
  // The block and index of a position, separators included; false when there is none.
  bool resolve(int p_position, int* p_block, int* p_index) const;

  void setPlainText(const QString& p_text);
  QString toPlainText() const;

  // Equal formats share one record afterwards.
  void unifyBlockFormats();
  void unifyCharFormats();

  QByteArray toByteArray(bool p_compress) const;
  QByteArray toByteArray(int p_from, int p_to, bool p_compress) const;
  QByteArray writeRange(int p_startBlock, int p_startIndex, int p_endBlock, int p_endIndex, bool p_compress) const;
  // Replaces the content. A damaged stream (counts or lengths beyond its end, an unknown
  // version, bad format data) is refused: false, with one empty paragraph left.
  bool fromByteArray(const QByteArray& p_bytes, bool p_compressed, ZuTextDocumentChangeCauses p_causes);
  bool setContent(const QByteArray& p_bytes, bool p_compressed);
  // The reason the last fromByteArray refused its bytes; empty after a good read.
  QString lastReadError() const { return m_lastReadError; }

 signals:
  void sContentsChanged(ZuTextDocumentChangeCauses p_causes);

 private:
  void clearBlocks();
  void ensureBlock();

  QList<ZuTextBlock*> m_blocks;
  ZuTextCharFormat m_defaultFormat;
  QString m_lastReadError;
};
