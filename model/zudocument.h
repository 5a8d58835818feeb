#pragma once

#include <QObject>

// Base of the documents that document tabs hold: a QObject with the modified flag.
class ZuDocument : public QObject {
  Q_OBJECT

 public:
  explicit ZuDocument(QObject* p_parent = nullptr);
  ~ZuDocument() override;

  bool isModified() const { return m_modified; }
  // Stores the flag; emits sModifiedChanged only when it changes.
  void setModified(bool p_modified);

 signals:
  void sModifiedChanged(ZuDocument* p_document, bool p_modified);

 private:
  bool m_modified = false;
};
