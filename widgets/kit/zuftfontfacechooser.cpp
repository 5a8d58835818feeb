/*
 * Lets the user pick a font family from a filtered pop-up list and a style from a combo box, and
 * reports the face through sCurrentFontFaceChanged. The family rows come from the shared
 * ZuFontFaceSource; picking one resolves it to a face and refills the style box with that family's
 * faces. setCurrentFontFace shows a face without emitting, so an owner can update the chooser
 * without a signal coming back. The family and style names are kept beside the face pointer, to
 * find the face again when the source is replaced. After a pick the keyboard goes back to the
 * widget that had it before.
 */
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/kit/zufocusreturn.h"
#include "widgets/window/zulineedit.h"

#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuwidgetservices.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cstdlib>

namespace {
// The name a face is listed under here, which is also its key in the matching map of the source.
// The face must not be null.
QString familyOf(const ZuFontFaceEntry* p_face) {
  return p_face->isStandard() ? p_face->standardFamilyName : p_face->familyName;
}
}  // namespace

ZuFTFontFaceChooser::ZuFTFontFaceChooser(QWidget* p_parent,
                                         const QList<const ZuFontFaceEntry*>& p_firstFaces)
    : QWidget(p_parent), m_firstFaces(p_firstFaces) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The family button (150) and the style box (80) fill this width exactly, as the layout has
  // neither margins nor spacing.
  setFixedWidth(230);
  setFixedHeight(22);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);

  m_familyButton = new QToolButton(this);
  m_familyButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_familyButton->setFixedWidth(150);
  m_familyButton->setFixedHeight(22);
  m_familyButton->setAutoRaise(false);
  m_familyButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_familyButton->setPopupMode(QToolButton::InstantPopup);
  QPixmap blank(1, 1);
  blank.fill(Qt::transparent);
  m_familyButton->setIcon(QIcon(blank));
  m_familyButton->setToolTip(tr("Font family"));
  m_familyButton->setWhatsThis(tr("The font family of the selected or to be formatted text."));
  ZuKitUtils::setWidgetToolTip(m_familyButton);
  box->addWidget(m_familyButton);

  m_familyPopup = new ZuMenu(m_familyButton);
  connect(m_familyPopup, &QMenu::aboutToShow, this,
          &ZuFTFontFaceChooser::onFamilyPopupMenuAboutToShow);
  auto* popupAction = new QWidgetAction(m_familyPopup);
  auto* popupWidget = new QWidget;
  auto* popupBox = new QVBoxLayout(popupWidget);
  popupBox->setContentsMargins(0, 0, 0, 0);
  popupBox->setSpacing(0);
  auto* filterRow = new QHBoxLayout;
  filterRow->setContentsMargins(0, 0, 0, 0);
  filterRow->setSpacing(0);
  auto* browse = new QLabel(popupWidget);
  browse->setPixmap(
      ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/browse.svg")).pixmap(16, 16));
  browse->setFocusPolicy(Qt::NoFocus);
  filterRow->addWidget(browse);
  m_filterField = new ZuLineEdit(popupWidget);
  m_filterField->setMaxLength(255);
  m_filterField->setCompleter(nullptr);
  m_filterField->setFocusPolicy(Qt::StrongFocus);
  // The list takes no focus, so the keys arrive at this field; the filter turns the arrow, page
  // and Return keys into moves and picks in the list.
  m_filterField->installEventFilter(this);
  filterRow->addWidget(m_filterField);
  popupBox->addLayout(filterRow);
  m_familyList = new QListView(popupWidget);
  m_familyList->setFrameShape(QFrame::NoFrame);
  m_familyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_familyList->setFocusPolicy(Qt::NoFocus);
  m_familyModel = new QStandardItemModel(this);
  m_familyProxy = new QSortFilterProxyModel(this);
  m_familyProxy->setSourceModel(m_familyModel);
  m_familyProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
  m_familyProxy->setFilterRole(Qt::DisplayRole);
  m_familyProxy->setDynamicSortFilter(false);
  m_familyList->setModel(m_familyProxy);
  // Each change of the text filters the rows by containment, ignoring case. The separators consist
  // of strokes only, so typing letters hides them.
  connect(m_filterField, &QLineEdit::textChanged, m_familyProxy,
          &QSortFilterProxyModel::setFilterFixedString);
  connect(m_familyList, &QListView::activated, this, &ZuFTFontFaceChooser::onFamilyItemActivated);
  connect(m_familyList, &QListView::clicked, this, &ZuFTFontFaceChooser::onFamilyItemActivated);
  popupBox->addWidget(m_familyList);
  popupAction->setDefaultWidget(popupWidget);
  m_familyPopup->addAction(popupAction);
  m_familyButton->setMenu(m_familyPopup);

  buildFamilyModel();

  m_styleComboBox = new QComboBox(this);
  m_styleComboBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_styleComboBox->setFixedWidth(80);
  m_styleComboBox->setFixedHeight(20);
  m_styleComboBox->setEditable(false);
  m_styleComboBox->setInsertPolicy(QComboBox::NoInsert);
  m_styleComboBox->setToolTip(tr("Font style"));
  m_styleComboBox->setWhatsThis(tr("The font style of the selected or to be formatted text."));
  ZuKitUtils::setWidgetToolTip(m_styleComboBox);
  connect(m_styleComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuFTFontFaceChooser::onStyleComboBoxCurrentItemChanged);
  box->addWidget(m_styleComboBox);
  // Starts the style box empty and disabled, until a face is set.
  fillStyles(nullptr);
  connect(ZuFontFaceSource::notifier(), &ZuFontFaceSourceNotifier::sFacesChanged, this,
          &ZuFTFontFaceChooser::onFontFacesChanged);
  // The keyboard goes back to where it was before the chooser took it (the text being
  // formatted), once a face was picked.
  m_focusReturn = new ZuFocusReturn(this);
  // activated comes only from the user and also when the entry already shown is picked again,
  // where currentIndexChanged stays silent; the focus returns in both cases.
  connect(m_styleComboBox, QOverload<int>::of(&QComboBox::activated), this,
          &ZuFTFontFaceChooser::returnFocus);
}

