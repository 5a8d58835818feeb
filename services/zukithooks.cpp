/*
 * Routes three GUI helpers through replaceable function pointers, so that widgets can call them
 * without knowing who implements them. Each public call goes straight to the function its pointer
 * holds at that moment, and a setter therefore affects later calls only: tool tips and texts made
 * earlier stay as they were. The pointers are plain globals without a lock, so installing a
 * function must not overlap with calls from another thread.
 */
#include "services/zukithooks.h"

#include "services/zustylesheetpreprocessor.h"

#include <QAction>
#include <QFontMetrics>

namespace {

// The text as it shows: "&&" is one "&", any other "&" only marks the mnemonic.
QString withoutMnemonic(const QString& p_text) {
  // "&Open" becomes "Open" and "Save && Close" becomes "Save & Close". The second "&" of a pair is
  // skipped so that it isn't taken as a new marker; a single one at the end is dropped.
  QString text;
  text.reserve(p_text.size());
  for (int i = 0; i < p_text.size(); ++i) {
    if (p_text.at(i) != QLatin1Char('&')) {
      text += p_text.at(i);
    } else if (i + 1 < p_text.size() && p_text.at(i + 1) == QLatin1Char('&')) {
      text += QLatin1Char('&');
      ++i;
    }
  }
  return text;
}

void plainActionToolTip(QAction* p_action, const QString& p_title) {
  if (!p_action)
    return;
  // The mnemonic goes first: escaping turns every "&" into an entity that starts with one.
  const QString tip =
      QStringLiteral("<b>%1</b>")
          .arg(withoutMnemonic(p_title.isEmpty() ? p_action->text() : p_title).toHtmlEscaped());
  // The tip is built up in order: bold title, then the shortcut in brackets, then the description
  // on a line of its own. The last two are left out when empty, so no bare brackets or break
  // remain.
  QString full = tip;
  if (!p_action->shortcut().isEmpty())
    full += QStringLiteral(" (%1)").arg(p_action->shortcut().toString(QKeySequence::NativeText));
  if (!p_action->whatsThis().isEmpty())
    full += QStringLiteral("<br>") + p_action->whatsThis();
  p_action->setToolTip(full);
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
  if (metrics.horizontalAdvance(whole) > p_width) {
    // Prefix and suffix are never cut; the middle gets what they leave. With a width of 100 and 30
    // for both, 70 remain. If they alone are too wide, the room is 0 and the result can still
    // exceed the width.
    const int room = qMax(0, p_width - metrics.horizontalAdvance(p_prefix + p_suffix));
    const Qt::TextElideMode mode =
        p_mode == 0 ? Qt::ElideLeft : (p_mode == 1 ? Qt::ElideMiddle : Qt::ElideRight);
    result = p_prefix + metrics.elidedText(p_middle, mode, room) + p_suffix;
    shortened = true;
  }
  if (p_shortened)
    *p_shortened = shortened;
  return result;
}

QString plainStyleSheet(const QString& p_resourcePath) {
  return ZuStyleSheetPreprocessor().process(p_resourcePath, true, true);
}

// The pointers start at the built-in functions and the setters never store null, which is why the
// calls below need no check.
ZuKitHooks::ActionToolTipFunction g_actionToolTip = &plainActionToolTip;
ZuKitHooks::ShortenTextFunction g_shortenText = &plainShortenText;
ZuKitHooks::StyleSheetFunction g_styleSheet = &plainStyleSheet;

}  // namespace

void ZuKitHooks::setActionToolTipFunction(ActionToolTipFunction p_function) {
  // Passing null brings the built-in function back.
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
