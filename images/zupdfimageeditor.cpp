/*
 * Lets the user edit one image in a modal window and returns the result to the caller. The editor
 * works on its own copy, held by the scene: tools show their effect as a preview, and only the
 * side menu's Apply button or an instant action changes the working image. setTool is the centre
 * of this; each switch of tool drops the unfinished cut-out and the preview filters and sets up
 * the panel of the new tool. Panels, sliders and filters are matched by position, so their order
 * must agree. The window's closing signal finally decides whether the image is handed back.
 */
#include "images/zupdfimageeditor.h"

#include <QAction>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "images/zupdfimageeditorcanvas.h"
#include "model/zupdflibrary.h"
#include "services/zuguiutils.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zuslider.h"

namespace {

// One colour mode as the menu and the status bar show it. The texts are stored untranslated, only
// marked for translation, and go through tr() at the point of use; the marked context must stay
// the class name for tr() to find them.
struct ColorMode {
  const char* menuText;
  QImage::Format format;
  const char* statusName;
};
const ColorMode kColorModes[] = {
    {QT_TRANSLATE_NOOP("ZuPDFImageEditor", "Color & Transparency (RGBA)"), QImage::Format_ARGB32,
     QT_TRANSLATE_NOOP("ZuPDFImageEditor", "RGBA")},
    {QT_TRANSLATE_NOOP("ZuPDFImageEditor", "Color (RGB)"), QImage::Format_BGR888,
     QT_TRANSLATE_NOOP("ZuPDFImageEditor", "RGB")},
    {QT_TRANSLATE_NOOP("ZuPDFImageEditor", "Grayscale"), QImage::Format_Grayscale8,
     QT_TRANSLATE_NOOP("ZuPDFImageEditor", "Grayscale")},
    {QT_TRANSLATE_NOOP("ZuPDFImageEditor", "Palette (256 Colors)"), QImage::Format_Indexed8,
     QT_TRANSLATE_NOOP("ZuPDFImageEditor", "Palette")},
};

// Finds the controls of one type that sit directly in a panel, in the order of their creation.
// Callers use the position in this list as the row number. A null panel gives an empty list, which
// they treat as nothing to do.
template <typename T>
QList<T*> panelChildren(QWidget* p_panel) {
  return p_panel ? p_panel->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly) : QList<T*>();
}

}  // namespace

// Blocks in a local event loop until the window closes. The result is a copy of the edited image
// if the changes were accepted, otherwise a null image.
QImage ZuPDFImageEditor::execDialog(QWidget* p_parent, const QImage& p_image) {
  // Both blockers live until the function returns and so cover the whole nested event loop.
  ZuPDFLibrary::ViewRenderBlocker renderBlocker;
  ZuPDFLibrary::JsPumpBlocker pumpBlocker;
  auto* window = new ZuCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr);
  auto* editor = new ZuPDFImageEditor(window, p_image);
  window->setCentralWidget(editor);
  window->setWindowTitle(tr("Image Editor"));
  window->titlebar()->setMaximizeButtonVisible(true);
  window->titlebar()->setIconMenuButtonVisible(false);
  window->titlebar()->setFullscreenButtonVisible(false);
  window->setResizeable(true);
  window->setWindowModality(Qt::ApplicationModal);
  // The window manager keeps it over the window it was opened from (WM_TRANSIENT_FOR on X).
  if (p_parent)
    window->setWindowFlag(Qt::Dialog);
  // Closing also deletes the window together with the editor, so the result has to be fetched
  // while the closing signal is being handled, not after the loop.
  window->setAttribute(Qt::WA_DeleteOnClose);
  QEventLoop loop;
  QPointer<ZuPDFImageEditor> guard(editor);
  QImage result;
  // The lambda holds references to local variables, which is sound because exec() below keeps this
  // function running while the user works in the window. A prevented close leaves the loop
  // running.
  connect(window, &ZuResizeableTitlebarlessWindow::sClosing, editor, [&](bool& p_preventClose) {
    editor->onWindowClosing(p_preventClose);
    if (!p_preventClose) {
      if (editor->isAccepted())
        result = editor->workingImage().copy();
      loop.quit();
    }
  });
  // If the window is destroyed without a normal close, for instance together with its parent, this
  // still ends the loop, and the result stays null.
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
  return result;
}

