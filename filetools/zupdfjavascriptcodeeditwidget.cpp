/*
 * Builds a modal JavaScript editor from a plain-text edit with a line-number strip, a syntax
 * highlighter that works line by line, and an OK/Cancel row. execDialog puts the edit widget in a
 * title-bar window, runs a local event loop until that window closes and hands the text back if OK
 * was pressed. The strip has no drawing code of its own: its paint event goes back to the editor,
 * which knows where the text blocks lie. Scrolling, edits and resizes reach the strip through the
 * editor's signals and its resizeEvent.
 */
#include "filetools/zupdfjavascriptcodeeditwidget.h"

#include <QEventLoop>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "model/zupdflibrary.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

// ---- Code editor ----

QCodeEditor::QCodeEditor(QWidget* p_parent)
    : QPlainTextEdit(p_parent), m_lineNumberArea(new QLineNumberArea(this)) {
  // Set before the first width calculation below, because the strip's width is measured with this
  // font.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  connect(this, &QPlainTextEdit::blockCountChanged, this, &QCodeEditor::updateLineNumberAreaWidth);
  connect(this, &QPlainTextEdit::updateRequest, this, &QCodeEditor::updateLineNumberArea);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QCodeEditor::highlightCurrentLine);
  // The signals report later changes, so margin and highlight are set by hand for the starting
  // state.
  updateLineNumberAreaWidth(0);
  highlightCurrentLine();
}

// Counts the digits of the last line number by dividing by ten: 250 lines give 250, 25, 2, so
// three digits. Of the 6 extra pixels, paintLineNumbers keeps 3 free on the right.
int QCodeEditor::lineNumberAreaWidth() const {
  int digits = 1;
  for (int count = std::max(1, blockCount()); count >= 10; count /= 10)
    ++digits;
  return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 6;
}

