#include "model/zudocument.h"

ZuDocument::ZuDocument() : QObject(nullptr) {}

ZuDocument::~ZuDocument() = default;

void ZuDocument::setModified(bool p_modified) {
  if (m_modified == p_modified)
    return;
  m_modified = p_modified;
  emit sModifiedChanged(*this, p_modified);
}
