/*
 * Routes three UI helpers, action tooltips, text shortening and style sheet loading, through
 * function pointers that the program can replace. Each pointer starts at a plain version in this
 * code; a setter swaps it, and the matching public call passes its arguments straight on. Passing
 * null to a setter brings the plain version back, so the pointers are never null and the calls
 * need no check.
 */
#include "commands/kit/zukithooks.h"

#include "app/zustylesheetpreprocessor.h"

#include <QAction>
#include <QFontMetrics>

namespace {

// Builds rich text: the bold title, the shortcut in brackets, then the help text on a line of its
// own. An empty title falls back to the action's text.
void plainActionToolTip(QAction* p_action, const QString& p_title) {
  if (!p_action)
    return;
  QString tip = (p_title.isEmpty() ? p_action->text() : p_title).toHtmlEscaped();
  tip.remove(QLatin1Char('&'));
  tip = QStringLiteral("<b>%1</b>").arg(tip);
  if (!p_action->shortcut().isEmpty())
    tip += QStringLiteral(" (%1)").arg(p_action->shortcut().toString(QKeySequence::NativeText));
  if (!p_action->whatsThis().isEmpty())
    tip += QStringLiteral("<br>") + p_action->whatsThis();
  p_action->setToolTip(tip);
}

// Modes: 0 cuts the start of the middle text, 1 its middle, 2 its end.
QString plainShortenText(int p_width,
                         const QFont& p_font,
                         const QString& p_middle,
                         const QString& p_prefix,
                         const QString& p_suffix,
                         int p_mode,
                         bool* p_shortened) {
  const QFontMetrics metrics(p_font);
  const QString whole = p_prefix + p_middle + p_suffix;
  bool shortened = false;
  QString result = whole;
  // Text exactly as wide as the limit stays whole.
  if (metrics.horizontalAdvance(whole) > p_width) {
    // Prefix and suffix are never cut, so they alone may exceed the width; room is then 0. With a
    // width of 100 and 30 taken by both, the middle text gets 70.
    const int room = qMax(0, p_width - metrics.horizontalAdvance(p_prefix + p_suffix));
    const Qt::TextElideMode mode =
        p_mode == 0 ? Qt::ElideLeft : (p_mode == 1 ? Qt::ElideMiddle : Qt::ElideRight);
    result = p_prefix + metrics.elidedText(p_middle, mode, room) + p_suffix;
    shortened = true;
  }
  // The flag is written in both cases, so the caller needn't preset it.
  if (p_shortened)
    *p_shortened = shortened;
  return result;
}

QString plainStyleSheet(const QString& p_resourcePath) {
  return ZuStyleSheetPreprocessor().process(p_resourcePath, true, true);
}

ZuKitHooks::ActionToolTipFunction g_actionToolTip = &plainActionToolTip;
ZuKitHooks::ShortenTextFunction g_shortenText = &plainShortenText;
ZuKitHooks::StyleSheetFunction g_styleSheet = &plainStyleSheet;

}  // namespace

void ZuKitHooks::setActionToolTipFunction(ActionToolTipFunction p_function) {
  g_actionToolTip = p_function ? p_function : &plainActionToolTip;
}

void ZuKitHooks::setShortenTextFunction(ShortenTextFunction p_function) {
  g_shortenText = p_function ? p_function : &plainShortenText;
}

void ZuKitHooks::setStyleSheetFunction(StyleSheetFunction p_function) {
  g_styleSheet = p_function ? p_function : &plainStyleSheet;
}

void ZuKitHooks::setActionToolTip(QAction* p_action, const QString& p_title) {
  g_actionToolTip(p_action, p_title);
}

QString ZuKitHooks::shortenTextToWidth(int p_width,
                                       const QFont& p_font,
                                       const QString& p_middle,
                                       const QString& p_prefix,
                                       const QString& p_suffix,
                                       int p_mode,
                                       bool* p_shortened) {
  return g_shortenText(p_width, p_font, p_middle, p_prefix, p_suffix, p_mode, p_shortened);
}

QString ZuKitHooks::styleSheet(const QString& p_resourcePath) {
  return g_styleSheet(p_resourcePath);
}
