/*
 * Builds trees of action objects from the engine's action dictionaries, lets them be edited, and
 * writes them back into new dictionaries. Each action remembers the dictionary it was read from:
 * an unchanged action is copied from there, while a changed or new one is rebuilt by its
 * writeFields; the chain of next actions follows in both cases. The source therefore has to
 * outlive the write, which is why writeTriggerActions drops the old dictionary only at the end.
 * Actions own their next actions, and trigger maps own their values.
 */
#include "model/zupdfaction.h"

#include <QByteArray>
#include <QSet>

#include <functional>
#include <vector>

#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "model/zupdftext_p.h"
#include "pdf/annot/fpdf_zu_field.h"

namespace {

// Dictionaries already read while one action tree is built from a document: a chain that
// leads back to an action in it (a damaged file) is read once and ends there.
thread_local QSet<FPDF_ACTION>* t_reading = nullptr;

// Shares one set of visited dictionaries among the nested constructors of a tree. The first scope
// on a thread publishes its set through t_reading; scopes opened further down find it there and
// leave their own set unused.
class ReadScope {
 public:
  ReadScope() : m_owner(!t_reading) {
    if (m_owner)
      t_reading = &m_set;
  }
  // Only the owner resets the pointer. Without this, t_reading would point to a destroyed set, and
  // the next tree would take itself for a nested one.
  ~ReadScope() {
    if (m_owner)
      t_reading = nullptr;
  }
  // True the first time |p_action| is met in this read.
  static bool enter(FPDF_ACTION p_action) {
    // Needs a live ReadScope on this thread, since t_reading is used without a test.
    if (t_reading->contains(p_action))
      return false;
    t_reading->insert(p_action);
    return true;
  }

 private:
  bool m_owner;
  QSet<FPDF_ACTION> m_set;
};

// Calls the getter twice, first without a buffer for the size in bytes, then to fill a buffer of
// that size. If the second call reports another size the result is empty and not a partial text.
QString readBytes(const std::function<unsigned long(void*, unsigned long)>& p_getter) {
  const unsigned long needed = p_getter(nullptr, 0);
  if (needed == 0)
    return QString();
  QByteArray bytes(static_cast<int>(needed), '\0');
  if (p_getter(bytes.data(), needed) != needed)
    return QString();
  return ZuPDFText::chopTrailingNulls(QString::fromUtf8(bytes));
}

// URIs and submit addresses are stored as 7-bit bytes: anything beyond ASCII is written
// percent-encoded so that it survives.
QByteArray asciiAddress(const QString& p_address) {
  // "é" is C3 A9 in UTF-8 and comes out as "%C3%A9". A percent sign is ASCII and passes unchanged,
  // so an address that is already encoded is not encoded twice.
  const QByteArray utf8 = p_address.toUtf8();
  QByteArray out;
  for (char c : utf8) {
    // The cast is needed because char may be signed: byte C3 would then be negative and pass for
    // ASCII in the test below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out.append(c);
    else
      out.append('%').append(QByteArray::number(byte, 16).toUpper().rightJustified(2, '0'));
  }
  return out;
}

// Field dictionaries and by-name flags as the layer's list setters take them.
struct LayerFieldList {
  // The two vectors run in step, one entry per field. They stay empty when the list has no field
  // entry, even if it still holds fields. The layer gets pointers into them, so the object has to
  // live until the setter returns.
  explicit LayerFieldList(const ZuPDFActionFieldList& p_list) {
    if (!p_list.hasFields())
      return;
    for (int i = 0; i < p_list.count(); ++i) {
      fields.push_back(p_list.fieldAt(i));
      byName.push_back(p_list.byNameAt(i) ? 1 : 0);
    }
  }
  std::vector<FPDF_ZU_ACROFORM_FIELD> fields;
  std::vector<int> byName;
};

// Reads a reset or submit list through |p_read| (called with null arrays, then with arrays
// of the reported size).
ZuPDFActionFieldList readFieldList(
    const std::function<void(int*, int*, FPDF_ZU_ACROFORM_FIELD*, int*, int*)>& p_read) {
  // hasFields is kept apart from the count because an action with an empty field list differs from
  // one with no list at all.
  int hasFields = 0, exclude = 0, count = 0;
  p_read(&hasFields, &exclude, nullptr, &count, nullptr);
  ZuPDFActionFieldList list;
  list.setHasFields(hasFields != 0);
  list.setExclude(exclude != 0);
  if (hasFields && count > 0) {
    std::vector<FPDF_ZU_ACROFORM_FIELD> fields(count);
    std::vector<int> byName(count);
    p_read(&hasFields, &exclude, fields.data(), &count, byName.data());
    // The second call may report a different count, so the loop is bounded by both that count and
    // the size of the arrays. add skips a field that is listed twice, so the list can end up
    // shorter than the count.
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i)
      list.add(fields[i], byName[i] != 0);
  }
  return list;
}

}  // namespace

// --- Field list -------------------------------------------------------------------------

