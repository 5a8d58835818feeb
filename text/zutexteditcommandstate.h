#pragma once

#include <QtGlobal>

class ZuCommandManager;
class ZuFTFontDBFace;
class ZuPDFTextEditor;

// The state of the text-edit commands (203400 to 204200) of a document view: enabled from an
// editor's permission mask, checked and data from the format at its cursor, as the ribbon's
// edit-text item shows them.
namespace ZuTextEditCommandState {

// Enables each command whose permission bit the mask holds; 0 disables them all.
void enable(ZuCommandManager* p_manager, int p_permissions);
// The font, size, styles, colour, opacity, alignments and spacings at the editor's cursor.
void publish(ZuCommandManager* p_manager, const ZuPDFTextEditor* p_editor);
// The reference the font command carries for a face: the face's entry in the installed font
// list (what the font chooser hands out); 0 when the face is not listed.
quint64 fontReference(const ZuFTFontDBFace* p_face);
// The face a carried reference names: an entry of the installed font list or one of its
// database faces. Unknown numbers name nothing (null), so no stray value is ever followed.
const ZuFTFontDBFace* faceOfReference(quint64 p_reference);

}  // namespace ZuTextEditCommandState
