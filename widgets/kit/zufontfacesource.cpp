/*
 * Holds the faces that font lists show and looks them up by family, style, id or address. The base
 * class does its searches over the two family maps that a concrete source supplies;
 * ZuQtFontFaceSource fills them from Qt's font database or from a given list. One shared source
 * sits in a slot, made at the first request if none was set. Replacing it raises a generation
 * number and then notifies, so that holders of face pointers can tell that theirs belong to an
 * earlier source.
 */
#include "widgets/kit/zufontfacesource.h"

#include <QFontDatabase>

#include <cstdlib>

ZuFontFaceSource::~ZuFontFaceSource() = default;

// Gives 10 as 8 and 6 as 4. An index outside 0..13, such as the -1 of a face that is not standard,
// also ends at 4, so check isStandard() first. A base index maps to itself and may be passed
// again.
int ZuFontFaceSource::standardBaseIndex(int p_index) {
  if (p_index >= 0 && p_index <= 3)
    return 0;
  if (p_index >= 8 && p_index <= 11)
    return 8;
  if (p_index == 12 || p_index == 13)
    return p_index;
  return 4;
}

int ZuFontFaceSource::effectiveWeight(const ZuFontFaceEntry* p_face) {
  if (p_face->weight >= 1 && p_face->weight <= 1000)
    return p_face->weight;
  return p_face->bold ? 700 : 400;
}

// Slant and boldness must both match, else the result is null; a missing style is not replaced by
// a near one. Among the matches the weight nearest to 700 for bold or 400 for regular wins, and
// the first listed wins a tie.
const ZuFontFaceEntry* ZuFontFaceSource::styledFace(const ZuFontFaceEntry* p_face,
                                                    int p_styleBits) const {
  if (!p_face)
    return nullptr;
  const bool wantBold = p_styleBits & 1;
  const bool wantItalic = p_styleBits & 2;
  const auto& map = p_face->isStandard() ? standardFamilies() : families();
  const QString family = p_face->isStandard() ? p_face->standardFamilyName : p_face->familyName;
  const ZuFontFaceEntry* best = nullptr;
  int bestDistance = 0;
  for (const ZuFontFaceEntry* face : map.value(family)) {
    if (face->italic != wantItalic)
      continue;
    const int weight = effectiveWeight(face);
    // Weights from 550 up count as bold: with 600 and 900 in the family, bold takes 600 (distance
    // 100 against 200), while 500 still counts as regular.
    if ((weight >= 550) != wantBold)
      continue;
    const int distance = std::abs(weight - (wantBold ? 700 : 400));
    if (!best || distance < bestDistance) {
      best = face;
      bestDistance = distance;
    }
  }
  return best;
}

bool ZuFontFaceSource::isListed(const ZuFontFaceEntry* p_face) const {
  if (!p_face)
    return false;
  // Both maps are searched, as the interface does not promise that a standard face is also listed
  // under its ordinary family.
  for (const auto* table : {&families(), &standardFamilies()})
    for (const QList<const ZuFontFaceEntry*>& faces : *table)
      if (faces.contains(p_face))
        return true;
  return false;
}

quint64 ZuFontFaceSource::referenceOf(const ZuFontFaceEntry* p_face) {
  return quint64(reinterpret_cast<quintptr>(p_face));
}

const ZuFontFaceEntry* ZuFontFaceSource::listedFace(quint64 p_reference) const {
  if (p_reference == 0)
    return nullptr;
  for (const auto* table : {&families(), &standardFamilies()})
    for (const QList<const ZuFontFaceEntry*>& faces : *table)
      for (const ZuFontFaceEntry* face : faces)
        if (referenceOf(face) == p_reference)
          return face;
  return nullptr;
}

const ZuFontFaceEntry* ZuFontFaceSource::nearestFamilyFace(const QString& p_family) const {
  return findFamilyFace(p_family);
}

const ZuFontFaceEntry* ZuFontFaceSource::findFamilyFace(const QString& p_family) const {
  const auto it = families().constFind(p_family);
  if (it == families().constEnd() || it->isEmpty())
    return nullptr;
  auto nearest = [&](bool p_uprightOnly) -> const ZuFontFaceEntry* {
    const ZuFontFaceEntry* best = nullptr;
    int bestDistance = 0;
    for (const ZuFontFaceEntry* face : *it) {
      if (p_uprightOnly && face->italic)
        continue;
      const int distance = std::abs(effectiveWeight(face) - 400);
      // The strict comparison keeps the earlier face on a tie: of 300 and 500, both 100 away from
      // 400, the first listed stays.
      if (!best || distance < bestDistance) {
        best = face;
        bestDistance = distance;
      }
    }
    return best;
  };
  if (const ZuFontFaceEntry* face = nearest(true))
    return face;
  if (const ZuFontFaceEntry* face = nearest(false))
    return face;
  return it->first();
}

