/*
 * Pairs a combo box of six headline levels with a colour swatch and ties both to one command
 * action. A choice in the box is sent out through triggerWithValue under the HeadlineTag key,
 * while data applied to the action comes back through its own slot and sets the box. The action is
 * a child of the combo box, and the slots look it up by passing that box to findCommandAction.
 * Level n sits at index n - 1 in the box, the pixmaps and the colour table alike.
 */
#include "widgets/ribbonitems/zutocheadlineitem.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
struct Level {
  int red, green, blue, pointSize;
};
// Ordered by level, so kLevels[0] belongs to level 1. The point size falls by one per level, from
// 12 down to 7.
constexpr Level kLevels[6] = {{210, 170, 255, 12}, {155, 163, 255, 11}, {161, 197, 206, 10},
                              {129, 196, 135, 9},  {205, 255, 112, 8},  {239, 239, 88, 7}};
}  // namespace

// A level outside 1 to 6 gives an invalid QColor. Level 3 reads kLevels[2], which is (161, 197,
// 206).
QColor ZuTOCHeadlineCustomRibbonItem::levelColor(int p_level) {
  if (p_level < 1 || p_level > 6)
    return QColor();
  const Level& level = kLevels[p_level - 1];
  return QColor(level.red, level.green, level.blue);
}

ZuTOCHeadlineCustomRibbonItem::ZuTOCHeadlineCustomRibbonItem(QWidget* p_parent,
                                                             ZuCommandManager* p_rootManager)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium) {
  setFixedHeight(28);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  for (int i = 0; i < 6; ++i) {
    m_pixmaps[i] = QPixmap(24, 24);
    m_pixmaps[i].fill(levelColor(i + 1));
  }
  const QString tip = tr("Headline type");
  const QString help =
      tr("The headline type is used when marking headlines for the table of contents.");
  m_swatchLabel = new QLabel(this);
  m_swatchLabel->setPixmap(m_pixmaps[0]);
  m_swatchLabel->setToolTip(tip);
  m_swatchLabel->setWhatsThis(help);
  ZuKitUtils::setWidgetToolTip(m_swatchLabel);
  box->addWidget(m_swatchLabel);
  m_levelComboBox = new QComboBox(this);
  m_levelComboBox->setEditable(false);
  m_levelComboBox->setInsertPolicy(QComboBox::NoInsert);
  m_levelComboBox->setFixedWidth(90);
  m_levelComboBox->setToolTip(tip);
  m_levelComboBox->setWhatsThis(help);
  ZuKitUtils::setWidgetToolTip(m_levelComboBox);
  for (int level = 1; level <= 6; ++level) {
    // The level travels as the entry's item data; the index slot reads it back from there instead
    // of working it out from the row.
    m_levelComboBox->addItem(QStringLiteral("%1 %2").arg(tr("Headline")).arg(level), level);
    const int index = level - 1;
    m_levelComboBox->setItemData(index, levelColor(level), Qt::BackgroundRole);
    m_levelComboBox->setItemData(index, 2, Qt::TextAlignmentRole);
    QFont font(m_levelComboBox->font().family());
    font.setPointSize(kLevels[index].pointSize);
    m_levelComboBox->setItemData(index, font, Qt::FontRole);
  }
  ZuKitUtils::fitComboBoxToItems(m_levelComboBox, 90);
  box->addWidget(m_levelComboBox);
  if (p_rootManager) {
    ZuCommandAction* action = p_rootManager->createCommandAction(ZuCommandIds::TOCHeadlineTag,
                                                                 QIcon(), QString(), false, 0);
    // As a child of the box the action is destroyed with it.
    action->setParent(m_levelComboBox);
    connect(action, &ZuCommandAction::sCustomDataApplied, this,
            &ZuTOCHeadlineCustomRibbonItem::onCommandActionCustomDataApplied);
    connect(action, &QAction::changed, this,
            &ZuTOCHeadlineCustomRibbonItem::onCommandActionChanged);
  }
  // Connected only after the entries are in: the first one added to an empty box becomes current
  // and emits currentIndexChanged, which would trigger the command during construction.
  connect(m_levelComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuTOCHeadlineCustomRibbonItem::onHeadlineTagComboBoxCurrentIndexChanged);
}

void ZuTOCHeadlineCustomRibbonItem::showSwatch(int p_level) {
  // Only the six levels have a colour; anything else leaves the swatch as it is.
  if (p_level >= 1 && p_level <= 6)
    m_swatchLabel->setPixmap(m_pixmaps[p_level - 1]);
}

// A missing value or a level outside 1 to 6 leaves box and swatch untouched.
void ZuTOCHeadlineCustomRibbonItem::onCommandActionCustomDataApplied(QVariantHash p_data) {
  int level = 0;
  if (!ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::HeadlineTag, &level))
    return;
  if (level < 1 || level > 6)
    return;
  m_levelComboBox->setCurrentIndex(level - 1);
  // An unchanged index emits no signal, so the swatch is set here directly.
  showSwatch(level);
}

void ZuTOCHeadlineCustomRibbonItem::onHeadlineTagComboBoxCurrentIndexChanged(int p_index) {
  // Qt reports -1 when the box has no current entry.
  if (p_index < 0)
    return;
  const int level = m_levelComboBox->itemData(p_index).toInt();
  ZuRibbonItemSupport::triggerWithValue(ZuRibbonItemSupport::findCommandAction(m_levelComboBox),
                                        ZuCommandDataKey::HeadlineTag, level);
  showSwatch(level);
}

void ZuTOCHeadlineCustomRibbonItem::onCommandActionChanged() {
  ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(m_levelComboBox);
  // The changed signal also fires for text or icon changes, hence the comparison first.
  if (action && action->isEnabled() != isEnabled())
    setEnabled(action->isEnabled());
}
