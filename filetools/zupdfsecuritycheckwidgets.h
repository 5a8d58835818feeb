#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ZuPDFDocumentView;

// The prompt before a document's action runs. A decision comes from the document view's
// remembered answers, then from the kind's setting, then from this prompt.
class ZuPDFActionSecurityCheckWidget : public QWidget {
  Q_OBJECT

 public:
  // Kinds: 1 go to, 2 remote go to, 3 URI, 4 launch, 5 named, 6 reset form.
  ZuPDFActionSecurityCheckWidget(QWidget* p_parent, int p_kind, const QString& p_detail);

  static bool askPermission(QWidget* p_parent,
                            int p_kind,
                            const QString& p_detail,
                            ZuPDFDocumentView* p_view);
  // The settings key of a kind; empty outside 1 to 6.
  static QString settingsKey(int p_kind);
  // The prompt text of a kind with its detail.
  static QString promptText(int p_kind, const QString& p_detail);
  // Makes the document view ask through these prompts (actions and JavaScript).
  static void registerWithDocumentView();

  bool isCancelled() const { return m_cancelled; }
  QLabel* actionDescriptionLabel() const { return m_description; }
  QRadioButton* allowRadioButton() const { return m_allow; }
  QRadioButton* notAllowRadioButton() const { return m_notAllow; }
  QComboBox* rememberComboBox() const { return m_remember; }
  QCheckBox* forAllCheckBox() const { return m_forAll; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }

 public slots:
  void on_okButton_clicked();
  void on_cancelButton_clicked();
  void on_rememberComboBox_currentIndexChanged(int p_index);

 private:
  bool m_cancelled = true;
  QLabel* m_description = nullptr;
  QRadioButton* m_notAllow = nullptr;
  QRadioButton* m_allow = nullptr;
  QComboBox* m_remember = nullptr;
  QCheckBox* m_forAll = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

// The prompt before a document's JavaScript runs: one kind, no choice for all kinds.
class ZuPDFJavaScriptSecurityCheckWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZuPDFJavaScriptSecurityCheckWidget(QWidget* p_parent);

  static bool askPermission(QWidget* p_parent, ZuPDFDocumentView* p_view);

  bool isCancelled() const { return m_cancelled; }
  QRadioButton* allowRadioButton() const { return m_allow; }
  QRadioButton* notAllowRadioButton() const { return m_notAllow; }
  QComboBox* rememberComboBox() const { return m_remember; }
  QPushButton* okButton() const { return m_ok; }
  QPushButton* cancelButton() const { return m_cancel; }

 public slots:
  void on_okButton_clicked();
  void on_cancelButton_clicked();

 private:
  bool m_cancelled = true;
  QRadioButton* m_notAllow = nullptr;
  QRadioButton* m_allow = nullptr;
  QComboBox* m_remember = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};
