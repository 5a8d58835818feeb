#pragma once

#include <QObject>

// Base of the documents that document tabs hold: a QObject with the modified flag.
class ZuDocument : public QObject {
  Q_OBJECT

 public:
  ZuDocument();
  ~ZuDocument() override;

  bool isModified() const { return m_modified; }
  // Stores the flag; emits sModifiedChanged only when it changes.
  void setModified(bool p_modified);

 signals:
  // Normalized as "sModifiedChanged(ZuDocument,bool)": receivers below the model (the tab
  // buttons) connect to it by name.
  void sModifiedChanged(const ZuDocument& p_document, bool p_modified);

 private:
  bool m_modified = false;
};
