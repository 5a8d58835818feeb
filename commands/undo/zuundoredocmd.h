#pragma once

#include <QVariantHash>
#include <QtGlobal>

// One undoable change. The change is already applied when the command is recorded; redo
// applies it again, undo takes it back. The context table holds "docView", the document
// view that owns the history, as a qulonglong.
class ZuUndoRedoCmd {
 public:
  virtual ~ZuUndoRedoCmd();
  virtual void redo(QVariantHash& p_context) = 0;
  virtual void undo(QVariantHash& p_context) = 0;
  // The bytes the command keeps alive.
  virtual qint64 memoryCost() const;
};

// Keys of the context table of redo and undo.
namespace ZuUndoRedoContextKey {
inline const QString DocView = QStringLiteral("docView");
inline const QString DoFirstTime = QStringLiteral("doFirstTime");
// Set by a command whose redo could not be done, left as it was: the message for the user.
inline const QString Failure = QStringLiteral("failure");
}  // namespace ZuUndoRedoContextKey
