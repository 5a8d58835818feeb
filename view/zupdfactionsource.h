#pragma once

#include "fpdf_doc.h"

// Where an action is run from: a bookmark or a link annotation.
struct ZuPDFActionSource {
  enum Kind { None = 0, Bookmark = 1, Link = 2 };
  int kind = None;
  FPDF_BOOKMARK bookmark = nullptr;
  FPDF_LINK link = nullptr;

  static ZuPDFActionSource fromBookmark(FPDF_BOOKMARK p_bookmark) {
    ZuPDFActionSource source;
    source.kind = Bookmark;
    source.bookmark = p_bookmark;
    return source;
  }
  static ZuPDFActionSource fromLink(FPDF_LINK p_link) {
    ZuPDFActionSource source;
    source.kind = Link;
    source.link = p_link;
    return source;
  }
};