bool ZuPDFActionFieldList::add(FPDF_ZU_ACROFORM_FIELD p_field, bool p_byName) {
  // Refuses a field that is already listed, whatever its by-name flag. Both lists grow together,
  // which keeps an index valid for each of them.
  if (m_fields.contains(p_field))
    return false;
  m_fields.append(p_field);
  m_byName.append(p_byName);
  return true;
}

// An index out of range gives null instead of an assertion.
FPDF_ZU_ACROFORM_FIELD ZuPDFActionFieldList::fieldAt(int p_index) const {
  return p_index >= 0 && p_index < m_fields.size() ? m_fields.at(p_index) : nullptr;
}

bool ZuPDFActionFieldList::byNameAt(int p_index) const {
  return p_index >= 0 && p_index < m_byName.size() && m_byName.at(p_index);
}

// An unknown field has index -1, which byNameAt answers with false.
bool ZuPDFActionFieldList::byNameOf(FPDF_ZU_ACROFORM_FIELD p_field) const {
  return byNameAt(m_fields.indexOf(p_field));
}

// Without a field entry on either side the remaining members carry no meaning and are not
// compared. Otherwise the order counts: fields A, B and fields B, A are different lists.
bool ZuPDFActionFieldList::operator==(const ZuPDFActionFieldList& p_other) const {
  if (!m_hasFields && !p_other.m_hasFields)
    return true;
  return m_hasFields == p_other.m_hasFields && m_exclude == p_other.m_exclude &&
         m_fields == p_other.m_fields && m_byName == p_other.m_byName;
}

// --- Source record ----------------------------------------------------------------------

ZuPDFActionSource ZuPDFActionSource::fromBookmark(FPDF_BOOKMARK p_bookmark) {
  ZuPDFActionSource source;
  source.kind = Bookmark;
  source.bookmark = p_bookmark;
  return source;
}

ZuPDFActionSource ZuPDFActionSource::fromLink(FPDF_LINK p_link) {
  ZuPDFActionSource source;
  source.kind = Link;
  source.link = p_link;
  return source;
}

// --- Base -------------------------------------------------------------------------------

ZuPDFAction::ZuPDFAction(FPDF_DOCUMENT p_document,
                         FPDF_FORMHANDLE p_formHandle,
                         FPDF_ACTION p_source)
    : m_document(p_document), m_formHandle(p_formHandle), m_source(p_source) {
  // Without a document or a source this is an empty action with no chain.
  if (!m_document || !m_source)
    return;
  // Stays open while create builds the next actions, whose own constructors come through here
  // again and so share the set.
  ReadScope scope;
  // The result is ignored on purpose: for a nested action the parent has already entered this
  // dictionary.
  ReadScope::enter(m_source);
  const int count = FPDFAction_GetSubActionCount(m_source);
  for (int i = 0; i < count; ++i) {
    FPDF_ACTION next = FPDFAction_GetSubAction(m_source, i);
    // Entered before the object is built, so a loop is cut: with A leading to B and B back to A, B
    // finds A in the set and ends its chain. A dictionary reached by two paths appears only at the
    // first.
    if (!next || !ReadScope::enter(next))
      continue;
    if (ZuPDFAction* action = create(m_document, m_formHandle, next))
      m_nextActions.append(action);
  }
}

// Deleting the direct next actions runs their destructors in turn, so the whole tree goes.
ZuPDFAction::~ZuPDFAction() {
  qDeleteAll(m_nextActions);
}

// The constructors of the derived classes ask this before reading, so a source of another type
// leaves their members at the defaults.
bool ZuPDFAction::sourceIs(int p_kind) const {
  return m_document && m_source && static_cast<int>(FPDFAction_GetType(m_source)) == p_kind;
}

// Only an action with a source needs the mark; one without a source has nothing to be copied from
// and is built from its members anyway.
void ZuPDFAction::setModified() {
  if (m_document && m_source)
    m_modified = true;
}

// Drops its own chain and then takes over the handles, the modified mark and deep copies of the
// chain; null resets it to an empty action. |p_other| must not be this action or part of its
// chain, which is deleted first. Overrides call this version before copying their own members.
void ZuPDFAction::copyFrom(const ZuPDFAction* p_other) {
  clearNextActions();
  if (!p_other) {
    m_document = nullptr;
    m_formHandle = nullptr;
    m_source = nullptr;
    m_modified = false;
    return;
  }
  m_document = p_other->m_document;
  m_formHandle = p_other->m_formHandle;
  m_source = p_other->m_source;
  m_modified = p_other->m_modified;
  for (const ZuPDFAction* next : p_other->m_nextActions) {
    if (ZuPDFAction* copy = clone(next))
      m_nextActions.append(copy);
  }
}

void ZuPDFAction::copySourceTo(FPDF_ACTION p_target) const {
  const ZuEngineLock locker;
  FPDFAction_CopyFrom(p_target, m_source);
}