ZuPDFImageEditor::ZuPDFImageEditor(QWidget* p_parent, const QImage& p_image) : QWidget(p_parent) {
  setObjectName(QStringLiteral("ZuPDFImageEditor"));
  setMinimumSize(800, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addSpacing(3);
  m_ribbon = new ZuRibbonMenu(this);
  layout->addWidget(m_ribbon);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  m_view = new ZuPDFImageEditorGraphicsView(this);
  // The deep copy gives the scene pixels of its own, even if the caller's image only wraps a
  // buffer owned elsewhere.
  m_scene = new ZuPDFImageEditorGraphicsScene(m_view, p_image.copy());
  m_view->setScene(m_scene);
  connect(m_view, &ZuPDFImageEditorGraphicsView::sViewScaleChanged, this,
          &ZuPDFImageEditor::onImageGraphicsViewScaleChanged);
  connect(m_view, &ZuPDFImageEditorGraphicsView::sCutoutRectChanged, this,
          &ZuPDFImageEditor::onImageGraphicsViewCutoutRectChanged);
  connect(m_view, &ZuPDFImageEditorGraphicsView::sCurrentSceneCursorPosChanged, this,
          &ZuPDFImageEditor::onImageGraphicsViewCurrentSceneCursorPosChanged);
  row->addWidget(m_view, 1);
  m_sidemenu = new QWidget(this);
  m_sidemenu->setObjectName(QStringLiteral("sidemenu"));
  m_sidemenu->hide();
  m_sidemenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  m_sidemenu->setFixedWidth(200);
  auto* sideLayout = new QVBoxLayout(m_sidemenu);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->setSpacing(0);
  // A placeholder for position 0 of the side menu, where setTool later puts the panel of the
  // active tool. The buttons below keep their place.
  sideLayout->addWidget(new QWidget(m_sidemenu));
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(5, 5, 5, 5);
  buttons->setSpacing(5);
  buttons->addStretch(1);
  m_sidemenuOkButton = new QPushButton(tr("Apply"), m_sidemenu);
  m_sidemenuCancelButton = new QPushButton(tr("Cancel"), m_sidemenu);
  connect(m_sidemenuOkButton, &QPushButton::clicked, this,
          &ZuPDFImageEditor::onToolSidemenuOkButtonClicked);
  connect(m_sidemenuCancelButton, &QPushButton::clicked, this,
          &ZuPDFImageEditor::onToolSidemenuCancelButtonClicked);
  buttons->addWidget(m_sidemenuOkButton);
  buttons->addWidget(m_sidemenuCancelButton);
  buttons->addStretch(1);
  sideLayout->addLayout(buttons);
  sideLayout->addStretch(1);
  row->addWidget(m_sidemenu);
  layout->addLayout(row, 1);
  buildRibbon();
  updateToolButtons();
  buildPanels();
  m_statusBar = new QStatusBar(this);
  layout->addWidget(m_statusBar);
  updateStatusBar(false);
}

// Fills the single ribbon tab. Buttons that select a tool carry its number in the property "tool";
// the others act at once through their own slots.
void ZuPDFImageEditor::buildRibbon() {
  m_ribbon->addTab(QStringLiteral("tool"), tr("Tools"));
  ZuRibbonTab* tab = m_ribbon->tab(QStringLiteral("tool"));
  tab->addCategory(QStringLiteral("view"), tr("View"));
  tab->addCategory(QStringLiteral("color"), tr("Color"));
  tab->addCategory(QStringLiteral("size"), tr("Size"));
  tab->addCategory(QStringLiteral("adjust"), tr("Adjustments"));
  tab->addCategory(QStringLiteral("image"), tr("Image"));
  auto button = [this, tab](const char* p_category, const QString& p_text, const QString& p_tip,
                            const QString& p_help, const QString& p_icon, int p_sizes,
                            bool p_checkable) {
    auto* b = new ZuRibbonToolButton(this, p_sizes);
    b->setText(p_text);
    b->setToolTip(p_tip);
    b->setWhatsThis(p_help);
    // If the icon file does not exist the button simply keeps its text.
    if (QFile::exists(p_icon))
      b->setIcon(QIcon(p_icon));
    b->setCheckable(p_checkable);
    tab->category(QLatin1String(p_category))->addItem(b);
    return b;
  };
  ZuRibbonToolButton* hand = button("view", tr("Hand"), tr("Hand"),
                                    tr("Click and drag with left mouse button to move the view."),
                                    QStringLiteral(":img/menu/tool_hand.svg"), 5, true);
  hand->setProperty("tool", int(HandTool));
  m_scaleItem = new ZuPDFImageEditorViewScaleCustomRibbonItem(this);
  tab->category(QStringLiteral("view"))->addItem(m_scaleItem);
  connect(m_scaleItem, &ZuPDFImageEditorViewScaleCustomRibbonItem::sScaleViewRequest, this,
          [this](double p_scale) {
            // Replaces the whole view transform instead of multiplying it, so repeated requests do
            // not add up. The checkerboard gets the same transform to stay in step with the view.
            m_view->setTransform(QTransform::fromScale(p_scale, p_scale));
            m_scene->setCheckerboardViewTransform(m_view->transform());
          });
  ZuRibbonToolButton* colorMode =
      button("color", tr("Color mode"), tr("Color mode"),
             tr("Change image color mode to RGB, RGBA, grayscale or palette."),
             QStringLiteral(":img/img_edit/color_mode.svg"), 5, false);
  m_colorModeMenu = new ZuMenu(this);
  for (const ColorMode& mode : kColorModes) {
    QAction* action = m_colorModeMenu->addAction(tr(mode.menuText));
    action->setCheckable(true);
    // The format number in the action's data is all that links a menu entry to its mode; both menu
    // slots read it back.
    action->setData(int(mode.format));
  }
  colorMode->setMenu(m_colorModeMenu);
  colorMode->setPopupMode(QToolButton::InstantPopup);
  connect(m_colorModeMenu, &QMenu::aboutToShow, this,
          &ZuPDFImageEditor::onColorModeMenuAboutToShow);
  connect(m_colorModeMenu, &QMenu::triggered, this,
          &ZuPDFImageEditor::onColorModeMenuActionTriggered);
  ZuRibbonToolButton* cutout =
      button("size", tr("Cut out"), tr("Cut out"),
             tr("Click and drag a rectangular area in the image to crop it."),
             QStringLiteral(":img/img_edit/size_cutout.svg"), 5, true);
  cutout->setProperty("tool", int(CutoutTool));
  ZuRibbonToolButton* brightness =
      button("adjust", tr("Brightness && Contrast"), tr("Brightness & Contrast"),
             tr("Adjust brightness and contrast of the image via this filter."),
             QStringLiteral(":img/img_edit/filter_brightness_contrast.svg"), 3, true);
  brightness->setProperty("tool", int(BrightnessContrastTool));
  ZuRibbonToolButton* hue =
      button("adjust", tr("Hue && Saturation"), tr("Hue & Saturation"),
             tr("Adjust hue, saturation and brightness of the image via this filter."),
             QStringLiteral(":img/img_edit/filter_hue_saturation_brightness.svg"), 3, true);
  hue->setProperty("tool", int(HueSaturationTool));
  m_invertButton =
      button("adjust", tr("Invert colors"), tr("Invert colors"), tr("Invert each color channel."),
             QStringLiteral(":img/img_edit/filter_invert.svg"), 3, false);
  // The clicked slot compares this text, without regard to case, before it runs the filter.
  m_invertButton->setProperty("instant_filter", QStringLiteral("invert"));
  connect(m_invertButton, &QToolButton::clicked, this,
          &ZuPDFImageEditor::onInstantFilterButtonClicked);
  m_applyButton = button("image", tr("Apply"), tr("Apply changes"),
                         tr("Click to apply changes made in the image to the PDF."),
                         QStringLiteral(":img/img_edit/image_apply_changes.svg"), 5, false);
  m_discardButton =
      button("image", tr("Discard"), tr("Discard changes"),
             tr("Click to discard changes made in the image and revert to the original."),
             QStringLiteral(":img/img_edit/image_discard_changes.svg"), 5, false);
  // Nothing has been changed yet; updateApplyDiscardButtons enables both after the first change.
  m_applyButton->setEnabled(false);
  m_discardButton->setEnabled(false);
  connect(m_applyButton, &QToolButton::clicked, this,
          &ZuPDFImageEditor::onApplyChangesButtonClicked);
  connect(m_discardButton, &QToolButton::clicked, this,
          &ZuPDFImageEditor::onDiscardChangesButtonClicked);
  // Only these four switch tools. updateToolButtons goes through this list to keep exactly the
  // active one checked.
  for (ZuRibbonToolButton* b : {hand, cutout, brightness, hue}) {
    m_toolButtons << b;
    connect(b, &QToolButton::clicked, this, &ZuPDFImageEditor::onToolButtonClicked);
  }
  for (ZuRibbonToolButton* b :
       {hand, colorMode, cutout, brightness, hue, m_invertButton, m_applyButton, m_discardButton})
    ZuKitUtils::setWidgetToolTip(b, QKeySequence());
}

// Creates one hidden panel per tool that has settings. The panels belong to the side menu but are
// not yet in its layout; setTool inserts the one it needs. The hand tool gets none, which is how
// setTool knows to hide the side menu.
void ZuPDFImageEditor::buildPanels() {
  auto makePanel = [this](int p_tool) {
    auto* panel = new QWidget(m_sidemenu);
    panel->setProperty("tool", p_tool);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto* title = new QLabel(
        p_tool == CutoutTool ? tr("Cut out image") + ":" : tr("Adjust image") + ":", panel);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(title);
    layout->addSpacing(10);
    panel->hide();
    m_toolPanels << panel;
    return panel;
  };
  QWidget* cut = makePanel(CutoutTool);
  auto* grid = new QGridLayout();
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(5);
  // This order fixes the box indices used everywhere else: 0 left, 1 top, 2 width, 3 height.
  const QStringList names{tr("Left"), tr("Top"), tr("Width"), tr("Height")};
  for (int i = 0; i < names.size(); ++i) {
    auto* label = new QLabel(names[i] + ":", cut);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new QSpinBox(cut);
    // Only the minimum is set here. QSpinBox stops at 99 by default, so updateCutoutSpinBoxLimits
    // must run before larger values can be entered; setTool calls it when the cut-out tool starts.
    box->setMinimum(0);
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ZuPDFImageEditor::onToolSidemenuCutoutSpinBoxValueChanged);
    grid->addWidget(label, i, 0);
    grid->addWidget(box, i, 1);
    grid->addWidget(new QLabel(tr("px"), cut), i, 2);
  }
  static_cast<QVBoxLayout*>(cut->layout())->addLayout(grid);
  static_cast<QVBoxLayout*>(cut->layout())->addSpacing(20);

  struct Row {
    QString name;
    int minimum, maximum, page;
  };
  // Adds a slider, a spin box and a revert button per row. All three must be direct children of
  // the panel and one of each per row, since the slots find the row by counting them.
  auto addRows = [this](QWidget* p_panel, const QList<Row>& p_rows) {
    auto* layout = static_cast<QVBoxLayout*>(p_panel->layout());
    for (const Row& row : p_rows) {
      layout->addWidget(new QLabel(row.name + ":", p_panel));
      auto* line = new QHBoxLayout();
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(5);
      auto* slider = new ZuSlider(Qt::Horizontal, p_panel);
      slider->setRange(row.minimum, row.maximum);
      slider->setSingleStep(1);
      slider->setPageStep(row.page);
      auto* box = new QSpinBox(p_panel);
      box->setRange(row.minimum, row.maximum);
      auto* revert = new QPushButton(p_panel);
      revert->setFixedSize(20, 20);
      revert->setIcon(QIcon(QStringLiteral(":/img/misc/revert.svg")));
      revert->setToolTip(tr("Reset to default value."));
      connect(slider, &QSlider::valueChanged, this,
              &ZuPDFImageEditor::onToolSidemenuFilterSliderOrSpinBoxValueChanged);
      connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this,
              &ZuPDFImageEditor::onToolSidemenuFilterSliderOrSpinBoxValueChanged);
      connect(revert, &QPushButton::clicked, this,
              &ZuPDFImageEditor::onToolSidemenuFilterRevertValueButtonClicked);
      line->addWidget(slider, 1);
      line->addWidget(box);
      line->addWidget(revert);
      layout->addLayout(line);
    }
    layout->addSpacing(20);
  };
  // The rows here and the names in rowParameter must have the same order. The ranges match those
  // the filters accept, so a value shown is never limited further by the filter.
  addRows(makePanel(BrightnessContrastTool),
          {{tr("Brightness"), -255, 255, 16}, {tr("Contrast"), -255, 255, 16}});
  addRows(makePanel(HueSaturationTool), {{tr("Hue"), -359, 359, 20},
                                         {tr("Saturation"), -255, 255, 16},
                                         {tr("Brightness"), -255, 255, 16}});
}

