/*
 * Turns a text tool's type into the engine's annotation subtype through one switch, with 0 as the
 * way out for the rest.
 */
#include "model/zupdftextselecttype.h"

#include "fpdf_annot.h"

int ZuTextSelectTypes::annotationSubtype(ZuTextSelectType p_type) {
  switch (p_type) {
    case ZuTextSelectType::Highlight:
      return FPDF_ANNOT_HIGHLIGHT;
    case ZuTextSelectType::Underline:
      return FPDF_ANNOT_UNDERLINE;
    case ZuTextSelectType::Squiggly:
      return FPDF_ANNOT_SQUIGGLY;
    case ZuTextSelectType::StrikeOut:
      return FPDF_ANNOT_STRIKEOUT;
    case ZuTextSelectType::Link:
      return FPDF_ANNOT_LINK;
    // Named one by one without a default, so a compiler that warns of unhandled enumerators points
    // here when a type is added.
    case ZuTextSelectType::Select:
    case ZuTextSelectType::Blacken:
    case ZuTextSelectType::Reconstruct:
    case ZuTextSelectType::MarkHeadline:
    case ZuTextSelectType::EraseHeadline:
      break;
  }
  return 0;
}