// Writes this action into |p_target|, then one sub-action for each next action, recursively. The
// chain calls take no lock here; writeTriggerActions holds it around the whole write.
void ZuPDFAction::write(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const {
  if (!p_document || !p_target)
    return;
  if (isUnchanged())
    copySourceTo(p_target);
  else
    writeFields(p_document, p_target);
  for (const ZuPDFAction* next : m_nextActions) {
    // A negative index means no sub-action could be added. That next action and its chain are then
    // left out, and the loop goes on with the following ones.
    const int index = FPDFAction_AddSubAction(p_target);
    FPDF_ACTION sub = index < 0 ? nullptr : FPDFAction_GetSubAction(p_target, index);
    if (sub)
      next->write(p_document, sub);
  }
}

// The caller owns the result. A type without a class of its own becomes an unsupported action,
// which keeps its source, so it can still be written back by copying.
ZuPDFAction* ZuPDFAction::create(FPDF_DOCUMENT p_document,
                                 FPDF_FORMHANDLE p_formHandle,
                                 FPDF_ACTION p_action) {
  if (!p_document || !p_action)
    return nullptr;
  switch (FPDFAction_GetType(p_action)) {
    case PDFACTION_GOTO:
      return new ZuPDFGotoAction(p_document, p_formHandle, p_action);
    case PDFACTION_REMOTEGOTO:
      return new ZuPDFRemoteGotoAction(p_document, p_formHandle, p_action);
    case PDFACTION_URI:
      return new ZuPDFUriAction(p_document, p_formHandle, p_action);
    case PDFACTION_LAUNCH:
      return new ZuPDFLaunchAction(p_document, p_formHandle, p_action);
    case PDFACTION_NAMED:
      return new ZuPDFNamedAction(p_document, p_formHandle, p_action);
    case PDFACTION_RESETFORM:
      return new ZuPDFFormResetAction(p_document, p_formHandle, p_action);
    case PDFACTION_SUBMITFORM:
      return new ZuPDFFormSubmitAction(p_document, p_formHandle, p_action);
    case PDFACTION_JAVASCRIPT:
      return new ZuPDFJavaScriptAction(p_document, p_formHandle, p_action);
    default:
      return new ZuPDFUnsupportedAction(p_document, p_formHandle, p_action);
  }
}

// Makes an action without a source for the given editor kind, or null for a kind it does not know.
// clone depends on it, so a new action class needs a case here or copies of it are lost.
ZuPDFAction* ZuPDFAction::createEmpty(int p_editorKind) {
  switch (p_editorKind) {
    case PDFACTION_UNSUPPORTED:
      return new ZuPDFUnsupportedAction;
    case PDFACTION_GOTO:
    case PDFACTION_REMOTEGOTO: {
      // Both go-to kinds start with an explicit destination on page index 0 with view type XYZ, so
      // that a new action has a target before the user picks one.
      ZuPDFGotoAction* action =
          p_editorKind == PDFACTION_GOTO ? new ZuPDFGotoAction : new ZuPDFRemoteGotoAction;
      action->setDestinationKind(ZuPDFGotoAction::ExplicitDestination);
      action->setDestination(ZuPDFDestination::fromValues(0, ZuPDFDestination::XYZ, {}));
      return action;
    }
    case PDFACTION_URI:
      return new ZuPDFUriAction;
    case PDFACTION_LAUNCH:
      return new ZuPDFLaunchAction;
    case PDFACTION_NAMED:
      return new ZuPDFNamedAction;
    case PDFACTION_RESETFORM:
      return new ZuPDFFormResetAction;
    case PDFACTION_SUBMITFORM:
      return new ZuPDFFormSubmitAction;
    case PDFACTION_JAVASCRIPT:
      return new ZuPDFJavaScriptAction;
    default:
      return nullptr;
  }
}

// createEmpty picks the class and the virtual copyFrom fills it, chain included. The copy keeps
// the source and the modified mark, so it is written the same way as the original.
ZuPDFAction* ZuPDFAction::clone(const ZuPDFAction* p_action) {
  if (!p_action)
    return nullptr;
  ZuPDFAction* copy = createEmpty(p_action->editorKind());
  if (copy)
    copy->copyFrom(p_action);
  return copy;
}

ZuPDFAction* ZuPDFAction::nextAction(int p_index) const {
  return p_index >= 0 && p_index < m_nextActions.size() ? m_nextActions.at(p_index) : nullptr;
}

// Takes ownership of an accepted action. Null, the action itself and one already in the chain are
// ignored. No modified mark is needed, here or in the other chain methods, because write puts out
// the chain even for an unchanged action.
void ZuPDFAction::addNextAction(ZuPDFAction* p_action) {
  if (p_action && p_action != this && !m_nextActions.contains(p_action))
    m_nextActions.append(p_action);
}

// Searches only the direct next actions and deletes the one it finds, so the caller's pointer is
// no longer valid after true.
bool ZuPDFAction::removeNextAction(ZuPDFAction* p_action) {
  if (!p_action || !m_nextActions.removeOne(p_action))
    return false;
  delete p_action;
  return true;
}

bool ZuPDFAction::moveNextActionUp(ZuPDFAction* p_action) {
  const int i = m_nextActions.indexOf(p_action);
  // Covers both an action that is not in the chain (-1) and the first one (0). In A, B, C, moving
  // B up calls move(1, 0) and gives B, A, C.
  if (i <= 0)
    return false;
  m_nextActions.move(i, i - 1);
  return true;
}

bool ZuPDFAction::moveNextActionDown(ZuPDFAction* p_action) {
  const int i = m_nextActions.indexOf(p_action);
  // An unknown action and the last one cannot move down.
  if (i < 0 || i == m_nextActions.size() - 1)
    return false;
  m_nextActions.move(i, i + 1);
  return true;
}

void ZuPDFAction::clearNextActions() {
  qDeleteAll(m_nextActions);
  m_nextActions.clear();
}

// --- Trigger maps -----------------------------------------------------------------------

namespace {

// The additional-action triggers of a widget, in the order they are read and written.
constexpr int kWidgetTriggers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15};

}  // namespace