QWidget* ZuPDFImageEditor::toolPanel(int p_tool) const {
  for (QWidget* panel : m_toolPanels) {
    if (panel->property("tool").toInt() == p_tool)
      return panel;
  }
  return nullptr;
}

QImage ZuPDFImageEditor::workingImage() const {
  return m_scene->image;
}

// Showing the window again, for example after minimizing, must not repeat the first-time setup,
// hence the flag. The zero timer postpones that setup until control is back in the event loop.
void ZuPDFImageEditor::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (p_event && !m_firstShown) {
    m_firstShown = true;
    QTimer::singleShot(0, this, &ZuPDFImageEditor::onFirstShown);
  }
}

// The minimum size from the constructor gives the window its size at the first show. Lifting it
// here lets the user make the window smaller afterwards.
void ZuPDFImageEditor::onFirstShown() {
  setMinimumSize(0, 0);
  m_ribbon->activateTab(QStringLiteral("tool"));
}

// Switches the active tool and throws away whatever the previous one had not yet committed.
// Callers that want to keep a preview must apply it to the scene first.
void ZuPDFImageEditor::setTool(int p_tool) {
  if (p_tool == m_tool) {
    // Clicking the checked hand button unchecks it and then asks for the tool that is already
    // active. Setting the check marks again repairs that, and the rest of the switch is skipped.
    updateToolButtons();
    return;
  }
  // Must come before the update calls, which read m_tool.
  m_tool = p_tool;
  updateApplyDiscardButtons();
  updateToolButtons();
  QWidget* panel = toolPanel(p_tool);
  m_sidemenu->setVisible(panel != nullptr);
  if (panel) {
    m_sidemenuOkButton->setEnabled(true);
    auto* layout = static_cast<QVBoxLayout*>(m_sidemenu->layout());
    QLayoutItem* first = layout->itemAt(0);
    // Swaps the panel at position 0. The old widget is hidden as well, because removing it from a
    // layout does not hide it.
    if (first && first->widget() != panel) {
      QWidget* old = first->widget();
      layout->removeWidget(old);
      old->hide();
      layout->insertWidget(0, panel);
    }
    panel->show();
  }
  if (p_tool == CutoutTool)
    updateCutoutSpinBoxLimits();
  m_view->mode = p_tool == CutoutTool ? 1 : 0;
  m_view->viewport()->setCursor(p_tool == CutoutTool ? Qt::CrossCursor : Qt::OpenHandCursor);
  m_scene->setCutoutRect(QRect());
  // The view's signal is sent by hand so that the spin boxes return to 0 with the cleared
  // rectangle. In cut-out mode this also disables Apply again, which was enabled above, until
  // there is a rectangle to cut.
  emit m_view->sCutoutRectChanged(QRect());
  // A fresh list for each tool replaces the old filters, which is what makes Cancel work. The
  // order is brightness, then contrast, and rowParameter relies on it. The hand and cut-out tools
  // leave the list empty.
  QList<QSharedPointer<ZuImageFilter>> filters;
  if (p_tool == BrightnessContrastTool)
    filters << QSharedPointer<ZuImageFilter>(new ZuBrightnessImageFilter(0))
            << QSharedPointer<ZuImageFilter>(new ZuContrastImageFilter(0));
  else if (p_tool == HueSaturationTool)
    filters << QSharedPointer<ZuImageFilter>(new ZuHueSaturationBrightnessImageFilter(0, 0, 0));
  m_scene->previewFilters = filters;
  m_scene->updatePreview();
  // Brings sliders and boxes back to the zero deltas of the new filters; otherwise they would
  // still show the values of an earlier use.
  if (p_tool == BrightnessContrastTool || p_tool == HueSaturationTool)
    updateFilterControls();
}

