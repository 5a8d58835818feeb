/*
 * Carries the state of a text editor to the text-edit commands and translates font faces to and
 * from the numbers those commands hold. Enabling and publishing are independent: enable() looks
 * only at the mask it is given, while publish() reads the editor's cursor formats and document and
 * leaves the enabled state alone. Both write to the command manager and keep nothing themselves.
 */
#include "text/zutexteditcommandstate.h"

#include <QVariantHash>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "text/zupdftexteditor.h"

namespace ZuTextEditCommandState {

void enable(ZuCommandManager* p_manager, int p_permissions) {
  if (!p_manager)
    return;
  // Sets the state both ways, so a command whose bit is missing is switched off even if an earlier
  // mask had switched it on.
  auto set = [&](int p_id, int p_bit) {
    p_manager->setCommandEnabled(p_id, (p_permissions & p_bit) != 0);
  };
  set(ZuCommandIds::EditTextColor, ZuPDFTextEditor::PermissionColor);
  set(ZuCommandIds::EditTextOpacity, ZuPDFTextEditor::PermissionOpacity);
  set(ZuCommandIds::EditTextFont, ZuPDFTextEditor::PermissionFontFace);
  set(ZuCommandIds::EditTextSize, ZuPDFTextEditor::PermissionFontSize);
  // All styles hang on one permission bit, and so do the alignments of each direction: such a
  // group is enabled or disabled as a whole.
  for (int style = 0; style < ZuCommandIds::EditTextStyleCount; ++style)
    set(ZuCommandIds::editTextStyle(style), ZuPDFTextEditor::PermissionStyle);
  for (int alignment = 0; alignment < ZuCommandIds::EditTextAlignCount; ++alignment)
    set(ZuCommandIds::editTextAlign(alignment), ZuPDFTextEditor::PermissionAlignment);
  for (int alignment = 0; alignment < ZuCommandIds::EditTextVAlignCount; ++alignment)
    set(ZuCommandIds::editTextVAlign(alignment), ZuPDFTextEditor::PermissionVerticalAlignment);
  set(ZuCommandIds::EditTextCharSpacing, ZuPDFTextEditor::PermissionCharacterSpacing);
  set(ZuCommandIds::EditTextLineSpacing, ZuPDFTextEditor::PermissionLineSpacing);
}

// A missing source, a null face and an unlisted face all end as a null entry, so referenceOf()
// alone decides the number for "no font".
quint64 fontReference(const ZuFTFontDBFace* p_face) {
  const ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
  const ZuFontFaceEntry* entry = source && p_face ? source->entryOf(p_face) : nullptr;
  return ZuFontFaceSource::referenceOf(entry);
}

const ZuFTFontDBFace* faceOfReference(quint64 p_reference) {
  const ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
  // The number is compared with the references of the source's entries and faces; it is never
  // turned into a pointer.
  return source ? source->dbFaceOfReference(p_reference) : nullptr;
}

void publish(ZuCommandManager* p_manager, const ZuPDFTextEditor* p_editor) {
  if (!p_manager || !p_editor)
    return;
  // Both formats are copied once up front, so all the character and paragraph values published
  // below belong to the same cursor state.
  const ZuTextCharFormat format = p_editor->currentCharFormat();
  const ZuTextBlockFormat block = p_editor->currentBlockFormat();
  const ZuTextCursor* cursor = p_editor->cursor();
  const ZuFTFace* face = format.fontFace();
  // The face travels as a quint64 reference that faceOfReference() can look up again, not as a
  // pointer. The mixed flag needs a selection: with a bare cursor it is false and the selection is
  // not examined.
  p_manager->setCommandCustomData(
      ZuCommandIds::EditTextFont,
      {{ZuCommandDataKey::Font,
        QVariant::fromValue<quint64>(fontReference(face ? face->dbFace() : nullptr))},
       {ZuCommandDataKey::FontStyleDifferent,
        cursor->hasSelection() && cursor->isSelectionFaceMixed()}});
  p_manager->setCommandCustomDataValue(ZuCommandIds::EditTextSize, ZuCommandDataKey::Size,
                                       format.size());
  for (int style = 0; style < ZuCommandIds::EditTextStyleCount; ++style)
    p_manager->setCommandChecked(ZuCommandIds::editTextStyle(style), format.hasStyle(style));
  // Each alignment command is set, not just the current one, so the previous choice loses its
  // check mark: with alignment 2, index 2 is checked and the others are unchecked.
  for (int alignment = 0; alignment < ZuCommandIds::EditTextAlignCount; ++alignment)
    p_manager->setCommandChecked(ZuCommandIds::editTextAlign(alignment),
                                 block.alignment() == alignment);
  // Vertical alignment belongs to the whole document, so it is not taken from the paragraph format
  // at the cursor.
  const int vertical = p_editor->document()->verticalTextAlignment();
  for (int alignment = 0; alignment < ZuCommandIds::EditTextVAlignCount; ++alignment)
    p_manager->setCommandChecked(ZuCommandIds::editTextVAlign(alignment), vertical == alignment);
  p_manager->setCommandCustomDataValue(ZuCommandIds::EditTextLineSpacing,
                                       ZuCommandDataKey::Multiplier, block.lineSpacing());
  p_manager->setCommandCustomDataValue(ZuCommandIds::EditTextCharSpacing, ZuCommandDataKey::Offset,
                                       format.characterSpacing());
  p_manager->setCommandCustomData(ZuCommandIds::EditTextColor,
                                  {{ZuCommandDataKey::ColorPossibleTypes, 4},
                                   {ZuCommandDataKey::ColorType, 4},
                                   {ZuCommandDataKey::Color, format.opaqueColor()}});
  p_manager->setCommandCustomDataValue(ZuCommandIds::EditTextOpacity, ZuCommandDataKey::Opacity,
                                       format.opacity());
}

}  // namespace ZuTextEditCommandState
