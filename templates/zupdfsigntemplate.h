#pragma once

#include "fpdfview.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

#include "widgets/ribbonitems/zuribbontemplates.h"

class QDataStream;
class ZuFTFontDBFace;
class ZuPDFTextSignTemplate;
class ZuPDFPage;

// A hand-made signature drawn once and placed on pages: pen strokes, a line of text in a
// handwriting font, or an image file. (Not a cryptographic signature.)
class ZuPDFSignTemplate {
 public:
  virtual ~ZuPDFSignTemplate();
  // 0 image, 1 text, 2 vector.
  virtual int kind() const = 0;
  // Reads the stream form; false when the stream is damaged (counts or lengths beyond its end).
  virtual bool read(QDataStream& p_stream, bool p_kindAlreadyRead);
  virtual void write(QDataStream& p_stream, bool p_omitKind) const;

  QString name() const { return m_name; }
  void setName(const QString& p_name) { m_name = p_name; }
  QSizeF size() const { return m_size; }
  void setSize(const QSizeF& p_size) { m_size = p_size; }

  static ZuPDFSignTemplate* createByKind(int p_kind);
  QByteArray toByteArray() const;
  // Null for an unknown kind or damaged bytes; the caller owns the result.
  static ZuPDFSignTemplate* fromByteArray(const QByteArray& p_bytes);

  // Where a placed sign begins in the page's object list.
  struct FindResult {
    bool found = false;
    FPDF_PAGEOBJECT previous = nullptr;
  };
  static bool placeOnPage(ZuPDFPage* p_page,
                          int p_signId,
                          const ZuPDFSignTemplate* p_template,
                          const QPointF& p_position,
                          double p_rotationDeg,
                          bool p_useGivenSize,
                          const QSizeF& p_size,
                          bool p_insertAfterAnchor,
                          FPDF_PAGEOBJECT p_anchor,
                          bool p_regenerate);
  static FindResult findPlacedSign(ZuPDFPage* p_page, int p_signId);
  static int removePlacedSigns(ZuPDFPage* p_page, int p_signId, bool p_regenerate);

 private:
  // A typed sign as text objects of the text-box writer, laid out in the box.
  static bool placeText(ZuPDFPage* p_page,
                        int p_signId,
                        const ZuPDFTextSignTemplate* p_template,
                        const QPointF& p_position,
                        double p_rotationDeg,
                        const QSizeF& p_box,
                        bool p_insertAfterAnchor,
                        FPDF_PAGEOBJECT p_anchor,
                        bool p_regenerate);

 public:
  // The placement matrix of a sign of natural size |p_natural| in the box.
  static void placementMatrix(const QSizeF& p_natural,
                              const QPointF& p_position,
                              double p_rotationDeg,
                              const QSizeF& p_box,
                              double p_out[6]);

 protected:
  QString m_name;
  QSizeF m_size = QSizeF(210, 100);
};

class ZuPDFImageSignTemplate : public ZuPDFSignTemplate {
 public:
  int kind() const override { return ZuSignTemplateKind::Image; }
  bool read(QDataStream& p_stream, bool p_kindAlreadyRead) override;
  void write(QDataStream& p_stream, bool p_omitKind) const override;
  QString imagePath() const { return m_imagePath; }
  void setImagePath(const QString& p_path) { m_imagePath = p_path; }
  QSize imageSize() const { return m_imageSize; }
  void setImageSize(const QSize& p_size) { m_imageSize = p_size; }

 private:
  QString m_imagePath;
  QSize m_imageSize;
};

class ZuPDFTextSignTemplate : public ZuPDFSignTemplate {
 public:
  int kind() const override { return ZuSignTemplateKind::Text; }
  bool read(QDataStream& p_stream, bool p_kindAlreadyRead) override;
  void write(QDataStream& p_stream, bool p_omitKind) const override;
  QString text() const { return m_text; }
  void setText(const QString& p_text) { m_text = p_text; }
  QColor color() const { return m_color; }
  void setColor(const QColor& p_color) { m_color = p_color; }
  double fontSize() const { return m_fontSize; }
  void setFontSize(double p_size) { m_fontSize = p_size; }
  QByteArray fontId() const { return m_fontId; }
  void setFontId(const QByteArray& p_id) { m_fontId = p_id; }

  // The handwriting face typed signs start with: the known script faces, those shipped with
  // the program, the URW script face of the system, then Arial and the standard Helvetica.
  static const ZuFTFontDBFace* defaultFace();
  // The face the sign is written in: its own when this system has it, else defaultFace().
  const ZuFTFontDBFace* face() const;

 private:
  QString m_text;
  QColor m_color;
  double m_fontSize = 0;
  QByteArray m_fontId;
};

class ZuPDFVectorSignTemplate : public ZuPDFSignTemplate {
 public:
  int kind() const override { return ZuSignTemplateKind::Vector; }
  bool read(QDataStream& p_stream, bool p_kindAlreadyRead) override;
  void write(QDataStream& p_stream, bool p_omitKind) const override;
  const QVector<QVector<QPointF>>& strokes() const { return m_strokes; }
  void setStrokes(const QVector<QVector<QPointF>>& p_strokes) { m_strokes = p_strokes; }
  double strokeWidth() const { return m_strokeWidth; }
  void setStrokeWidth(double p_width) { m_strokeWidth = p_width; }
  QColor color() const { return m_color; }
  void setColor(const QColor& p_color) { m_color = p_color; }

 private:
  QVector<QVector<QPointF>> m_strokes;
  double m_strokeWidth = 0;
  QColor m_color;
};

// The user's sign templates, kept in "signs.tmpl".
class ZuPDFSignTemplateManager {
 public:
  explicit ZuPDFSignTemplateManager(const QString& p_filePath);
  ~ZuPDFSignTemplateManager();
  ZuPDFSignTemplateManager(const ZuPDFSignTemplateManager&) = delete;
  ZuPDFSignTemplateManager& operator=(const ZuPDFSignTemplateManager&) = delete;

  const QList<ZuPDFSignTemplate*>& templates() const { return m_templates; }
  bool addTemplate(ZuPDFSignTemplate* p_template);
  bool containsTemplate(const QString& p_name) const;
  ZuPDFSignTemplate* templateByName(const QString& p_name) const;
  bool deleteTemplate(const QString& p_name);
  void deleteAllTemplates();
  bool isModified() const { return m_modified; }
  // Writes through a temporary file when the list changed since the last save.
  bool saveIfModified();
  QString loadProblem() const { return m_loadProblem; }

 private:
  void load();

  QString m_filePath;
  QList<ZuPDFSignTemplate*> m_templates;
  bool m_modified = false;
  bool m_saved = true;
  QString m_loadProblem;
};