void ZuPDFImageEditor::updateToolButtons() {
  for (QAbstractButton* button : m_toolButtons)
    button->setChecked(button->property("tool").toInt() == m_tool);
}

void ZuPDFImageEditor::updateApplyDiscardButtons() {
  // While another tool is open there may be an unfinished preview, so applying to or leaving the
  // document is possible only from the hand tool.
  const bool on = m_tool == HandTool && m_modified;
  m_applyButton->setEnabled(on);
  m_discardButton->setEnabled(on);
}

// The limits follow the working image, so this has to run again after a cut-out has made it
// smaller.
void ZuPDFImageEditor::updateCutoutSpinBoxLimits() {
  const QList<QSpinBox*> boxes = panelChildren<QSpinBox>(toolPanel(CutoutTool));
  if (boxes.size() != 4)
    return;
  const QSize size = m_scene->image.size();
  boxes[0]->setMaximum(size.width());
  boxes[1]->setMaximum(size.height());
  boxes[2]->setMaximum(size.width());
  boxes[3]->setMaximum(size.height());
}

// Translates a panel row into a filter's position in previewFilters and the parameter's name.
// Brightness and contrast are two filters with one parameter each, so the row is the filter; hue,
// saturation and brightness are three parameters of filter 0. Returns false, with the outputs
// untouched, for other tools or rows, including -1.
bool ZuPDFImageEditor::rowParameter(int p_row, int* p_filter, QString* p_name) const {
  static const char* brightnessContrast[] = {"delta_brightness", "delta_contrast"};
  static const char* hueSaturation[] = {"delta_hue", "delta_saturation", "delta_brightness"};
  if (m_tool == BrightnessContrastTool && p_row >= 0 && p_row < 2) {
    *p_filter = p_row;
    *p_name = QLatin1String(brightnessContrast[p_row]);
    return true;
  }
  if (m_tool == HueSaturationTool && p_row >= 0 && p_row < 3) {
    *p_filter = 0;
    *p_name = QLatin1String(hueSaturation[p_row]);
    return true;
  }
  return false;
}

