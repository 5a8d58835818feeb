#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "model/zupdfdocumentprivatedata.h"
#include "widgets/ribbonitems/zuribbontemplates.h"

// The watermarks a user puts on a document with one click: three built-in ones made at every
// start, in the current language, and the user's own, kept in "watermark.tmpl".
class ZuPDFWatermarkTemplateManager : public QObject {
  Q_OBJECT

 public:
  struct Template {
    QString name;
    // A watermark document written without its kind (data stream version 19).
    QByteArray data;
    // A ZuTemplateKind.
    int kind = ZuTemplateKind::BuiltIn;
  };

  // |p_filePath|: the user templates' file; empty for none.
  explicit ZuPDFWatermarkTemplateManager(const QString& p_filePath);
  // Writes the file when the user templates changed.
  ~ZuPDFWatermarkTemplateManager() override;

  const QList<Template>& templates() const { return m_templates; }
  bool containsTemplate(const QString& p_name) const;
  bool isUserTemplate(const QString& p_name) const;
  // False for a null document, an empty name or a name that is taken; the caller keeps the
  // document.
  bool addUserTemplate(const QString& p_name,
                       const ZuPDFDocumentPrivateData::WatermarkTextDocument* p_document);
  bool deleteUserTemplate(const QString& p_name);
  void deleteAllUserTemplates();
  // A new watermark document from the first template of that name (the caller owns it); null
  // when no template has the name or its data can't be read.
  ZuPDFDocumentPrivateData::WatermarkTextDocument* createWatermarkDocument(
      const QString& p_name) const;

  bool isModified() const { return m_modified; }
  // Writes the user templates when they changed since the last write; false when that failed.
  bool saveIfModified();
  // The message about a damaged file that was set aside; empty when there was none.
  QString loadProblem() const { return m_loadProblem; }

  static QByteArray serialize(const ZuPDFDocumentPrivateData::WatermarkTextDocument& p_document);
  // False when |p_data| is not a whole watermark document.
  static bool deserialize(const QByteArray& p_data,
                          ZuPDFDocumentPrivateData::WatermarkTextDocument* p_document);

 private:
  void createBuiltInTemplates();
  void loadUserTemplates();
  bool saveUserTemplates();

  QString m_filePath;
  QList<Template> m_templates;
  bool m_modified = false;
  bool m_saved = true;
  QString m_loadProblem;
};
