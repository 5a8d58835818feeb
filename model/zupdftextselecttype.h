#pragma once

// What a text tool does with the text selected when a gesture ends, from the tool and the
// text-select toolbar down to the page texts and the undo records. The numbers are the kinds
// the page texts' annotateSelection(int) takes (the markups and the link are its kinds 1 to 5);
// they never change.
enum class ZuTextSelectType : int {
  Select = 0,
  Highlight = 1,
  Underline = 2,
  Squiggly = 3,
  StrikeOut = 4,
  Link = 5,
  Blacken = 6,
  Reconstruct = 7,
  MarkHeadline = 8,
  EraseHeadline = 9,
};

namespace ZuTextSelectTypes {
// The number a type is passed on as.
constexpr int number(ZuTextSelectType p_type) {
  return static_cast<int>(p_type);
}
// The type of a number passed in; false for a number no type has.
constexpr bool fromNumber(int p_number, ZuTextSelectType* p_type) {
  if (p_number < number(ZuTextSelectType::Select) ||
      p_number > number(ZuTextSelectType::EraseHeadline))
    return false;
  *p_type = static_cast<ZuTextSelectType>(p_number);
  return true;
}
// Highlight, underline, zig-zag underline and strike-out: the text markups.
constexpr bool isMarkup(ZuTextSelectType p_type) {
  return p_type >= ZuTextSelectType::Highlight && p_type <= ZuTextSelectType::StrikeOut;
}
// The types that end in an annotation over the text: the markups and the link.
constexpr bool isAnnotation(ZuTextSelectType p_type) {
  return isMarkup(p_type) || p_type == ZuTextSelectType::Link;
}
// Only a markup opens a comment on itself: a link has no pop-up to open.
constexpr bool carriesComment(ZuTextSelectType p_type) {
  return isMarkup(p_type);
}
// The engine's annotation subtype the type makes (highlight, underline, squiggly, strike-out
// or link); 0 for the types that make no annotation.
int annotationSubtype(ZuTextSelectType p_type);
}  // namespace ZuTextSelectTypes
