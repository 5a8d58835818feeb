/*
 * Draws text annotations as one of a fixed set of icons kept as ready-made content-stream text.
 * The writer sets Rect to the icon's size, looks up the icon by the annotation's Name, sets the
 * colours and line width, and places the icon with a translation inside a q/Q pair. The icon
 * strings rely on that state: they contain no colour of their own except white, and no q or Q, so
 * state they change lasts until the writer's closing Q.
 */
#include "pdf/annot/engine/zu_annot_text_appearance.h"

#include <string.h>

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"

namespace {

using zu_annot_ap::BeginContent;
using zu_annot_ap::MakeResources;
using zu_annot_ap::PaintOperation;
using zu_annot_ap::WriteAppearanceStream;
using zu_annot_ap::WriteColorWithDefault;

// Icons drawn in a 20 by 20 box with the origin at the note's lower-left corner. Closed
// outlines are filled in the note's colour and stroked black; white parts set their own
// fill colour.

// The filled disc of radius 9.5 round the centre that the round icons start with, and
// white for what follows.
#define ZU_ICON_DISC                                            \
  "1 J\n"                                                       \
  "      1 j\n"                                                 \
  "      4 M \n"                                                \
  "      10 19.5 m 15.247 19.5 19.5 15.247 19.5 10 c\n"         \
  "       19.5 4.753 15.247 0.5 10 0.5 c 4.753 0.5 0.5 4.753\n" \
  "       0.5 10 c 0.5 15.247 4.753 19.5 10 19.5 c h\n"         \
  "      10 19.5 m B \n"                                        \
  "      1 1 1 rg \n"

// The upper-left corner is cut from (2.5, 16) to (6, 19.5) and the short stroke between those
// points draws the fold. The text lines are 3 apart, and the top one starts at x 9 to clear the
// fold.
constexpr char kNote[] =
    "1 J\n"
    "      1 j\n"
    "      4 M\n"
    "      17.5 0.5 m 2.5 0.5 l 2.5 16 l 6 19.5 l 17.5 19.5 l h\n"
    "      17.5 0.5 m B \n"
    "      5 13 m 15 13 l S \n"
    "      2.5 16 m 5.992 16.035 l 6 19.5 l S \n"
    "      5 10 m 15 10 l S\n"
    "      5 7 m 15 7 l S\n"
    "      5 4 m 15 4 l S \n"
    "      9 16 m 15 16 l S\n"
    "      ";

// A speech bubble with rounded corners, its tail ending at (3.035, 1.188), and four text lines.
constexpr char kComment[] =
    "1 J\n"
    "      0 j\n"
    "      4 M \n"
    "      2.473 19.637 m 17.527 19.637 l 18.621 19.637 19.504 18.754 19.504 17.66\n"
    "       c 19.504 6.035 l 19.504 4.941 18.621 4.055 17.527 4.059 c 6.262 4.059 l\n"
    "       3.035 1.188 l 3.238 4.059 l 2.473 4.059 l 1.379 4.059 0.496 4.941 0.496\n"
    "       6.035 c 0.496 17.66 l 0.496 18.754 1.379 19.637 2.473 19.637 c h\n"
    "      2.473 19.637 m B \n"
    "      3 16.633 m 17 16.633 l S \n"
    "      3 13.633 m 17 13.633 l S \n"
    "      3 10.633 m 17 10.633 l S\n"
    "      3 7.633 m 17 7.633 l S\n"
    "      ";

constexpr char kCheck[] =
    "\n"
    "      1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      0.789 6.875 m 3.672 11.273 l 8.367 7.215 l 15.008 19.188 l 19.234 16.145\n"
    "       l 8.836 0.855 l h\n"
    "      0.789 6.875 m B \n"
    "     ";

// The disc leaves white as the fill colour, so this inner circle of radius 5.699 turns it into a
// coloured ring.
constexpr char kCircle[] = ZU_ICON_DISC
    "      10 15.699 m 13.148 15.699 15.699 13.148 15.699 10 c\n"
    "       15.699 6.852 13.148 4.301 10 4.301 c 6.852 4.301 4.301 6.852\n"
    "       4.301 10 c 4.301 13.148 6.852 15.699 10 15.699 c h\n"
    "      10 15.699 m B \n"
    "      ";

constexpr char kCross[] =
    "1 J\n"
    "      0 j\n"
    "      4 M \n"
    "      0.707 3.805 m 3.805 0.707 l 10 6.902 l 16.195 0.707 l 19.293 3.805 l 13.098\n"
    "       10 l 19.293 16.195 l 16.195 19.293 l 10 13.098 l 3.805 19.293 l 0.707 16.195\n"
    "       l 6.902 10 l h\n"
    "      0.707 3.805 m B \n"
    "      ";

// The white circle of radius 7.355 leaves a ring about 2.1 wide. The plus in the middle is kept in
// kCrossHairsPlus because it needs the note's colour again, which a constant string cannot
// contain.
constexpr char kCrossHairs[] = ZU_ICON_DISC
    "      10 17.355 m 14.062 17.355 17.355 14.062 17.355 10 c\n"
    "       17.355 5.938 14.062 2.645 10 2.645 c 5.938 2.645 2.645 5.938\n"
    "       2.645 10 c 2.645 14.062 5.938 17.355 10 17.355 c h\n"
    "      10 17.355 m B \n"
    "      ";

// A white question mark on the disc: the hook first, then its dot of radius 1.5 round (10, 5.3).
constexpr char kHelp[] = ZU_ICON_DISC
    "      6 13 m 6 15.4 7.8 17 10 17 c 12.2 17 14 15.5 14 13.3 c 14 11.4 12.8 10.6\n"
    "       11.3 9.9 c 11.3 8 l 8.7 8 l 8.7 11.2 l 10.6 12 11.5 12.4 11.5 13.3 c 11.5\n"
    "       14.1 10.9 14.6 10 14.6 c 9.1 14.6 8.5 14 8.5 13 c h\n"
    "      6 13 m B \n"
    "      10 6.8 m 10.828 6.8 11.5 6.128 11.5 5.3 c\n"
    "       11.5 4.472 10.828 3.8 10 3.8 c 9.172 3.8 8.5 4.472\n"
    "       8.5 5.3 c 8.5 6.128 9.172 6.8 10 6.8 c h\n"
    "      10 6.8 m B \n"
    "      ";

constexpr char kInsert[] =
    "1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      19 1 m 1 1 l 10 19 l h\n"
    "      19 1 m B \n"
    "      ";

constexpr char kKey[] =
    "1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      10.3 11.5 m 19 11.5 l 19 6 l 17.5 6 l 17.5 8.5 l 16.5 8.5 l 16.5 6.5 l 15\n"
    "       6.5 l 15 8.5 l 10.3 8.5 l 9.5 6.4 7.8 5.446 6 5.446 c 3.485 5.446 1.446\n"
    "       7.485 1.446 10 c 1.446 12.515 3.485 14.554 6 14.554 c 7.8 14.554 9.5 13.6\n"
    "       10.3 11.5 c h\n"
    "      10.3 11.5 m B \n"
    "      1 1 1 rg \n"
    "      5 11.8 m 5.994 11.8 6.8 10.994 6.8 10 c\n"
    "       6.8 9.006 5.994 8.2 5 8.2 c 4.006 8.2 3.2 9.006\n"
    "       3.2 10 c 3.2 10.994 4.006 11.8 5 11.8 c h\n"
    "      5 11.8 m B \n"
    "      ";

// A filled triangle above the letters N and P, which are stroked open paths and so come out black.
constexpr char kNewParagraph[] =
    "1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      10 19 m 4.5 12.5 l 15.5 12.5 l h\n"
    "      10 19 m B \n"
    "      3 1.5 m 3 10 l 8 1.5 l 8 10 l S \n"
    "      11 1.5 m 11 10 l 14.5 10 l 16.3 10 17 8.9 17 7.9 c 17 6.9\n"
    "       16.3 5.8 14.5 5.8 c 11 5.8 l S \n"
    "      ";

constexpr char kParagraph[] =
    "1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      7.5 19 m 16 19 l 16 1 l 14.5 1 l 14.5 17.5 l 12.5 17.5 l 12.5 1 l 11 1 l 11\n"
    "       11 l 7.5 11 l 5.3 11 3.5 12.8 3.5 15 c 3.5 17.2 5.3 19 7.5 19 c h\n"
    "      7.5 19 m B \n"
    "      ";

constexpr char kRightArrow[] =
    "1 J\n"
    "      1 j\n"
    "      4 M\n"
    "      19 10 m 10 1 l 10 7 l 1 7 l 1 13 l 10 13 l 10 19 l h\n"
    "      19 10 m B \n"
    "      ";

constexpr char kRightPointer[] =
    "1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      0.977 17.137 m 4.316 10.152 l 0.977 3.137 l 18.977 10.199 l h\n"
    "      0.977 17.137 m B \n"
    "      ";

// This outline is written with y pointing down and negative values, and the cm flips it: the top
// point (10.063, -18.859) lands at y 18.859. The flip stays in force until the writer's Q.
constexpr char kStar[] =
    "1 J\n"
    "      1 j\n"
    "      4 M 1 0 0 -1 0 0 cm \n"
    "      15.75 -1.168 m 10.016 -4.148 l 4.266 -1.203 l 5.328 -7.578 l 0.75 -12.137\n"
    "       l 7.141 -13.098 l 10.063 -18.859 l 12.949 -13.078 l 19.332 -12.082 l 14.727\n"
    "       -7.551 l h\n"
    "      15.75 -1.168 m B \n"
    "      ";

constexpr char kUpArrow[] =
    "1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      10 19 m 1 10 l 7 10 l 7 1 l 13 1 l 13 10 l 19 10 l h\n"
    "      10 19 m B \n"
    "      ";

constexpr char kUpLeftArrow[] =
    "1 J\n"
    "      1 j\n"
    "      4 M \n"
    "      1 18.484 m 3.637 3.121 l 7.879 7.363 l 14.242 1 l 18.484 5.242 l 12.121\n"
    "       11.605 l 16.363 15.848 l h\n"
    "      1 18.484 m B \n"
    "      ";

// Fills a plus from 5 to 15 in both directions, with arms 2 wide, in whatever fill colour is
// current. It must follow kCrossHairs inside the same q/Q pair to share its translation.
constexpr char kCrossHairsPlus[] =
    "0 j\n"
    "      9 5 m 11 5 l 11 9 l 15 9 l 15 11 l 11 11 l 11 15 l 9 15 l 9 11 l 5 11 l\n"
    "       5 9 l 9 9 l h\n"
    "      9 5 m B \n"
    "      ";

struct Icon {
  // Compared exactly, including case, with the annotation's Name.
  const char* name;
  const char* content;
};

// "Note" is first: it stands for every name that is not in the table.
constexpr Icon kIcons[] = {
    {"Note", kNote},
    {"Comment", kComment},
    {"Check", kCheck},
    {"Circle", kCircle},
    {"Cross", kCross},
    {"CrossHairs", kCrossHairs},
    {"Help", kHelp},
    {"Insert", kInsert},
    {"Key", kKey},
    {"NewParagraph", kNewParagraph},
    {"Paragraph", kParagraph},
    {"RightArrow", kRightArrow},
    {"RightPointer", kRightPointer},
    {"Star", kStar},
    {"UpArrow", kUpArrow},
    {"UpLeftArrow", kUpLeftArrow},
};

// Searches in table order. A missing Name arrives as an empty string, matches no entry and gets
// the note icon, as does "comment" in lower case. The reference points into the constant table and
// stays valid.
const Icon& IconFor(const ByteString& name) {
  for (const Icon& icon : kIcons) {
    if (name == icon.name)
      return icon;
  }
  return kIcons[0];
}

#undef ZU_ICON_DISC

}  // namespace