void ZuPDFImageEditor::updateFilterControls() {
  QWidget* panel = toolPanel(m_tool);
  const QList<ZuSlider*> sliders = panelChildren<ZuSlider>(panel);
  const QList<QSpinBox*> boxes = panelChildren<QSpinBox>(panel);
  for (int row = 0; row < sliders.size() && row < boxes.size(); ++row) {
    int filter = 0;
    QString name;
    if (!rowParameter(row, &filter, &name) || filter >= m_scene->previewFilters.size())
      continue;
    const int value = m_scene->previewFilters[filter]->parameter(name).toInt();
    // Without the blockers each setValue would run the value-changed slot, write the value back to
    // the filter and redraw the preview.
    QSignalBlocker sliderBlocker(sliders[row]);
    QSignalBlocker boxBlocker(boxes[row]);
    sliders[row]->setValue(value);
    boxes[row]->setValue(value);
  }
}

// To be called after every committed change: it makes closing ask the user, marks the title with
// an asterisk and enables the Apply and Discard buttons. Without a surrounding title-bar window
// the editor's own title is changed.
void ZuPDFImageEditor::markModified() {
  m_modified = true;
  auto* window = qobject_cast<ZuCustomTitlebarWindow*>(parentWidget());
  (window ? static_cast<QWidget*>(window) : this)->setWindowTitle(tr("Image Editor *"));
  updateApplyDiscardButtons();
}