namespace {
std::shared_ptr<ZuFontFaceSource>& sourceSlot() {
  static std::shared_ptr<ZuFontFaceSource> s_source;
  return s_source;
}

quint64 s_generation = 1;
}  // namespace

const ZuFontFaceSource& ZuFontFaceSource::instance() {
  std::shared_ptr<ZuFontFaceSource>& slot = sourceSlot();
  if (!slot) {
    slot = std::make_shared<ZuQtFontFaceSource>();
    // Making the default source counts as a change too: the number goes from 1 to 2 at the first
    // use.
    ++s_generation;
  }
  return *slot;
}

quint64 ZuFontFaceSource::instanceGeneration() {
  // Makes the source if there is none, so that its creation is counted before the number is read.
  instance();
  return s_generation;
}

void ZuFontFaceSource::setInstance(std::shared_ptr<ZuFontFaceSource> p_source) {
  // The old source may be destroyed here, its faces with it, before the listeners hear of the
  // change: they must not follow face pointers they kept. A null source empties the slot, and the
  // next instance() makes the default one.
  sourceSlot() = std::move(p_source);
  ++s_generation;
  notifyFacesChanged();
}

ZuFontFaceSourceNotifier* ZuFontFaceSource::notifier() {
  static ZuFontFaceSourceNotifier s_notifier;
  return &s_notifier;
}

void ZuFontFaceSource::notifyFacesChanged() {
  emit notifier()->sFacesChanged();
}

namespace {
// Qt's weights (0..99) on the 100..900 scale of font files; 0 when Qt knows none.
int fontFileWeight(int p_qtWeight) {
  static const int kQt[] = {0, 12, 25, 50, 57, 63, 75, 81, 87};
  if (p_qtWeight < 0)
    return 0;
  int best = 0;
  // Takes the nearest entry, the lower one on a tie: 75 is entry 6 and gives 700, while 60 lies 3
  // from both 57 and 63 and gives 500.
  for (int i = 1; i < 9; ++i) {
    if (std::abs(kQt[i] - p_qtWeight) < std::abs(kQt[best] - p_qtWeight))
      best = i;
  }
  return (best + 1) * 100;
}
}  // namespace

ZuQtFontFaceSource::ZuQtFontFaceSource() {
  const QFontDatabase database;
  for (const QString& family : database.families()) {
    for (const QString& style : database.styles(family)) {
      auto* face = new ZuFontFaceEntry;
      // The id is the position in m_faces, which faceById relies on; faces may not be removed or
      // reordered later. standardIndex stays -1 here, so a source built this way has no standard
      // families.
      face->id = m_faces.size();
      face->familyName = family;
      face->styleName = style;
      // An unknown weight becomes 0, outside 1..1000, so effectiveWeight falls back on the bold
      // flag.
      face->weight = fontFileWeight(database.weight(family, style));
      face->bold = database.bold(family, style);
      face->italic = database.italic(family, style);
      m_faces.append(face);
    }
  }
  index();
}

ZuQtFontFaceSource::ZuQtFontFaceSource(const QList<ZuFontFaceEntry>& p_faces) {
  for (const ZuFontFaceEntry& entry : p_faces) {
    auto* face = new ZuFontFaceEntry(entry);
    // Replaces whatever id the given entry carried, so that ids and positions agree.
    face->id = m_faces.size();
    m_faces.append(face);
  }
  index();
}

ZuQtFontFaceSource::~ZuQtFontFaceSource() {
  qDeleteAll(m_faces);
}

// Run once, after m_faces is complete: it appends, so a second run would list each face twice. A
// standard face goes into both maps under its two names.
void ZuQtFontFaceSource::index() {
  for (const ZuFontFaceEntry* face : m_faces) {
    m_families[face->familyName].append(face);
    if (face->isStandard())
      m_standardFamilies[face->standardFamilyName].append(face);
  }
}

const ZuFontFaceEntry* ZuQtFontFaceSource::faceById(int p_id) const {
  return p_id >= 0 && p_id < m_faces.size() ? m_faces.at(p_id) : nullptr;
}