// Reads the widget's main action under key -1 and its additional actions under their trigger
// numbers. A trigger without an action gets no key. The map owns the created actions; null handles
// give an empty map.
ZuPDFTriggerActions ZuPDFAction::createTriggerActions(FPDF_DOCUMENT p_document,
                                                      FPDF_FORMHANDLE p_formHandle,
                                                      FPDF_ZU_ACROFORM_FIELD p_widget) {
  ZuPDFTriggerActions map;
  if (!p_document || !p_formHandle || !p_widget)
    return map;
  const ZuEngineLock locker;
  if (FPDF_ACTION action = FPDFField_GetAction(p_widget)) {
    if (ZuPDFAction* created = create(p_document, p_formHandle, action))
      map.insert(-1, created);
  }
  // Numbers 10 and 11 are not in the list, so actions stored there are neither read here nor
  // touched by writeTriggerActions.
  for (int trigger : kWidgetTriggers) {
    if (FPDF_ACTION action = FPDFField_GetAAction(p_widget, trigger)) {
      if (ZuPDFAction* created = create(p_document, p_formHandle, action))
        map.insert(trigger, created);
    }
  }
  return map;
}

// Makes the widget match the map. A missing key and a null value both remove the action of that
// trigger, so the map has to be complete: passing one that holds only the edited trigger would
// delete all the other listed ones.
void ZuPDFAction::writeTriggerActions(const ZuPDFTriggerActions& p_map,
                                      FPDF_DOCUMENT p_document,
                                      FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_document || !p_widget)
    return;
  const ZuEngineLock locker;
  // The main action: the old dictionary moves to the backup key, which unchanged actions
  // copy from, and goes once the new one is written.
  if (const ZuPDFAction* action = p_map.value(-1, nullptr)) {
    if (FPDFField_DisableAction(p_widget) && FPDFField_CreateAction(p_widget)) {
      if (FPDF_ACTION target = FPDFField_GetAction(p_widget))
        action->write(p_document, target);
    }
    FPDFField_DropActionBackup(p_widget);
  } else {
    FPDFField_RemoveAction(p_widget);
  }
  for (int trigger : kWidgetTriggers) {
    if (const ZuPDFAction* action = p_map.value(trigger, nullptr)) {
      // The same steps as for the main action: move the old dictionary aside, create a new one,
      // fill it, drop the backup. Writing before the drop matters because unchanged actions still
      // copy from the old dictionary.
      if (FPDFField_DisableAAction(p_widget, trigger) &&
          FPDFField_CreateAAction(p_widget, trigger)) {
        if (FPDF_ACTION target = FPDFField_GetAAction(p_widget, trigger))
          action->write(p_document, target);
      }
      FPDFField_DropAActionBackup(p_widget, trigger);
    } else {
      FPDFField_RemoveAAction(p_widget, trigger);
    }
  }
}

// For maps created with new: deletes the actions and then the map itself. Null values of cleared
// triggers do no harm to qDeleteAll.
void ZuPDFAction::deleteTriggerActions(ZuPDFTriggerActions* p_map) {
  if (!p_map)
    return;
  qDeleteAll(*p_map);
  delete p_map;
}

// Replaces the contents of the destination with deep copies. Copying a map onto itself is refused,
// since clearing the destination would destroy the source. Keys with a null value are carried
// over, so a cleared trigger stays cleared.
void ZuPDFAction::copyTriggerActions(ZuPDFTriggerActions* p_destination,
                                     const ZuPDFTriggerActions& p_source) {
  if (!p_destination || p_destination == &p_source)
    return;
  qDeleteAll(*p_destination);
  p_destination->clear();
  for (auto it = p_source.constBegin(); it != p_source.constEnd(); ++it)
    p_destination->insert(it.key(), clone(it.value()));
}

// A trigger is in one of three states: key with an action, key with null (cleared), or no key
// (absent). This test is true only for the first and does not tell the other two apart.
bool ZuPDFAction::hasTriggerAction(const ZuPDFTriggerActions& p_map, int p_trigger) {
  return p_map.value(p_trigger, nullptr) != nullptr;
}

bool ZuPDFAction::isTriggerActionCleared(const ZuPDFTriggerActions& p_map, int p_trigger) {
  return p_map.contains(p_trigger) && !p_map.value(p_trigger);
}