// Walks |p_steps| pickable rows down (positive) or up (negative) from the current row; without a
// current row it starts just outside the list, so 1 gives the first pickable row and -1 the last.
// Separators are passed without being counted: from row 0 with a separator in row 1, two steps end
// at row 3. At the end of the list the walk stops at the last pickable row it met, or stays at the
// current one. The result is invalid only if there is neither.
QModelIndex ZuFTFontFaceChooser::pickableRow(int p_steps) const {
  const int rows = m_familyProxy->rowCount();
  const QModelIndex current = m_familyList->currentIndex();
  int row = current.isValid() ? current.row() : (p_steps > 0 ? -1 : rows);
  QModelIndex found = current.isValid() ? current : QModelIndex();
  const int direction = p_steps < 0 ? -1 : 1;
  for (int left = std::abs(p_steps); left > 0;) {
    row += direction;
    if (row < 0 || row >= rows)
      break;
    const QModelIndex index = m_familyProxy->index(row, 0);
    // Separators between the groups of families are no pick.
    if (!(index.flags() & Qt::ItemIsEnabled) || !(index.flags() & Qt::ItemIsSelectable) ||
        index.data(FamilyNameRole).toString().isEmpty())
      continue;
    found = index;
    --left;
  }
  return found;
}

bool ZuFTFontFaceChooser::eventFilter(QObject* p_watched, QEvent* p_event) {
  if (p_watched != m_filterField || p_event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(p_watched, p_event);
  const auto* key = static_cast<QKeyEvent*>(p_event);
  // One row less than fits, so that a row of the old page stays in view: a height of 192 with rows
  // of 16 gives 12 - 1 = 11. The inner qMax keeps an empty list, whose row hint is -1, from
  // spoiling the division; the outer one makes a page at least one step.
  const int page = qMax(1, m_familyList->height() / qMax(1, m_familyList->sizeHintForRow(0)) - 1);
  int steps = 0;
  switch (key->key()) {
    case Qt::Key_Down:
      steps = 1;
      break;
    case Qt::Key_Up:
      steps = -1;
      break;
    case Qt::Key_PageDown:
      steps = page;
      break;
    case Qt::Key_PageUp:
      steps = -page;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      QModelIndex index = m_familyList->currentIndex();
      // With no row chosen yet, Return takes the first pickable row, so typing part of a name and
      // pressing Return is enough.
      if (!index.isValid() || index.data(FamilyNameRole).toString().isEmpty())
        index = pickableRow(1);
      if (index.isValid())
        onFamilyItemActivated(index);
      // Return is consumed even when no row matches, so it goes no further than this filter.
      return true;
    }
    default:
      // Other keys reach the field as usual and edit the filter text.
      return QWidget::eventFilter(p_watched, p_event);
  }
  const QModelIndex index = pickableRow(steps);
  if (index.isValid()) {
    m_familyList->setCurrentIndex(index);
    m_familyList->scrollTo(index);
  }
  return true;
}

