#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "templates/zupdfstampshape.h"
#include "templates/zutemplatefile.h"
#include "widgets/ribbonitems/zuribbontemplates.h"

class QDataStream;
class ZuFTFace;
class ZuTextDocument;

// One text box of a stamp; the text keeps its field markers unexpanded.
struct ZuPDFStampTextItem {
  ZuPDFStampTextItem();
  QPointF position;
  QString text;
  QByteArray fontId;
  double fontSize = 12.0;
  QColor color = Qt::black;
};

// A rubber stamp: a named, sized drawing of polygons and text boxes, in points with the
// origin at the top-left corner and y downwards.
class ZuPDFStampTemplate {
 public:
  ZuPDFStampTemplate(const QString& p_name, int p_kind);
  virtual ~ZuPDFStampTemplate() = default;
  virtual void read(QDataStream& p_stream, bool p_kindAlreadyRead);
  virtual void write(QDataStream& p_stream, bool p_omitKind) const;

  int kind() const { return m_kind; }
  QString name() const { return m_name; }
  QSizeF size() const { return m_size; }
  void setSize(const QSizeF& p_size) { m_size = p_size; }
  double rotation() const { return m_rotation; }
  void setRotation(double p_rotation) { m_rotation = p_rotation; }
  const QList<ZuPDFStampShape>& shapes() const { return m_shapes; }
  void setShapes(const QList<ZuPDFStampShape>& p_shapes) { m_shapes = p_shapes; }
  const QList<ZuPDFStampTextItem>& texts() const { return m_texts; }
  void setTexts(const QList<ZuPDFStampTextItem>& p_texts) { m_texts = p_texts; }

  QByteArray toByteArray() const;
  // False when the bytes are damaged (the template is then left as it was).
  bool fromByteArray(const QByteArray& p_bytes);
  QImage toImage(double p_scale, const QColor& p_background, double p_opacity) const;

  // The face a text item is drawn with: its font id, else the sans-serif face of the user's
  // language, else the standard Helvetica; null without the font library.
  static ZuFTFace* textFace(const QByteArray& p_fontId);
  // Lays out |p_text| as a text item is drawn (fitted to its content, tab stops every 30
  // points, top-aligned, one format over all of it, a character |p_face| lacks in the nearest
  // installed face that has it) in |p_face| and |p_color|; the document
  // is then painted or written at the item's position.
  static void setUpTextDocument(ZuTextDocument* p_document,
                                ZuFTFace* p_face,
                                const ZuPDFStampTextItem& p_item,
                                const QString& p_text,
                                const QColor& p_color);

  // Reads one record with bounds on every count and length; false on damaged input.
  bool readChecked(QDataStream& p_stream, bool p_kindAlreadyRead, qint64 p_available);

 private:
  int m_kind;
  QString m_name;
  QSizeF m_size = QSizeF(150, 50);
  double m_rotation = 0.0;
  QList<ZuPDFStampShape> m_shapes;
  QList<ZuPDFStampTextItem> m_texts;
};

// The built-in stamps and the user's own, kept in "stamp.tmpl".
class ZuPDFStampTemplateManager : public QObject {
  Q_OBJECT

 public:
  // |p_filePath|: the user templates' file; empty for none.
  explicit ZuPDFStampTemplateManager(const QString& p_filePath);
  ~ZuPDFStampTemplateManager() override;

  const QList<ZuPDFStampTemplate>& templates() const { return m_templates; }
  bool addUserTemplate(const ZuPDFStampTemplate& p_template);
  bool deleteUserTemplate(const QString& p_name);
  void deleteAllUserTemplates();
  bool containsTemplate(const QString& p_name) const;
  bool isUserTemplate(const QString& p_name) const;
  void setCurrentTemplateName(const QString& p_name);
  QString currentTemplateName() const { return m_currentTemplateName; }
  const ZuPDFStampTemplate* currentTemplate() const;
  const ZuPDFStampTemplate* templateByName(const QString& p_name) const;
  bool isModified() const { return m_modified; }

  // Appends the records of the file; a damaged file is renamed aside (see loadProblem()) and
  // none of its records is kept.
  void loadUserTemplates(const QString& p_path, int p_kind);
  // Writes the user templates through a temporary file; false when it could not.
  bool saveUserTemplates();
  // Writes when the user templates changed since the last save.
  void saveIfModified();
  // The message about a damaged file that was set aside; empty when there was none.
  QString loadProblem() const { return m_loadProblem; }

  static ZuPDFStampTemplate createBuiltInTemplate(const QString& p_name,
                                                  ZuFTFace* p_face,
                                                  const QByteArray& p_fontId,
                                                  const QColor& p_dark,
                                                  const QColor& p_light);

 private:
  void createBuiltInTemplates();

  QString m_filePath;
  QList<ZuPDFStampTemplate> m_templates;
  bool m_modified = false;
  bool m_saved = true;
  QString m_currentTemplateName;
  QString m_loadProblem;
};