bool ZuWriteTextAP(CPDF_Document* pDoc, CPDF_Dictionary* pAnnotDict, bool bRegenerate) {
  // The icon has a fixed size: the rectangle shrinks to it before anything is drawn.
  constexpr float kIconSize = 20;
  CFX_FloatRect rect = pAnnotDict->GetRectFor(pdfium::annotation::kRect);
  // Puts swapped corners in order, so that left and bottom really are the lower-left corner that
  // the icon is anchored to.
  rect.Normalize();
  const CFX_FloatRect icon_rect(rect.left, rect.bottom, rect.left + kIconSize,
                                rect.bottom + kIconSize);
  // Rect [100 200 150 260] becomes [100 200 120 220], and a smaller one grows to 20 by 20. This
  // must precede WriteAppearanceStream, which takes the BBox from Rect. The change remains even if
  // that call returns false.
  pAnnotDict->SetRectFor(pdfium::annotation::kRect, icon_rect);

  const CPDF_Array* pColor = pAnnotDict->GetArrayFor(pdfium::annotation::kC);
  const CFX_Color yellow(CFX_Color::Type::kRGB, 1, 1, 0);
  const Icon& icon = IconFor(pAnnotDict->GetNameFor("Name"));

  fxcrt::ostringstream out;
  BeginContent(&out);
  WriteColorWithDefault(&out, pColor, yellow, PaintOperation::kFill);
  // The null array forces the default, so outlines are black whatever C says.
  WriteColorWithDefault(&out, nullptr, CFX_Color(CFX_Color::Type::kRGB, 0, 0, 0),
                        PaintOperation::kStroke);
  out << 1 << " w\n";
  // The BBox is in page coordinates, so the icon's box is moved to the note's corner: with that
  // corner at (100, 200), the icon point (10, 19) is drawn at (110, 219).
  out << "q 1 0 0 1 " << icon_rect.left << " " << icon_rect.bottom << " cm ";
  out << icon.content;
  // The crosshairs string leaves the fill white, so the note's colour is set again before the plus
  // is filled.
  if (strcmp(icon.name, "CrossHairs") == 0) {
    WriteColorWithDefault(&out, pColor, yellow, PaintOperation::kFill);
    out << kCrossHairsPlus;
  }
  // Ends the translation and the other state that the icon set, such as the star's flip.
  out << "Q";
  return WriteAppearanceStream(pDoc, pAnnotDict, &out, MakeResources(pDoc, *pAnnotDict, "Normal"),
                               false, bRegenerate);
}