void ZuFTFontFaceChooser::returnFocus() {
  m_focusReturn->giveBack();
}

void ZuFTFontFaceChooser::onFontFacesChanged() {
  const ZuFontFaceSource& source = ZuFontFaceSource::instance();
  // Read before anything is rebuilt: the answer comes from the text of the style box, which
  // setCurrentFontFace refills below.
  const bool styleDifferent = isStyleDifferent();
  // Compare before buildFamilyModel, which stores the new generation. With an unchanged number the
  // source has only changed its lists, and the pointers held here are kept.
  if (ZuFontFaceSource::instanceGeneration() != m_sourceGeneration) {
    // The faces of the old source are gone with it.
    m_firstFaces.clear();
    const ZuFontFaceEntry* same = nullptr;
    // The old pointer is only tested for null, never followed, as its face may be destroyed. The
    // search goes by the stored names; if the new source has no such family and style, the chooser
    // ends up without a face.
    if (m_currentFace) {
      const auto& map = m_currentIsStandard ? source.standardFamilies() : source.families();
      for (const ZuFontFaceEntry* face : map.value(m_currentFamily)) {
        if (face->styleName == m_currentStyle)
          same = face;
      }
    }
    m_currentFace = same;
  }
  m_familyModel->clear();
  buildFamilyModel();
  // Refreshes the button and the style box without emitting, since the user picked nothing.
  setCurrentFontFace(m_currentFace, styleDifferent);
}

// Appends up to three groups: the faces given by the owner, the standard families, then the other
// families. A name already listed is skipped, so a family appears only in the first group that has
// it. The model has to be empty beforehand, as rows are only added.
void ZuFTFontFaceChooser::buildFamilyModel() {
  const ZuFontFaceSource& source = ZuFontFaceSource::instance();
  m_sourceGeneration = ZuFontFaceSource::instanceGeneration();
  QSet<QString> listed;
  auto addRow = [&](const QString& p_family, bool p_standard, int p_baseIndex) {
    auto* item = new QStandardItem(p_family);
    item->setData(p_family, FamilyNameRole);
    item->setData(p_standard, StandardRole);
    item->setData(p_baseIndex, StandardBaseIndexRole);
    item->setEditable(false);
    m_familyModel->appendRow(item);
    listed.insert(p_family);
  };
  auto addSeparator = [&]() {
    // A line of box-drawing strokes, which the usual faces draw.
    auto* item = new QStandardItem(QString(29, QChar(0x2500)));
    // The empty family name marks a separator: pickableRow passes over such a row and
    // onFamilyItemActivated finds no face for it.
    item->setData(QString(), FamilyNameRole);
    item->setData(false, StandardRole);
    item->setData(-1, StandardBaseIndexRole);
    item->setFlags(Qt::NoItemFlags);
    m_familyModel->appendRow(item);
  };
  if (!m_firstFaces.isEmpty()) {
    for (const ZuFontFaceEntry* face : m_firstFaces) {
      if (!face || listed.contains(familyOf(face)))
        continue;
      addRow(familyOf(face), face->isStandard(),
             face->isStandard() ? ZuFontFaceSource::standardBaseIndex(face->standardIndex) : -1);
    }
    addSeparator();
  }
  bool addedStandard = false;
  for (auto it = source.standardFamilies().cbegin(); it != source.standardFamilies().cend(); ++it) {
    if (listed.contains(it.key()) || it->isEmpty())
      continue;
    // Stores the index of the family's regular face, whichever face comes first: if the first one
    // has index 9, the row carries 8.
    addRow(it.key(), true, ZuFontFaceSource::standardBaseIndex(it->first()->standardIndex));
    addedStandard = true;
  }
  if (addedStandard)
    addSeparator();
  for (auto it = source.families().cbegin(); it != source.families().cend(); ++it) {
    if (listed.contains(it.key()))
      continue;
    addRow(it.key(), false, -1);
  }
}