void ZuPDFImageEditor::updateStatusBar(bool p_cursorValid, const QPointF& p_cursorPos) {
  QString text;
  const QImage& image = m_scene->image;
  if (!image.isNull()) {
    text = QStringLiteral("%1: %2 x %3").arg(tr("Size")).arg(image.width()).arg(image.height());
    // Averages the two axes and converts from dots per metre to dots per inch: 3000 and 5000 give
    // 4000 / 39.37, about 101.6.
    const double dpi = (image.dotsPerMeterX() + image.dotsPerMeterY()) * 0.5 / 39.37007874015748;
    text +=
        QStringLiteral("  |  %1: %2").arg(tr("DPI"), ZuGuiUtils::formatShownNumber(dpi, 'g', 6));
    // A format that is not in the table simply adds no colour text.
    for (const ColorMode& mode : kColorModes) {
      if (mode.format == image.format())
        text += QStringLiteral("  |  %1: %2").arg(tr("Color"), tr(mode.statusName));
    }
  }
  // Rounding down gives the pixel under the cursor: 12.9 is pixel 12, and -0.5 is -1, whereas a
  // plain cast would report it as 0.
  if (p_cursorValid)
    text += QStringLiteral("  |  %1: %2 %3")
                .arg(tr("Cursor"))
                .arg(int(std::floor(p_cursorPos.x())))
                .arg(int(std::floor(p_cursorPos.y())));
  m_statusBar->showMessage(text);
}

// The buttons are checkable, so clicking the active tool arrives here as unchecked and leads back
// to the hand tool.
void ZuPDFImageEditor::onToolButtonClicked(bool p_checked) {
  auto* button = qobject_cast<QAbstractButton*>(sender());
  if (p_checked && button)
    setTool(button->property("tool").toInt());
  else
    setTool(HandTool);
}

// Sets the marks afresh each time, because a click toggles a checkable action even when the mode
// does not change. Modes can be chosen only with the hand tool.
void ZuPDFImageEditor::onColorModeMenuAboutToShow() {
  for (QAction* action : m_colorModeMenu->actions()) {
    action->setChecked(action->data().toInt() == int(m_scene->image.format()));
    action->setEnabled(m_tool == HandTool);
  }
}

