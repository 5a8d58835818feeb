#pragma once

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QVector>
#include <QWidget>

class QLineNumberArea;
class QPushButton;

// A plain-text code editor with line numbers in a left margin and the current line
// highlighted.
class QCodeEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit QCodeEditor(QWidget* p_parent = nullptr);

  int lineNumberAreaWidth() const;
  void paintLineNumbers(QPaintEvent* p_event);
  QLineNumberArea* lineNumberArea() const { return m_lineNumberArea; }

 public slots:
  void updateLineNumberAreaWidth(int p_newBlockCount);
  void highlightCurrentLine();
  void updateLineNumberArea(const QRect& p_rect, int p_dy);

 protected:
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  QLineNumberArea* m_lineNumberArea;
};

class QLineNumberArea : public QWidget {
  Q_OBJECT

 public:
  explicit QLineNumberArea(QCodeEditor* p_editor);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* p_event) override;

 private:
  QCodeEditor* m_editor;
};

// JavaScript syntax colours: keywords, numbers, strings and comments.
class ZuJavaScriptHighlighter : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit ZuJavaScriptHighlighter(QTextDocument* p_document);

 protected:
  void highlightBlock(const QString& p_text) override;

 private:
  struct Rule {
    QRegularExpression pattern;
    QTextCharFormat format;
  };
  QVector<Rule> m_rules;
  QTextCharFormat m_commentFormat;
};

// The "JavaScript Editor" window's content: the code editor with OK and Cancel.
class ZuPDFJavaScriptCodeEditWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFJavaScriptCodeEditWidget(QWidget* p_parent, const QString& p_code);

  // Runs the editor modally; on OK p_code gets the edited text and p_cancelled false.
  static void execDialog(QWidget* p_parent, QString& p_code, bool& p_cancelled);

  QCodeEditor* editor() const { return m_editor; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }
  bool isCancelled() const { return m_cancelled; }

 public slots:
  void onFirstShown();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  bool m_firstShown = false;
  bool m_cancelled = true;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  QCodeEditor* m_editor = nullptr;
};
