// Forms of the side menus fit a narrow panel: a field that doesn't fit beside its label goes
// under it, and a list box shows as much of its entry as there is room for.

#pragma once

class QComboBox;
class QFormLayout;
class QWidget;

namespace ZuPDFNarrowForm {

// A form layout without margins on |p_parent| (none when null): labels right-aligned, fields
// as wide as the row, a field put under its label when the two don't fit side by side.
QFormLayout* create(QWidget* p_parent = nullptr);
// The box may get narrower than its longest entry (down to a few characters), which it then
// shows cut short; its open list still shows every entry whole.
void letShrink(QComboBox* p_box);

}  // namespace ZuPDFNarrowForm