void ZuFTFontFaceChooser::fillStyles(const ZuFontFaceEntry* p_face) {
  // Clearing the box and adding its first item both move the current index, which would otherwise
  // reach onStyleComboBoxCurrentItemChanged as a pick.
  const QSignalBlocker blocker(m_styleComboBox);
  m_styleComboBox->clear();
  if (p_face) {
    const ZuFontFaceSource& source = ZuFontFaceSource::instance();
    const auto& map = p_face->isStandard() ? source.standardFamilies() : source.families();
    for (const ZuFontFaceEntry* face : map.value(familyOf(p_face)))
      m_styleComboBox->addItem(face->styleName, QVariant::fromValue(face));
  }
  // A single style leaves nothing to choose, so the box is enabled only from two entries on.
  m_styleComboBox->setEnabled(m_styleComboBox->count() >= 2);
}

// Shows a face, or nothing for null, and emits no signal. With p_styleDifferent the family is
// shown but the style stays blank, for text that mixes several styles of it.
void ZuFTFontFaceChooser::setCurrentFontFace(const ZuFontFaceEntry* p_face, bool p_styleDifferent) {
  m_currentFace = p_face;
  // Copies of the names, since onFontFacesChanged needs them when the face itself may no longer
  // exist.
  m_currentFamily = p_face ? familyOf(p_face) : QString();
  m_currentStyle = p_face ? p_face->styleName : QString();
  m_currentIsStandard = p_face && p_face->isStandard();
  m_familyButton->setText(p_face ? familyOf(p_face) : QString());
  fillStyles(p_face);
  // The blocker inside fillStyles ended with that call, so setting the index needs one of its own.
  const QSignalBlocker blocker(m_styleComboBox);
  // Stays -1, a blank box, when the styles differ or the face is not among the entries.
  int index = -1;
  for (int i = 0; p_face && !p_styleDifferent && i < m_styleComboBox->count() && index < 0; ++i)
    if (m_styleComboBox->itemData(i).value<const ZuFontFaceEntry*>() == p_face)
      index = i;
  m_styleComboBox->setCurrentIndex(index);
}

// The mixed state is not stored: it is read back from the box, where a current face with a blank
// style means that setCurrentFontFace left the index at -1.
bool ZuFTFontFaceChooser::isStyleDifferent() const {
  return m_styleComboBox && m_currentFace && m_styleComboBox->currentText().isEmpty();
}

void ZuFTFontFaceChooser::onFamilyPopupMenuAboutToShow() {
  // Ask for the focus widget before the filter field takes the focus: afterwards it would be the
  // field, which belongs to the chooser and is no place to return to.
  m_focusReturn->remember(QApplication::focusWidget());
  m_filterField->setFocus();
  // Drops the filter of the last opening, so that all families are listed again.
  m_filterField->clear();
}

void ZuFTFontFaceChooser::onFamilyItemActivated(const QModelIndex& p_index) {
  const QString family = p_index.data(FamilyNameRole).toString();
  const bool standard = p_index.data(StandardRole).toBool();
  const ZuFontFaceSource& source = ZuFontFaceSource::instance();
  const ZuFontFaceEntry* face = nullptr;
  if (!family.isEmpty()) {
    if (standard) {
      const int base =
          ZuFontFaceSource::standardBaseIndex(p_index.data(StandardBaseIndexRole).toInt());
      // Picks the regular face of a standard family by its index: a row carrying 8 needs a face
      // with standardIndex 8. If the family has none, the pick changes nothing and emits nothing.
      for (const ZuFontFaceEntry* candidate : source.standardFamilies().value(family)) {
        if (candidate->standardIndex == base)
          face = candidate;
      }
    } else {
      face = source.findFamilyFace(family);
    }
  }
  // The chooser is updated and the pop-up closed before the signal goes out, so a receiver finds
  // the new face in place. This signal is the only one for the pick, as setCurrentFontFace blocks
  // those of the style box.
  if (face)
    setCurrentFontFace(face, false);
  m_familyPopup->close();
  if (face)
    emit sCurrentFontFaceChanged(face);
  // Also runs when no face was found, because the pop-up has closed either way. The focus moves
  // later, from a timer, after the closing has been handled.
  returnFocus();
}

void ZuFTFontFaceChooser::onStyleComboBoxCurrentItemChanged(int p_currentIndex) {
  // An index of -1 means that the box was blanked, which is no pick.
  if (p_currentIndex < 0)
    return;
  const auto* face = m_styleComboBox->itemData(p_currentIndex).value<const ZuFontFaceEntry*>();
  if (!face)
    return;
  // Only the record of the current face changes: the new style is of the same family, so the
  // button text and the entries of the box still hold.
  m_currentFace = face;
  m_currentFamily = familyOf(face);
  m_currentStyle = face->styleName;
  m_currentIsStandard = face->isStandard();
  emit sCurrentFontFaceChanged(face);
}