void QCodeEditor::updateLineNumberAreaWidth(int) {
  // Keeps the text clear of the strip. A changed margin resizes the viewport, which brings
  // resizeEvent, and that gives the strip its matching width.
  setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

void QCodeEditor::updateLineNumberArea(const QRect& p_rect, int p_dy) {
  // A vertical scroll moves the pixels already painted; otherwise the rows of the changed
  // rectangle are repainted.
  if (p_dy != 0)
    m_lineNumberArea->scroll(0, p_dy);
  else
    m_lineNumberArea->update(0, p_rect.y(), m_lineNumberArea->width(), p_rect.height());
  if (p_rect.contains(viewport()->rect()))
    updateLineNumberAreaWidth(0);
}

void QCodeEditor::resizeEvent(QResizeEvent* p_event) {
  QPlainTextEdit::resizeEvent(p_event);
  const QRect contents = contentsRect();
  m_lineNumberArea->setGeometry(
      QRect(contents.left(), contents.top(), lineNumberAreaWidth(), contents.height()));
}

void QCodeEditor::highlightCurrentLine() {
  QList<QTextEdit::ExtraSelection> selections;
  // A read-only editor sets an empty list, which also clears an earlier highlight.
  if (!isReadOnly()) {
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(QColor(255, 238, 201));
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = textCursor();
    // Without a selected range, the full-width property colours the whole line the cursor is in.
    selection.cursor.clearSelection();
    selections.append(selection);
  }
  setExtraSelections(selections);
}

void QCodeEditor::paintLineNumbers(QPaintEvent* p_event) {
  QPainter painter(m_lineNumberArea);
  painter.fillRect(p_event->rect(), QColor(128, 176, 255));
  QTextBlock block = firstVisibleBlock();
  // Block numbers start at 0, hence the + 1 when drawing: block 41 shows as 42.
  int number = block.blockNumber();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + qRound(blockBoundingRect(block).height());
  painter.setPen(QColor(32, 64, 160));
  while (block.isValid() && top <= p_event->rect().bottom()) {
    // Blocks above the area to repaint are stepped over; the loop ends below that area or after
    // the last block.
    if (block.isVisible() && bottom >= p_event->rect().top())
      painter.drawText(0, top, m_lineNumberArea->width() - 3, fontMetrics().height(),
                       Qt::AlignRight, QString::number(number + 1));
    block = block.next();
    top = bottom;
    bottom = top + qRound(blockBoundingRect(block).height());
    ++number;
  }
}

QLineNumberArea::QLineNumberArea(QCodeEditor* p_editor) : QWidget(p_editor), m_editor(p_editor) {}

QSize QLineNumberArea::sizeHint() const {
  return QSize(m_editor->lineNumberAreaWidth(), 0);
}

// Forwarded because the block geometry calls are protected in QPlainTextEdit: the editor can reach
// them, this widget cannot.
void QLineNumberArea::paintEvent(QPaintEvent* p_event) {
  m_editor->paintLineNumbers(p_event);
}

// ---- Highlighter ----

ZuJavaScriptHighlighter::ZuJavaScriptHighlighter(QTextDocument* p_document)
    : QSyntaxHighlighter(p_document) {
  QTextCharFormat keyword;
  keyword.setForeground(QColor(0, 0, 160));
  keyword.setFontWeight(QFont::Bold);
  QTextCharFormat number;
  number.setForeground(QColor(128, 0, 128));
  QTextCharFormat string;
  string.setForeground(QColor(0, 112, 0));
  m_commentFormat.setForeground(QColor(128, 128, 128));
  // highlightBlock applies the rules in this order and a later one overwrites an earlier one, so a
  // number inside a string ends up in the string colour.
  m_rules.append(
      {QRegularExpression(QStringLiteral(
           "\\b(break|case|catch|const|continue|default|delete|do|else|false|finally|for|"
           "function|if|in|instanceof|let|new|null|return|switch|this|throw|true|try|"
           "typeof|undefined|var|void|while|with)\\b")),
       keyword});
  m_rules.append({QRegularExpression(QStringLiteral("\\b[0-9]+(\\.[0-9]+)?\\b")), number});
  m_rules.append(
      {QRegularExpression(QStringLiteral("\"([^\"\\\\]|\\\\.)*\"|'([^'\\\\]|\\\\.)*'")), string});
  m_rules.append({QRegularExpression(QStringLiteral("//[^\n]*")), m_commentFormat});
}

void ZuJavaScriptHighlighter::highlightBlock(const QString& p_text) {
  for (const Rule& rule : m_rules) {
    auto it = rule.pattern.globalMatch(p_text);
    while (it.hasNext()) {
      const QRegularExpressionMatch match = it.next();
      setFormat(match.capturedStart(), match.capturedLength(), rule.format);
    }
  }
  // Block comments across lines.
  setCurrentBlockState(0);
  // State 1 on the previous line means its comment is still open, so this line is comment from its
  // first character.
  int start = previousBlockState() == 1 ? 0 : p_text.indexOf(QStringLiteral("/*"));
  while (start >= 0) {
    const int end = p_text.indexOf(QStringLiteral("*/"), start);
    int length;
    if (end < 0) {
      setCurrentBlockState(1);
      length = p_text.length() - start;
    } else {
      // The 2 takes in the closing mark: a comment that opens at 2 and has its closing mark at 7
      // gets 7 characters, 2 to 8.
      length = end - start + 2;
    }
    setFormat(start, length, m_commentFormat);
    start = p_text.indexOf(QStringLiteral("/*"), start + length);
  }
}

// ---- Editor widget ----

ZuPDFJavaScriptCodeEditWidget::ZuPDFJavaScriptCodeEditWidget(QWidget* p_parent,
                                                             const QString& p_code)
    : QWidget(p_parent) {
  // Makes the window open at a useful size; onFirstShown lifts the limit so that the user can
  // shrink it.
  setMinimumSize(800, 600);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  m_editor = new QCodeEditor(this);
  m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The document is the highlighter's parent and deletes it.
  new ZuJavaScriptHighlighter(m_editor->document());
  m_editor->setPlainText(p_code);
  layout->addWidget(m_editor);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch();
  m_ok = new QPushButton(tr("OK"), this);
  m_ok->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
  m_ok->setIconSize(QSize(24, 24));
  m_ok->setEnabled(false);
  m_cancel = new QPushButton(tr("Cancel"), this);
  m_cancel->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/close.svg")));
  m_cancel->setIconSize(QSize(24, 24));
  row->addWidget(m_ok);
  row->addWidget(m_cancel);
  layout->addLayout(row);
  // Connected after setPlainText, so loading the code does not run it. Nothing disables OK again,
  // even when the edit is undone.
  connect(m_editor, &QPlainTextEdit::textChanged, m_ok, [this] { m_ok->setEnabled(true); });
  auto close = [this] {
    auto* host = qobject_cast<ZuCustomTitlebarWindow*>(window());
    if (host && host->centralWidget() == this)
      host->close();
    else
      QWidget::close();
  };
  connect(m_ok, &QPushButton::clicked, this, [this, close] {
    // Set before closing, as execDialog reads the flag once its loop has ended.
    m_cancelled = false;
    close();
  });
  connect(m_cancel, &QPushButton::clicked, this, [this, close] {
    m_cancelled = true;
    close();
  });
}

void ZuPDFJavaScriptCodeEditWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (m_firstShown)
    return;
  m_firstShown = true;
  QTimer::singleShot(0, this, &ZuPDFJavaScriptCodeEditWidget::onFirstShown);
}

void ZuPDFJavaScriptCodeEditWidget::onFirstShown() {
  setMinimumSize(0, 0);
}

void ZuPDFJavaScriptCodeEditWidget::execDialog(QWidget* p_parent,
                                               QString& p_code,
                                               bool& p_cancelled) {
  const ZuPDFLibrary::NestedLoopGuards guards;
  ZuCustomTitlebarWindow window(p_parent ? p_parent->window() : nullptr);
  auto* widget = new ZuPDFJavaScriptCodeEditWidget(nullptr, p_code);
  window.setCentralWidget(widget);
  window.setWindowTitle(tr("JavaScript Editor"));
  window.titlebar()->setMaximizeButtonVisible(true);
  window.titlebar()->setMinimizeButtonVisible(false);
  window.titlebar()->setIconMenuButtonVisible(false);
  window.titlebar()->setFullscreenButtonVisible(false);
  window.setResizeable(true);
  window.setWindowModality(Qt::ApplicationModal);
  p_cancelled = true;
  QEventLoop loop;
  connect(&window, &ZuCustomTitlebarWindow::sClosing, &loop, [&loop](bool&) { loop.quit(); });
  window.show();
  ZuCustomTitlebarWindow::centerOnScreen(&window);
  loop.exec();
  // Closing by the title bar leaves m_cancelled at its initial true, so p_code stays as it was.
  // The widget is read while its window still exists.
  if (!widget->m_cancelled) {
    p_cancelled = false;
    p_code = widget->m_editor->toPlainText();
  }
}
