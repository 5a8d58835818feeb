/*
 * Gives side menu forms one common layout setup and lets their combo boxes shrink.
 */
#include "panels/zupdfnarrowform.h"

#include <QComboBox>
#include <QFormLayout>

namespace ZuPDFNarrowForm {

QFormLayout* create(QWidget* p_parent) {
  auto* form = p_parent ? new QFormLayout(p_parent) : new QFormLayout;
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
  form->setContentsMargins(0, 0, 0, 0);
  return form;
}

void letShrink(QComboBox* p_box) {
  // The size then follows the length set below, not the entries, so one long entry can't force the
  // panel wide.
  p_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  p_box->setMinimumContentsLength(6);
}

}  // namespace ZuPDFNarrowForm
