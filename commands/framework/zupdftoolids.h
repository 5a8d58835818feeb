#pragma once

// The 43 mouse tools of a document view; -1 is no tool. A tool's activation command is
// ZuCommandIds::activateTool(id); the ids are stored in user settings, so they never change.
namespace ZuPDFToolId {
enum : int {
  None = -1,
  Hand = 0,
  HandEditor = 1,
  ZoomToArea = 2,
  Magnifier = 3,
  MeasureDistance = 4,
  MeasureAngle = 5,
  MeasureArea = 6,
  TextSelect = 7,
  // The text-select tool's markups, each also with a comment opened on it.
  Highlight = 8,
  HighlightAndComment = 9,
  Underline = 10,
  UnderlineAndComment = 11,
  Squiggly = 12,
  SquigglyAndComment = 13,
  StrikeOut = 14,
  StrikeOutAndComment = 15,
  TextLink = 16,
  BlackenText = 17,
  ReconstructText = 18,
  MarkHeadline = 19,
  EraseHeadline = 20,
  InkPen = 21,
  InkRubber = 22,
  Line = 23,
  Arrow = 24,
  Rectangle = 25,
  Ellipse = 26,
  Polygon = 27,
  Polyline = 28,
  TextNote = 29,
  Stamp = 30,
  SnapshotView = 31,
  SnapshotSection = 32,
  SnapshotPageSection = 33,
  LinkRect = 34,
  TextBox = 35,
  Image = 36,
  PushButtonField = 37,
  CheckBoxField = 38,
  RadioButtonField = 39,
  ListBoxField = 40,
  ComboBoxField = 41,
  TextField = 42,
  Count = 43,
  // Placing a sign chosen from the sign menu: a passing mode outside the table above, armed by
  // the sign command only; it has no activation command and is never stored.
  PlaceSign = 100,
};
}  // namespace ZuPDFToolId
