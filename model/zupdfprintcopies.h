#pragma once

// The number of copies printed of one open document. It lives and dies with the document and
// is never stored in the settings.
class ZuPDFPrintCopies {
 public:
  int count() const { return m_count; }
  // Values below 2 mean one copy.
  void setCount(int p_count) { m_count = p_count >= 2 ? p_count : 1; }

 private:
  int m_count = 1;
};