bool ZuPDFAction::isTriggerActionAbsent(const ZuPDFTriggerActions& p_map, int p_trigger) {
  return !p_map.contains(p_trigger);
}

ZuPDFAction* ZuPDFAction::triggerAction(const ZuPDFTriggerActions& p_map, int p_trigger) {
  return p_map.value(p_trigger, nullptr);
}

// The map stores a copy and the caller keeps |p_action|. Passing null leaves the trigger in the
// cleared state.
void ZuPDFAction::setTriggerAction(ZuPDFTriggerActions* p_map,
                                   int p_trigger,
                                   const ZuPDFAction* p_action) {
  if (!p_map)
    return;
  // Cloned before the old action goes: the new one may be part of it.
  ZuPDFAction* copy = clone(p_action);
  // take returns null for a missing key, and deleting null does nothing, so no test is needed.
  delete p_map->take(p_trigger);
  p_map->insert(p_trigger, copy);
}

// Deletes the action but keeps the key with a null value, so isTriggerActionCleared answers true
// afterwards.
void ZuPDFAction::clearTriggerAction(ZuPDFTriggerActions* p_map, int p_trigger) {
  if (!p_map)
    return;
  delete p_map->take(p_trigger);
  p_map->insert(p_trigger, nullptr);
}

// Takes the key away as well, which makes the trigger absent and not cleared.
void ZuPDFAction::removeTriggerAction(ZuPDFTriggerActions* p_map, int p_trigger) {
  if (p_map)
    delete p_map->take(p_trigger);
}

// --- Unsupported ------------------------------------------------------------------------

ZuPDFUnsupportedAction::ZuPDFUnsupportedAction(FPDF_DOCUMENT p_document,
                                               FPDF_FORMHANDLE p_formHandle,
                                               FPDF_ACTION p_source)
    : ZuPDFAction(p_document, p_formHandle, p_source) {
  // The raw type is kept only as information about the action; writeFields does not use it.
  if (document() && source())
    m_rawType = FPDFAction_GetRawType(source());
}

// dynamic_cast gives null both for a null argument and for another action class, so in either case
// the member returns to its default. The other copyFrom overrides rely on the same.
void ZuPDFUnsupportedAction::copyFrom(const ZuPDFAction* p_other) {
  ZuPDFAction::copyFrom(p_other);
  auto* other = dynamic_cast<const ZuPDFUnsupportedAction*>(p_other);
  m_rawType = other ? other->m_rawType : 0;
}

void ZuPDFUnsupportedAction::writeFields(FPDF_DOCUMENT, FPDF_ACTION) const {
  // Nothing of its own: without a source only its chain is written.
}

// --- Go-to ------------------------------------------------------------------------------

ZuPDFGotoAction::ZuPDFGotoAction(FPDF_DOCUMENT p_document,
                                 FPDF_FORMHANDLE p_formHandle,
                                 FPDF_ACTION p_source)
    : ZuPDFAction(p_document, p_formHandle, p_source) {
  // Accepts both go-to types because the remote action uses this constructor for its destination
  // part.
  if (!sourceIs(PDFACTION_GOTO) && !sourceIs(PDFACTION_REMOTEGOTO))
    return;
  // The target type decides which of the two destination members is filled; the other keeps its
  // default.
  m_destinationKind = FPDFAction_GetTargetType(source());
  if (m_destinationKind == NamedDestination)
    m_namedDestination = ZuPDFActionHelper::namedDestination(source());
  else if (m_destinationKind == ExplicitDestination)
    m_destination =
        ZuPDFDestination::fromDest(document(), FPDFAction_GetDest(document(), source()));
}

// A remote action passes the cast too, so its destination survives when it is copied into a plain
// go-to action.
void ZuPDFGotoAction::copyFrom(const ZuPDFAction* p_other) {
  ZuPDFAction::copyFrom(p_other);
  auto* other = dynamic_cast<const ZuPDFGotoAction*>(p_other);
  m_destinationKind = other ? other->m_destinationKind : NoDestination;
  m_namedDestination = other ? other->m_namedDestination : QString();
  m_destination = other ? other->m_destination : ZuPDFDestination();
}

void ZuPDFGotoAction::setDestinationKind(int p_kind) {
  change(m_destinationKind, p_kind);
}

// Setting a name does not switch the kind: writeFields uses it only while the kind is
// NamedDestination. The explicit destination below depends on its kind in the same way.
void ZuPDFGotoAction::setNamedDestination(const QString& p_name) {
  change(m_namedDestination, p_name);
}

void ZuPDFGotoAction::setDestination(const ZuPDFDestination& p_destination) {
  change(m_destination, p_destination);
}

