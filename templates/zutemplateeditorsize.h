#pragma once

#include <QSizeF>
#include <QTimer>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QString;
class QWidget;

// What the stamp and sign template editors share around their size: the size kept in
// points and shown in the unit the user picks (every unit box follows the one changed, and
// nothing but the shown numbers changes), and a pause after typing before the new size
// reaches the editing area.
class ZuTemplateEditorSize {
 public:
  explicit ZuTemplateEditorSize(const QSizeF& p_sizePt);
  ZuTemplateEditorSize(const ZuTemplateEditorSize&) = delete;
  ZuTemplateEditorSize& operator=(const ZuTemplateEditorSize&) = delete;

  // Makes the width and height boxes (by |p_makeSpin|, given their first value) and their
  // unit boxes under |p_parent|, and wires them within |p_owner|: |p_settled| runs once the
  // typing paused.
  void build(QWidget* p_owner,
             QWidget* p_parent,
             const std::function<QDoubleSpinBox*(double)>& p_makeSpin,
             const std::function<void()>& p_settled);
  // Another unit box that shows the unit (its own changes are its owner's to pass on), and
  // what else to show again in a new unit.
  void addUnitBox(QComboBox* p_box) { m_unitBoxes.append(p_box); }
  void setOtherLengthsShower(const std::function<void()>& p_show) { m_showOthers = p_show; }
  void changeUnit(int p_unit);

  int unit() const { return m_unit; }
  QSizeF points() const { return m_sizePt; }
  QSize pixels() const;
  QTimer* timer() { return &m_timer; }
  QDoubleSpinBox* widthSpin() const { return m_width; }
  QDoubleSpinBox* heightSpin() const { return m_height; }
  QComboBox* widthUnit() const { return m_widthUnit; }
  QComboBox* heightUnit() const { return m_heightUnit; }

 private:
  QSizeF m_sizePt;
  int m_unit;
  QTimer m_timer;
  QDoubleSpinBox* m_width = nullptr;
  QDoubleSpinBox* m_height = nullptr;
  QComboBox* m_widthUnit = nullptr;
  QComboBox* m_heightUnit = nullptr;
  QList<QComboBox*> m_unitBoxes;
  std::function<void()> m_showOthers;
};

namespace ZuTemplateEditorUtils {

// "<stem>1", "<stem>2", …: the first name |p_taken| says no template has.
QString freeName(const QString& p_stem, const std::function<bool(const QString&)>& p_taken);
// Shows |p_editor| (made by |p_make| for the window) in a modal window of its own and returns
// once the window closed. Scripts and the views' page rendering wait meanwhile.
void execEditorWindow(QWidget* p_parent,
                      const std::function<QWidget*(QWidget*)>& p_make,
                      const QString& p_title,
                      const QSize& p_size);

}  // namespace ZuTemplateEditorUtils
