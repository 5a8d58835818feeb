#pragma once

#include <QStringList>

#include "widgets/window/zucustomtitlebarwindow.h"

class QCheckBox;
class QListWidget;
class QPushButton;

// Modal box asking for one choice out of a list, as radio buttons or as a list.
class ZuMessageChoiceBox : public ZuCustomTitlebarWindow {
  Q_OBJECT

 public:
  enum ChoiceStyle { RadioButtons = 0, List = 1 };

  struct ChoiceResult {
    bool cancelled = true;
    int index = -1;
    bool checkBoxChecked = false;
  };

  ZuMessageChoiceBox(QWidget* p_parent,
                     const QString& p_title,
                     const QString& p_text,
                     const QStringList& p_choices,
                     int p_initialIndex,
                     int p_icon,
                     Qt::TextFormat p_textFormat = Qt::AutoText,
                     int p_choiceStyle = RadioButtons,
                     bool p_showCheckBox = false,
                     const QString& p_checkBoxText = QString(),
                     bool p_checkBoxChecked = false);

  static ChoiceResult choose(QWidget* p_parent,
                             const QString& p_title,
                             const QString& p_text,
                             const QStringList& p_choices,
                             int p_initialIndex,
                             int p_icon,
                             Qt::TextFormat p_textFormat = Qt::AutoText,
                             int p_choiceStyle = RadioButtons,
                             bool p_showCheckBox = false,
                             const QString& p_checkBoxText = QString(),
                             bool p_checkBoxChecked = false);

  ChoiceResult answer() const { return {m_cancelled, m_index, m_checkBoxState}; }
  QPushButton* okButton() const { return m_okButton; }
  QPushButton* cancelButton() const { return m_cancelButton; }
  QCheckBox* checkBox() const { return m_checkBox; }
  QListWidget* listWidget() const { return m_list; }

 public slots:
  void onChoiceButtonToggled(bool p_checked);
  void onChoiceListCurrentRowChanged(int p_row);
  void onOkButtonClicked();
  void onCancelButtonClicked();

 private:
  bool m_cancelled = true;
  int m_index = -1;
  bool m_checkBoxState = false;
  QPushButton* m_okButton = nullptr;
  QCheckBox* m_checkBox = nullptr;
  int m_choiceStyle = RadioButtons;
  QPushButton* m_cancelButton = nullptr;
  QListWidget* m_list = nullptr;
};