void ZuPDFGotoAction::writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const {
  // A remote action has already made the target a remote go-to before it calls this method;
  // setting the plain type here would undo that.
  if (editorKind() == PDFACTION_GOTO)
    FPDFAction_SetGoTo(p_target);
  switch (m_destinationKind) {
    case NoDestination:
      FPDFAction_ClearDest(p_target);
      break;
    case ExplicitDestination:
      // An explicit destination that is not valid is not written, so the target gets its action
      // type but no destination.
      if (m_destination.valid)
        ZuPDFActionHelper::setDestination(p_document, p_target, m_destination);
      break;
    case NamedDestination: {
      // The length passed on counts UTF-8 bytes, not characters: "é" counts as 2.
      const QByteArray name = m_namedDestination.toUtf8();
      FPDFAction_SetNamedDest(p_target, name.constData(), static_cast<unsigned long>(name.size()));
      break;
    }
    default:
      break;
  }
}

ZuPDFRemoteGotoAction::ZuPDFRemoteGotoAction(FPDF_DOCUMENT p_document,
                                             FPDF_FORMHANDLE p_formHandle,
                                             FPDF_ACTION p_source)
    : ZuPDFGotoAction(p_document, p_formHandle, p_source) {
  // The destination was already read by the base constructor; only the file path is left.
  if (sourceIs(PDFACTION_REMOTEGOTO))
    m_filePath = ZuPDFActionHelper::filePath(source());
}

// A plain go-to action gives its destination through the base class but has no path, so the path
// becomes empty.
void ZuPDFRemoteGotoAction::copyFrom(const ZuPDFAction* p_other) {
  ZuPDFGotoAction::copyFrom(p_other);
  auto* other = dynamic_cast<const ZuPDFRemoteGotoAction*>(p_other);
  m_filePath = other ? other->m_filePath : QString();
}

void ZuPDFRemoteGotoAction::setFilePath(const QString& p_path) {
  change(m_filePath, p_path);
}

void ZuPDFRemoteGotoAction::writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const {
  const QByteArray path = m_filePath.toUtf8();
  // Has to come first: it sets up the target as a remote go-to, and the base class then adds the
  // destination to it.
  FPDFAction_SetRemoteGoTo(p_target, path.constData(), static_cast<unsigned long>(path.size()));
  ZuPDFGotoAction::writeFields(p_document, p_target);
}

// --- One text ---------------------------------------------------------------------------

void ZuPDFTextAction::copyFrom(const ZuPDFAction* p_other) {
  ZuPDFAction::copyFrom(p_other);
  // Only an action of the same kind gives its text.
  auto* other = dynamic_cast<const ZuPDFTextAction*>(p_other);
  // URI, launch, named and script actions share this class, so the cast alone would let a script
  // turn into an address. Comparing the editor kinds prevents that.
  m_text = other && other->editorKind() == editorKind() ? other->m_text : QString();
}

void ZuPDFTextAction::setText(const QString& p_text) {
  change(m_text, p_text);
}

ZuPDFUriAction::ZuPDFUriAction(FPDF_DOCUMENT p_document,
                               FPDF_FORMHANDLE p_formHandle,
                               FPDF_ACTION p_source)
    : ZuPDFTextAction(p_document, p_formHandle, p_source) {
  // Filled through readText and not setText, since loading from the document is not an edit. The
  // other text actions do the same.
  if (sourceIs(PDFACTION_URI))
    readText(ZuPDFActionHelper::uri(document(), source()));
}

void ZuPDFUriAction::writeFields(FPDF_DOCUMENT, FPDF_ACTION p_target) const {
  // The address is percent-encoded here, so a text with characters beyond ASCII reads back in its
  // encoded form.
  const QByteArray uri = asciiAddress(text());
  FPDFAction_SetURI(p_target, uri.constData(), static_cast<unsigned long>(uri.size()));
}

ZuPDFLaunchAction::ZuPDFLaunchAction(FPDF_DOCUMENT p_document,
                                     FPDF_FORMHANDLE p_formHandle,
                                     FPDF_ACTION p_source)
    : ZuPDFTextAction(p_document, p_formHandle, p_source) {
  if (sourceIs(PDFACTION_LAUNCH))
    readText(ZuPDFActionHelper::filePath(source()));
}

void ZuPDFLaunchAction::writeFields(FPDF_DOCUMENT, FPDF_ACTION p_target) const {
  // Paths go out as plain UTF-8 without the percent-encoding used for addresses.
  const QByteArray path = text().toUtf8();
  FPDFAction_SetLaunch(p_target, path.constData(), static_cast<unsigned long>(path.size()));
}

ZuPDFNamedAction::ZuPDFNamedAction(FPDF_DOCUMENT p_document,
                                   FPDF_FORMHANDLE p_formHandle,
                                   FPDF_ACTION p_source)
    : ZuPDFTextAction(p_document, p_formHandle, p_source) {
  if (sourceIs(PDFACTION_NAMED))
    readText(ZuPDFActionHelper::namedActionName(source()));
}

void ZuPDFNamedAction::writeFields(FPDF_DOCUMENT, FPDF_ACTION p_target) const {
  const QByteArray name = text().toUtf8();
  FPDFAction_SetNamed(p_target, name.constData(), static_cast<unsigned long>(name.size()));
}