void ZuPDFImageEditor::onColorModeMenuActionTriggered(QAction* p_action) {
  const auto format = QImage::Format(p_action->data().toInt());
  if (format == m_scene->image.format())
    return;
  m_scene->setImageFormat(format, this);
  updateStatusBar(false);
  markModified();
}

void ZuPDFImageEditor::onInstantFilterButtonClicked() {
  // Has to come first: leaving another tool replaces the preview filters and would remove the
  // invert filter set below.
  setTool(HandTool);
  auto* button = qobject_cast<ZuRibbonToolButton*>(sender());
  if (!button || button->property("instant_filter")
                         .toString()
                         .compare(QLatin1String("invert"), Qt::CaseInsensitive) != 0)
    return;
  m_scene->previewFilters = {QSharedPointer<ZuImageFilter>(new ZuInvertColorsImageFilter())};
  m_scene->applyPreviewFilters();
  markModified();
}

// Serves both sliders and spin boxes. The sender tells the row, the partner control is brought to
// the same value, and the value then goes to the filter and into the preview.
void ZuPDFImageEditor::onToolSidemenuFilterSliderOrSpinBoxValueChanged(int p_value) {
  if (m_tool != BrightnessContrastTool && m_tool != HueSaturationTool)
    return;
  QWidget* panel = toolPanel(m_tool);
  const QList<ZuSlider*> sliders = panelChildren<ZuSlider>(panel);
  const QList<QSpinBox*> boxes = panelChildren<QSpinBox>(panel);
  int row = -1;
  if (auto* slider = qobject_cast<ZuSlider*>(sender()))
    row = sliders.indexOf(slider);
  else if (auto* box = qobject_cast<QSpinBox*>(sender()))
    row = boxes.indexOf(box);
  if (row < 0 || row >= sliders.size() || row >= boxes.size())
    return;
  {
    // Both controls are silenced while they are matched; otherwise the partner's change would call
    // this slot again and compute the preview twice.
    QSignalBlocker sliderBlocker(sliders[row]);
    QSignalBlocker boxBlocker(boxes[row]);
    sliders[row]->setValue(p_value);
    boxes[row]->setValue(p_value);
  }
  int filter = 0;
  QString name;
  if (!rowParameter(row, &filter, &name) || filter >= m_scene->previewFilters.size())
    return;
  m_scene->previewFilters[filter]->setParameter(name, QVariant(p_value));
  m_scene->updatePreview();
}

void ZuPDFImageEditor::onToolSidemenuFilterRevertValueButtonClicked() {
  if (m_tool != BrightnessContrastTool && m_tool != HueSaturationTool)
    return;
  auto* button = qobject_cast<QPushButton*>(sender());
  QWidget* panel = toolPanel(m_tool);
  const int row = panelChildren<QPushButton>(panel).indexOf(button);
  int filter = 0;
  QString name;
  if (!button || !rowParameter(row, &filter, &name) || filter >= m_scene->previewFilters.size())
    return;
  m_scene->previewFilters[filter]->resetParameter(name);
  // Reads the value back from the filter, so the default is defined only there.
  const int value = m_scene->previewFilters[filter]->parameter(name).toInt();
  const QList<QSpinBox*> boxes = panelChildren<QSpinBox>(panel);
  // The box is deliberately not silenced: its signal runs the value-changed slot, which moves the
  // slider and refreshes the preview. If the box already shows the default, no signal comes and
  // none is needed.
  if (row < boxes.size())
    boxes[row]->setValue(value);
}

// Copies a rectangle from the view into the boxes. Their signals are not blocked, so each box that
// changes also runs the spin-box slot, with a mix of old and new values until the last one is set.
void ZuPDFImageEditor::onImageGraphicsViewCutoutRectChanged(QRect p_cutoutRect) {
  if (m_tool != CutoutTool)
    return;
  const QList<QSpinBox*> boxes = panelChildren<QSpinBox>(toolPanel(CutoutTool));
  if (boxes.size() != 4)
    return;
  boxes[0]->setValue(p_cutoutRect.left());
  boxes[1]->setValue(p_cutoutRect.top());
  boxes[2]->setValue(p_cutoutRect.width());
  boxes[3]->setValue(p_cutoutRect.height());
  m_sidemenuOkButton->setEnabled(!p_cutoutRect.isNull() && !p_cutoutRect.isEmpty() &&
                                 p_cutoutRect.isValid());
}

