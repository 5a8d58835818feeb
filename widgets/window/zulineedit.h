#pragma once

#include <QLineEdit>
#include <QSet>

// A line edit that selects its whole text when it gets the focus, can refuse characters outside
// an allowed set, and reports Escape.
class ZuLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ZuLineEdit(QWidget* p_parent = nullptr);

  void setSelectAllOnFocus(bool p_on) { m_selectAllOnFocus = p_on; }
  bool selectAllOnFocus() const { return m_selectAllOnFocus; }
  void setCharacterFilterEnabled(bool p_on) { m_characterFilter = p_on; }
  bool isCharacterFilterEnabled() const { return m_characterFilter; }
  void setAllowedCharacters(const QSet<QChar>& p_characters) { m_allowedCharacters = p_characters; }
  const QSet<QChar>& allowedCharacters() const { return m_allowedCharacters; }

 signals:
  void sEscapePressed();

 protected:
  void focusInEvent(QFocusEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;

 private:
  bool m_selectAllOnFocus = true;
  bool m_characterFilter = false;
  QSet<QChar> m_allowedCharacters;
};