ZuPDFJavaScriptAction::ZuPDFJavaScriptAction(FPDF_DOCUMENT p_document,
                                             FPDF_FORMHANDLE p_formHandle,
                                             FPDF_ACTION p_source)
    : ZuPDFTextAction(p_document, p_formHandle, p_source) {
  if (sourceIs(PDFACTION_JAVASCRIPT))
    readText(ZuPDFActionHelper::javaScript(source()));
}

void ZuPDFJavaScriptAction::writeFields(FPDF_DOCUMENT, FPDF_ACTION p_target) const {
  // The script is passed as UTF-16 with its length in bytes. The local object holds the buffer
  // that wide() points into, so it has to live until the call returns.
  const ZuPDFText::Utf16 script(text());
  FPDFAction_SetJavaScript(p_target, script.wide(), script.byteLength());
}

// --- Forms ------------------------------------------------------------------------------

ZuPDFFormResetAction::ZuPDFFormResetAction(FPDF_DOCUMENT p_document,
                                           FPDF_FORMHANDLE p_formHandle,
                                           FPDF_ACTION p_source)
    : ZuPDFAction(p_document, p_formHandle, p_source) {
  if (!sourceIs(PDFACTION_RESETFORM))
    return;
  // The lambda adapts the engine's getter to readFieldList, which calls it once for the count and
  // again with arrays. The form handle goes along with each call.
  m_fields = readFieldList([&](int* p_has, int* p_exclude, FPDF_ZU_ACROFORM_FIELD* p_fields,
                               int* p_count, int* p_byName) {
    FPDFAction_GetResetFormFields(formHandle(), source(), p_has, p_exclude, p_fields, p_count,
                                  p_byName);
  });
}

void ZuPDFFormResetAction::copyFrom(const ZuPDFAction* p_other) {
  ZuPDFAction::copyFrom(p_other);
  auto* other = dynamic_cast<const ZuPDFFormResetAction*>(p_other);
  m_fields = other ? other->m_fields : ZuPDFActionFieldList();
}

void ZuPDFFormResetAction::setFields(const ZuPDFActionFieldList& p_fields) {
  change(m_fields, p_fields);
}

void ZuPDFFormResetAction::writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const {
  // Kept in a local because the call below takes pointers into its vectors.
  const LayerFieldList list(m_fields);
  // The exclude mark only means something together with a field list, so it is passed as false
  // when there is none.
  FPDFAction_SetResetForm(p_document, p_target, m_fields.hasFields(),
                          m_fields.hasFields() && m_fields.exclude(), list.fields.data(),
                          static_cast<int>(list.fields.size()), list.byName.data());
}