void ZuPDFImageEditor::onToolSidemenuCutoutSpinBoxValueChanged(int p_value) {
  Q_UNUSED(p_value);
  if (m_tool != CutoutTool || !qobject_cast<QSpinBox*>(sender()))
    return;
  const QList<QSpinBox*> boxes = panelChildren<QSpinBox>(toolPanel(CutoutTool));
  if (boxes.size() != 4)
    return;
  // Cuts the rectangle to the image: with a width of 100, left 80 and width 50 leave a width of
  // 20. The boxes keep the typed numbers, and a rectangle without any area disables Apply.
  const QRect rect =
      QRect(boxes[0]->value(), boxes[1]->value(), boxes[2]->value(), boxes[3]->value())
          .intersected(m_scene->image.rect());
  m_scene->setCutoutRect(rect);
  m_sidemenuOkButton->setEnabled(!rect.isNull() && !rect.isEmpty() && rect.isValid());
}

void ZuPDFImageEditor::onImageGraphicsViewScaleChanged() {
  // The horizontal factor stands for the whole scale, since the scale item requests the same
  // factor for both axes.
  m_scaleItem->setScale(m_view->transform().m11());
  m_scene->setCheckerboardViewTransform(m_view->transform());
}

void ZuPDFImageEditor::onImageGraphicsViewCurrentSceneCursorPosChanged(bool p_valid,
                                                                       QPointF p_pos) {
  updateStatusBar(p_valid, p_pos);
}

// Commits the active tool's work to the working image and goes back to the hand tool. An invalid
// cut-out shows a message and leaves the tool open for correction.
void ZuPDFImageEditor::onToolSidemenuOkButtonClicked() {
  if (m_tool == CutoutTool) {
    const QRect rect = m_scene->cutoutRect.intersected(m_scene->image.rect());
    if (rect.isNull() || rect.isEmpty() || !rect.isValid()) {
      ZuMessageBox::showMessage(window(), tr("Error"), tr("The cut out rectangle is invalid."),
                                ZuMessageBox::Ok, ZuMessageBox::Error);
      return;
    }
    m_scene->applyCutout();
    // The limits and the size shown depend on the image, so both are refreshed after the cut.
    // Lower limits can change box values and thereby set a rectangle again; setTool clears it at
    // the end.
    updateCutoutSpinBoxLimits();
    updateStatusBar(false);
    markModified();
  } else if (m_tool == BrightnessContrastTool || m_tool == HueSaturationTool) {
    // Must happen before setTool, which replaces the filters and would lose the settings.
    m_scene->applyPreviewFilters();
    markModified();
  }
  setTool(HandTool);
}

void ZuPDFImageEditor::onToolSidemenuCancelButtonClicked() {
  // Nothing needs undoing, because setTool itself drops the rectangle and the preview filters.
  setTool(HandTool);
}

// Closes the surrounding window, not just the editor, so that its closing signal reaches
// execDialog and ends the event loop.
void ZuPDFImageEditor::closeWindow() {
  auto* window = qobject_cast<ZuCustomTitlebarWindow*>(parentWidget());
  if (window)
    window->close();
  else
    close();
}

void ZuPDFImageEditor::onApplyChangesButtonClicked() {
  m_accepted = true;
  // Tells onWindowClosing that the user has already chosen, so no question follows.
  m_closeDecided = true;
  closeWindow();
}

void ZuPDFImageEditor::onDiscardChangesButtonClicked() {
  m_accepted = false;
  m_closeDecided = true;
  closeWindow();
}

// Decides whether the window may close and whether the image counts as accepted; execDialog reads
// both straight afterwards. Without changes the window closes unasked and nothing is accepted.
void ZuPDFImageEditor::onWindowClosing(bool& p_preventClose) {
  // With a tool open, the first attempt to close only leaves that tool and drops its preview;
  // closing takes a second attempt. The Apply and Discard buttons do not run into this, as they
  // are enabled only with the hand tool.
  if (m_tool != HandTool) {
    setTool(HandTool);
    p_preventClose = true;
    return;
  }
  if (!m_closeDecided) {
    m_accepted = false;
    if (m_modified) {
      const int answer = ZuMessageBox::showMessage(
          window(), tr("Question"),
          tr("Changes were made to the image.\nDo you want to apply them to the PDF?"),
          ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Question);
      if (answer == ZuMessageBox::Yes) {
        m_accepted = true;
      } else if (answer != ZuMessageBox::No) {
        // Any answer other than Yes or No, such as Cancel, keeps the window open with the changes
        // intact.
        p_preventClose = true;
        return;
      }
    }
  }
  p_preventClose = false;
}
