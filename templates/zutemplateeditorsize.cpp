/*
 * Holds a template's size in points and shows it in two number boxes in the chosen unit. Typing
 * converts the number to points at once and restarts a single-shot timer, whose timeout runs the
 * settled callback. Changing the unit rewrites the shown numbers with signals blocked, so the size
 * stays as it was and the timer is not started. Two helpers for the editors follow: one finds an
 * unused numbered name, the other runs an editor in a modal window.
 */
#include "templates/zutemplateeditorsize.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QSignalBlocker>

#include "model/zupdflibrary.h"
#include "services/zumeasureunit.h"
#include "templates/zutemplateeditorutils.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using ZuTemplateEditorUtils::kPointUnit;

ZuTemplateEditorSize::ZuTemplateEditorSize(const QSizeF& p_sizePt)
    : m_sizePt(p_sizePt), m_unit(ZuTemplateEditorUtils::settingsUnit()) {
  // Every edit restarts the wait: edits at 0, 100 and 200 ms give one timeout, at about 450 ms.
  m_timer.setInterval(250);
  m_timer.setSingleShot(true);
}

// Must run before changeUnit, because the number boxes are null until then. The connected lambdas
// capture this object, so it has to live as long as the boxes can still send signals to the owner.
void ZuTemplateEditorSize::build(QWidget* p_owner,
                                 QWidget* p_parent,
                                 const std::function<QDoubleSpinBox*(double)>& p_makeSpin,
                                 const std::function<void()>& p_settled) {
  m_width = p_makeSpin(ZuMeasureUnit::convert(m_sizePt.width(), kPointUnit, m_unit));
  m_height = p_makeSpin(ZuMeasureUnit::convert(m_sizePt.height(), kPointUnit, m_unit));
  m_widthUnit = ZuTemplateEditorUtils::unitBox(p_parent, m_unit);
  m_heightUnit = ZuTemplateEditorUtils::unitBox(p_parent, m_unit);
  m_unitBoxes = {m_widthUnit, m_heightUnit};
  QObject::connect(&m_timer, &QTimer::timeout, p_owner, p_settled);
  for (QComboBox* box : {m_widthUnit, m_heightUnit})
    QObject::connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), p_owner,
                     [this](int p_index) { changeUnit(p_index); });
  QObject::connect(m_width, QOverload<double>::of(&QDoubleSpinBox::valueChanged), p_owner,
                   [this](double p_value) {
                     m_sizePt.setWidth(ZuMeasureUnit::convert(p_value, m_unit, kPointUnit));
                     m_timer.start();
                   });
  QObject::connect(m_height, QOverload<double>::of(&QDoubleSpinBox::valueChanged), p_owner,
                   [this](double p_value) {
                     m_sizePt.setHeight(ZuMeasureUnit::convert(p_value, m_unit, kPointUnit));
                     m_timer.start();
                   });
}

void ZuTemplateEditorSize::changeUnit(int p_unit) {
  // A combo box reports index -1 when nothing is selected, which is no unit to convert to.
  if (p_unit < 0 || p_unit >= ZuMeasureUnit::UnitCount)
    return;
  m_unit = p_unit;
  for (QComboBox* box : qAsConst(m_unitBoxes)) {
    // Without the blocker, each box that follows would call changeUnit again.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(p_unit);
  }
  {
    // An unblocked setValue would send the rounded number back into the size: 100 pt is 3.528 cm,
    // a box with two decimals holds 3.53, and that converts back to 100.06 pt.
    const QSignalBlocker width(m_width), height(m_height);
    m_width->setValue(ZuMeasureUnit::convert(m_sizePt.width(), kPointUnit, m_unit));
    m_height->setValue(ZuMeasureUnit::convert(m_sizePt.height(), kPointUnit, m_unit));
  }
  if (m_showOthers)
    m_showOthers();
}

QSize ZuTemplateEditorSize::pixels() const {
  const double ppp = ZuTemplateEditorUtils::pixelsPerPoint();
  // The casts cut the fraction off: 100.5 pt at 1.5 pixels per point is 150.75, which gives 150.
  return QSize(int(m_sizePt.width() * ppp), int(m_sizePt.height() * ppp));
}

namespace ZuTemplateEditorUtils {

QString freeName(const QString& p_stem, const std::function<bool(const QString&)>& p_taken) {
  // Gaps are filled: with 1 and 3 taken the result ends in 2. The loop has no upper limit, so the
  // callback has to refuse some number.
  for (int n = 1;; ++n) {
    const QString name = p_stem + QString::number(n);
    if (!p_taken(name))
      return name;
  }
}

void execEditorWindow(QWidget* p_parent,
                      const std::function<QWidget*(QWidget*)>& p_make,
                      const QString& p_title,
                      const QSize& p_size) {
  // Both blockers last until this function returns, and so cover the whole nested event loop.
  ZuPDFLibrary::ViewRenderBlocker renderBlocker;
  ZuPDFLibrary::JsPumpBlocker pumpBlocker;
  auto* window = new ZuCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr);
  window->setCentralWidget(p_make(window));
  window->setWindowTitle(p_title);
  window->titlebar()->setMaximizeButtonVisible(true);
  window->titlebar()->setIconMenuButtonVisible(false);
  window->titlebar()->setFullscreenButtonVisible(false);
  window->setResizeable(true);
  window->setWindowModality(Qt::ApplicationModal);
  // Closing must destroy the window, because its destroyed signal is what ends the loop below.
  window->setAttribute(Qt::WA_DeleteOnClose);
  QEventLoop loop;
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->resize(p_size);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
}

}  // namespace ZuTemplateEditorUtils
