/*
 * Constructs a QAction and leaves building its rich tool tip to a ZuKitHooks call.
 */
#include "commands/framework/zuaction.h"

#include "services/zukithooks.h"

ZuAction::ZuAction(const QIcon& p_icon, const QString& p_text, QObject* p_parent)
    : QAction(p_icon, p_text, p_parent) {}

void ZuAction::setRichToolTip(const QString& p_title) {
  ZuKitHooks::setActionToolTip(this, p_title);
}
