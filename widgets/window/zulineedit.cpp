/*
 * Screens key presses before QLineEdit sees them, and acts on focus after QLineEdit has handled
 * it.
 */
#include "widgets/window/zulineedit.h"

#include <QKeyEvent>
#include <QTimer>

ZuLineEdit::ZuLineEdit(QWidget* p_parent) : QLineEdit(p_parent) {}

void ZuLineEdit::focusInEvent(QFocusEvent* p_event) {
  QLineEdit::focusInEvent(p_event);
  // Queued, so that it runs after the click that gave the focus has placed the cursor.
  if (m_selectAllOnFocus)
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void ZuLineEdit::keyPressEvent(QKeyEvent* p_event) {
  const int key = p_event->key();
  // Most of these keys carry a control character as text, Backspace for example, which the allowed
  // set would refuse. Arrow keys have no text and pass the loop anyway.
  const bool editingKey = key == Qt::Key_Escape || key == Qt::Key_Backspace ||
                          key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete;
  if (m_characterFilter && !editingKey) {
    for (const QChar c : p_event->text()) {
      if (!m_allowedCharacters.contains(c))
        return;
    }
  }
  QLineEdit::keyPressEvent(p_event);
  if (key == Qt::Key_Escape)
    emit sEscapePressed();
}