ZuPDFFormSubmitAction::ZuPDFFormSubmitAction(FPDF_DOCUMENT p_document,
                                             FPDF_FORMHANDLE p_formHandle,
                                             FPDF_ACTION p_source)
    : ZuPDFAction(p_document, p_formHandle, p_source) {
  if (!sourceIs(PDFACTION_SUBMITFORM))
    return;
  unsigned long urlSize = 0;
  // The getter is called in steps, with null for every output not wanted: first for the address
  // size and the flags, then for the address, and last through readFieldList for the fields.
  FPDFAction_GetSubmitForm(formHandle(), source(), nullptr, &urlSize, &m_flags, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
  if (urlSize > 0) {
    QByteArray url(static_cast<int>(urlSize), '\0');
    FPDFAction_GetSubmitForm(formHandle(), source(), url.data(), nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
    m_url = ZuPDFText::chopTrailingNulls(QString::fromUtf8(url));
  }
  m_fields = readFieldList([&](int* p_has, int* p_exclude, FPDF_ZU_ACROFORM_FIELD* p_fields,
                               int* p_count, int* p_byName) {
    FPDFAction_GetSubmitForm(formHandle(), source(), nullptr, nullptr, nullptr, p_has, p_exclude,
                             p_fields, p_count, p_byName);
  });
}

void ZuPDFFormSubmitAction::copyFrom(const ZuPDFAction* p_other) {
  ZuPDFAction::copyFrom(p_other);
  auto* other = dynamic_cast<const ZuPDFFormSubmitAction*>(p_other);
  m_url = other ? other->m_url : QString();
  m_flags = other ? other->m_flags : 0;
  m_fields = other ? other->m_fields : ZuPDFActionFieldList();
}

void ZuPDFFormSubmitAction::setUrl(const QString& p_url) {
  change(m_url, p_url);
}

void ZuPDFFormSubmitAction::setFields(const ZuPDFActionFieldList& p_fields) {
  change(m_fields, p_fields);
}

// Several format bits may be set at once, so the order of the tests decides: 0x100 wins over 0x20,
// and 0x20 over 0x4. Flags 0x24 therefore give Xfdf, and flags with none of the three give Fdf.
int ZuPDFFormSubmitAction::submitFormat() const {
  if (m_flags & 0x100)
    return Pdf;
  if (m_flags & 0x20)
    return Xfdf;
  if (m_flags & 0x4)
    return Html;
  return Fdf;
}

void ZuPDFFormSubmitAction::setSubmitFormat(int p_format) {
  // Compares the resulting format and not the bits, so choosing the current format again leaves
  // the flags and the modified mark alone.
  if (p_format == submitFormat())
    return;
  // 0x124 is 0x100, 0x20 and 0x4 together, so the old format goes and other bits stay. From 0x25
  // (Xfdf) to Html: 0x25 loses 0x20 and 0x4, leaving 0x1, and adding 0x4 gives 0x5. Fdf has no
  // bit, so clearing is enough.
  m_flags &= ~0x124;
  if (p_format == Html)
    m_flags |= 0x4;
  else if (p_format == Xfdf)
    m_flags |= 0x20;
  else if (p_format == Pdf)
    m_flags |= 0x100;
  setModified();
}

// Used for a changed or new action only. The mask 0x125 lets the three format bits and 0x1
// through, so flags of 0x304 are written as 0x104; an unchanged action is copied from its source
// without this mask.
void ZuPDFFormSubmitAction::writeFields(FPDF_DOCUMENT p_document, FPDF_ACTION p_target) const {
  const QByteArray url = asciiAddress(m_url);
  const LayerFieldList list(m_fields);
  FPDFAction_SetSubmitForm(
      p_document, p_target, url.constData(), static_cast<unsigned long>(url.size()),
      m_flags & 0x125, m_fields.hasFields(), m_fields.hasFields() && m_fields.exclude(),
      list.fields.data(), static_cast<int>(list.fields.size()), list.byName.data());
}

// --- Texts of actions -------------------------------------------------------------------

QString ZuPDFActionHelper::uri(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) {
  if (!p_action)
    return QString();
  // Held across both calls of readBytes, so the text cannot change between asking for its size and
  // reading it. The readers below lock in the same way.
  const ZuEngineLock locker;
  return readBytes([&](void* p_buffer, unsigned long p_length) {
    return FPDFAction_GetURIPath(p_document, p_action, p_buffer, p_length);
  });
}

// Serves both launch and remote go-to actions.
QString ZuPDFActionHelper::filePath(FPDF_ACTION p_action) {
  if (!p_action)
    return QString();
  const ZuEngineLock locker;
  return readBytes([&](void* p_buffer, unsigned long p_length) {
    return FPDFAction_GetFilePath(p_action, p_buffer, p_length);
  });
}

QString ZuPDFActionHelper::namedActionName(FPDF_ACTION p_action) {
  if (!p_action)
    return QString();
  const ZuEngineLock locker;
  return readBytes([&](void* p_buffer, unsigned long p_length) {
    return FPDFAction_GetNamedAction(p_action, p_buffer, p_length);
  });
}

QString ZuPDFActionHelper::javaScript(FPDF_ACTION p_action) {
  if (!p_action)
    return QString();
  const ZuEngineLock locker;
  // Scripts and named destinations come from the layer as UTF-16, so they use this reader in place
  // of readBytes.
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDFAction_GetJavaScript(p_action, p_buffer, p_length);
  });
}

QString ZuPDFActionHelper::namedDestination(FPDF_ACTION p_action) {
  if (!p_action)
    return QString();
  const ZuEngineLock locker;
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDFAction_GetNamedDest(p_action, p_buffer, p_length);
  });
}

void ZuPDFActionHelper::setDestination(FPDF_DOCUMENT p_document,
                                       FPDF_ACTION p_action,
                                       const ZuPDFDestination& p_destination) {
  if (!p_document || !p_action)
    return;
  const ZuEngineLock locker;
  // layerParameters fills both arrays and returns how many entries count; the layer is told that
  // number and is not meant to read beyond it.
  int hasValue[4];
  float values[4];
  const int count = p_destination.layerParameters(hasValue, values);
  FPDFAction_SetDest(p_document, p_action, p_destination.pageIndex, p_destination.viewType, count,
                     hasValue, values);
}

// Lists |p_action| first, then everything reachable from it, each dictionary once. The list is
// emptied even when the action is null.
void ZuPDFActionHelper::collectActionChain(FPDF_ACTION p_action, QList<FPDF_ACTION>& p_chain) {
  p_chain.clear();
  if (!p_action)
    return;
  const ZuEngineLock locker;
  QSet<FPDF_ACTION> seen;
  // Depth first in Next order, without recursion: a long chain cannot exhaust the stack.
  QList<FPDF_ACTION> pending{p_action};
  while (!pending.isEmpty()) {
    FPDF_ACTION action = pending.takeFirst();
    // An action can be waiting more than once if several others lead to it. Testing when it is
    // taken out keeps it single in the result and ends loops.
    if (seen.contains(action))
      continue;
    seen.insert(action);
    p_chain.append(action);
    const int count = FPDFAction_GetSubActionCount(action);
    // Runs backwards because each one is put in front: the first sub-action ends up next in line.
    // With A leading to B and C, and B to D, the result is A, B, D, C.
    for (int i = count - 1; i >= 0; --i) {
      if (FPDF_ACTION next = FPDFAction_GetSubAction(action, i))
        pending.prepend(next);
    }
  }
}
