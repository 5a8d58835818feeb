#pragma once

class QBrush;
class QComboBox;
class QWidget;
class ZuFTFace;
class ZuFTFontDatabase;
class ZuFTFontDBFace;
struct ZuFontFaceEntry;

// The small pieces the stamp and sign template editors both build on: the screen's scale,
// the faces of the font database, the measurement unit and the transparent-area brush.
namespace ZuTemplateEditorUtils {

// The index of points in the unit boxes.
constexpr int kPointUnit = 4;

// Screen pixels per point, 1 where the view reports none.
double pixelsPerPoint();
ZuFTFontDatabase* fontDatabase();
ZuFTFace* openFace(const ZuFTFontDBFace* p_dbFace);
// The database face behind a face entry of the font boxes, by its family where no face source
// knows it.
const ZuFTFontDBFace* dbFaceOf(const ZuFontFaceEntry* p_entry);
const ZuFontFaceEntry* entryOf(const ZuFTFontDBFace* p_dbFace);
// The measurement unit of the settings, centimetres when there are none.
int settingsUnit();
// A box of the measurement units with |p_unit| chosen.
QComboBox* unitBox(QWidget* p_parent, int p_unit);
// The checkerboard that shows a transparent area.
QBrush checkerboard();

}  // namespace ZuTemplateEditorUtils
