#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ZuPDFAcroFormFieldUndoRedoTarget;
class ZuPDFPageUndoRedoTarget;
class ZuUndoRedoDocumentTarget;

// What the document view that owns a history hands its undo commands: the targets they reach
// the document and the view through. The document view implements it.
class ZuUndoRedoTargets {
 public:
  virtual ~ZuUndoRedoTargets();

  // The annotation, bookmark and image commands' target.
  virtual ZuUndoRedoDocumentTarget* documentTarget() = 0;
  // The page commands' target, a new one for each run: the page change it begins ends when it
  // goes.
  virtual std::unique_ptr<ZuPDFPageUndoRedoTarget> pageTarget() = 0;
  // The form-field commands' target.
  virtual ZuPDFAcroFormFieldUndoRedoTarget* formFieldTarget() = 0;
};

// The context of one redo or undo: the document view that owns the history with its targets,
// and what the run passes between the history and its commands. The targets are handed out
// only while the view lives; a context whose view went away, or one made without a view,
// names no target, and the commands leave the document alone.
class ZuUndoRedoContext {
 public:
  ZuUndoRedoContext() = default;
  ZuUndoRedoContext(QObject* p_view, ZuUndoRedoTargets* p_targets);

  // The document view that owns the history; null once it's gone.
  QObject* view() const { return m_view.data(); }
  // The view's targets; null once the view is gone.
  ZuUndoRedoTargets* targets() const { return m_view ? m_targets : nullptr; }
  ZuUndoRedoDocumentTarget* documentTarget() const;
  ZuPDFAcroFormFieldUndoRedoTarget* formFieldTarget() const;

  // The redo that applies the change for the first time, by the code that made the command.
  bool isFirstTime() const { return m_firstTime; }
  void setFirstTime(bool p_firstTime) { m_firstTime = p_firstTime; }

  // Set by a command whose redo could not be done, left as it was: the message for the user.
  void setFailure(const QString& p_message);
  void clearFailure();
  bool hasFailure() const { return m_hasFailure; }
  const QString& failure() const { return m_failure; }

 private:
  QPointer<QObject> m_view;
  ZuUndoRedoTargets* m_targets = nullptr;
  bool m_firstTime = false;
  bool m_hasFailure = false;
  QString m_failure;
};
